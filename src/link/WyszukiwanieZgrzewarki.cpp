#include "link/WyszukiwanieZgrzewarki.h"

#include "app/Mainform.h"
#include "link/CommPort.h"
#include "link/CommandFrame.h"
#include "platform/Clock.h"
#include "platform/Prompts.h"
#include "records/StringGrid.h"
#include "texts/Tekstyekranowe.h"
#include "transfers/ExchangeGuard.h"
#include "transfers/PobieranieDanych.h"
#include "transfers/ReplyReaders.h"
#include "util/Cp1250.h"
#include "util/EventLog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

QByteArray LastReplyLine;
TWyszukaj *Wyszukaj = nullptr;

namespace WelderSearch {

std::optional<QByteArray> identificationText(QByteArrayView line)
{
    const qsizetype lf = line.indexOf('\n');
    if (lf < 0 || lf >= ProbeBufferSize)
        return std::nullopt;
    qsizetype end = lf;
    if (end > 0 && line[end - 1] == '\r')
        --end;
    return line.first(end).toByteArray();
}

QString printable(const QByteArray &welderText)
{
    QString text = Cp1250::decode(welderText);
    for (QChar &c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F
            || (c.unicode() >= 0x80 && c.unicode() < 0xA0))
            c = QLatin1Char(' ');
    return text;
}

} // namespace WelderSearch

// ---- The search window ----

TWyszukaj::TWyszukaj(QWidget *parent) : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("Wyszukaj"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::yellow);
    setPalette(pal);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setAccessibleName(QStringLiteral("Serial ports"));
    SBPrzerwij = new QPushButton(this);
    SBPrzerwij->setObjectName(QStringLiteral("SBPrzerwij"));
    SBPrzerwij->setText(uiText(TxtAbort)); // named from the start; FormShow follows the language
    Label2 = new QLabel(QStringLiteral("?"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    QFont big = Label2->font();
    big.setPointSize(big.pointSize() * 3);
    big.setBold(true);
    Label2->setFont(big);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(48, 48));

    auto *side = new QVBoxLayout;
    side->addWidget(Image1);
    side->addWidget(Label2, 0, Qt::AlignHCenter);
    side->addStretch(1);
    side->addWidget(SBPrzerwij);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(Memo1, 1);
    layout->addLayout(side);
    resize(420, 220);

    connect(SBPrzerwij, &QAbstractButton::clicked, this, [this] { SBPrzerwijClick(); });
    if (!Wyszukaj)
        Wyszukaj = this;
}

TWyszukaj::~TWyszukaj()
{
    if (Wyszukaj == this)
        Wyszukaj = nullptr;
}

void TWyszukaj::addLine(const QString &line)
{
    Memo1->appendPlainText(line);
}

void TWyszukaj::showEvent(QShowEvent *event)
{
    FormShow();
    QWidget::showEvent(event);
}

void TWyszukaj::FormShow()
{
    setWindowTitle(uiText(TxtSearchingWelder));
    SBPrzerwij->setText(uiText(TxtAbort));
    SBPrzerwij->setAccessibleName(SBPrzerwij->text());
    if (QWidget *main = MForm)
        move(main->frameGeometry().center() - rect().center());
}

void TWyszukaj::closeEvent(QCloseEvent *event)
{
    // Closing is always allowed.
    event->accept();
}

void TWyszukaj::SBPrzerwijClick()
{
    if (MForm)
        MForm->SearchAborted = true;
    close();
}

TWyszukaj &searchWindow()
{
    if (!Wyszukaj)
        new TWyszukaj(MForm);
    return *Wyszukaj;
}

// ---- The search and the connection ----

namespace {

void logLine(TWyszukaj &window, const QString &line)
{
    window.addLine(line);
    LogEvent(line);
}

} // namespace

void TMForm::SBWyszukajZgrzewarkeClick(QObject *sender)
{
    Q_UNUSED(sender);
    using namespace WelderSearch;
    if (prompts().ask(this, Prompt::Kind::Information, uiText(TxtCheckCableAndOk),
                      Prompt::Ok | Prompt::Cancel)
        != Prompt::Ok)
        return;

    ExchangeGuard guard(this);
    Grid->hide();
    if (PanelZgrzewu)
        PanelZgrzewu->hide();
    SearchAborted = false;
    WelderConnected = false;
    NewerProtocol = false;
    QApplication::processEvents();
    TWyszukaj &window = searchWindow();
    window.show();

    while (!WelderConnected && !SearchAborted) {
        for (const int baud : {FirstPassBaud, SecondPassBaud}) {
            for (int n = FirstPort; n <= LastPort && !SearchAborted && !WelderConnected; ++n) {
                const QString name = QStringLiteral("\\\\.\\COM") + QString::number(n);
                QApplication::processEvents();
                if (SearchAborted)
                    break;
                try {
                    WelderPort.Close();
                } catch (...) {
                }
                try {
                    WelderPort.SetPortName(name);
                    logLine(window, QStringLiteral("Serial port COM%1 ?").arg(n));
                    WelderPort.Open();
                    if (WelderPort.PortOpened()) {
                        WelderPort.SetBaudRate(baud);
                        for (int attempt = 0; attempt < 2 && !WelderConnected; ++attempt)
                            ConnectWelder(name);
                    }
                } catch (...) {
                    // Whatever went wrong on this port, the search goes on with the next.
                }
            }
            if (WelderConnected || SearchAborted)
                break;
        }
        if (WelderConnected || SearchAborted)
            break;
        if (prompts().ask(this, Prompt::Kind::Error, uiText(TxtWelderNotRespondingCheckCable),
                          Prompt::Ok | Prompt::Cancel)
            != Prompt::Ok) {
            SearchAborted = true;
            break;
        }
        LogEvent(
            QStringLiteral("Welder is not responding. Check the cable or turn off/on the welder!"));
    }
    window.close();
}

// The identification line, read byte by byte into the probe buffer within
// 600 ms of the request.
static bool readIdentificationLine(quint64 sentAt, QByteArray &text)
{
    using namespace WelderSearch;
    QByteArray line;
    while (line.size() < ProbeBufferSize) {
        if (!LinkIo::waitForBytes(1, ByteWaitMs, sentAt))
            return false;
        const char b = static_cast<char>(LinkIo::readByte());
        line.append(b);
        if (b == '\n')
            break;
    }
    const auto id = identificationText(line);
    if (!id)
        return false;
    text = *id;
    return true;
}

void TMForm::ConnectWelder(const QString &portName)
{
    using namespace WelderSearch;
    const QString shownName = TCommPort::DisplayName(portName);
    const QString okLine = QStringLiteral("Serial port ") + shownName + QStringLiteral("  OK!");

    LinkIo::drain(ReceiveBuffer.data(), static_cast<int>(ReceiveBuffer.size()), ByteWaitMs);
    const CommandFrame probe = *BuildMainCommand(MainCommand::Probe);
    LinkIo::send(probe);
    const quint64 probeSent = Clock::GetTickCount();
    if (!LinkIo::waitForBytes(ProbeReplySize, ProbeWaitMs, probeSent))
        return; // the port stays open; the search may probe it once more
    QByteArray reply(ProbeReplySize, '\0');
    const int got = LinkIo::read(reply.data(), ProbeReplySize);
    reply.truncate(std::max(0, got));
    const ProbeReply kind = ParseProbeReply(reply);

    const CommandFrame identify = *BuildMainCommand(MainCommand::Identification);
    if (kind.protocol == ProbeProtocol::Older) {
        WelderModel.clear();
        LinkIo::send(identify);
        QByteArray model;
        if (readIdentificationLine(Clock::GetTickCount(), model)) {
            WelderModel = Cp1250::decode(model);
            WelderConnected = true;
            logLine(searchWindow(), okLine);
            // Only hidden: a reconnect in the middle of work keeps the welds in the table.
            Grid->hide();
        }
    } else if (kind.protocol == ProbeProtocol::Newer) {
        WeldSlotCount = kind.largeMemory ? LargeMemorySlots : SmallMemorySlots;
        WelderModel.clear();
        LinkIo::drain(ReceiveBuffer.data(), static_cast<int>(ReceiveBuffer.size()), ByteWaitMs);
        LinkIo::send(identify);
        QByteArray model;
        if (readIdentificationLine(Clock::GetTickCount(), model)) {
            WelderModel = Cp1250::decode(model);
            WelderConnected = true;
            NewerProtocol = true;
            logLine(searchWindow(), okLine);

            Clock::Sleep(300);
            unsigned char scratch[32];
            LinkIo::drain(scratch, 30, -1);
            LinkIo::send(*BuildMainCommand(MainCommand::IdentificationLine));
            ReadReplyLine();
            if (LastReplyLine.isEmpty()) {
                SignalWelderNotResponding();
                if (FPobieranieDanych)
                    FPobieranieDanych->close();
                TimerStatusPolaczenia->start();
                return;
            }
            WelderSerial = Cp1250::decode(LastReplyLine);
            const QString shown = printable(LastReplyLine);
            setStatusText(2, shown);
            ShowWelderIdentification(shown); // what the files write at their head
            LogEvent(shown);
            Grid->hide();
        }
    }

    const bool english = UiLanguage == 1;
    if (WelderConnected) {
        RefreshWindowTexts();
        setStatusText(0, english ? QStringLiteral("Welder connected...")
                                 : QStringLiteral(" Zgrzewarka podłączona..."));
        LogEvent(QStringLiteral("Welder connected"));
        if (ToolBarPobieranieDanych)
            ToolBarPobieranieDanych->setVisible(NewerProtocol);
    } else {
        if (WelderPort.PortOpened())
            WelderPort.Close();
        RefreshWindowTexts();
        setStatusText(0, english ? QStringLiteral("Welder disconnected...")
                                 : QStringLiteral(" Zgrzewarka niepodłączona..."));
    }
}

void TMForm::ReadReplyLine()
{
    using namespace WelderSearch;
    LastReplyLine.clear();
    QByteArray line;
    quint64 last = Clock::GetTickCount();
    for (;;) {
        if (LinkIo::available() > 0) {
            const char b = static_cast<char>(LinkIo::readByte());
            last = Clock::GetTickCount();
            if (b == '\n' && line.endsWith('\r')) {
                line.chop(1);
                LastReplyLine = line;
                return;
            }
            line.append(b);
            if (line.size() >= ReplyLineBufferSize)
                return; // no line end in the whole buffer: no reply
            continue;
        }
        const quint64 passed = Clock::Elapsed(last);
        if (passed >= static_cast<quint64>(ByteWaitMs))
            return;
        Clock::WaitForLink(static_cast<int>(ByteWaitMs - passed));
    }
}

void TMForm::RefreshWindowTexts()
{
    ApplyLanguageTexts();
    ExchangeGuard::reapply();
}
