/*
 * Shows and writes the welder's owner lines, inventory number and two bits of its configuration
 * word. When shown, it reads the configuration register into the check box and radio buttons, then
 * reads the owner texts. The two buttons confirm, check lengths and write one item each. A change
 * of either control goes through WriteConfigWord, which sets its bit in the register value held by
 * the context and sends the whole word. showingWord_ tells the page's own control updates from the
 * user's, so setting the controls from a word sends nothing.
 */
#include "service/OwnerPage.h"

#include "platform/Prompts.h"
#include "service/PanelEntries.h"
#include "service/PanelLink.h"
#include "texts/ControlTexts.h"
#include "util/Cp1250.h"

#include "ui_OwnerPage.h"

#include <QApplication>
#include <QStyle>
#include <utility>

using namespace PanelEntries;

OwnerPage::OwnerPage(ServicePanelContext &context, QWidget *parent)
    : ServicePanelPage(context, parent), ui_(std::make_unique<Ui::OwnerPage>())
{
    ui_->setupUi(this);
    connect(ui_->Button45, &QPushButton::clicked, this, &OwnerPage::Button45Click);
    connect(ui_->Button47, &QPushButton::clicked, this, &OwnerPage::Button47Click);
    // Every change of state goes through the handler, whatever made it: a
    // click, a key or an accessibility tool's toggle, so none shows a state
    // the welder was not sent.
    connect(ui_->CBCzytajTraceability, &QCheckBox::toggled, this, [this](bool checked) {
        // Toggles raised by ShowConfigWord are dropped here, so showing a word never sends it.
        if (!showingWord_)
            CBCzytajTraceabilityMouseDown(checked);
    });
    for (QRadioButton *choice : {ui_->RadioButton1, ui_->RadioButton2})
        connect(choice, &QRadioButton::toggled, this, [this](bool on) {
            // Only the button turning on reacts. A choice change toggles both radio buttons, so
            // this keeps one change to one handler call.
            if (on && !showingWord_)
                RadioButton2MouseDown();
        });

    // Each clear button empties the edit beside it; nothing is sent
    // (SpeedButton23Click to SpeedButton25Click).
    const QIcon clearIcon = QIcon::fromTheme(QStringLiteral("edit-clear"),
                                             style()->standardIcon(QStyle::SP_LineEditClearButton));
    const std::pair<QToolButton *, QLineEdit *> clears[] = {{ui_->SpeedButton23, ui_->Edit32},
                                                            {ui_->SpeedButton24, ui_->Edit33},
                                                            {ui_->SpeedButton25, ui_->Edit34}};
    for (const auto &[button, edit] : clears) {
        button->setIcon(clearIcon);
        connect(button, &QToolButton::clicked, edit, &QLineEdit::clear);
    }
    filterTextKeys({ui_->Edit32, ui_->Edit33, ui_->Edit34});
}

OwnerPage::~OwnerPage() = default;

void OwnerPage::ShowConfigWord(int word)
{
    // The page's own change: nothing is sent.
    const bool wasShowing = std::exchange(showingWord_, true);
    // The int from the mask converts to bool, so any set bit checks the box.
    ui_->CBCzytajTraceability->setChecked(word & TraceabilityBit);
    // A set start-screen bit selects RadioButton1 and a clear one selects RadioButton2;
    // RadioButton2MouseDown reads the same mapping back.
    if (word & OwnerStartScreenBit)
        ui_->RadioButton1->setChecked(true);
    else
        ui_->RadioButton2->setChecked(true);
    // Putting back the saved value rather than false leaves the flag as the caller found it.
    showingWord_ = wasShowing;
}

void OwnerPage::pageShown()
{
    // With the configuration group hidden, the page reads nothing, owner texts included.
    if (ui_->GBKonfiguracjaZgrzewarki->isHidden())
        return;
    context().runExchange([&](PanelChannel &channel) {
        // A nonzero result from readConfigRegister disables the group and leaves its controls as
        // they were. processEvents lets the disabled state show before the owner reads that follow
        // in the same call.
        if (context().readConfigRegister() != 0) {
            ui_->GBKonfiguracjaZgrzewarki->setEnabled(false);
            QApplication::processEvents();
        } else {
            ShowConfigWord(context().configRegister());
            ui_->GBKonfiguracjaZgrzewarki->setEnabled(true);
        }
        context().showProgress();
        const OwnerDataExchange::OwnerTexts owner = OwnerDataExchange(channel).ReadOwnerTexts();
        QLineEdit *const edits[3] = {ui_->Edit32, ui_->Edit33, ui_->Edit34};
        for (int k = 0; k < 3; ++k)
            edits[k]->setText(Cp1250::decode(owner.texts[k]));
        // Without the inventory number's reply, the panel moves to the identification data page.
        if (!owner.inventoryAnswered)
            context().showPage(ServicePage::IdentificationData);
        context().closeProgress();
    });
}

void OwnerPage::Button45Click()
{
    if (context().busy())
        return;
    if (askQuestion(this, uiText(TxtSetOwnerDetails), Prompt::Yes | Prompt::No, Prompt::No)
        != Prompt::Yes)
        return;
    // Only the two owner-line edits are checked here; the inventory edit has its own button.
    if (!EntriesFit({ui_->Edit32, ui_->Edit33}, OwnerTextLimit))
        return;
    const QString line1 = ui_->Edit32->text(), line2 = ui_->Edit33->text();
    context().runExchange([&](PanelChannel &channel) {
        context().showProgress();
        OwnerDataExchange(channel).WriteOwnerLines(line1, line2);
        context().closeProgress();
    });
}

void OwnerPage::Button47Click()
{
    if (context().busy())
        return;
    if (askQuestion(this, uiText(TxtSetInventoryNumber), Prompt::Yes | Prompt::No, Prompt::No)
        != Prompt::Yes)
        return;
    if (!EntriesFit({ui_->Edit34}, OwnerTextLimit))
        return;
    const QString text = ui_->Edit34->text();
    context().runExchange([&](PanelChannel &channel) {
        context().showProgress();
        OwnerDataExchange(channel).WriteInventoryNumber(text);
        context().closeProgress();
    });
}

void OwnerPage::CBCzytajTraceabilityMouseDown(bool checked)
{
    // `checked` is the box's state after the toggle, and it becomes the traceability bit.
    WriteConfigWord(PanelCommand::CBCzytajTraceabilityMouseDown, TraceabilityBit, checked);
}

void OwnerPage::RadioButton2MouseDown()
{
    // RadioButton1 checked means the start-screen bit is set, the same mapping ShowConfigWord
    // uses.
    WriteConfigWord(PanelCommand::RadioButton2MouseDown, OwnerStartScreenBit,
                    ui_->RadioButton1->isChecked());
}

void OwnerPage::WriteConfigWord(PanelCommand command, int bit, bool set)
{
    const int before = context().configRegister();
    // The register is read before the busy check so that the busy path can show it again.
    if (context().busy()) {
        ShowConfigWord(before); // the control goes back: nothing was sent
        return;
    }
    const int word = WithBit(before, bit, set);
    if (word == before)
        return; // a press that changed nothing sends nothing
    // The new word stays, answered or not: the welder may have taken it
    // without a word, and the page shows what was sent.
    context().setConfigRegister(word);
    context().runExchange([&](PanelChannel &channel) {
        // A missing confirmation switches to the identification data page.
        if (!OwnerDataExchange(channel).WriteConfigWord(command, word))
            context().showPage(ServicePage::IdentificationData);
        context().closeProgress();
    });
}
