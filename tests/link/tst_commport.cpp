// The serial port on real pseudo-terminals: opening and port names, line
// settings, the read time-outs with their zero byte, error codes.

#include "link/CommPort.h"
#include "platform/Paths.h"
#include "weldersim/PseudoTerminal.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QtTest>

#include <fcntl.h>
#include <functional>
#include <termios.h>
#include <unistd.h>

using weldersim::PseudoTerminal;

namespace {

// Links named COMn in this folder pin a port number to a device; ResolvePortName checks them
// before counting devices.
QString portsFolder()
{
    return Paths::settingsFolder() + QStringLiteral("/ports");
}

// A terminal behind "COMn".
struct Line {
    explicit Line(int n)
    {
        // ok is false if either the terminal or the COMn link could not be made; every test checks
        // ok before going on.
        ok = pty.open(115200) && pty.makeLink(portsFolder() + QStringLiteral("/COM%1").arg(n));
    }
    void send(const QByteArray &bytes)
    {
        // Bytes written on the master side arrive as input on the port under test.
        QCOMPARE(::write(pty.masterFd(), bytes.constData(), size_t(bytes.size())),
                 ssize_t(bytes.size()));
    }
    // Reads the master for up to ms; after something has arrived, the first empty read ends the
    // loop, so one burst is returned without waiting out the full time, and an empty array comes
    // back if nothing arrived.
    QByteArray received(int ms = 500)
    {
        QByteArray got;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            char buf[256];
            const ssize_t n = ::read(pty.masterFd(), buf, sizeof buf);
            if (n > 0)
                got.append(buf, int(n));
            else if (!got.isEmpty())
                break;
            else
                QThread::msleep(5);
        }
        return got;
    }
    PseudoTerminal pty;
    bool ok = false;
};

// A port opened on a terminal behind "COMn".
struct OpenPort : Line {
    // The port is opened by the plain COMn name, so ok also covers name resolution and Open.
    explicit OpenPort(int n) : Line(n)
    {
        port.SetPortName(QStringLiteral("COM%1").arg(n));
        port.Open();
        ok = ok && port.PortOpened();
    }
    TCommPort port;
};

// Returns the code of a thrown ECommError, or 0 when f throws nothing; other exceptions pass
// through.
int errorCodeOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const ECommError &e) {
        return e.ErrorCode;
    }
    return 0;
}

} // namespace

class TestCommPort : public QObject {
    Q_OBJECT
private slots:
    void portNames_data();
    void portNames();
    void missingPortStaysClosed();
    void pinnedLinkWinsOverDevices();
    void openAppliesRawLineSettings();
    void baudRate();
    void portInUseStaysClosed();
    void nameRefusedWhileOpen();
    void closedPortOperations_data();
    void closedPortOperations();
    void shortReadStoresZeroByte();
    void readTimesOutWithNothing();
    void readReturnsWhenCountArrives();
    void writeAndAvailable();
    void purgeDiscardsInput();
    void hangUpIsAnError();
};

void TestCommPort::portNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("shown");
    QTest::newRow("search form") << "\\\\.\\COM7" << 7 << "COM7";
    QTest::newRow("plain") << "COM12" << 12 << "COM12";
    QTest::newRow("lower case") << "com3" << 3 << "COM3";
    QTest::newRow("device path") << "/dev/ttyUSB0" << 0 << "/dev/ttyUSB0";
    QTest::newRow("no number") << "COM" << 0 << "COM";
    QTest::newRow("path tricks") << "COM1/../../etc" << 0 << "COM1/../../etc";
}

void TestCommPort::portNames()
{
    QFETCH(QString, name);
    QFETCH(int, number);
    QFETCH(QString, shown);
    QCOMPARE(TCommPort::PortNumber(name), number);
    QCOMPARE(TCommPort::DisplayName(name), shown);
    // A name without a port number resolves to nothing, so text like "COM1/../../etc" is never
    // used as a path.
    if (number == 0)
        QCOMPARE(TCommPort::ResolvePortName(name), QString()); // never opened as a path
}

void TestCommPort::missingPortStaysClosed()
{
    // A pinned link whose device is gone, and a number beyond every device.
    QDir().mkpath(portsFolder());
    // COM7 gets a dangling link and COM9999 exceeds every device; both must leave the port closed
    // rather than throw.
    QFile::link(QStringLiteral("/dev/does-not-exist"), portsFolder() + QStringLiteral("/COM7"));
    for (const char *name : {"\\\\.\\COM7", "\\\\.\\COM9999"}) {
        TCommPort port;
        port.SetPortName(QString::fromLatin1(name));
        port.Open();
        QVERIFY(!port.PortOpened());
        // Usable afterwards: the name can still change.
        port.SetPortName(QStringLiteral("COM8"));
        QCOMPARE(port.PortName(), QStringLiteral("COM8"));
    }
    // The dangling link is removed so a later slot that links COM7 does not find it.
    QFile::remove(portsFolder() + QStringLiteral("/COM7"));
}

void TestCommPort::pinnedLinkWinsOverDevices()
{
    Line line(1);
    QVERIFY(line.ok);
    // With a link present the link path wins, even though COM1 would otherwise be the first
    // device.
    QCOMPARE(TCommPort::ResolvePortName(QStringLiteral("\\\\.\\COM1")), portsFolder() + "/COM1");
    // Without a link, COMn is the n-th device present.
    const QStringList devices = TCommPort::EnumerateDevices();
    // Numbers that have a link are skipped; the rest map by position, so COM1 is devices[0], COM2
    // is devices[1], and so on.
    for (int i = 0; i < devices.size(); ++i) {
        if (QFileInfo::exists(portsFolder() + QStringLiteral("/COM%1").arg(i + 1)))
            continue;
        QCOMPARE(TCommPort::ResolvePortName(QStringLiteral("COM%1").arg(i + 1)), devices.at(i));
    }
    for (const QString &d : devices)
        QVERIFY2(d.startsWith(QLatin1String("/dev/tty")), qPrintable(d));
}

void TestCommPort::openAppliesRawLineSettings()
{
    Line line(2);
    QVERIFY(line.ok);
    // Leave the terminal in the worst state a device can be found in.
    termios tio{};
    // Canonical mode, echo, signals, software and hardware flow control, CR translation, parity,
    // two stop bits and 7-bit characters are set on the slave before Open, so the checks below
    // show that Open clears each one.
    const int slave =
        ::open(QFile::encodeName(line.pty.slavePath()).constData(), O_RDWR | O_NOCTTY);
    QVERIFY(slave >= 0);
    tcgetattr(slave, &tio);
    tio.c_lflag |= ICANON | ECHO | ISIG;
    tio.c_iflag |= IXON | IXOFF | ICRNL;
    tio.c_oflag |= OPOST | ONLCR;
    tio.c_cflag |= PARENB | CSTOPB | CRTSCTS;
    tio.c_cflag = (tio.c_cflag & ~CSIZE) | CS7;
    tcsetattr(slave, TCSANOW, &tio);

    TCommPort port;
    port.SetPortName(QStringLiteral("\\\\.\\COM2"));
    // A rate set on a closed port is only stored, then applied by Open.
    port.SetBaudRate(19200); // closed: stored for the open
    QCOMPARE(port.BaudRate(), 19200);
    port.Open();
    QVERIFY(port.PortOpened());
    tcgetattr(slave, &tio);
    ::close(slave);
    // After Open: 19200 baud, 8 data bits, no parity, one stop bit, no flow control, no input,
    // local or output processing.
    QCOMPARE(cfgetospeed(&tio), speed_t(B19200));
    QCOMPARE(tio.c_cflag & CSIZE, tcflag_t(CS8));
    QCOMPARE(tio.c_cflag & (PARENB | CSTOPB | CRTSCTS), tcflag_t(0));
    QCOMPARE(tio.c_iflag & (IXON | IXOFF | ICRNL), tcflag_t(0));
    QCOMPARE(tio.c_lflag & (ICANON | ECHO | ISIG), tcflag_t(0));
    QCOMPARE(tio.c_oflag & OPOST, tcflag_t(0));

    // Binary bytes pass unchanged both ways: CR, LF, XON, XOFF, zero, 0xFF.
    const QByteArray binary("\r\n\x11\x13\x00\xff\x03TZ", 9);
    line.send(binary);
    char buf[16] = {};
    // All 9 bytes arrive, so the read fills the buffer and returns 9.
    QCOMPARE(port.Read(buf, 9), 9);
    QCOMPARE(QByteArray(buf, 9), binary);
    port.Write(binary.constData(), int(binary.size()));
    QCOMPARE(line.received(), binary);
}

void TestCommPort::baudRate()
{
    OpenPort line(3);
    QVERIFY(line.ok);
    TCommPort &port = line.port;
    QCOMPARE(line.pty.slaveBaud(), 115200);
    port.SetBaudRate(19200);
    QCOMPARE(line.pty.slaveBaud(), 19200);
    // A speed the line can't take: code 1 and the speed stays.
    QCOMPARE(errorCodeOf([&] { port.SetBaudRate(12345); }), int(ECommError::BaudRateFailed));
    QCOMPARE(port.BaudRate(), 19200);
    QCOMPARE(line.pty.slaveBaud(), 19200);
    QVERIFY(port.PortOpened());
}

void TestCommPort::portInUseStaysClosed()
{
    Line line(4);
    QVERIFY(line.ok);
    TCommPort first, second;
    first.SetPortName(QStringLiteral("COM4"));
    second.SetPortName(QStringLiteral("COM4"));
    first.Open();
    QVERIFY(first.PortOpened());
    // A second Open of a device already in use fails without throwing; the result is seen only
    // through PortOpened.
    second.Open();
    QVERIFY(!second.PortOpened());
    // Closing releases it for the next user.
    first.Close();
    QVERIFY(!first.PortOpened());
    second.Open();
    QVERIFY(second.PortOpened());
}

void TestCommPort::nameRefusedWhileOpen()
{
    Line line(5);
    QVERIFY(line.ok);
    TCommPort port;
    port.SetPortName(QStringLiteral("\\\\.\\COM5"));
    port.Open();
    QVERIFY(port.PortOpened());
    // Renaming an open port throws PortIsOpen and keeps the old name.
    QCOMPARE(errorCodeOf([&] { port.SetPortName(QStringLiteral("COM6")); }),
             int(ECommError::PortIsOpen));
    QCOMPARE(port.PortName(), QStringLiteral("\\\\.\\COM5"));
    port.Open(); // already open: nothing happens
    QVERIFY(port.PortOpened());
}

void TestCommPort::closedPortOperations_data()
{
    QTest::addColumn<std::function<void(TCommPort &)>>("operation");
    QTest::newRow("Read") << std::function<void(TCommPort &)>([](TCommPort &p) {
        char buf[4];
        p.Read(buf, 4);
    });
    // Every I/O call on a never-opened port throws PortNotOpen, Write with count 0 included,
    // although on an open port that call does nothing.
    QTest::newRow("ReadByte") << std::function<void(TCommPort &)>(
        [](TCommPort &p) { p.ReadByte(); });
    QTest::newRow("Write") << std::function<void(TCommPort &)>(
        [](TCommPort &p) { p.Write("ab", 2); });
    QTest::newRow("Write 0") << std::function<void(TCommPort &)>(
        [](TCommPort &p) { p.Write("ab", 0); });
    QTest::newRow("WriteSlowly") << std::function<void(TCommPort &)>(
        [](TCommPort &p) { p.WriteSlowly("ab", 2); });
    QTest::newRow("WriteByte") << std::function<void(TCommPort &)>(
        [](TCommPort &p) { p.WriteByte(1); });
    QTest::newRow("BytesAvailable")
        << std::function<void(TCommPort &)>([](TCommPort &p) { p.BytesAvailable(); });
    QTest::newRow("Purge") << std::function<void(TCommPort &)>([](TCommPort &p) { p.Purge(); });
    QTest::newRow("Flush") << std::function<void(TCommPort &)>([](TCommPort &p) { p.Flush(); });
}

void TestCommPort::closedPortOperations()
{
    QFETCH(std::function<void(TCommPort &)>, operation);
    TCommPort port;
    QCOMPARE(errorCodeOf([&] { operation(port); }), int(ECommError::PortNotOpen));
    // Close on a closed port throws nothing.
    port.Close(); // closing a closed port is no error
    QVERIFY(!port.PortOpened());
}

void TestCommPort::shortReadStoresZeroByte()
{
    OpenPort line(6);
    QVERIFY(line.ok);
    TCommPort &port = line.port;
    line.send("0123456789");
    // Asking for many bytes makes the total time-out long (250 ms + 1 ms a
    // byte), so returning on the 15 ms pause is told apart with a wide margin.
    constexpr int asked = 8000;
    // One byte more than asked, so the zero byte written after a short read always fits.
    QByteArray buf(asked + 1, 'x');
    QElapsedTimer t;
    t.start();
    // Ten bytes are there, so Read returns 10 on the pause after them; the full time-out here
    // would be 250 + 8000 = 8250 ms, far above the 4000 ms limit checked below.
    QCOMPARE(port.Read(buf.data(), asked), 10);
    QCOMPARE(buf.left(10), QByteArray("0123456789"));
    QCOMPARE(buf.at(10), '\0');
    QCOMPARE(buf.at(11), 'x'); // nothing beyond the zero byte is touched
    QVERIFY2(t.elapsed() < 4000, qPrintable(QString::number(t.elapsed())));
}

void TestCommPort::readTimesOutWithNothing()
{
    OpenPort line(7);
    QVERIFY(line.ok);
    TCommPort &port = line.port;
    QCOMPARE(port.BytesAvailable(), 0);
    char buf[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    QElapsedTimer t;
    t.start();
    QCOMPARE(port.Read(buf, 8), 0);
    // The time-out for 8 bytes is 250 + 8 = 258 ms, so at least 250 ms must pass before 0 comes
    // back.
    QVERIFY(t.elapsed() >= 250); // 250 ms + 1 ms per byte
    // A read that gets nothing still writes its zero byte at index 0 and leaves the rest
    // untouched.
    QCOMPARE(buf[0], '\0');
    QCOMPARE(buf[1], '\1');
    // ReadByte also returns 0 on time-out, the same value as a received zero byte.
    QCOMPARE(port.ReadByte(), quint8(0));
}

void TestCommPort::readReturnsWhenCountArrives()
{
    OpenPort line(8);
    QVERIFY(line.ok);
    TCommPort &port = line.port;
    line.send("abcdef");
    char buf[4] = {};
    QCOMPARE(port.Read(buf, 4), 4); // no zero byte: the buffer is full
    QCOMPARE(QByteArray(buf, 4), QByteArray("abcd"));
    // The 2 bytes not asked for stay queued for the next reads.
    QCOMPARE(port.BytesAvailable(), 2);
    QCOMPARE(port.ReadByte(), quint8('e'));
    QCOMPARE(port.ReadByte(), quint8('f'));
}

void TestCommPort::writeAndAvailable()
{
    OpenPort line(9);
    QVERIFY(line.ok);
    TCommPort &port = line.port;
    // Count 0 and a null buffer both send nothing and throw nothing; the master receives only
    // ABCDEF.
    port.Write("xyz", 0); // nothing, no error
    port.Write(nullptr, 5);
    port.WriteByte('A');
    port.WriteSlowly("BC", 2);
    port.Write("DEF", 3);
    // Flush returns true once the written bytes have been sent, before the master side is read.
    QVERIFY(port.Flush());
    QCOMPARE(line.received(), QByteArray("ABCDEF"));
    line.send("12345");
    // QTRY_COMPARE because the bytes take time to cross the terminal.
    QTRY_COMPARE(port.BytesAvailable(), 5);
}

void TestCommPort::purgeDiscardsInput()
{
    OpenPort line(10);
    QVERIFY(line.ok);
    TCommPort &port = line.port;
    line.send("stale answer");
    QTRY_COMPARE(port.BytesAvailable(), 12);
    // Purge drops input already queued, so nothing is left to read.
    QVERIFY(port.Purge());
    QCOMPARE(port.BytesAvailable(), 0);
}

void TestCommPort::hangUpIsAnError()
{
    OpenPort line(11);
    QVERIFY(line.ok);
    TCommPort &port = line.port;
    // With the terminal closed, each call fails with its own code: StatusFailed for
    // BytesAvailable, ReadFailed for Read, WriteFailed for WriteByte.
    line.pty.close(); // the device goes away
    QCOMPARE(errorCodeOf([&] { port.BytesAvailable(); }), int(ECommError::StatusFailed));
    char buf[4];
    QCOMPARE(errorCodeOf([&] { port.Read(buf, 4); }), int(ECommError::ReadFailed));
    QCOMPARE(errorCodeOf([&] { port.WriteByte(1); }), int(ECommError::WriteFailed));
    // Errors do not close the port; only Close does.
    QVERIFY(port.PortOpened()); // the object keeps its state until closed
    port.Close();
    QVERIFY(!port.PortOpened());
}

QTEST_GUILESS_MAIN(TestCommPort)
#include "tst_commport.moc"
