// Programming a voice message into the welder, against the simulated welder
// in memory on the manual clock: the pages as the welder keeps them, a
// missing "OK", a stop between pages, and one page over the HID device.

#include "FakeHid.h"
#include "PanelChannelRig.h"
#include "link/CommPort.h"
#include "link/ZwrotnicaDanych.h"
#include "service/VoiceExchange.h"
#include "service/VoiceMessages.h"

#include <QtTest>

using weldersim::SimulatorOptions;

namespace {

// Records the pages and stops after `stopAfter` pages are in (0: never).
struct RecordingRun final : VoiceRunProgress {
    // Keeps the manual clock so that each page start can be stamped with its tick count.
    explicit RecordingRun(Clock::ManualClock &clock) : clock(clock) {}
    Clock::ManualClock &clock;
    QList<int> started, done;
    int lastPage = 0;
    int stopAfter = 0;
    // The tick count at the latest pageStarted, used to measure how long the run waited after its
    // last page began.
    quint64 lastStartedAt = 0;
    void pageStarted(int page, int last) override
    {
        started << page;
        lastPage = last;
        lastStartedAt = clock.ticks();
    }
    void pageDone(int page, int) override { done << page; }
    // True once done holds stopAfter pages, e.g. after pages 1, 2 and 3 when stopAfter is 3; a
    // stopAfter of 0 never stops.
    bool stopRequested() override { return stopAfter > 0 && done.size() >= stopAfter; }
};

// An inclusive list of page numbers, e.g. range(1, 3) gives 1, 2, 3; it is empty when first
// exceeds last.
QList<int> range(int first, int last)
{
    QList<int> pages;
    for (int p = first; p <= last; ++p)
        pages << p;
    return pages;
}

} // namespace

class TestVoiceExchange : public QObject {
    Q_OBJECT
private slots:
    void programsA1000ByteSound_data()
    {
        QTest::addColumn<int>("message");
        QTest::addColumn<int>("first");
        QTest::newRow("message 1") << 1 << 1;
        // Message 1 starts at page 1 and message 2 at page 85, each message taking 84 pages.
        QTest::newRow("message 2") << 2 << 85;
    }
    void programsA1000ByteSound()
    {
        QFETCH(int, message);
        QFETCH(int, first);
        PanelChannelRig rig;
        RecordingRun run(rig.clock);
        const QByteArray sound = QByteArray(1000, '\x5a');
        QCOMPARE(VoiceExchange(rig.channel).ProgramMessage(message, sound, run),
                 VoiceExchange::Result::Programmed);
        // 84 pages, from first to first + 83, even though the sound fills only two of them.
        const QList<int> pages = range(first, first + 83);
        QCOMPARE(run.started, pages);
        QCOMPARE(run.done, pages);
        QCOMPARE(run.lastPage, first + 83);

        const weldersim::VoiceState welder = rig.welder.engine().voiceState();
        QCOMPARE(welder.pages.keys(), pages);
        QCOMPARE(welder.pages[first], sound.left(528));
        // 1000 bytes in 528-byte pages: the first page holds bytes 0 to 527, the second holds the
        // remaining 472 plus 56 zeros to make 528, and every later page is all zeros.
        QCOMPARE(welder.pages[first + 1], sound.mid(528) + QByteArray(56, '\0'));
        for (int p = first + 2; p <= first + 83; ++p)
            QCOMPARE(welder.pages[p], QByteArray(528, '\0'));
        // Every frame from its template: nothing of the frame before in the filler.
        QCOMPARE(welder.frames.size(), 84);
        for (int k = 0; k < 84; ++k)
            QCOMPARE(welder.frames[k].left(26),
                     CommandFrameBytes(Voice::PageFrame(first + k)).left(26));
        QCOMPARE(rig.commands(), QStringList(84, "V5 08"));
        // Two "OK" per page, one for the frame and one after the data: 2 × 84 = 168.
        QCOMPARE(rig.progress.log, QStringList(168, "OK"));
        // The monitor stays off: the page starts it again.
        QCOMPARE(rig.timers.monitorEnabled, 0);
    }

    void missingOkEndsTheRun_data()
    {
        QTest::addColumn<int>("silentFrame"); // the frame of page 2
        QTest::addColumn<int>("silentPage");  // the data of page 2
        QTest::addColumn<QList<int>>("written");
        QTest::addColumn<QList<int>>("done");
        // Page 2 stalls either at its frame, so only page 1 is written, or after its data, so page
        // 2 is written but not done; in both rows pages 1 and 2 are started.
        QTest::newRow("no OK to the frame of page 2") << 2 << 0 << QList<int>{1} << QList<int>{1};
        QTest::newRow("no OK after the data of page 2")
            << 0 << 2 << QList<int>{1, 2} << QList<int>{1};
    }
    void missingOkEndsTheRun()
    {
        QFETCH(int, silentFrame);
        QFETCH(int, silentPage);
        QFETCH(QList<int>, written);
        QFETCH(QList<int>, done);
        SimulatorOptions options;
        // Zero means no silent frame, so the list is left empty.
        if (silentFrame)
            options.silentFrames = {silentFrame};
        options.voiceSilentPage = silentPage;
        PanelChannelRig rig(options);
        RecordingRun run(rig.clock);
        QCOMPARE(VoiceExchange(rig.channel).ProgramMessage(1, QByteArray(1000, 'x'), run),
                 VoiceExchange::Result::Failed);
        QCOMPARE(run.started, (QList<int>{1, 2}));
        QCOMPARE(run.done, done);
        QCOMPARE(rig.welder.engine().voiceState().pages.keys(), written);
        // At least the reply's 1200 ms of silence, then the further 1200 ms.
        const quint64 spent = rig.clock.ticks() - run.lastStartedAt;
        QVERIFY2(spent >= 2400, QByteArray::number(spent));
    }

    void aReplyWithoutOkWaitsTheFurtherTime()
    {
        ScriptedPanelRig rig;
        rig.link.arrive("NO\r\n");
        const quint64 start = rig.clock.ticks();
        QVERIFY(!VoiceExchange(rig.channel).ProgramPage(1, QByteArray(528, 'x')));
        // The refusing reply costs exactly 1200 ticks on the manual clock.
        QCOMPARE(rig.clock.ticks() - start, quint64(1200));
        QCOMPARE(rig.link.written.size(), 30); // no data after a refused frame
    }

    void stopsAfterThePageUnderWay()
    {
        PanelChannelRig rig;
        RecordingRun run(rig.clock);
        run.stopAfter = 3;
        // 5000 bytes would fill 10 pages of 528, but the run stops once three are done.
        QCOMPARE(VoiceExchange(rig.channel).ProgramMessage(1, QByteArray(5000, 'x'), run),
                 VoiceExchange::Result::Stopped);
        QCOMPARE(run.done, (QList<int>{1, 2, 3}));
        QCOMPARE(rig.welder.engine().voiceState().pages.keys(), (QList<int>{1, 2, 3}));
        // Three commands, one for each page done.
        QCOMPARE(rig.commands().size(), 3);
    }

    void numbersOutsideTheMemorySendNothing()
    {
        PanelChannelRig rig;
        RecordingRun run(rig.clock);
        // Zero, a negative number and one past MessageNumberMax all fail before any command
        // reaches the welder.
        for (int number : {0, -1, Voice::MessageNumberMax + 1})
            QCOMPARE(VoiceExchange(rig.channel).ProgramMessage(number, QByteArray(10, 'x'), run),
                     VoiceExchange::Result::Failed);
        QVERIFY(rig.commands().isEmpty());
    }

    void onePageOverTheHidDevice()
    {
        auto hidState = std::make_shared<FakeHidState>();
        hidState->devices = {welder()};
        THID_Device hid(std::make_unique<FakeHid>(hidState));
        hid.FindDevice();
        // FindDevice must have opened the device for the link to use it.
        QVERIFY(hid.DeviceOpened());
        TCommPort port; // not even open: everything goes over the HID device
        TZwrotnicaPortuDanych link(&port, &hid);
        link.LinkType = TZwrotnicaPortuDanych::HidLink;
        // Two 4-byte "OK" reports are fed before the exchange, one for the frame and one for the
        // data.
        hidState->feed(hidReport(4, "OK\r\n"));
        hidState->feed(hidReport(4, "OK\r\n"));
        // Waits until the device's reading has delivered both replies, 8 bytes in all, to the
        // link.
        QTRY_COMPARE(link.BytesAvailable(), 8);

        Clock::ManualClock clock;
        LinkSession session(link, clock);
        RecordingProgress progress;
        RecordingTimers timers;
        QByteArray replyLine;
        // The session, progress log, timers and reply buffer are built by hand around the HID link
        // on a manual clock, without a rig.
        PanelChannel channel(session, progress, timers, replyLine);
        // A 528-byte page of zeros whose first four bytes are "TZ\r\n".
        const QByteArray data = QByteArray(528, '\0').replace(0, 4, "TZ\r\n");
        QVERIFY(VoiceExchange(channel).ProgramPage(85, data));

        // The frame in one report, then one report a byte.
        QCOMPARE(hidState->written.size(), 1 + 528);
        // The frame starts after the report's first two bytes; the sealed frame must unseal back
        // to the page frame for page 85.
        const auto plain = UnsealCommandFrame(hidState->written[0].mid(2, CommandFrameSize));
        QVERIFY(plain);
        QCOMPARE(CommandFrameBytes(*plain).left(26),
                 CommandFrameBytes(Voice::PageFrame(85)).left(26));
        // The first report carries those 30 bytes and nothing else.
        QCOMPARE(hidState->written[0],
                 hidReport(CommandFrameSize, hidState->written[0].mid(2, 30)));
        for (int k = 0; k < 528; ++k)
            QCOMPARE(hidState->written[1 + k], hidReport(1, data.mid(k, 1)));
        // Both fed replies are consumed, one per step.
        QCOMPARE(progress.log, (QStringList{"OK", "OK"}));
    }
};

// No widgets are used here, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestVoiceExchange)
#include "tst_voiceexchange.moc"
