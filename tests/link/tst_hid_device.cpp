// The USB HID device over a fake HID library: finding and opening the
// welder's device, the report codec, the receive ring and device removal.

#include "FakeHid.h"
#include "link/HIDDevice.h"

#include <QDir>
#include <QFile>
#include <QtTest>
#include <chrono>
#include <thread>

namespace {

// Reads until expected bytes have come or ms have passed, taking up to 1000 bytes per Read; an
// empty read calls WaitForInput(50) rather than spinning. A timeout returns only what came, so
// callers compare sizes.
QByteArray readAll(THID_Device &d, int expected, int ms = 5000)
{
    QByteArray got;
    QElapsedTimer t;
    t.start();
    while (got.size() < expected && t.elapsed() < ms) {
        char buf[1000];
        int n = 0;
        d.Read(buf, sizeof buf, &n);
        got.append(buf, n);
        if (n == 0)
            d.WaitForInput(50);
    }
    return got;
}

// Context switches of the process's threads other than this one.
qint64 otherThreadsSwitches()
{
    // Sums the voluntary and nonvoluntary switch counts found in each
    // /proc/self/task/<tid>/status, so it works only where that Linux file system exists.
    qint64 total = 0;
    const QString self = QString::number(QCoreApplication::applicationPid());
    for (const QString &task :
         QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // The task whose id equals the process id is the main thread, which runs the test slots
        // and is left out of the count.
        if (task == self)
            continue;
        QFile f(QStringLiteral("/proc/self/task/%1/status").arg(task));
        // A thread that ended between the listing and the open has no file left and is skipped.
        if (!f.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : f.readAll().split('\n'))
            if (line.startsWith("voluntary_ctxt_switches:")
                || line.startsWith("nonvoluntary_ctxt_switches:"))
                total += line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
    }
    return total;
}

// Pulls the opened device out from under its read thread, whose next read
// fails.
void pullOut(FakeHidState &s)
{
    {
        // The flag is set under the fake's mutex, and the notify after the lock is dropped wakes
        // anything waiting on arrived so it sees the removal without a report having come.
        std::lock_guard lock(s.mutex);
        s.removed = true;
    }
    s.arrived.notify_all();
}

} // namespace

// Slots are declared here and defined below; each builds its own FakeHidState and device, while
// HidReadThread is one global pointer several tests read.
class TestHidDevice : public QObject {
    Q_OBJECT
private slots:
    void findDevice_data();
    void findDevice();
    void foundDeviceIsNotOpenedAgain();
    void openPipeResults();
    void outputReport_data();
    void outputReport();
    void inputReports_data();
    void inputReports();
    void readCopiesWhatIsWaiting();
    void longTransferPassesTheOldBufferSize();
    void removedDeviceIsReleased();
    void failedReadStopsTheThreadReading();
    void threadOfAFailedDeviceSleeps();
    void ringUnderConcurrentUse();
    void ringOverflowDropsAndCounts();
};

// The welder must match on both ids: changing either the vendor or the product by one hides it,
// and a non-matching device listed ahead of it doesn't stop the search.
void TestHidDevice::findDevice_data()
{
    QTest::addColumn<QList<HidBackend::DeviceInfo>>("devices");
    QTest::addColumn<bool>("found");
    QTest::newRow("welder") << QList{welder()} << true;
    QTest::newRow("product 0481") << QList{welder(0x16C0, 0x0481)} << false;
    QTest::newRow("other vendor") << QList{welder(0x16C1, 0x0480)} << false;
    QTest::newRow("welder second") << QList{welder(0x046D, 0xC52B), welder()} << true;
    QTest::newRow("none") << QList<HidBackend::DeviceInfo>{} << false;
}

// Finding also opens the device and starts its read thread, published in HidReadThread, so found,
// opened and the thread pointer agree in every row.
void TestHidDevice::findDevice()
{
    QFETCH(QList<HidBackend::DeviceInfo>, devices);
    QFETCH(bool, found);
    auto s = std::make_shared<FakeHidState>();
    s->devices = devices;
    THID_Device d(std::make_unique<FakeHid>(s));
    d.FindDevice();
    QCOMPARE(d.DeviceFound(), found);
    QCOMPARE(d.DeviceOpened(), found);
    QCOMPARE(HidReadThread.load() != nullptr, found);
    if (found)
        QCOMPARE(d.DevicePath(), welder().path);
}

// A search over an open device must leave the open count at 2. After ClosePipe both handles close
// and the thread pointer clears; a search still finds the device but doesn't reopen it, and only
// an explicit OpenPipe does, returning 0.
void TestHidDevice::foundDeviceIsNotOpenedAgain()
{
    auto s = std::make_shared<FakeHidState>();
    s->devices = {welder()};
    THID_Device d(std::make_unique<FakeHid>(s));
    d.FindDevice();
    QCOMPARE(s->opens, 2); // one handle to read, one to write
    d.FindDevice();
    QCOMPARE(s->opens, 2);
    // Closed by the user, still found: a search does not reopen it either.
    d.ClosePipe();
    QVERIFY(!d.DeviceOpened());
    QVERIFY(d.DeviceFound());
    QCOMPARE(s->closes, 2);
    QVERIFY(!HidReadThread.load());
    d.FindDevice();
    QVERIFY(!d.DeviceOpened());
    QCOMPARE(d.OpenPipe(), 0);
    QVERIFY(d.DeviceOpened());
}

// OpenPipe results seen here: 1 when already open, 0 when opened, 3 when the write open fails and
// 2 when the read open fails. failOpenNumber picks which open call of the fake fails, counted from
// 1: the first is the read handle's, the second the write handle's, and in the last block the
// third is the read handle of the second try.
void TestHidDevice::openPipeResults()
{
    {
        auto s = std::make_shared<FakeHidState>();
        s->devices = {welder()};
        THID_Device d(std::make_unique<FakeHid>(s));
        d.FindDevice();
        QCOMPARE(d.OpenPipe(), 1); // already open: nothing changes
        QCOMPARE(s->opens, 2);
        QVERIFY(d.DeviceOpened());
    }
    {
        auto s = std::make_shared<FakeHidState>();
        s->devices = {welder()};
        s->failOpenNumber = 1;
        THID_Device d(std::make_unique<FakeHid>(s));
        d.FindDevice();
        QVERIFY(d.DeviceFound());
        QVERIFY(!d.DeviceOpened());
        QCOMPARE(d.ReadOpenError, quint32(EACCES));
        QCOMPARE(d.OpenPipe(), 0); // the second try works
    }
    {
        auto s = std::make_shared<FakeHidState>();
        s->devices = {welder()};
        s->failOpenNumber = 2;
        s->failOpenErrno = EBUSY;
        THID_Device d(std::make_unique<FakeHid>(s));
        d.FindDevice();
        QVERIFY(!d.DeviceOpened());
        QCOMPARE(d.WriteOpenError, quint32(EBUSY));
        QCOMPARE(s->closes, 1); // the read handle is not left open
        QVERIFY(!HidReadThread.load());
    }
    {
        auto s = std::make_shared<FakeHidState>();
        s->failOpenNumber = 2;
        THID_Device d(std::make_unique<FakeHid>(s));
        QCOMPARE(d.OpenPipe(), 3);
        s->failOpenNumber = 3;
        QCOMPARE(d.OpenPipe(), 2);
    }
}

// A report carries at most 63 payload bytes, so a 100-byte payload is cut to 63 and the rest is
// not sent.
void TestHidDevice::outputReport_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("sent");
    QTest::newRow("one byte") << QByteArray("T") << 1 << 1;
    QTest::newRow("text") << QByteArray("Sample string") << 13 << 13;
    QTest::newRow("frame") << QByteArray(30, 'F') << 30 << 30;
    QTest::newRow("too long, cut") << QByteArray(100, 'L') << 100 << 63;
}

void TestHidDevice::outputReport()
{
    QFETCH(QByteArray, payload);
    QFETCH(int, count);
    QFETCH(int, sent);
    auto s = std::make_shared<FakeHidState>();
    s->devices = {welder()};
    THID_Device d(std::make_unique<FakeHid>(s));
    d.FindDevice();
    int written = -1;
    d.Write(payload.constData(), count, &written);
    // written counts the whole report, not the payload: byte 0 is zero, byte 1 the payload count,
    // then the payload, then zeros up to HidReportSize.
    QCOMPARE(written, HidReportSize);
    QCOMPARE(s->written.size(), 1);
    const QByteArray r = s->written.first();
    QCOMPARE(r.size(), HidReportSize);
    QCOMPARE(r.at(0), '\0');
    QCOMPARE(int(quint8(r.at(1))), sent);
    QCOMPARE(r.mid(2, sent), payload.left(sent));
    QCOMPARE(r.mid(2 + sent), QByteArray(HidReportSize - 2 - sent, '\0'));

    // With the fake's write failing, written must come back short of a full report.
    s->writeFails = true;
    d.Write(payload.constData(), count, &written);
    QVERIFY(written < HidReportSize);
}

// Counts as these rows show them: 0xFF and 0 both mean no payload, more than 63 is clamped to 63
// even when the report holds 70 bytes, and a report built with the shorter length 64 gives
// nothing.
void TestHidDevice::inputReports_data()
{
    QTest::addColumn<QByteArray>("report");
    QTest::addColumn<QByteArray>("payload");
    QTest::newRow("three bytes") << hidReport(3, "abcdef") << QByteArray("abc");
    QTest::newRow("no payload (0xFF)") << hidReport(0xFF, "abc") << QByteArray();
    QTest::newRow("count 0") << hidReport(0, "abc") << QByteArray();
    QTest::newRow("count 63") << hidReport(63, QByteArray(63, 'm')) << QByteArray(63, 'm');
    QTest::newRow("count 200 clamped")
        << hidReport(200, QByteArray(70, 'c')) << QByteArray(63, 'c');
    QTest::newRow("short report") << hidReport(3, "abc", 64) << QByteArray();
}

void TestHidDevice::inputReports()
{
    QFETCH(QByteArray, report);
    QFETCH(QByteArray, payload);
    auto s = std::make_shared<FakeHidState>();
    s->devices = {welder()};
    THID_Device d(std::make_unique<FakeHid>(s));
    d.FindDevice();
    s->feed(report);
    s->feed(hidReport(1, "!")); // a marker behind it: the report above was handled
    // Reading one byte more than the payload waits for the marker; reports are handled in order,
    // so its arrival shows the first report was done, even one that gave no bytes.
    QCOMPARE(readAll(d, int(payload.size()) + 1), payload + "!");
    HID_Read_Thread *t = d.ReadThread();
    QVERIFY(t);
    // Once the ring is drained the read thread must settle idle with its data flag cleared.
    QTRY_VERIFY(t->ThreadIdle.load());
    QVERIFY(!t->ThreadHasData.load());
}

void TestHidDevice::readCopiesWhatIsWaiting()
{
    auto s = std::make_shared<FakeHidState>();
    s->devices = {welder()};
    THID_Device d(std::make_unique<FakeHid>(s));
    d.FindDevice();
    s->feed(hidReport(4, "WXYZ"));
    // QTRY polls until the read thread has moved the 4 bytes into the ring where BytesAvailable
    // sees them.
    QTRY_COMPARE(d.BytesAvailable(), 4);
    QTRY_VERIFY(d.ReadThread()->ThreadHasData.load());
    char buf[10] = {};
    int copied = -1;
    // Asking for 10 copies only the 4 waiting bytes without waiting for more; the next read finds
    // nothing and returns 0.
    d.Read(buf, 10, &copied);
    QCOMPARE(copied, 4);
    QCOMPARE(QByteArray(buf, 4), QByteArray("WXYZ"));
    d.Read(buf, 10, &copied);
    QCOMPARE(copied, 0);
}

void TestHidDevice::longTransferPassesTheOldBufferSize()
{
    // More than 20000 bytes over the module's life, read while they come.
    auto s = std::make_shared<FakeHidState>();
    s->devices = {welder()};
    THID_Device d(std::make_unique<FakeHid>(s));
    d.FindDevice();
    QByteArray expected;
    // 1200 reports of 63 bytes, 75600 in all; byte i of report r is (r*63+i) % 251, the running
    // index mod 251, so report 1 starts at 63 and the expected array is 0..250 repeating.
    std::thread device([&] {
        for (int r = 0; r < 1200; ++r) {
            QByteArray payload(63, '\0');
            for (int i = 0; i < 63; ++i)
                payload[i] = char((r * 63 + i) % 251);
            // Like a real device, not far ahead of the reader.
            for (;;) {
                // Under the fake's mutex, bytes in the ring plus reports still queued at 63 each
                // are kept below 30000, sleeping 1 ms while they are not, so the producer stays
                // near the reader.
                std::unique_lock lock(s->mutex);
                if (d.BytesAvailable() + int(s->reports.size()) * 63 < 30000)
                    break;
                lock.unlock();
                QThread::msleep(1);
            }
            s->feed(hidReport(63, payload));
        }
    });
    for (int i = 0; i < 1200 * 63; ++i)
        expected.append(char(i % 251));
    const QByteArray got = readAll(d, int(expected.size()), 20000);
    device.join();
    QCOMPARE(got.size(), expected.size());
    QVERIFY(got == expected);
    // Not a single byte may have been dropped over the whole transfer.
    QCOMPARE(d.DroppedBytes(), quint64(0));
}

void TestHidDevice::removedDeviceIsReleased()
{
    auto s = std::make_shared<FakeHidState>();
    s->devices = {welder()};
    THID_Device d(std::make_unique<FakeHid>(s));
    d.FindDevice();
    QVERIFY(d.DeviceOpened());
    {
        // The state is shared with the read thread's side of the fake, so the device list changes
        // under its mutex.
        std::lock_guard lock(s->mutex);
        s->devices.clear();
    }
    // A search that no longer lists the device releases it: both handles closed, the thread
    // stopped and the global cleared, and a write then reports 0 bytes.
    d.FindDevice();
    QVERIFY(!d.DeviceFound());
    QVERIFY(!d.DeviceOpened());
    QVERIFY(!d.ReadThread());
    QVERIFY(!HidReadThread.load());
    QCOMPARE(s->closes, s->opens);
    int written = -1;
    d.Write("x", 1, &written);
    QCOMPARE(written, 0);
    // Plugged in again: found and opened anew.
    {
        std::lock_guard lock(s->mutex);
        s->devices = {welder()};
    }
    // A later search with the device listed again finds it and opens it anew.
    d.FindDevice();
    QVERIFY(d.DeviceOpened());
}

void TestHidDevice::failedReadStopsTheThreadReading()
{
    auto s = std::make_shared<FakeHidState>();
    s->devices = {welder()};
    THID_Device d(std::make_unique<FakeHid>(s));
    d.FindDevice();
    // The 100 ms wait lets the read thread reach its failed read before ClosePipe has to stop it.
    pullOut(*s);
    QTest::qWait(100);
    // Closing never hangs on a thread that reads a dead device.
    d.ClosePipe();
    QVERIFY(!d.ReadThread());
    QCOMPARE(s->closes, 2);
}

// A pulled device that nobody has closed yet costs no wake-ups of its read
// thread while the program waits.
void TestHidDevice::threadOfAFailedDeviceSleeps()
{
    // After the pull, 50 ms let the read thread reach its failure; over the next 400 ms all other
    // threads together must stay under 10 context switches.
    auto s = std::make_shared<FakeHidState>();
    s->devices = {welder()};
    THID_Device d(std::make_unique<FakeHid>(s));
    d.FindDevice();
    pullOut(*s);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const qint64 before = otherThreadsSwitches();
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    const qint64 woken = otherThreadsSwitches() - before;
    QVERIFY2(woken < 10, qPrintable(QString::number(woken)));
    d.ClosePipe();
    QVERIFY(!d.ReadThread());
}

void TestHidDevice::ringUnderConcurrentUse()
{
    HidRxRing ring;
    constexpr int total = 1'000'000;
    // The producer offers only what the ring has room for, in chunks of 97, so nothing may be
    // dropped; byte k of the stream is (k*7) mod 256.
    std::thread producer([&ring] {
        quint8 chunk[97];
        int next = 0;
        while (next < total) {
            const int n = qMin(int(sizeof chunk), total - next);
            for (int i = 0; i < n; ++i)
                chunk[i] = quint8((next + i) * 7);
            int pushed = 0;
            while (pushed < n) {
                // A full ring takes what fits; the rest is offered again.
                const int room = HidRxRing::Capacity - ring.available();
                const int take = qMin(n - pushed, room);
                if (take > 0)
                    pushed += ring.push(chunk + pushed, take);
                else
                    std::this_thread::yield();
            }
            next += n;
        }
    });
    int got = 0;
    bool inOrder = true;
    quint8 buf[1000];
    while (got < total) {
        const int n = ring.pop(buf, int(sizeof buf));
        for (int i = 0; i < n; ++i)
            inOrder = inOrder && buf[i] == quint8((got + i) * 7);
        got += n;
        // An empty pop waits up to 5 ms for data instead of spinning.
        if (n == 0)
            ring.waitForData(5);
    }
    producer.join();
    QVERIFY(inOrder);
    QCOMPARE(got, total);
    QCOMPARE(ring.available(), 0);
    QCOMPARE(ring.dropped(), quint64(0));
}

void TestHidDevice::ringOverflowDropsAndCounts()
{
    HidRxRing ring;
    QByteArray big(HidRxRing::Capacity + 100, '\0');
    for (int i = 0; i < big.size(); ++i)
        big[i] = char(i % 256);
    // Pushing Capacity+100 bytes keeps the first Capacity, returns that count and counts the last
    // 100 as dropped; nothing already stored is overwritten, as the popped bytes equal the first
    // Capacity of big.
    QCOMPARE(ring.push(reinterpret_cast<const quint8 *>(big.constData()), int(big.size())),
             HidRxRing::Capacity);
    QCOMPARE(ring.dropped(), quint64(100));
    QCOMPARE(ring.available(), HidRxRing::Capacity);
    QByteArray out(HidRxRing::Capacity, '\0');
    QCOMPARE(ring.pop(reinterpret_cast<quint8 *>(out.data()), int(out.size())),
             HidRxRing::Capacity);
    QVERIFY(out == big.left(HidRxRing::Capacity));
    ring.push(reinterpret_cast<const quint8 *>("abc"), 3);
    // clear discards unread bytes, here the 3 just pushed, leaving none available.
    ring.clear();
    QCOMPARE(ring.available(), 0);
}

// The guiless main creates a QCoreApplication, which the QTRY macros and QTest::qWait use while
// they process events.
QTEST_GUILESS_MAIN(TestHidDevice)
#include "tst_hid_device.moc"
