// The service panel's two normal pages: the identification data (operators,
// weld locations, reference numbers) and the owner data with the
// configuration word. The exchanges are service/PanelExchanges.h.

#include "service/PanelSerwis.h"

#include "app/ExchangeWindows.h"

#include "app/Mainform.h"
#include "platform/Prompts.h"
#include "service/PanelLink.h"
#include "texts/ControlTexts.h"
#include "util/Cp1250.h"

#include "ui_PanelSerwis.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QTimer>

using namespace PanelEntries;

namespace {

// WriteCaption is what the write buttons show again once their exchange ends; WaitCaption is what
// they show while it runs.
const QString WriteCaption = QStringLiteral("Zapisz");
const QString WaitCaption = QStringLiteral("Czekaj...");

} // namespace

// ---------------------------------------------------------------------------
// What the user types

bool TPanelSerwisowy::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses to a line edit are checked. Any other event or watched object goes on to
    // QWidget's own filter, and a true from Edit6KeyPress swallows the key.
    if (event->type() == QEvent::KeyPress)
        if (auto *edit = qobject_cast<QLineEdit *>(watched))
            return Edit6KeyPress(edit, static_cast<QKeyEvent *>(event));
    return QWidget::eventFilter(watched, event);
}

// Returns true when it swallows the key. That happens only when some character of the key's text
// fails KeyPasses: the user is told, and a space goes in where the key would have.
bool TPanelSerwisowy::Edit6KeyPress(QLineEdit *edit, QKeyEvent *event)
{
    // Shortcuts (copy, paste, select all) are not characters; AltGr may come
    // as Ctrl+Alt and types characters.
    const Qt::KeyboardModifiers mods = event->modifiers();
    // Ctrl+V returns false here and reaches the edit; Ctrl+Alt with a letter goes on to the
    // character check.
    if ((mods & Qt::MetaModifier) || ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier)))
        return false;
    const QString text = event->text();
    // Keys with no text (arrows, for one) and Tab or Backtab, which move the focus, are left to
    // the edit.
    if (text.isEmpty() || event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)
        return false;
    // One rejected character is enough: a key whose text holds two characters, one of them
    // rejected, is swallowed whole.
    bool passes = true;
    for (const QChar c : text)
        passes = passes && KeyPasses(c);
    if (passes)
        return false;
    showInformation(this, uiText(TxtNationalCharacters));
    edit->insert(QStringLiteral(" "));
    return true;
}

// Checks the edits in order and stops at the first with a problem, selecting its text and focusing
// it so the user sees which one. True only when every edit passes CheckEntry against limit; an
// empty list gives true.
bool TPanelSerwisowy::EntriesFit(const QList<QLineEdit *> &edits, int limit)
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

// ---------------------------------------------------------------------------
// Identification data

void TPanelSerwisowy::Button20Click()
{
    ReadIdentificationList(IdentificationList::Operators);
}

void TPanelSerwisowy::Button28Click()
{
    ReadIdentificationList(IdentificationList::Locations);
}

void TPanelSerwisowy::Button34Click()
{
    ReadIdentificationList(IdentificationList::References);
}

void TPanelSerwisowy::BZerujLicznClick()
{
    WriteIdentificationList(IdentificationList::Operators);
}

void TPanelSerwisowy::SpeedButton21Click()
{
    WriteIdentificationList(IdentificationList::Locations);
}

void TPanelSerwisowy::SpeedButton22Click()
{
    WriteIdentificationList(IdentificationList::References);
}

void TPanelSerwisowy::ReadIdentificationList(IdentificationList list)
{
    const QList<QLineEdit *> edits = IdentificationEdits(list);
    // The work runs inside runExchange's call, so the references it captures are still valid.
    // QStringList::value gives an empty string past the end: a reply of 3 fields into 5 edits
    // clears the last two.
    runExchange([&](PanelChannel &channel) {
        showProgress();
        const std::optional<QStringList> fields =
            IdentificationDataExchange(channel).ReadList(list);
        // Without a reply the edits keep what they hold.
        if (fields)
            for (int k = 0; k < edits.size(); ++k)
                edits[k]->setText(fields->value(k));
        CloseProgressWindow();
    });
}

void TPanelSerwisowy::WriteIdentificationList(IdentificationList list)
{
    // Checked before the question, so nothing is asked while an exchange runs.
    if (Busy())
        return;
    const TextPair *question = nullptr;
    QPushButton *button = nullptr;
    // Each list has its confirmation text and the write button that shows WaitCaption while the
    // write runs.
    switch (list) {
    case IdentificationList::Operators:
        question = &TxtSetOperators;
        button = ui_->SpeedButton9;
        break;
    case IdentificationList::Locations:
        question = &TxtSetWeldLocations;
        button = ui_->SpeedButton21;
        break;
    case IdentificationList::References:
        question = &TxtSetReferenceNumbers;
        button = ui_->SpeedButton22;
        break;
    }
    // The default answer is No; any answer but Yes ends here and sends nothing.
    if (askQuestion(this, uiText(*question), Prompt::Yes | Prompt::No, Prompt::No) != Prompt::Yes)
        return;
    const QList<QLineEdit *> edits = IdentificationEdits(list);
    if (!EntriesFit(edits, IdentificationLimit))
        return;
    // The texts are taken once, after the check, so what is sent is what EntriesFit accepted.
    QStringList entries;
    for (QLineEdit *edit : edits)
        entries << edit->text();

    button->setEnabled(false);
    button->setText(WaitCaption);
    const auto buttonBack = [button] {
        button->setEnabled(true);
        button->setText(WriteCaption);
    };
    // buttonBack is also the link-error handler and runs again after runExchange returns. The
    // button comes back after a success, after a link error, and when runExchange refuses because
    // it is busy.
    runExchange(
        [&](PanelChannel &channel) {
            showProgress();
            IdentificationDataExchange(channel).WriteList(list, entries);
            CloseProgressWindow();
        },
        buttonBack);
    buttonBack();
}

// ---------------------------------------------------------------------------
// Owner data and configuration word

void TPanelSerwisowy::ShowConfigWord(int word)
{
    // setChecked runs no click handler: nothing is sent.
    ui_->CBCzytajTraceability->setChecked(word & TraceabilityBit);
    // The start-screen bit set checks RadioButton1; clear, it checks RadioButton2.
    if (word & OwnerStartScreenBit)
        ui_->RadioButton1->setChecked(true);
    else
        ui_->RadioButton2->setChecked(true);
}

void TPanelSerwisowy::PageControl1Change(int index)
{
    // Only the user's change to the owner page reads it: not a page that
    // becomes current while the panel is hidden or its tabs are set.
    if (!isVisible() || PageControl1->widget(index) != ui_->TabSheet5
        || ui_->GBKonfiguracjaZgrzewarki->isHidden())
        return;
    // The owner page is read only when the panel is visible, the current tab is TabSheet5 and the
    // configuration group is not hidden.
    runExchange([&](PanelChannel &channel) {
        // The register read stops the connection-status display; it runs
        // again afterwards.
        const bool statusTimerRan = MForm->TimerStatusPolaczenia->isActive();
        // Its destructor runs on every way out of the lambda, including an ECommError thrown by
        // the exchange. It restarts the status timer only if the timer ran before and MForm still
        // exists.
        struct StatusBack {
            bool ran;
            ~StatusBack()
            {
                if (ran && MForm)
                    MForm->TimerStatusPolaczenia->start();
            }
        } statusBack{statusTimerRan};

        // A nonzero result disables the configuration group and leaves its controls as they were.
        // processEvents lets that disabled state show before the owner texts are read.
        if (MForm->ReadWelderConfigRegister() != 0) {
            ui_->GBKonfiguracjaZgrzewarki->setEnabled(false);
            QApplication::processEvents();
        } else {
            ShowConfigWord(MForm->WelderConfigRegister);
            ui_->GBKonfiguracjaZgrzewarki->setEnabled(true);
        }
        showProgress();
        const OwnerDataExchange::OwnerTexts owner = OwnerDataExchange(channel).ReadOwnerTexts();
        // The three edits take texts 0, 1 and 2 in order. When the reply is incomplete, the
        // identification page is shown after the texts are set.
        QLineEdit *const edits[3] = {ui_->Edit32, ui_->Edit33, ui_->Edit34};
        for (int k = 0; k < 3; ++k)
            edits[k]->setText(Cp1250::decode(owner.texts[k]));
        if (!owner.complete)
            ShowIdentificationPage();
        CloseProgressWindow();
    });
}

void TPanelSerwisowy::Button45Click()
{
    if (Busy())
        return;
    if (askQuestion(this, uiText(TxtSetOwnerDetails), Prompt::Yes | Prompt::No, Prompt::No)
        != Prompt::Yes)
        return;
    // Only the two owner lines (Edit32, Edit33) are checked and sent here; the inventory number in
    // Edit34 has its own button.
    if (!EntriesFit({ui_->Edit32, ui_->Edit33}, OwnerTextLimit))
        return;
    const QString line1 = ui_->Edit32->text(), line2 = ui_->Edit33->text();
    runExchange([&](PanelChannel &channel) {
        showProgress();
        OwnerDataExchange(channel).WriteOwnerLines(line1, line2);
        CloseProgressWindow();
    });
}

void TPanelSerwisowy::Button47Click()
{
    if (Busy())
        return;
    if (askQuestion(this, uiText(TxtSetInventoryNumber), Prompt::Yes | Prompt::No, Prompt::No)
        != Prompt::Yes)
        return;
    if (!EntriesFit({ui_->Edit34}, OwnerTextLimit))
        return;
    const QString text = ui_->Edit34->text();
    runExchange([&](PanelChannel &channel) {
        showProgress();
        OwnerDataExchange(channel).WriteInventoryNumber(text);
        CloseProgressWindow();
    });
}

void TPanelSerwisowy::CBCzytajTraceabilityMouseDown(bool checked)
{
    WriteConfigWord(PanelCommand::CBCzytajTraceabilityMouseDown, TraceabilityBit, checked);
}

void TPanelSerwisowy::RadioButton2MouseDown()
{
    // The bit follows RadioButton1, the same way ShowConfigWord reads it back.
    WriteConfigWord(PanelCommand::RadioButton2MouseDown, OwnerStartScreenBit,
                    ui_->RadioButton1->isChecked());
}

// The new word is stored in MForm before the exchange and kept only if the welder confirms it;
// otherwise the stored word and the controls go back to what they were.
void TPanelSerwisowy::WriteConfigWord(PanelCommand command, int bit, bool set)
{
    if (!MForm)
        return;
    const int before = MForm->WelderConfigRegister;
    if (Busy()) {
        // The pressed control has already changed its state, so it is reset from the stored word.
        ShowConfigWord(before); // the control goes back: nothing was sent
        return;
    }
    const int word = WithBit(before, bit, set);
    // Setting a bit that is already set gives word equal to before, so nothing is sent.
    if (word == before)
        return; // a press that changed nothing sends nothing
    MForm->WelderConfigRegister = word;
    bool confirmed = false;
    runExchange([&](PanelChannel &channel) {
        confirmed = OwnerDataExchange(channel).WriteConfigWord(command, word);
        if (!confirmed)
            ShowIdentificationPage();
        CloseProgressWindow();
    });
    // confirmed also stays false when runExchange refuses or an ECommError leaves the lambda
    // early, so the rollback covers those cases as well.
    if (!confirmed) {
        // The welder keeps its word: so do the controls.
        MForm->WelderConfigRegister = before;
        ShowConfigWord(before);
    }
}
