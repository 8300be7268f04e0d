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
        edit->installEventFilter(this);
        filtered_ << edit;
    }
}

bool ServicePanelPage::eventFilter(QObject *watched, QEvent *event)
{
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
    if ((mods & Qt::MetaModifier) || ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier)))
        return false;
    const QString text = event->text();
    if (text.isEmpty() || event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)
        return false;
    bool passes = true;
    for (const QChar c : text)
        passes = passes && KeyPasses(c);
    if (passes)
        return false;
    showInformation(this, uiText(TxtNationalCharacters));
    edit->insert(QStringLiteral(" "));
    return true;
}

bool ServicePanelPage::EntriesFit(const QList<QLineEdit *> &edits, int limit)
{
    for (QLineEdit *edit : edits) {
        const EntryProblem problem = CheckEntry(edit->text(), limit);
        if (problem == EntryProblem::None)
            continue;
        // Pasted text passes no key filter: it is checked here.
        if (problem == EntryProblem::TooLong)
            showInformation(this, TextTooLongMessage(limit, currentUiLanguage()));
        else
            showInformation(this, uiText(TxtNationalCharacters));
        edit->selectAll();
        edit->setFocus();
        return false;
    }
    return true;
}
