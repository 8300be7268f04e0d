/*
 * A find-and-replace window that works on one target widget, either a QTextEdit or a
 * QPlainTextEdit. Both kinds go through one generic helper, because they share their text
 * functions but no base class. Open records the target, applies the current language's texts and
 * shows or hides the replace controls. The buttons then call FindNext, ReplaceOne and ReplaceAll,
 * which all search through findIn. The target is held by a QPointer, so once that widget is
 * destroyed every command finds and changes nothing.
 */
#include "dialogs/FindReplace.h"

#include "texts/ControlTexts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

namespace {

// Runs `action` on `w` as the text control it is (both kinds have the same
// text functions but no base class that has them); `otherwise` when it is
// neither, or gone.
template <typename Result, typename Action>
Result onTextControl(QWidget *w, Result otherwise, Action action)
{
    // qobject_cast of a null or destroyed target gives null, so a gone target falls through to
    // `otherwise`.
    if (auto *t = qobject_cast<QTextEdit *>(w))
        return action(t);
    if (auto *p = qobject_cast<QPlainTextEdit *>(w))
        return action(p);
    return otherwise;
}

// Texts of this window (the system's find dialog has no fixed texts of ours).
const TextPair kFindWhat{u"Znajdź:", u"Find what:"};
const TextPair kReplaceWith{u"Zamień na:", u"Replace with:"};
const TextPair kMatchCase{u"Uwzględniaj wielkość liter", u"Match case"};
const TextPair kFindNext{u"Znajdź następny", u"Find next"};
const TextPair kReplace{u"Zamień", u"Replace"};
const TextPair kReplaceAll{u"Zamień wszystko", u"Replace all"};
const TextPair kClose{u"Zamknij", u"Close"};
const TextPair kFindTitle{u"Szukaj", u"Find"};
const TextPair kReplaceTitle{u"Zastąp", u"Replace"};
} // namespace

TFindReplace::TFindReplace(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FindReplace"));
    auto *grid = new QGridLayout(this);
    findLabel_ = new QLabel(this);
    FindText = new QLineEdit(this);
    FindText->setObjectName(QStringLiteral("FindText"));
    findLabel_->setBuddy(FindText);
    replaceLabel_ = new QLabel(this);
    ReplaceText = new QLineEdit(this);
    ReplaceText->setObjectName(QStringLiteral("ReplaceText"));
    replaceLabel_->setBuddy(ReplaceText);
    MatchCase = new QCheckBox(this);
    findButton_ = new QPushButton(this);
    findButton_->setDefault(true);
    replaceButton_ = new QPushButton(this);
    replaceAllButton_ = new QPushButton(this);
    closeButton_ = new QPushButton(this);
    grid->addWidget(findLabel_, 0, 0);
    grid->addWidget(FindText, 0, 1);
    grid->addWidget(findButton_, 0, 2);
    grid->addWidget(replaceLabel_, 1, 0);
    grid->addWidget(ReplaceText, 1, 1);
    grid->addWidget(replaceButton_, 1, 2);
    grid->addWidget(MatchCase, 2, 1);
    grid->addWidget(replaceAllButton_, 2, 2);
    grid->addWidget(closeButton_, 3, 2);
    connect(findButton_, &QPushButton::clicked, this, [this] { FindNext(); });
    connect(replaceButton_, &QPushButton::clicked, this, [this] { ReplaceOne(); });
    connect(replaceAllButton_, &QPushButton::clicked, this, [this] { ReplaceAll(); });
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::close);
}

void TFindReplace::applyTexts()
{
    findLabel_->setText(uiText(kFindWhat));
    replaceLabel_->setText(uiText(kReplaceWith));
    MatchCase->setText(uiText(kMatchCase));
    findButton_->setText(uiText(kFindNext));
    replaceButton_->setText(uiText(kReplace));
    replaceAllButton_->setText(uiText(kReplaceAll));
    closeButton_->setText(uiText(kClose));
}

void TFindReplace::Open(QWidget *target, bool replace)
{
    target_ = target;
    // Texts are applied at each opening, so a language change since the last use shows here.
    applyTexts();
    setWindowTitle(uiText(replace ? kReplaceTitle : kFindTitle));
    for (QWidget *w : std::initializer_list<QWidget *>{replaceLabel_, ReplaceText, replaceButton_,
                                                       replaceAllButton_})
        w->setVisible(replace);
    show();
    raise();
    activateWindow();
    FindText->setFocus();
    // The previous search text is selected, so typing replaces it.
    FindText->selectAll();
}

bool TFindReplace::findIn(bool wrap)
{
    const QString what = FindText->text();
    // An empty search string finds nothing and leaves the cursor where it is.
    if (what.isEmpty())
        return false;
    const QTextDocument::FindFlags flags =
        MatchCase->isChecked() ? QTextDocument::FindCaseSensitively : QTextDocument::FindFlags();
    return onTextControl(target_, false, [&](auto *control) {
        // find searches forward from the current cursor and selects the match. With `wrap`, a miss
        // moves to the start and searches the whole text once more.
        if (control->find(what, flags))
            return true;
        if (!wrap)
            return false;
        control->moveCursor(QTextCursor::Start);
        return control->find(what, flags);
    });
}

bool TFindReplace::FindNext()
{
    return findIn(true);
}

namespace {
QTextCursor cursorOf(QWidget *w)
{
    return onTextControl(w, QTextCursor(), [](auto *control) { return control->textCursor(); });
}

bool readOnly(QWidget *w)
{
    return onTextControl(w, true, [](auto *control) { return control->isReadOnly(); });
}
} // namespace

bool TFindReplace::ReplaceOne()
{
    if (!target_ || readOnly(target_))
        return false;
    QTextCursor c = cursorOf(target_);
    const Qt::CaseSensitivity cs = MatchCase->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // The selection is replaced only when it is the search text itself, under the case rule. So
    // the first press after opening just finds a match, and the next press replaces it.
    if (c.hasSelection() && c.selectedText().compare(FindText->text(), cs) == 0)
        c.insertText(ReplaceText->text());
    return findIn(true);
}

int TFindReplace::ReplaceAll()
{
    // A read-only or gone target, or an empty search, gives 0 without moving the cursor.
    if (!target_ || readOnly(target_) || FindText->text().isEmpty())
        return 0;
    // The loop starts at the top and searches without wrap, so it ends at the end of the text.
    // With wrap, replacing "a" with "aa" would keep finding the inserted text.
    onTextControl(target_, false, [](auto *control) {
        control->moveCursor(QTextCursor::Start);
        return true;
    });
    int count = 0;
    QTextCursor edit = cursorOf(target_);
    // All replacements sit in one edit block, so a single undo reverts them together.
    edit.beginEditBlock();
    while (findIn(false)) {
        QTextCursor c = cursorOf(target_);
        // c is a copy of the widget's cursor holding the match that findIn just selected;
        // inserting through it replaces that match in the document.
        c.insertText(ReplaceText->text());
        ++count;
    }
    edit.endEditBlock();
    return count;
}
