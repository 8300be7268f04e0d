#include "service/PanelSerwis.h"

#include "app/ExchangeWindows.h"

#include "app/Mainform.h"
#include "dialogs/OknoPodgladu.h"
#include "link/CommPort.h"
#include "link/ExchangeSeams.h"
#include "link/LinkSession.h"
#include "platform/Prompts.h"
#include "service/PanelLink.h"
#include "texts/ControlTexts.h"
#include "transfers/PobieranieDanych.h"
#include "util/Cp1250.h"

#include "ui_PanelSerwis.h"

#include <QApplication>
#include <QFile>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>

TPanelSerwisowy *PanelSerwisowy = nullptr;

namespace {

const QColor kToolBarColour(Qt::yellow);
const QString LogFileName = QStringLiteral("Solvarenko.log");

class PanelTimerControl final : public PanelTimers {
public:
    explicit PanelTimerControl(TPanelSerwisowy &panel) : panel_(panel) {}
    void stopTimer(PanelTimer timer) override
    {
        switch (timer) {
        case PanelTimer::Monitor:
            panel_.TMonitorRS232->stop();
            break;
        case PanelTimer::Usart:
            if (MForm)
                MForm->USART->stop();
            break;
        case PanelTimer::Timer2:
            panel_.Timer2->stop();
            break;
        case PanelTimer::None:
            break;
        }
    }
    void enableMonitor() override
    {
        // A panel closed meanwhile keeps its monitor off.
        if (panel_.isVisible())
            panel_.TMonitorRS232->start();
    }

private:
    TPanelSerwisowy &panel_;
};

QTimer *makeTimer(QObject *owner, const char *name, int interval, bool enabled)
{
    auto *t = new QTimer(owner);
    t->setObjectName(QLatin1String(name));
    t->setInterval(interval);
    if (enabled)
        t->start();
    return t;
}

} // namespace

TPanelSerwisowy::TPanelSerwisowy(QWidget *parent)
    : QWidget(parent, Qt::Window), ui_(std::make_unique<Ui::PanelSerwisowy>())
{
    ui_->setupUi(this);
    PageControl1 = ui_->PageControl1;
    Memo1 = ui_->Memo1;
    ToolBar1 = ui_->ToolBar1;
    ModyfZgrzew = ui_->ModyfZgrzew;

    QPalette yellow = ToolBar1->palette();
    yellow.setColor(QPalette::Window, kToolBarColour);
    ToolBar1->setPalette(yellow);
    ui_->SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));
    const QIcon clearIcon = QIcon::fromTheme(QStringLiteral("edit-clear"),
                                             style()->standardIcon(QStyle::SP_LineEditClearButton));
    for (QToolButton *b :
         {ui_->SpeedButton10, ui_->SpeedButton11, ui_->SpeedButton12, ui_->SpeedButton13,
          ui_->SpeedButton14, ui_->SpeedButton15, ui_->SpeedButton16, ui_->SpeedButton17,
          ui_->SpeedButton26, ui_->SpeedButton18, ui_->SpeedButton19, ui_->SpeedButton20,
          ui_->SpeedButton23, ui_->SpeedButton24, ui_->SpeedButton25})
        b->setIcon(clearIcon);

    TMonitorRS232 = makeTimer(this, "TMonitorRS232", 1, false);
    AutoSystemClockRefresh = makeTimer(this, "AutoSystemClockRefresh", 300, true);
    Timer2 = makeTimer(this, "Timer2", 1, false);
    TimerTriak = makeTimer(this, "TimerTriak", 500, false);
    TAutoStartZgrz = makeTimer(this, "TAutoStartZgrz", 1000, false);
    HidThreadStatusChecker = makeTimer(this, "HidThreadStatusChecker", 1, false);
    connect(TMonitorRS232, &QTimer::timeout, this, &TPanelSerwisowy::TMonitorRS232Timer);
    // Timer2 does nothing itself; technician commands stop and start it.

    // While a panel exchange runs the pages and the tool bar wait.
    panelLock_.setCommands({PageControl1, ToolBar1});

    // Tool bar.
    connect(ui_->SpeedButton1, &QToolButton::clicked, this, &TPanelSerwisowy::SpeedButton1Click);
    connect(ui_->SpeedButton57, &QToolButton::clicked, this, &TPanelSerwisowy::SpeedButton57Click);
    connect(ui_->BitBtn9, &QPushButton::clicked, this, &TPanelSerwisowy::BitBtn9Click);
    connect(ui_->BitBtn8, &QPushButton::clicked, this, &TPanelSerwisowy::BitBtn8Click);
    connect(ui_->SpeedButton60, &QToolButton::clicked, this, &TPanelSerwisowy::SpeedButton60Click);
    connect(PageControl1, &QTabWidget::currentChanged, this, &TPanelSerwisowy::PageControl1Change);

    // Identification data.
    connect(ui_->Button20, &QPushButton::clicked, this, &TPanelSerwisowy::Button20Click);
    connect(ui_->Button28, &QPushButton::clicked, this, &TPanelSerwisowy::Button28Click);
    connect(ui_->Button34, &QPushButton::clicked, this, &TPanelSerwisowy::Button34Click);
    connect(ui_->SpeedButton9, &QPushButton::clicked, this, &TPanelSerwisowy::BZerujLicznClick);
    connect(ui_->SpeedButton21, &QPushButton::clicked, this, &TPanelSerwisowy::SpeedButton21Click);
    connect(ui_->SpeedButton22, &QPushButton::clicked, this, &TPanelSerwisowy::SpeedButton22Click);

    // Owner data and configuration word.
    connect(ui_->Button45, &QPushButton::clicked, this, &TPanelSerwisowy::Button45Click);
    connect(ui_->Button47, &QPushButton::clicked, this, &TPanelSerwisowy::Button47Click);
    connect(ui_->CBCzytajTraceability, &QCheckBox::clicked, this,
            &TPanelSerwisowy::CBCzytajTraceabilityMouseDown);
    connect(ui_->RadioButton1, &QRadioButton::clicked, this,
            &TPanelSerwisowy::RadioButton2MouseDown);
    connect(ui_->RadioButton2, &QRadioButton::clicked, this,
            &TPanelSerwisowy::RadioButton2MouseDown);

    // Each clear button empties the edit beside it; nothing is sent
    // (SpeedButton10Click to SpeedButton20Click, SpeedButton26Click,
    // SpeedButton23Click to SpeedButton25Click).
    const std::pair<QToolButton *, QLineEdit *> clears[] = {
        {ui_->SpeedButton10, ui_->Edit6},  {ui_->SpeedButton11, ui_->Edit7},
        {ui_->SpeedButton12, ui_->Edit8},  {ui_->SpeedButton13, ui_->Edit9},
        {ui_->SpeedButton14, ui_->Edit10}, {ui_->SpeedButton15, ui_->Edit15},
        {ui_->SpeedButton16, ui_->Edit16}, {ui_->SpeedButton17, ui_->Edit17},
        {ui_->SpeedButton26, ui_->Edit18}, {ui_->SpeedButton18, ui_->Edit20},
        {ui_->SpeedButton19, ui_->Edit21}, {ui_->SpeedButton20, ui_->Edit22},
        {ui_->SpeedButton23, ui_->Edit32}, {ui_->SpeedButton24, ui_->Edit33},
        {ui_->SpeedButton25, ui_->Edit34}};
    for (const auto &[button, edit] : clears) {
        QLineEdit *target = edit;
        connect(button, &QToolButton::clicked, target, &QLineEdit::clear);
    }

    // The key filter of the fifteen edits the welder's texts are typed into.
    for (IdentificationList list : {IdentificationList::Operators, IdentificationList::Locations,
                                    IdentificationList::References})
        for (QLineEdit *edit : IdentificationEdits(list))
            edit->installEventFilter(this);
    for (QLineEdit *edit : {ui_->Edit32, ui_->Edit33, ui_->Edit34})
        edit->installEventFilter(this);

    if (!PanelSerwisowy)
        PanelSerwisowy = this;
    FormCreate();
}

TPanelSerwisowy::~TPanelSerwisowy()
{
    if (PanelSerwisowy == this)
        PanelSerwisowy = nullptr;
}

QList<QLineEdit *> TPanelSerwisowy::IdentificationEdits(IdentificationList list) const
{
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

bool TPanelSerwisowy::Busy() const
{
    return panelLock_.active() || (MForm && MForm->exchangeLock().active());
}

// ---------------------------------------------------------------------------
// Window events

void TPanelSerwisowy::FormCreate()
{
    // Technicians get a window of their own size, opened maximised; others a
    // dialog beside the main window.
    if (MForm && MForm->TechnicianMode) {
        setWindowFlags(Qt::Window);
        setWindowState(Qt::WindowMaximized);
    } else {
        setWindowFlags(Qt::Dialog);
    }
}

void TPanelSerwisowy::showEvent(QShowEvent *event)
{
    if (!event->spontaneous())
        FormShow();
    QWidget::showEvent(event);
}

void TPanelSerwisowy::hideEvent(QHideEvent *event)
{
    if (!event->spontaneous())
        FormClose();
    QWidget::hideEvent(event);
}

void TPanelSerwisowy::FormShow()
{
    TMonitorRS232->start();
    if (MForm)
        MForm->USART->stop();
    ShowIdentificationPage();
}

void TPanelSerwisowy::FormClose()
{
    TMonitorRS232->stop();
    if (MForm)
        MForm->USART->start();
}

void TPanelSerwisowy::ShowIdentificationPage()
{
    // Not a page change of the user's: the page is not read.
    const QSignalBlocker quiet(PageControl1);
    PageControl1->setCurrentWidget(ui_->TabSheet4);
}

void TPanelSerwisowy::showProgress()
{
    if (FPobieranieDanych && FPobieranieDanych->isHidden())
        FPobieranieDanych->show();
    QApplication::processEvents();
}

bool TPanelSerwisowy::runExchange(const std::function<void(PanelChannel &)> &work,
                                  const std::function<void()> &onLinkError)
{
    if (Busy() || !MForm)
        return false;
    bool linkFailed = false;
    {
        ExchangeGuard panelGuard(panelLock_);
        ExchangeGuard mainGuard(MForm->exchangeLock());
        LinkSession session = MForm->WelderSession();
        WindowProgress progress(nullptr,
                                [this](const QString &line) { Memo1->appendPlainText(line); });
        PanelTimerControl timers(*this);
        PanelChannel channel(session, progress, timers, PanelReplyLine);
        try {
            work(channel);
        } catch (const ECommError &) {
            linkFailed = true;
        }
    }
    if (linkFailed) {
        CloseProgressWindow();
        if (onLinkError)
            onLinkError();
        // The reconnect.
        MForm->SBWyszukajZgrzewarkeClick();
    }
    return true;
}

// ---------------------------------------------------------------------------
// Tool bar

void TPanelSerwisowy::SpeedButton1Click()
{
    Memo1->clear();
}

void TPanelSerwisowy::SpeedButton57Click()
{
    if (QWidget *keypad = FindWindow(QStringLiteral("FormKeypad"))) {
        keypad->show();
        keypad->raise();
    }
}

void TPanelSerwisowy::BitBtn9Click()
{
    TMonitorRS232->start();
}

void TPanelSerwisowy::BitBtn8Click()
{
    TMonitorRS232->stop();
}

void TPanelSerwisowy::SpeedButton60Click()
{
    QFile file(LogFileName);
    if (!file.exists()) {
        showInformation(this, uiText(TxtLogFileMissing));
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        showError(this, file.errorString());
        return;
    }
    QString text = Cp1250::decode(file.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (!FOknoPodgladu)
        return;
    FOknoPodgladu->Memo1->setPlainText(text);
    FOknoPodgladu->exec();
}

// ---------------------------------------------------------------------------
// The RS232 monitor

void TPanelSerwisowy::TMonitorRS232Timer()
{
    // The monitor must not take the reply of a running exchange.
    if (!MForm || !MForm->WelderConnected || Busy())
        return;
    try {
        WelderLink &link = MForm->WelderSession().link();
        const int waiting = link.BytesAvailable();
        if (waiting <= 0) {
            MForm->TextStreamActive = false;
            return;
        }
        MForm->TextStreamActive = true;
        QByteArray buffer(qMin(waiting, 10000), Qt::Uninitialized);
        const int n = link.Read(buffer.data(), int(buffer.size()));
        if (n <= 0)
            return;
        for (const QByteArray &line : MonitorPendingText.feed(QByteArrayView(buffer).first(n)))
            Memo1->appendPlainText(Cp1250::decode(line));
    } catch (const ECommError &) {
        // The monitor says nothing of link errors: the next command will.
    }
}
