// The data port switch: routing to the serial port or the HID device, frames
// sent byte by byte, bounded drains, and waits that block on the link.

#include "FakeHid.h"
#include "link/CommPort.h"
#include "link/CommandFrame.h"
#include "link/HIDDevice.h"
#include "link/LinkSession.h"
#include "link/ZwrotnicaDanych.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "weldersim/PseudoTerminal.h"

#include <QElapsedTimer>
#include <QtTest>

#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace {

QByteArray report(const QByteArray &payload)
{
    return hidReport(int(payload.size()), payload);
}

// A clock that moves one millisecond every time it is read.
class TickingClock : public Clock::Source {
public:
    quint64 ticks() override { return now_++; }
    void block(int ms, const Clock::LinkWaiter *) override { now_ += quint64(qMax(ms, 0)); }

private:
    quint64 now_ = 100;
};

// What came over the line once `count` bytes have (or after five seconds).
QByteArray readWire(weldersim::PseudoTerminal &pty, int count)
{
    QByteArray wire;
    (void)QTest::qWaitFor([&] {
        char b[64];
        const ssize_t n = ::read(pty.masterFd(), b, sizeof b);
        if (n > 0)
            wire += QByteArray(b, int(n));
        return wire.size() >= count;
    });
    return wire;
}

double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec)
           + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

} // namespace

class TestDataPortSwitch : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void serialRouting();
    void hidRouting();
    void wholeFrameAndPurge();
    void pacedText();
    void drainWithoutBoundEmptiesTheLine();
    void drainBound_data();
    void drainBound();
    void waitsBlockOnTheLink();
    void manualClockRunsLongWaitsAtOnce();

private:
    weldersim::PseudoTerminal pty_;
    std::unique_ptr<TCommPort> port_;
    std::shared_ptr<FakeHidState> hidState_;
    std::unique_ptr<THID_Device> hid_;
    std::unique_ptr<TZwrotnicaPortuDanych> link_;
};

void TestDataPortSwitch::init()
{
    QVERIFY(pty_.open(115200));
    QVERIFY(pty_.makeLink(Paths::settingsFolder() + QStringLiteral("/ports/COM2")));
    port_ = std::make_unique<TCommPort>();
    port_->SetPortName(QStringLiteral("\\\\.\\COM2"));
    port_->Open();
    QVERIFY(port_->PortOpened());
    hidState_ = std::make_shared<FakeHidState>();
    hidState_->devices = {welder()};
    hid_ = std::make_unique<THID_Device>(std::make_unique<FakeHid>(hidState_));
    hid_->FindDevice();
    QVERIFY(hid_->DeviceOpened());
    link_ = std::make_unique<TZwrotnicaPortuDanych>(port_.get(), hid_.get());
    QCOMPARE(ZwrotnicaPortuDanych, link_.get());
}

void TestDataPortSwitch::cleanup()
{
    link_.reset();
    hid_.reset();
    port_.reset();
    pty_.close();
}

void TestDataPortSwitch::serialRouting()
{
    QCOMPARE(link_->LinkType, quint8(0)); // the serial port at start
    QCOMPARE(link_->BytesAvailable(), 0);
    char buf[8] = {};
    QCOMPARE(link_->Read(buf, 8), 0); // after the read time-out

    const CommandFrame frame = *BuildMainCommand(MainCommand::StoredWeld, 17);
    SendCommandFrame(*link_, frame);
    QCOMPARE(readWire(pty_, CommandFrameSize), CommandFrameBytes(frame));
    QVERIFY(hidState_->written.isEmpty());

    QCOMPARE(::write(pty_.masterFd(), "OK\r\n", 4), ssize_t(4));
    QTRY_COMPARE(link_->BytesAvailable(), 4);
    QCOMPARE(link_->ReadByte(), quint8('O'));
    QCOMPARE(link_->Read(buf, 8), 3); // short read: zero byte after it
    QCOMPARE(QByteArray(buf, 4), QByteArray("K\r\n\0", 4));
}

void TestDataPortSwitch::hidRouting()
{
    link_->LinkType = TZwrotnicaPortuDanych::HidLink;
    const CommandFrame frame = *BuildMainCommand(MainCommand::WeldCount);
    SendCommandFrame(*link_, frame);
    // One report per byte.
    QCOMPARE(hidState_->written.size(), CommandFrameSize);
    for (int i = 0; i < CommandFrameSize; ++i)
        QCOMPARE(hidState_->written.at(i), report(QByteArray(1, char(frame[size_t(i)]))));

    hidState_->feed(report("36\r\n"));
    QVERIFY(Clock::WaitUntil([&] { return link_->BytesAvailable() == 4; }, 5000));
    QCOMPARE(::read(pty_.masterFd(), nullptr, 0), ssize_t(0)); // nothing went to the serial line
    char buf[100];
    QElapsedTimer t;
    t.start();
    QCOMPARE(link_->ReadByte(), quint8('3'));
    QCOMPARE(link_->Read(buf, 100), 3); // what is there, at once
    QVERIFY(t.elapsed() < 240);         // the serial read time-out would be 350 ms
    QCOMPARE(QByteArray(buf, 3), QByteArray("6\r\n"));
    QCOMPARE(link_->Read(buf, 100), 0);
    QCOMPARE(link_->ReadByte(), quint8(0));
}

void TestDataPortSwitch::wholeFrameAndPurge()
{
    const CommandFrame frame = *BuildMainCommand(MainCommand::StoredWeld, 17);

    // Over HID a whole frame is one report; there are no queues to purge.
    link_->LinkType = TZwrotnicaPortuDanych::HidLink;
    link_->WriteFrame(frame.data(), CommandFrameSize);
    QCOMPARE(hidState_->written, QList<QByteArray>{report(CommandFrameBytes(frame))});
    QVERIFY(link_->Purge());
    QCOMPARE(hidState_->written.size(), 1);

    // On the serial line the same bytes go; a purge drops what waits.
    link_->LinkType = TZwrotnicaPortuDanych::SerialLink;
    link_->WriteFrame(frame.data(), CommandFrameSize);
    QCOMPARE(readWire(pty_, CommandFrameSize), CommandFrameBytes(frame));
    QCOMPARE(::write(pty_.masterFd(), "stale\r\n", 7), ssize_t(7));
    QTRY_COMPARE(link_->BytesAvailable(), 7);
    QVERIFY(link_->Purge());
    QCOMPARE(link_->BytesAvailable(), 0);
    QCOMPARE(hidState_->written.size(), 1);
}

// A paced text: on the serial line its bytes in order, over HID one report a byte.
void TestDataPortSwitch::pacedText()
{
    const QByteArray text("1234567890");
    const auto *bytes = reinterpret_cast<const quint8 *>(text.constData());
    link_->WriteSlowly(bytes, int(text.size()));
    QCOMPARE(readWire(pty_, int(text.size())), text);
    QVERIFY(hidState_->written.isEmpty());

    link_->LinkType = TZwrotnicaPortuDanych::HidLink;
    link_->WriteSlowly(bytes, int(text.size()));
    QCOMPARE(hidState_->written.size(), int(text.size()));
    for (int i = 0; i < text.size(); ++i)
        QCOMPARE(hidState_->written.at(i), report(text.mid(i, 1)));
}

void TestDataPortSwitch::drainWithoutBoundEmptiesTheLine()
{
    const QByteArray stale(3000, 's');
    QCOMPARE(::write(pty_.masterFd(), stale.constData(), 3000), ssize_t(3000));
    QTRY_COMPARE(link_->BytesAvailable(), 3000);
    DrainLink(*link_, Clock::source(), 30);
    QCOMPARE(link_->BytesAvailable(), 0);

    link_->LinkType = TZwrotnicaPortuDanych::HidLink;
    for (int i = 0; i < 5; ++i)
        hidState_->feed(report(QByteArray(63, 'h')));
    QTRY_COMPARE(link_->BytesAvailable(), 5 * 63);
    DrainLink(*link_, Clock::source(), 30, 600);
    QCOMPARE(link_->BytesAvailable(), 0);
}

void TestDataPortSwitch::drainBound_data()
{
    QTest::addColumn<int>("linkType");
    QTest::addColumn<int>("bound");
    QTest::addColumn<int>("expected");
    QTest::newRow("serial, 600 ms") << 0 << 600 << 600;
    QTest::newRow("serial, none: safety bound") << 0 << int(NoTimeBound) << DrainLinkSafetyBoundMs;
    QTest::newRow("HID, 600 ms") << 1 << 600 << 600;
    QTest::newRow("HID, none: safety bound") << 1 << int(NoTimeBound) << DrainLinkSafetyBoundMs;
}

void TestDataPortSwitch::drainBound()
{
    // A line that never runs dry within the drain: more bytes waiting than
    // one-byte chunks fit into the bound, on a clock that moves 1 ms a look.
    QFETCH(int, linkType);
    QFETCH(int, bound);
    QFETCH(int, expected);
    link_->LinkType = quint8(linkType);
    constexpr int waiting = 3600;
    if (linkType == 0) {
        const QByteArray junk(waiting, 'j');
        QCOMPARE(::write(pty_.masterFd(), junk.constData(), waiting), ssize_t(waiting));
    } else {
        for (int i = 0; i < waiting / 60; ++i)
            hidState_->feed(report(QByteArray(60, 'j')));
    }
    QVERIFY(Clock::WaitUntil([&] { return link_->BytesAvailable() == waiting; }, 10000));

    TickingClock clock;
    const quint64 start = clock.ticks();
    DrainLink(*link_, clock, 1, bound);
    const quint64 took = clock.ticks() - start;
    // Stopped by the bound (tested after each chunk), with bytes still waiting.
    QVERIFY2(took >= quint64(expected) && took <= quint64(expected) + 5,
             qPrintable(QString::number(took)));
    QVERIFY(link_->BytesAvailable() > 0);
    QVERIFY(link_->BytesAvailable() < waiting - expected + 5);
}

void TestDataPortSwitch::waitsBlockOnTheLink()
{
    // Nothing comes: the wait sleeps in poll rather than spinning.
    // The bound is measured on the program's own clock (two clocks that
    // truncate to milliseconds at different moments can disagree by one).
    LinkSession session(*link_, Clock::source());
    const double cpuBefore = cpuSeconds();
    const quint64 start = session.now();
    QVERIFY(!session.waitForBytes(1, 600, start));
    QVERIFY(session.elapsed(start) >= 600);
    QVERIFY2(cpuSeconds() - cpuBefore < 0.3, qPrintable(QString::number(cpuSeconds() - cpuBefore)));

    // Something comes: the wait ends with it, long before its bound.
    std::thread sender([this] {
        QThread::msleep(100);
        [[maybe_unused]] const ssize_t w = ::write(pty_.masterFd(), "AGREVC", 6);
    });
    QElapsedTimer t;
    t.start();
    QVERIFY(session.waitForBytes(6, 15000, session.now()));
    sender.join();
    QVERIFY(t.elapsed() < 10000);
}

void TestDataPortSwitch::manualClockRunsLongWaitsAtOnce()
{
    auto previous = Clock::install(std::make_unique<Clock::ManualClock>(5000));
    auto &manual = static_cast<Clock::ManualClock &>(Clock::source());
    QElapsedTimer t;
    t.start();
    const quint64 start = Clock::GetTickCount();
    QVERIFY(!Clock::WaitUntil([] { return false; }, 2000));
    QCOMPARE(Clock::Elapsed(start), quint64(2000));
    Clock::Sleep(1500);
    QCOMPARE(manual.waited(), quint64(3500));
    QVERIFY(t.elapsed() < 1000);
    Clock::install(std::move(previous));
}

QTEST_GUILESS_MAIN(TestDataPortSwitch)
#include "tst_data_port_switch.moc"
