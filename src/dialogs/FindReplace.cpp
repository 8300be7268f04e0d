#include "dialogs/FindReplace.h"

#include "texts/Tekstyekranowe.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

namespace {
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
    applyTexts();
    setWindowTitle(uiText(replace ? kReplaceTitle : kFindTitle));
    for (QWidget *w : std::initializer_list<QWidget *>{replaceLabel_, ReplaceText, replaceButton_,
                                                       replaceAllButton_})
        w->setVisible(replace);
    show();
    raise();
    activateWindow();
    FindText->setFocus();
    FindText->selectAll();
}

bool TFindReplace::findIn(bool wrap)
{
    const QString what = FindText->text();
    if (what.isEmpty() || !target_)
        return false;
    const QTextDocument::FindFlags flags =
        MatchCase->isChecked() ? QTextDocument::FindCaseSensitively : QTextDocument::FindFlags();
    if (auto *t = qobject_cast<QTextEdit *>(target_)) {
        if (t->find(what, flags))
            return true;
        if (!wrap)
            return false;
        t->moveCursor(QTextCursor::Start);
        return t->find(what, flags);
    }
    if (auto *p = qobject_cast<QPlainTextEdit *>(target_)) {
        if (p->find(what, flags))
            return true;
        if (!wrap)
            return false;
        p->moveCursor(QTextCursor::Start);
        return p->find(what, flags);
    }
    return false;
}

bool TFindReplace::FindNext()
{
    return findIn(true);
}

namespace {
QTextCursor cursorOf(QWidget *w)
{
    if (auto *t = qobject_cast<QTextEdit *>(w))
        return t->textCursor();
    if (auto *p = qobject_cast<QPlainTextEdit *>(w))
        return p->textCursor();
    return {};
}

bool readOnly(QWidget *w)
{
    if (auto *t = qobject_cast<QTextEdit *>(w))
        return t->isReadOnly();
    if (auto *p = qobject_cast<QPlainTextEdit *>(w))
        return p->isReadOnly();
    return true;
}
} // namespace

bool TFindReplace::ReplaceOne()
{
    if (!target_ || readOnly(target_))
        return false;
    QTextCursor c = cursorOf(target_);
    const Qt::CaseSensitivity cs = MatchCase->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (c.hasSelection() && c.selectedText().compare(FindText->text(), cs) == 0)
        c.insertText(ReplaceText->text());
    return findIn(true);
}

int TFindReplace::ReplaceAll()
{
    if (!target_ || readOnly(target_) || FindText->text().isEmpty())
        return 0;
    QTextCursor start = cursorOf(target_);
    start.movePosition(QTextCursor::Start);
    if (auto *t = qobject_cast<QTextEdit *>(target_))
        t->setTextCursor(start);
    else if (auto *p = qobject_cast<QPlainTextEdit *>(target_))
        p->setTextCursor(start);
    int count = 0;
    QTextCursor edit = cursorOf(target_);
    edit.beginEditBlock();
    while (findIn(false)) {
        QTextCursor c = cursorOf(target_);
        c.insertText(ReplaceText->text());
        ++count;
    }
    edit.endEditBlock();
    return count;
}
