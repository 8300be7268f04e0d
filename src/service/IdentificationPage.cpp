/*
 * Ties three read buttons and three write buttons to one read routine and one write routine keyed
 * by IdentificationList, with IdentificationEdits giving each list's edits in slot order. A read
 * fills the edits from the welder's reply. A write asks for confirmation, checks the texts against
 * IdentificationLimit, then sends them while the write button is disabled and shows the waiting
 * caption. Both run inside the context's runExchange, between showProgress and closeProgress. The
 * clear buttons only empty their edit.
 */
#include "service/IdentificationPage.h"

#include "platform/Prompts.h"
#include "service/PanelEntries.h"
#include "service/PanelLink.h"
#include "texts/ControlTexts.h"

#include "ui_IdentificationPage.h"

#include <QStyle>

using namespace PanelEntries;

namespace {

// The write button's captions: WaitCaption while its list is being sent, and WriteCaption, which
// buttonBack puts back afterwards.
const QString WriteCaption = QStringLiteral("Zapisz");
const QString WaitCaption = QStringLiteral("Czekaj...");

} // namespace

IdentificationPage::IdentificationPage(ServicePanelContext &context, QWidget *parent)
    : ServicePanelPage(context, parent), ui_(std::make_unique<Ui::IdentificationPage>())
{
    ui_->setupUi(this);
    connect(ui_->Button20, &QPushButton::clicked, this, &IdentificationPage::Button20Click);
    connect(ui_->Button28, &QPushButton::clicked, this, &IdentificationPage::Button28Click);
    connect(ui_->Button34, &QPushButton::clicked, this, &IdentificationPage::Button34Click);
    connect(ui_->SpeedButton9, &QPushButton::clicked, this, &IdentificationPage::BZerujLicznClick);
    connect(ui_->SpeedButton21, &QPushButton::clicked, this,
            &IdentificationPage::SpeedButton21Click);
    connect(ui_->SpeedButton22, &QPushButton::clicked, this,
            &IdentificationPage::SpeedButton22Click);

    // Each clear button empties the edit beside it; nothing is sent
    // (SpeedButton10Click to SpeedButton20Click, SpeedButton26Click).
    const QIcon clearIcon = QIcon::fromTheme(QStringLiteral("edit-clear"),
                                             style()->standardIcon(QStyle::SP_LineEditClearButton));
    // Edit18's clear button is SpeedButton26, out of step with the SpeedButton10 to SpeedButton20
    // run that serves the other edits.
    const std::pair<QToolButton *, QLineEdit *> clears[] = {
        {ui_->SpeedButton10, ui_->Edit6},  {ui_->SpeedButton11, ui_->Edit7},
        {ui_->SpeedButton12, ui_->Edit8},  {ui_->SpeedButton13, ui_->Edit9},
        {ui_->SpeedButton14, ui_->Edit10}, {ui_->SpeedButton15, ui_->Edit15},
        {ui_->SpeedButton16, ui_->Edit16}, {ui_->SpeedButton17, ui_->Edit17},
        {ui_->SpeedButton26, ui_->Edit18}, {ui_->SpeedButton18, ui_->Edit20},
        {ui_->SpeedButton19, ui_->Edit21}, {ui_->SpeedButton20, ui_->Edit22}};
    for (const auto &[button, edit] : clears) {
        button->setIcon(clearIcon);
        connect(button, &QToolButton::clicked, edit, &QLineEdit::clear);
    }

    // The twelve edits filtered here are the same ones, per list, that the reads fill and the
    // writes send.
    for (IdentificationList list : {IdentificationList::Operators, IdentificationList::Locations,
                                    IdentificationList::References})
        filterTextKeys(IdentificationEdits(list));
}

IdentificationPage::~IdentificationPage() = default;

QList<QLineEdit *> IdentificationPage::IdentificationEdits(IdentificationList list) const
{
    // Edit counts match the slot counts of IdentificationListSpecOf (5, 4, 3), and the order is
    // slot order, so edit k shows and sends slot k.
    switch (list) {
    case IdentificationList::Operators:
        return {ui_->Edit6, ui_->Edit7, ui_->Edit8, ui_->Edit9, ui_->Edit10};
    case IdentificationList::Locations:
        return {ui_->Edit15, ui_->Edit16, ui_->Edit17, ui_->Edit18};
    case IdentificationList::References:
        return {ui_->Edit20, ui_->Edit21, ui_->Edit22};
    }
    return {};
}

void IdentificationPage::Button20Click()
{
    ReadIdentificationList(IdentificationList::Operators);
}

void IdentificationPage::Button28Click()
{
    ReadIdentificationList(IdentificationList::Locations);
}

void IdentificationPage::Button34Click()
{
    ReadIdentificationList(IdentificationList::References);
}

void IdentificationPage::BZerujLicznClick()
{
    WriteIdentificationList(IdentificationList::Operators);
}

void IdentificationPage::SpeedButton21Click()
{
    WriteIdentificationList(IdentificationList::Locations);
}

void IdentificationPage::SpeedButton22Click()
{
    WriteIdentificationList(IdentificationList::References);
}

void IdentificationPage::ReadIdentificationList(IdentificationList list)
{
    const QList<QLineEdit *> edits = IdentificationEdits(list);
    context().runExchange([&](PanelChannel &channel) {
        context().showProgress();
        // QStringList::value gives an empty string past the reply's end, so a reply with fewer
        // fields than edits empties the rest. For example, three fields for Operators clear Edit9
        // and Edit10.
        const std::optional<QStringList> fields =
            IdentificationDataExchange(channel).ReadList(list);
        // Without a reply the edits keep what they hold.
        if (fields)
            for (int k = 0; k < edits.size(); ++k)
                edits[k]->setText(fields->value(k));
        context().closeProgress();
    });
}

void IdentificationPage::WriteIdentificationList(IdentificationList list)
{
    // Checked before the question, so no dialog opens while another exchange is running.
    if (context().busy())
        return;
    const TextPair *question = nullptr;
    QPushButton *button = nullptr;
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
    if (askQuestion(this, uiText(*question), Prompt::Yes | Prompt::No, Prompt::No) != Prompt::Yes)
        return;
    const QList<QLineEdit *> edits = IdentificationEdits(list);
    // When the texts do not fit IdentificationLimit, nothing is sent and the button stays as it
    // was, since it is only changed below.
    if (!EntriesFit(edits, IdentificationLimit))
        return;
    // The texts are copied before the button changes and the exchange starts; the lambda sends
    // this copy.
    QStringList entries;
    for (QLineEdit *edit : edits)
        entries << edit->text();

    button->setEnabled(false);
    button->setText(WaitCaption);
    const auto buttonBack = [button] {
        button->setEnabled(true);
        button->setText(WriteCaption);
    };
    context().runExchange(
        [&](PanelChannel &channel) {
            context().showProgress();
            // The list of silent slots is not used here; the no-reply display comes from WriteList
            // itself.
            IdentificationDataExchange(channel).WriteList(list, entries);
            context().closeProgress();
        },
        buttonBack);
    // Runs again once runExchange returns. It only sets the same enabled state and caption, so
    // repeating it gives the same result, and the button is restored however runExchange treats
    // its second argument.
    buttonBack();
}
