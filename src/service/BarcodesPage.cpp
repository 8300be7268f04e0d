/*
 * Wires the service-barcode buttons and the form that changes one field of a stored weld. Every
 * click returns silently while the panel is busy and otherwise checks its input before the
 * exchange runs. weldTyped_ decides whether a weld selected elsewhere still overwrites the
 * weld-number field.
 */
#include "service/BarcodesPage.h"

#include "platform/Prompts.h"
#include "service/NumberEdits.h"
#include "service/PanelLink.h"
#include "service/ServiceBarcodes.h"
#include "service/ServiceChecksExchange.h"
#include "service/WeldMemoryExchange.h"

#include "ui_BarcodesPage.h"

using namespace WeldMemory;

BarcodesPage::BarcodesPage(ServicePanelContext &context, QWidget *parent)
    : ServicePanelPage(context, parent), ui_(std::make_unique<Ui::BarcodesPage>())
{
    ui_->setupUi(this);
    const QList<QComboBox *> combos = {ui_->C1, ui_->C2, ui_->C3, ui_->C4, ui_->C5, ui_->C6};
    const QList<QPushButton *> buttons = {ui_->BZerujLicznikDzienny,
                                          ui_->Button21,
                                          ui_->Button22,
                                          ui_->Button23,
                                          ui_->Button24,
                                          ui_->Button25};
    // Combos and buttons hold six entries each and the tag indexes both, so ServiceBarcodes may
    // have no more than six entries.
    for (int tag = 0; tag < int(ServiceBarcodes.size()); ++tag) {
        combos[tag]->addItem(QString::fromLatin1(ServiceBarcodes[size_t(tag)]));
        connect(buttons[tag], &QPushButton::clicked, this,
                [this, tag] { BZerujLicznikDziennyClick(tag); });
    }
    for (const QString &name : WeldFieldNames())
        ui_->ModyfIndex->addItem(name);
    ui_->ModyfIndex->setCurrentIndex(-1); // "Index": no field chosen
    connect(ui_->BWyslikModyf, &QPushButton::clicked, this, &BarcodesPage::BWyslikModyfClick);
    // Typing (or pasting) a number keeps it; emptying the field lets the
    // selection fill it in again.
    connect(ui_->ModyfZgrzew, &QLineEdit::textEdited, this,
            [this](const QString &text) { weldTyped_ = !text.trimmed().isEmpty(); });
}

BarcodesPage::~BarcodesPage() = default;

void BarcodesPage::selectedWeldChanged(const QString &weldNumber)
{
    // An empty selection never clears the field, and a typed number is kept until the field is
    // emptied again.
    if (!weldNumber.isEmpty() && !weldTyped_)
        ui_->ModyfZgrzew->setText(weldNumber);
}

void BarcodesPage::BZerujLicznikDziennyClick(int tag)
{
    // The list is rebuilt in the constructor's order, so tag k always reaches the same combo that
    // its button was bound to.
    const QList<QComboBox *> combos = {ui_->C1, ui_->C2, ui_->C3, ui_->C4, ui_->C5, ui_->C6};
    if (context().busy() || tag < 0 || tag >= combos.size())
        return;
    const QString text = combos[tag]->currentText();
    // When the text is refused, the reason is shown and nothing is sent; the monitor is not
    // stopped either.
    if (const std::optional<QString> problem = ServiceChecksExchange::PlainLineProblem(text)) {
        showInformation(this, *problem);
        return;
    }
    // The monitor stays off afterwards, until "Usart START" or a command
    // that starts it again.
    context().stopMonitor();
    context().runExchange(
        [&](PanelChannel &channel) { ServiceChecksExchange(channel).SendPlainLine(text); });
}

void BarcodesPage::BWyslikModyfClick()
{
    if (context().busy())
        return;
    // The field is sent as its position in the combo, in WeldFieldNames order; -1 means no field
    // was picked.
    const int field = ui_->ModyfIndex->currentIndex();
    if (field < 0) {
        showInformation(this, QStringLiteral("Wybierz rejstr"));
        return;
    }
    // Both numbers must lie within WordMax. Invalid text ends the click before the confirmation
    // appears.
    const std::optional<int> weld =
        CheckedNumber(this, ui_->ModyfZgrzew, QStringLiteral("Zgrzew"), WordMax);
    if (!weld)
        return;
    const std::optional<int> value =
        CheckedNumber(this, ui_->ModyfVal, QStringLiteral("Wartość"), WordMax);
    if (!value)
        return;
    // For weld 12 this reads "zgrzew nr 12, " followed by the chosen field's name, and the
    // confirmation shows it with the value to be written.
    const QString what =
        QStringLiteral("zgrzew nr %1, %2").arg(*weld).arg(ui_->ModyfIndex->currentText().trimmed());
    if (!ConfirmMemoryWrite(this, what, *value))
        return;
    context().runExchange([&](PanelChannel &channel) {
        WeldMemoryExchange(channel).ChangeWeldField(*weld, field, *value);
    });
}
