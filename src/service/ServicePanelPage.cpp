/*
 * Gives the service panel's pages shared filtering of text entry. Registered line edits have their
 * key presses checked through the event filter and their edited text rescanned through textEdited.
 * EntriesFit checks whole entries before anything is sent. Refused characters become blanks, and
 * the national-characters warning is shown.
 */
#include "service/ServicePanelPage.h"

#include "platform/Prompts.h"
#include "service/PanelEntries.h"
#include "texts/ControlTexts.h"

#include <QKeyEvent>
#include <QLineEdit>

using namespace PanelEntries;

ServicePanelPage::ServicePanelPage(ServicePanelContext &context, QWidget *parent)
    : QWidget(parent), context_(context)
{
}

void ServicePanelPage::filterTextKeys(const QList<QLineEdit *> &edits)
{
    for (QLineEdit *edit : edits) {
        // Both paths are needed: the event filter sees typed keys, while textEdited also reports
        // text that arrives by paste or drop.
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::textEdited, this, [this, edit] { FilterPastedText(edit); });
        filtered_ << edit;
    }
}

bool ServicePanelPage::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses on registered edits are diverted; returning true swallows the key.
    if (event->type() == QEvent::KeyPress)
        for (QLineEdit *edit : std::as_const(filtered_))
            if (edit == watched)
                return Edit6KeyPress(edit, static_cast<QKeyEvent *>(event));
    return QWidget::eventFilter(watched, event);
}

bool ServicePanelPage::Edit6KeyPress(QLineEdit *edit, QKeyEvent *event)
{
    // Shortcuts (copy, paste, select all) are not characters; AltGr may come
    // as Ctrl+Alt and types characters.
    const Qt::KeyboardModifiers mods = event->modifiers();
    // Meta, or Ctrl without Alt, marks a shortcut and passes. Ctrl with Alt is treated as AltGr,
    // and the characters it types are checked.
    if ((mods & Qt::MetaModifier) || ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier)))
        return false;
    // Editing keys are no characters, though some carry one (Delete: U+007F).
    switch (event->key()) {
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Insert:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
        return false;
    default:
        break;
    }
    const QString text = event->text();
    if (text.isEmpty())
        return false;
    bool passes = true;
    // Every character of the key's text must pass, so a key producing two characters is refused if
    // either one fails.
    for (const QChar c : text)
        passes = passes && KeyPasses(c);
    if (passes)
        return false;
    showWarning(this, uiText(TxtNationalCharacters));
    // The blank takes the refused character's place, and the true return keeps the original key
    // from reaching the edit.
    edit->insert(QStringLiteral(" "));
    return true;
}

void ServicePanelPage::FilterPastedText(QLineEdit *edit)
{
    QString text = edit->text();
    bool refused = false;
    for (QChar &c : text) {
        if (!IsWelderCharacter(c)) {
            c = QLatin1Char(' ');
            refused = true;
        }
    }
    if (!refused)
        return;
    // setText moves the cursor to the end. The replacement keeps the text's length, so the saved
    // position stays valid and is restored.
    const int cursor = edit->cursorPosition();
    edit->setText(text);
    edit->setCursorPosition(cursor);
    showWarning(this, uiText(TxtNationalCharacters));
}

bool ServicePanelPage::EntriesFit(const QList<QLineEdit *> &edits, int limit)
{
    for (QLineEdit *edit : edits) {
        const EntryProblem problem = CheckEntry(edit->text(), limit);
        if (problem == EntryProblem::None)
            continue;
        // Pasted text passes no key filter: it is checked here.
        if (problem == EntryProblem::TooLong)
            showWarning(this, TextTooLongMessage(limit, currentUiLanguage()));
        else
            showWarning(this, uiText(TxtNationalCharacters));
        // The offending entry is selected and focused so the user can correct it; edits after it
        // in the list are not checked.
        edit->selectAll();
        edit->setFocus();
        return false;
    }
    return true;
}
