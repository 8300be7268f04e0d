// The simulated welder, talked to the way the program talks to a welder:
// through the serial port and the data port switch, on a real pseudo-terminal.

#include "link/CommPort.h"
#include "link/CommandFrame.h"
#include "link/ZwrotnicaDanych.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "weldersim/WelderSimulator.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using weldersim::SimulatorOptions;
using weldersim::WelderSimulator;

namespace {

// Builds the link path for port number n under the settings folder; Bench gives the simulator
// portLink(3) and names its own port COM3, so both sides rely on the same number, and
// linkRemovedOnStop shows the simulator makes this path a symbolic link to its pseudo-terminal.
QString portLink(int n)
{
    return Paths::settingsFolder() + QStringLiteral("/ports/COM%1").arg(n);
}

// A welder behind COM3 and a port and switch of our own over it.
struct Bench {
    // The simulator is built and started before port.Open() so its link exists when the port looks
    // for it; a failed start is only logged here, and the tests that care check `started`
    // themselves.
    explicit Bench(SimulatorOptions o, int baud = 115200) : sim(withLink(std::move(o)))
    {
        QString error;
        started = sim.start(&error);
        if (!started)
            qWarning("simulator: %s", qPrintable(error));
        port.SetPortName(QStringLiteral("\\\\.\\COM3"));
        port.SetBaudRate(baud);
        port.Open();
    }
    // Any linkPath the caller set is overwritten with portLink(3), so every Bench talks over COM3
    // whatever options it was given.
    static SimulatorOptions withLink(SimulatorOptions o)
    {
        o.linkPath = portLink(3);
        return o;
    }

    void send(MainCommand command, int parameter = 0)
    {
        // QVERIFY inside a helper records the failure and returns from send only; the test
        // function itself carries on after a frame that could not be built.
        const auto frame = BuildMainCommand(command, parameter);
        QVERIFY(frame);
        SendCommandFrame(link, *frame);
    }
    // Bytes until `done` says the reply is complete, or `ms` pass without a byte.
    QByteArray receive(const std::function<bool(const QByteArray &)> &done, int ms = 2000)
    {
        // Done is checked before any read, so a predicate already true on an empty buffer returns
        // at once; one that is never true collects everything until `ms` of silence. The timeout
        // counts from the last byte, not from the call, so a steady slow stream keeps this loop
        // going.
        QByteArray got;
        quint64 last = Clock::GetTickCount();
        while (!done(got)) {
            if (link.BytesAvailable() > 0) {
                char buf[512];
                // At most 512 bytes a pass, and never more than the link says it holds, so Read is
                // not asked for bytes that are not there yet.
                const int n = link.Read(buf, qMin(int(sizeof buf), link.BytesAvailable()));
                got.append(buf, n);
                last = Clock::GetTickCount();
            } else if (Clock::Elapsed(last) >= quint64(ms)) {
                // Reached only when `ms` milliseconds passed since the last byte; whatever arrived
                // so far, possibly nothing, is returned.
                break;
            } else {
                // Waits only for what is left of the idle window: with ms 2000 and 1500 ms since
                // the last byte it waits at most 500 ms.
                link.WaitForInput(int(quint64(ms) - Clock::Elapsed(last)));
            }
        }
        return got;
    }
    QByteArray line(int ms = 2000)
    {
        // Complete only when the whole buffer ends in CR LF; if a read brings a line end followed
        // by more bytes, reading goes on until the buffer again ends in CR LF or time runs out.
        return receive([](const QByteArray &b) { return b.endsWith("\r\n"); }, ms);
    }
    QByteArray bytes(int count, int ms = 2000)
    {
        // Can return more than count bytes when one read brings them; on timeout it returns the
        // shorter buffer, which the tests compare against.
        return receive([count](const QByteArray &b) { return b.size() >= count; }, ms);
    }

    // Declared first, so it is built before the port opens and destroyed last, after the port and
    // switch are gone.
    WelderSimulator sim;
    bool started = false;
    TCommPort port;
    // Declared after port, so the pointer it is given already refers to a constructed port, and it
    // is destroyed before the port.
    TZwrotnicaPortuDanych link{&port};
};

} // namespace

class TestWelderSim : public QObject {
    Q_OBJECT
private slots:
    void generatedRecordsFollowTheLayout();
    void probeReply_data();
    void probeReply();
    void identificationAndCount();
    void recordsAndMeasurements();
    void configRegisterAndReports();
    void eraseKeepsDeletedWeldsInTheirSlots();
    void recordsFromAFile();
    void badFrameGetsNoReply();
    void answersOnlyAtItsSpeed();
    void paceFollowsTheLineSpeed();
    void faultCrcErrorAndSilence();
    void faultDelayedSplitAndGarbage();
    void faultLinkDropsAndComesBack();
    void babblingWelderCannotHoldADrain();
    void keyPressesAreKeptAndGetNoReply();
    void commandLine();
    void linkRemovedOnStop();
};

void TestWelderSim::generatedRecordsFollowTheLayout()
{
    // The second argument fixes the generated content: the last check rebuilds three welds with
    // the same argument and gets the same third line.
    const auto welds = weldersim::GenerateWelds(200, 5);
    QCOMPARE(welds.size(), 200);
    QSet<QByteArray> operators, errors;
    int automatic = 0;
    for (const auto &w : welds) {
        const QByteArray &l = w.line;
        QCOMPARE(l.size(), weldersim::RecordLineLength);
        QCOMPARE(l.left(4), QByteArray::number(w.number).rightJustified(4, ' '));
        QVERIFY2(QRegularExpression("^\\d\\d-\\d\\d-\\d{4}$")
                     .match(QString::fromLatin1(l.mid(4, 10)))
                     .hasMatch(),
                 l.mid(4, 10).constData());
        QVERIFY(QRegularExpression("^\\d\\d:\\d\\d$")
                    .match(QString::fromLatin1(l.mid(14, 5)))
                    .hasMatch());
        // Fixed-width record: number right-justified in the first 4 columns, date from column 4,
        // time from column 14, operator at 20, location at 40, the automatic marker at 80, fitting
        // type at 85, error code at 128 and a 24-character barcode at 135.
        const QByteArray barcode = weldersim::RecordField(l, 135, 24);
        if (weldersim::RecordField(l, 80, 1) == "A") {
            ++automatic;
            QVERIFY2(weldersim::BarcodeCheckDigitValid(barcode), barcode.constData());
            // The barcode's fitting type is the record's.
            QCOMPARE(barcode.left(2), weldersim::RecordField(l, 85, 2));
        }
        QVERIFY(!l.contains('\r') && !l.contains('\n'));
        operators.insert(weldersim::RecordField(l, 20, 20));
        // Locations as welders store them: a two-digit number and a blank first.
        QVERIFY2(QRegularExpression("^\\d\\d ")
                     .match(QString::fromLatin1(weldersim::RecordField(l, 40, 4)))
                     .hasMatch(),
                 weldersim::RecordField(l, 40, 20).constData());
        errors.insert(weldersim::RecordField(l, 128, 2));
    }
    // Loose bounds on variety, not exact counts: over 50 of 200 welds automatic, at least 4
    // operators and at least 3 error codes including "00".
    QVERIFY(automatic > 50);
    QVERIFY(operators.size() >= 4);
    QVERIFY(errors.size() >= 3);
    QVERIFY(errors.contains("00"));
    // The check digit rule itself: all zeros pass, a changed last digit fails.
    QVERIFY(weldersim::BarcodeCheckDigitValid(QByteArray(24, '0')));
    QVERIFY(!weldersim::BarcodeCheckDigitValid(QByteArray(23, '0') + '1'));
    // Asking for only 3 welds yields the same third record as the 200-weld run, so a record does
    // not depend on how many are generated.
    QCOMPARE(weldersim::GenerateWelds(3, 5).at(2).line, welds.at(2).line);
}

void TestWelderSim::probeReply_data()
{
    // Each row gives the protocol, the memory size, the first four bytes the probe reply must
    // start with, and whether the parsed reply reports large memory.
    QTest::addColumn<bool>("newer");
    QTest::addColumn<int>("memorySlots");
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<bool>("vc");
    QTest::newRow("newer, 4000 slots") << true << 4000 << QByteArray("AGRE") << true;
    // 499 slots with the newer protocol keeps the same reply start but clears the large-memory
    // flag.
    QTest::newRow("newer, 499 slots") << true << 499 << QByteArray("AGRE") << false;
    QTest::newRow("older") << false << 4000 << QByteArray("ZGRZ") << false;
}

void TestWelderSim::probeReply()
{
    QFETCH(bool, newer);
    QFETCH(int, memorySlots);
    QFETCH(QByteArray, start);
    QFETCH(bool, vc);
    SimulatorOptions o;
    o.newerProtocol = newer;
    o.memorySlots = memorySlots;
    Bench b(o);
    // The port must have opened on the simulator's link as well as the simulator having started;
    // otherwise nothing can be exchanged.
    QVERIFY(b.started && b.port.PortOpened());
    b.send(MainCommand::Probe);
    // The probe reply has no line end, so it is read by count; a 6-byte reply is required before
    // it is parsed.
    const QByteArray reply = b.bytes(6);
    QCOMPARE(reply.size(), 6);
    const ProbeReply parsed = ParseProbeReply(reply);
    QCOMPARE(reply.left(4), start);
    QCOMPARE(parsed.largeMemory, vc);
    QCOMPARE(parsed.protocol, newer ? ProbeProtocol::Newer : ProbeProtocol::Older);
    // Nothing follows the six bytes.
    QCOMPARE(b.bytes(1, 200), QByteArray());

    // A newer welder answers "4" with its serial line; an older one does not.
    b.send(MainCommand::IdentificationLine);
    // The older welder is given only 400 ms, since silence is the expected answer and the default
    // 2000 ms would just lengthen the test.
    QCOMPARE(b.line(newer ? 2000 : 400), newer ? o.serialLine + "\r\n" : QByteArray());
}

void TestWelderSim::identificationAndCount()
{
    SimulatorOptions o;
    o.welds = 7;
    o.model = "ABC";
    Bench b(o);
    b.send(MainCommand::Identification);
    // The reply is collected until its last byte is LF, and then compared whole, so the CR before
    // it is checked as well.
    QCOMPARE(b.receive([](const QByteArray &r) { return r.endsWith('\n'); }),
             QByteArray("ABC\r\n"));
    b.send(MainCommand::WeldCount);
    QCOMPARE(b.line(), QByteArray("7\r\n"));
    // The simulator logs each command it answered in the order received, here the identification
    // and the count.
    QCOMPARE(b.sim.commands(), QStringList({"B", "F"}));
}

void TestWelderSim::recordsAndMeasurements()
{
    SimulatorOptions o;
    o.welds = 5;
    Bench b(o);
    const auto welds = b.sim.welds();
    for (int m = 1; m <= 5; ++m) {
        b.send(MainCommand::StoredWeld, m);
        // Stored welds are numbered from 1: command parameter m answers with welds[m - 1] followed
        // by CR LF.
        QCOMPARE(b.line(), welds.at(m - 1).line + "\r\n");
    }
    // A weld the welder does not hold is a faulty record.
    b.send(MainCommand::StoredWeld, 6);
    // Asking for weld 6 of 5 gets the same reply the simulator uses for a record with a bad
    // checksum.
    QCOMPARE(b.line(), QByteArray("CRCERROR0\r\n"));

    b.send(MainCommand::WeldMeasurements, 2);
    // The measurement block has no line end, so it is read by its known size, block plus trailer,
    // and must equal what the simulator itself builds for weld 2.
    const QByteArray block = b.bytes(MeasurementBlockSize + MeasurementTrailerSize);
    QCOMPARE(block.size(), MeasurementBlockSize + MeasurementTrailerSize);
    QCOMPARE(block, weldersim::MeasurementBlock(2));
    const MeasurementSeries series = ParseMeasurementBlock(block);
    for (int j = 0; j < MeasurementSamplesPerSeries; ++j) {
        // The parsed series are indexed by quantity: 0 is welding voltage, 2 supply voltage, 3
        // supply frequency, each checked on every sample.
        QVERIFY(series[0][j] >= 380 && series[0][j] <= 400); // welding voltage, tenths
        QVERIFY(series[2][j] >= 200 && series[2][j] <= 250); // supply voltage
        QCOMPARE(int(series[3][j]), 50);                     // supply frequency
    }
}

void TestWelderSim::configRegisterAndReports()
{
    SimulatorOptions o;
    o.welds = 3;
    o.configRegister = 1234;
    Bench b(o);
    b.send(MainCommand::ConfigRegister);
    // The configuration register comes back as a decimal number on one line.
    QCOMPARE(b.line(), QByteArray("1234\r\n"));

    const auto welds = b.sim.welds();
    for (MainCommand report : {MainCommand::SimplifiedReport, MainCommand::FullReport}) {
        b.send(report);
        // A predicate that is never true reads until 300 ms pass without a byte, which is how the
        // end of a report is found.
        const QByteArray stream = b.receive([](const QByteArray &) { return false; }, 300);
        QVERIFY(stream.endsWith("\r\n"));
        // Dropping the final CR LF and splitting on LF leaves every line but the last ending in
        // CR: "a\r\nb\r\n" becomes "a\r" and "b".
        const QList<QByteArray> lines = stream.chopped(2).split('\n');
        // More lines than welds, so the report holds lines beyond one per weld.
        QVERIFY(lines.size() > welds.size());
        for (const QByteArray &l : lines.mid(0, lines.size() - 1))
            QVERIFY2(l.endsWith('\r'), l.constData());
        // Each weld's date is in the report.
        for (const auto &w : welds)
            QVERIFY(stream.contains(w.line.mid(4, 10)));
    }
}

void TestWelderSim::eraseKeepsDeletedWeldsInTheirSlots()
{
    SimulatorOptions o;
    o.welds = 3;
    o.deletedWelds = 2;
    Bench b(o);
    const auto stored = b.sim.welds();
    // Slots hold the deleted welds first, then the stored ones.
    b.send(MainCommand::MemorySlot, 3);
    // With 2 deleted and 3 stored welds, slots 1 and 2 hold deleted ones and slot 3 holds the
    // first stored weld.
    QCOMPARE(b.line(), stored.at(0).line + "\r\n");

    b.send(MainCommand::EraseMemory);
    // The erase reply is read by its size, 4 bytes, and must be exactly OK with CR LF.
    QCOMPARE(b.bytes(4), QByteArray("OK\r\n"));
    b.send(MainCommand::WeldCount);
    QCOMPARE(b.line(), QByteArray("0\r\n"));
    b.send(MainCommand::MemorySlot, 5);
    // After erasing, the count is 0 but slot 5 still answers with the third stored weld; slot 6
    // lies past all five slots and gets the faulty-record reply.
    QCOMPARE(b.line(), stored.at(2).line + "\r\n");
    b.send(MainCommand::MemorySlot, 6);
    QCOMPARE(b.line(), QByteArray("CRCERROR0\r\n"));
    // A key press gets no reply.
    b.send(MainCommand::KeyPress, 7);
    QCOMPARE(b.bytes(1, 300), QByteArray());
    QCOMPARE(b.sim.commands().last(), QStringLiteral("V3"));
}

void TestWelderSim::recordsFromAFile()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("records.txt"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    const QByteArray first = weldersim::GenerateWelds(1, 9).first().line;
    // The file mixes a CR LF line ending with a bare LF one and a short line with leading blanks,
    // to check each becomes one record as written.
    f.write(first + "\r\n" + "  short record line\n");
    f.close();
    SimulatorOptions o;
    o.recordFile = file;
    Bench b(o);
    b.send(MainCommand::WeldCount);
    // Both file lines count as welds, whatever their length.
    QCOMPARE(b.line(), QByteArray("2\r\n"));
    b.send(MainCommand::StoredWeld, 1);
    QCOMPARE(b.line(), first + "\r\n");
    b.send(MainCommand::StoredWeld, 2);
    // The short line is sent back with its leading blanks and its bare LF replaced by CR LF.
    QCOMPARE(b.line(), QByteArray("  short record line\r\n"));

    o.recordFile = dir.filePath(QStringLiteral("missing.txt"));
    WelderSimulator missing(o);
    QString error;
    // Start fails and the error names the missing file; no Bench is used, so no port is opened.
    QVERIFY(!missing.start(&error));
    QVERIFY(error.contains(QStringLiteral("missing.txt")));
}

void TestWelderSim::badFrameGetsNoReply()
{
    Bench b(SimulatorOptions{});
    auto frame = *BuildMainCommand(MainCommand::WeldCount);
    frame[10] ^= 0x01; // one enciphered bit wrong: the CRC no longer matches
    SendCommandFrame(b.link, frame);
    // Garbage on the line before a good frame does not hide it.
    b.port.Write("\x01TZ\x02garbage", 11);
    QCOMPARE(b.bytes(1, 400), QByteArray());
    // Only the corrupted frame counts as bad; the junk bytes are not counted as a frame.
    QCOMPARE(b.sim.badFrames(), 1);
    b.send(MainCommand::WeldCount);
    // The default options hold 36 welds, and the good frame is answered despite the junk and the
    // bad frame before it.
    QCOMPARE(b.line(), QByteArray("36\r\n"));
    // Only the good frame counts as received; the bad one does not.
    QCOMPARE(b.sim.framesReceived(), 1);
}

void TestWelderSim::answersOnlyAtItsSpeed()
{
    Bench b(SimulatorOptions{}, 19200);
    b.send(MainCommand::Probe);
    // The port runs at 19200 while the simulator answers only at its own speed, which is evidently
    // 115200 by default, so nothing comes and the mismatch is counted.
    QCOMPARE(b.bytes(6, 500), QByteArray());
    QVERIFY(b.sim.speedMismatches() > 0);
    b.port.SetBaudRate(115200);
    b.send(MainCommand::Probe);
    // Changing the port's speed on the open port is enough; the same probe is then answered.
    QCOMPARE(b.bytes(6).left(4), QByteArray("AGRE"));
}

void TestWelderSim::paceFollowsTheLineSpeed()
{
    // 296 bytes at 9600 baud (10 bits a byte) take about 308 ms on the line.
    SimulatorOptions o;
    o.speed = 9600;
    o.welds = 1;
    Bench b(o, 9600);
    b.send(MainCommand::StoredWeld, 1);
    QElapsedTimer t;
    t.start();
    const QByteArray record = b.line();
    // A record line plus CR LF is the 296 bytes of the comment above.
    QCOMPARE(record.size(), weldersim::RecordLineLength + 2);
    // 250 ms instead of the computed 308 leaves room for timing slack while still failing if the
    // reply arrived at full speed.
    QVERIFY2(t.elapsed() >= 250, qPrintable(QString::number(t.elapsed())));
}

void TestWelderSim::faultCrcErrorAndSilence()
{
    SimulatorOptions o;
    o.welds = 4;
    // Record 2 exists but is answered as faulty; after the third frame the simulator stops
    // answering.
    o.crcErrorRecords = {2};
    o.silentAfterFrame = 3;
    Bench b(o);
    b.send(MainCommand::StoredWeld, 1);
    QVERIFY(b.line().size() > 200);
    b.send(MainCommand::StoredWeld, 2);
    QCOMPARE(b.line(), QByteArray("CRCERROR0\r\n"));
    b.send(MainCommand::StoredWeld, 3);
    QVERIFY(b.line().size() > 200);
    b.send(MainCommand::StoredWeld, 4); // the fourth frame: silence from here on
    QCOMPARE(b.line(500), QByteArray());
    // The fourth frame is still counted as received even though it gets no reply.
    QCOMPARE(b.sim.framesReceived(), 4);
}

void TestWelderSim::faultDelayedSplitAndGarbage()
{
    SimulatorOptions o;
    o.delayedFrames = {1};
    // Frame 1 waits 700 ms, frame 2 gets junk before its reply, and every reply is split with a
    // 400 ms pause between pieces.
    o.delayMs = 700;
    o.garbageFrames = {2};
    o.splitReplies = true;
    o.splitPauseMs = 400;
    Bench b(o);

    b.send(MainCommand::WeldCount);
    QCOMPARE(b.bytes(1, 400), QByteArray());  // nothing within 400 ms
    // line() allows 2000 ms from here, enough for the remaining roughly 300 ms of the delay.
    QCOMPARE(b.line(), QByteArray("36\r\n")); // then it comes

    b.send(MainCommand::WeldCount);
    const QByteArray withJunk = b.line();
    QVERIFY(withJunk.size() > 4);
    QVERIFY(withJunk.endsWith("36\r\n"));
    // The junk has no CR or LF, so line() only stops at the real reply's end and the junk cannot
    // look like a line.
    QVERIFY(!withJunk.chopped(4).contains('\r') && !withJunk.chopped(4).contains('\n'));

    // A split reply: the first piece alone is there after a short while.
    b.send(MainCommand::StoredWeld, 1);
    QByteArray firstPiece = b.bytes(1);
    // Gathering stops after 150 ms of silence, shorter than the 400 ms split pause, so only the
    // first piece is in hand.
    firstPiece += b.receive([](const QByteArray &) { return false; }, 150);
    QVERIFY(!firstPiece.isEmpty());
    QVERIFY(!firstPiece.endsWith("\r\n"));
    const QByteArray rest = b.line();
    // The two pieces together are exactly the full record with its line end.
    QCOMPARE(firstPiece + rest, b.sim.welds().at(0).line + "\r\n");
}

void TestWelderSim::faultLinkDropsAndComesBack()
{
    SimulatorOptions o;
    // The link drops after the second frame and comes back after 300 ms.
    o.dropAfterFrame = 2;
    o.reconnectMs = 300;
    Bench b(o);
    b.send(MainCommand::WeldCount);
    QCOMPARE(b.line(), QByteArray("36\r\n"));
    b.send(MainCommand::StoredWeld, 1);
    QVERIFY(b.line().size() > 200); // the reply still comes, then the link goes
    bool thrown = false;
    try {
        // A failed wait here returns from the test inside the try block; otherwise the short sleep
        // gives the dropped terminal time to show its state before BytesAvailable or Read throws.
        QTRY_VERIFY_WITH_TIMEOUT(b.sim.drops() == 1, 5000);
        Clock::Sleep(50);
        b.link.BytesAvailable();
        char buf[8];
        b.link.Read(buf, 8);
    } catch (const ECommError &e) {
        thrown = true;
        // Either the status query or the read can be the call that fails, depending on which
        // reaches the dead terminal first.
        QVERIFY(e.ErrorCode == ECommError::StatusFailed || e.ErrorCode == ECommError::ReadFailed);
    }
    QVERIFY(thrown);
    // The welder comes back on a new terminal behind the same link.
    b.port.Close();
    // QFileInfo::exists follows symbolic links, so this waits until the link points at a live new
    // terminal, not just until the link file is there.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(portLink(3)), 5000);
    b.port.Open();
    QVERIFY(b.port.PortOpened());
    b.send(MainCommand::WeldCount);
    QCOMPARE(b.line(), QByteArray("36\r\n"));
}

void TestWelderSim::babblingWelderCannotHoldADrain()
{
    SimulatorOptions o;
    o.babble = true;
    Bench b(o);
    // The babbling welder sends bytes unprompted, so the test first waits up to 5 s for the first
    // of them.
    QVERIFY(Clock::WaitUntil([&] { return b.link.BytesAvailable() > 0; }, 5000));
    QElapsedTimer t;
    t.start();
    DrainLink(b.link, Clock::source(), 10000); // no bound of its own
    // The bound passed to DrainLink is 10 s; 15 s gives slack but still fails if the endless junk
    // kept the drain going.
    QVERIFY2(t.elapsed() < 15000, qPrintable(QString::number(t.elapsed())));
    // The junk never holds a line end, so it can't pass for a reply.
    const QByteArray junk = b.bytes(200);
    QVERIFY(!junk.contains('\r') && !junk.contains('\n'));
}

void TestWelderSim::keyPressesAreKeptAndGetNoReply()
{
    QList<int> told;
    SimulatorOptions o;
    // The callback gets each key code in the order the frames arrive; told is captured by
    // reference and checked after the sends.
    o.keyPressed = [&told](int code) { told << code; };
    Bench b(o);
    // The lowest code, a middle one and 255 are each sent as a key press.
    for (int code : {0, 20, 255})
        b.send(MainCommand::KeyPress, code);
    // Three key presses and no byte back within 300 ms.
    QCOMPARE(b.bytes(1, 300), QByteArray());
    QCOMPARE(b.sim.keyCodes(), QList<int>({0, 20, 255}));
    QCOMPARE(told, QList<int>({0, 20, 255}));
    // The stored frames are the raw bytes: the second one equals a freshly built key-press frame
    // for code 20.
    QCOMPARE(b.sim.keyFrames().value(1),
             CommandFrameBytes(*BuildMainCommand(MainCommand::KeyPress, 20)));
}

void TestWelderSim::commandLine()
{
    SimulatorOptions o;
    QString message;
    bool help = false;
    QVERIFY(weldersim::ParseSimulatorArguments({"welder-sim",
                                                "--link",
                                                "/tmp/x",
                                                "--welds",
                                                "12",
                                                "--protocol",
                                                "older",
                                                "--slots",
                                                "499",
                                                "--speed",
                                                "19200",
                                                "--crc-error",
                                                "3,5",
                                                "--crc-error",
                                                "9",
                                                "--silent-after",
                                                "4",
                                                "--delay-frame",
                                                "2",
                                                "--split",
                                                "--garbage-frame",
                                                "1",
                                                "--junk-after-frame",
                                                "4,6",
                                                "--babble-after",
                                                "5",
                                                "--drop-after",
                                                "7"},
                                               &o, &message, &help));
    QVERIFY(!help);
    QCOMPARE(o.linkPath, QStringLiteral("/tmp/x"));
    QCOMPARE(o.welds, 12);
    QVERIFY(!o.newerProtocol);
    QCOMPARE(o.memorySlots, 499);
    QCOMPARE(o.speed, 19200);
    // Values given with a comma and a repeated option are merged into one set: "3,5" and "9" give
    // {3, 5, 9}.
    QCOMPARE(o.crcErrorRecords, QSet<int>({3, 5, 9}));
    QCOMPARE(o.silentAfterFrame, 4);
    QCOMPARE(o.delayedFrames, QSet<int>({2}));
    // --split takes no value; its presence alone sets splitReplies.
    QVERIFY(o.splitReplies);
    QCOMPARE(o.garbageFrames, QSet<int>({1}));
    QCOMPARE(o.junkAfterFrames, QSet<int>({4, 6}));
    QCOMPARE(o.babbleAfterFrame, 5);
    QCOMPARE(o.dropAfterFrame, 7);

    // --help succeeds without a link and fills message with text naming every option checked
    // below.
    QVERIFY(weldersim::ParseSimulatorArguments({"welder-sim", "--help"}, &o, &message, &help));
    QVERIFY(help);
    for (const char *option :
         {"--link", "--welds", "--protocol", "--slots", "--speed", "--crc-error", "--silent-after",
          "--delay-frame", "--split", "--garbage-frame", "--junk-after-frame", "--babble",
          "--babble-after", "--drop-after", "--records"})
        QVERIFY2(message.contains(QLatin1String(option)), option);

    // Rejected: no --link at all, 500 slots (499 and 4000 pass elsewhere), speed 12345, a
    // non-numeric weld count, an unknown protocol name and an unknown option.
    const QList<QStringList> bad = {{"welder-sim"},
                                    {"welder-sim", "--link", "x", "--slots", "500"},
                                    {"welder-sim", "--link", "x", "--speed", "12345"},
                                    {"welder-sim", "--link", "x", "--welds", "many"},
                                    {"welder-sim", "--link", "x", "--protocol", "newest"},
                                    {"welder-sim", "--link", "x", "--bogus"}};
    for (const QStringList &args : bad) {
        // Fresh options each time so values from an earlier case cannot make a later one pass.
        SimulatorOptions fresh;
        QVERIFY2(!weldersim::ParseSimulatorArguments(args, &fresh, &message, &help),
                 qPrintable(args.join(' ')));
        QVERIFY(!message.isEmpty());
    }
}

void TestWelderSim::linkRemovedOnStop()
{
    SimulatorOptions o;
    // COM9 keeps this test's link apart from COM3, which every Bench uses.
    o.linkPath = portLink(9);
    {
        WelderSimulator sim(o);
        // start() is called without an error string here.
        QVERIFY(sim.start());
        QVERIFY(QFileInfo(o.linkPath).isSymLink());
        QCOMPARE(QFileInfo(o.linkPath).symLinkTarget(), sim.slavePath());
    }
    // Destroying the simulator at the end of the block removes its link.
    QVERIFY(!QFileInfo(o.linkPath).isSymLink());
    // A file that is no link is never replaced.
    QDir().mkpath(QFileInfo(o.linkPath).absolutePath());
    QFile plain(o.linkPath);
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    WelderSimulator sim(o);
    QString error;
    // An existing regular file at the link path makes start fail and is left in place as a file.
    QVERIFY(!sim.start(&error));
    QVERIFY(QFileInfo(o.linkPath).isFile());
    // The plain file is removed so later runs can create the link again.
    QFile::remove(o.linkPath);
}

QTEST_GUILESS_MAIN(TestWelderSim)
#include "tst_welder_sim.moc"
