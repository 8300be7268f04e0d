/*
 * Drives a serial port on a POSIX terminal device, with COMn names and time-outs. A COMn name
 * resolves to a link pinned in the settings folder, or else to the nth detected tty device. Open
 * takes the device exclusively through an advisory lock and the exclusive-use flag, sets it raw
 * 8N1 at the baud rate and tells the watcher. The descriptor is non-blocking, so Read and Write
 * wait with poll() against deadlines computed from the time-out fields. Once the port is open,
 * failures throw ECommError carrying the errno.
 */
#include "link/CommPort.h"

#include "platform/Clock.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

TCommPort WelderPort;

namespace {

speed_t speedConstant(int rate)
{
    // Only these rates map to a termios speed; any other returns B0, which applyLineSettings
    // treats as not supported.
    switch (rate) {
    case 1200:
        return B1200;
    case 2400:
        return B2400;
    case 4800:
        return B4800;
    case 9600:
        return B9600;
    case 19200:
        return B19200;
    case 38400:
        return B38400;
    case 57600:
        return B57600;
    case 115200:
        return B115200;
    case 230400:
        return B230400;
    case 460800:
        return B460800;
    case 921600:
        return B921600;
    default:
        return B0;
    }
}

// poll() with a time-out, retried on EINTR. Returns the revents (0 on time-out), -1 on error.
int pollOne(int fd, short events, int ms)
{
    pollfd p{fd, events, 0};
    for (;;) {
        const int r = ::poll(&p, 1, ms);
        // A time-out gives 0; otherwise the event bits come back, so callers test for POLLIN,
        // POLLHUP and the like.
        if (r >= 0)
            return r == 0 ? 0 : p.revents;
        if (errno != EINTR)
            return -1;
    }
}

} // namespace

ECommError::ECommError(int errorCode, quint32 systemError)
    : ErrorCode(errorCode), SystemError(systemError)
{
    // The message holds the class's error code, the errno number and its system text; it is built
    // once and kept as UTF-8 bytes.
    message_ = QStringLiteral("Serial port error %1 (system error %2: %3)")
                   .arg(errorCode)
                   .arg(systemError)
                   .arg(QString::fromLocal8Bit(std::strerror(int(systemError))))
                   .toUtf8();
}

TCommPort::TCommPort() = default;

TCommPort::~TCommPort()
{
    if (PortOpened())
        closeDescriptor();
}

void TCommPort::requireOpen() const
{
    if (!PortOpened())
        throw ECommError(ECommError::PortNotOpen, quint32(EBADF));
}

void TCommPort::SetPortName(const QString &name)
{
    // Renaming an open port is refused with EBUSY; a new name takes effect at the next Open.
    if (PortOpened())
        throw ECommError(ECommError::PortIsOpen, quint32(EBUSY));
    portName_ = name;
}

int TCommPort::PortNumber(const QString &name)
{
    static const QRegularExpression re(QStringLiteral("^(?:\\\\\\\\\\.\\\\)?COM([0-9]{1,4})$"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(name);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

QString TCommPort::DisplayName(const QString &name)
{
    const int n = PortNumber(name);
    return n > 0 ? QStringLiteral("COM%1").arg(n) : name;
}

QStringList TCommPort::EnumerateDevices()
{
    QStringList result;
    const QDir dev(QStringLiteral("/dev"));
    // The prefixes keep this order: ttyUSB, then ttyACM, then ttyS. Within each prefix the devices
    // are sorted by number, so ttyUSB2 comes before ttyUSB10.
    for (const char *prefix : {"ttyUSB", "ttyACM", "ttyS"}) {
        const QString p = QString::fromLatin1(prefix);
        const QRegularExpression re(QStringLiteral("^%1([0-9]+)$").arg(p));
        QList<QPair<int, QString>> found;
        for (const QString &entry : dev.entryList({p + QLatin1Char('*')}, QDir::System)) {
            const auto m = re.match(entry);
            if (!m.hasMatch())
                continue;
            if (p == QLatin1String("ttyS")) {
                // The kernel makes ttyS nodes for UARTs that are not there;
                // their serial core type reads 0 (unknown).
                QFile type(QStringLiteral("/sys/class/tty/%1/type").arg(entry));
                // An unreadable type file keeps the node; only a readable "0" drops it.
                if (type.open(QIODevice::ReadOnly) && type.readAll().trimmed() == "0")
                    continue;
            }
            found.append({m.captured(1).toInt(), dev.filePath(entry)});
        }
        std::sort(found.begin(), found.end(),
                  [](const auto &a, const auto &b) { return a.first < b.first; });
        for (const auto &f : found)
            result.append(f.second);
    }
    return result;
}

QString TCommPort::ResolvePortName(const QString &name)
{
    const int n = PortNumber(name);
    if (n <= 0)
        return {};
    const QString pinned = Paths::settingsFolder() + QStringLiteral("/ports/COM%1").arg(n);
    const QFileInfo info(pinned);
    // isSymLink is tested too, because exists() is false for a link whose target is absent; such a
    // link is still returned.
    if (info.isSymLink() || info.exists())
        return pinned;
    const QStringList devices = EnumerateDevices();
    // COMn is the nth device, counting from 1. With ttyUSB0, ttyUSB1 and ttyS0 found, COM3 is
    // /dev/ttyS0 and COM4 resolves to nothing.
    return n <= devices.size() ? devices.at(n - 1) : QString();
}

bool TCommPort::applyLineSettings(int rate, int *savedErrno)
{
    termios tio{};
    if (tcgetattr(fd_, &tio) != 0) {
        *savedErrno = errno;
        return false;
    }
    const speed_t speed = speedConstant(rate);
    // An unsupported rate fails before anything is written to the device, so the device's current
    // settings stay.
    if (speed == B0) {
        *savedErrno = EINVAL;
        return false;
    }
    // Raw mode with 8 data bits, no parity, one stop bit and no hardware or software flow control;
    // CLOCAL ignores the modem status lines.
    cfmakeraw(&tio);
    tio.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    tio.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK | ISTRIP);
    tio.c_iflag |= IGNBRK;
    // VMIN and VTIME at 0 make read() return at once with whatever is there; Read and Write do all
    // their waiting with poll.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    cfsetispeed(&tio, speed);
    cfsetospeed(&tio, speed);
    if (tcsetattr(fd_, TCSANOW, &tio) != 0) {
        *savedErrno = errno;
        return false;
    }
    return true;
}

int TCommPort::closeDescriptor()
{
    // The watcher hears -1 before the descriptor is closed, so it stops using it first.
    if (watcher_)
        watcher_->portDescriptorChanged(-1);
    ioctl(fd_, TIOCNXCL);
    flock(fd_, LOCK_UN);
    // The descriptor is released by close() even on failure; a retry would
    // close somebody else's. The port counts as closed either way.
    const int failure = ::close(fd_) != 0 ? errno : 0;
    fd_ = -1;
    devicePath_.clear();
    return failure;
}

void TCommPort::Open()
{
    if (PortOpened())
        return;
    const QString path = ResolvePortName(portName_);
    if (path.isEmpty())
        return;
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return; // missing, no permission or busy: the port stays closed
    if (!isatty(fd)) {
        ::close(fd);
        return;
    }
    // In use by another program: it holds the lock or the exclusive flag.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 || ioctl(fd, TIOCEXCL) != 0) {
        ::close(fd);
        return;
    }
    fd_ = fd;
    termios probe{};
    if (tcgetattr(fd_, &probe) != 0) {
        const int e = errno;
        closeDescriptor();
        // From here on the descriptor is held, so each failure closes it before throwing.
        throw ECommError(ECommError::GetStateFailed, quint32(e));
    }
    int e = 0;
    if (!applyLineSettings(baudRate_, &e)) {
        closeDescriptor();
        throw ECommError(ECommError::SetStateFailed, quint32(e));
    }
    // The driver's queues have fixed sizes here, and the time-outs are kept
    // by this class itself: nothing further can fail.
    devicePath_ = path;
    if (watcher_)
        watcher_->portDescriptorChanged(fd_);
}

void TCommPort::Close()
{
    if (!PortOpened())
        return;
    const int failure = closeDescriptor();
    // EINTR from close is not reported, since the descriptor is released either way.
    if (failure != 0 && failure != EINTR)
        throw ECommError(ECommError::CloseFailed, quint32(failure));
}

void TCommPort::SetBaudRate(int rate)
{
    const int previous = baudRate_;
    // The rate is stored even while the port is closed and is applied at the next Open. If
    // applying it to an open port fails, the previous rate is restored before the throw.
    baudRate_ = rate;
    if (!PortOpened())
        return;
    int e = 0;
    if (!applyLineSettings(rate, &e)) {
        baudRate_ = previous;
        throw ECommError(ECommError::BaudRateFailed, quint32(e));
    }
}

void TCommPort::Write(const void *buffer, int count)
{
    requireOpen();
    if (!buffer || count <= 0)
        return;
    const auto *p = static_cast<const quint8 *>(buffer);
    // This is the budget for the whole write: e.g. a constant of 100 ms and a multiplier of 2 ms
    // with 50 bytes allow 200 ms.
    const quint64 deadline = Clock::SystemMs() + quint64(timeouts_.WriteTotalTimeoutConstant)
                             + quint64(timeouts_.WriteTotalTimeoutMultiplier) * quint64(count);
    int done = 0;
    while (done < count) {
        const ssize_t n = ::write(fd_, p + done, size_t(count - done));
        if (n > 0) {
            done += int(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            throw ECommError(ECommError::WriteFailed, quint32(errno));
        const quint64 now = Clock::SystemMs();
        if (now >= deadline)
            throw ECommError(ECommError::WriteFailed, quint32(ETIMEDOUT));
        const int r = pollOne(fd_, POLLOUT, int(deadline - now));
        if (r < 0 || (r & (POLLERR | POLLNVAL)))
            throw ECommError(ECommError::WriteFailed, quint32(r < 0 ? errno : EIO));
    }
}

void TCommPort::WriteSlowly(const void *buffer, int count)
{
    requireOpen();
    if (!buffer || count <= 0)
        return;
    const auto *p = static_cast<const quint8 *>(buffer);
    for (int i = 0; i < count; ++i) {
        // Each byte is drained to the line before the next is written.
        Write(p + i, 1);
        Flush();
    }
}

void TCommPort::WriteByte(quint8 byte)
{
    requireOpen();
    Write(&byte, 1);
}

int TCommPort::Read(void *buffer, int count)
{
    requireOpen();
    if (!buffer || count <= 0)
        return 0;
    auto *p = static_cast<quint8 *>(buffer);
    const quint64 start = Clock::SystemMs();
    // The total budget scales with the count, as for Write. After the first byte, a gap longer
    // than ReadIntervalTimeout since the last byte also ends the read.
    const quint64 totalDeadline = start + quint64(timeouts_.ReadTotalTimeoutConstant)
                                  + quint64(timeouts_.ReadTotalTimeoutMultiplier) * quint64(count);
    quint64 lastByte = 0;
    int got = 0;
    while (got < count) {
        const ssize_t n = ::read(fd_, p + got, size_t(count - got));
        if (n > 0) {
            got += int(n);
            lastByte = Clock::SystemMs();
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            throw ECommError(ECommError::ReadFailed, quint32(errno));
        // A hung-up terminal reads as end of file (and polls readable): the
        // device is gone, nothing will come.
        if (n == 0 && (pollOne(fd_, POLLIN, 0) & POLLHUP)) {
            if (got > 0)
                break;
            throw ECommError(ECommError::ReadFailed, quint32(EIO));
        }
        const quint64 now = Clock::SystemMs();
        quint64 until = totalDeadline;
        if (got > 0)
            until = std::min(until, lastByte + quint64(timeouts_.ReadIntervalTimeout));
        // Running out of time is not an error; the bytes read so far, possibly 0, are returned.
        if (now >= until)
            break;
        const int r = pollOne(fd_, POLLIN, int(until - now));
        if (r < 0)
            throw ECommError(ECommError::ReadFailed, quint32(errno));
        if ((r & (POLLHUP | POLLERR)) && !(r & POLLIN)) {
            if (got > 0)
                break;
            throw ECommError(ECommError::ReadFailed, quint32(EIO));
        }
    }
    // A short read leaves a zero byte after the data; it stays inside the buffer because got <
    // count.
    if (got < count)
        p[got] = 0;
    return got;
}

quint8 TCommPort::ReadByte()
{
    // The buffer has two bytes, so the zero that Read writes after a short read has room; with
    // nothing received, the result is 0.
    quint8 byte[2] = {0, 0};
    Read(byte, 1);
    return byte[0];
}

int TCommPort::BytesAvailable()
{
    requireOpen();
    int waiting = 0;
    if (ioctl(fd_, FIONREAD, &waiting) != 0)
        throw ECommError(ECommError::StatusFailed, quint32(errno));
    // A FIONREAD of 0 alone cannot tell an idle line from a dropped one, hence the extra poll.
    if (waiting == 0) {
        // A device that went away (cable pulled, the other end closed) reports
        // a hang-up; nothing will ever arrive on this descriptor again.
        const int r = pollOne(fd_, POLLIN, 0);
        // (With nothing waiting, a readable hung-up terminal only holds its end.)
        if (r > 0 && (r & (POLLHUP | POLLERR | POLLNVAL)))
            throw ECommError(ECommError::StatusFailed, quint32(EIO));
    }
    return waiting;
}

bool TCommPort::Purge()
{
    requireOpen();
    if (tcflush(fd_, TCIOFLUSH) != 0)
        throw ECommError(ECommError::PurgeFailed, quint32(errno));
    return true;
}

bool TCommPort::Flush()
{
    requireOpen();
    // tcdrain waits until all queued output has been sent; a failure returns false rather than
    // throwing.
    return tcdrain(fd_) == 0;
}

void TCommPort::WaitForInput(int ms)
{
    if (!PortOpened() || ms <= 0)
        return;
    int waiting = 0;
    if (ioctl(fd_, FIONREAD, &waiting) == 0 && waiting > 0) {
        // Input is there but the caller wants more: give the line a moment.
        Clock::SystemSleep(std::min(ms, 2));
        return;
    }
    // With nothing waiting, this blocks up to ms for the first byte; a time-out simply returns.
    const int r = pollOne(fd_, POLLIN, ms);
    if (r > 0 && (r & (POLLHUP | POLLERR)))
        Clock::SystemSleep(std::min(ms, 10)); // hung up: the next query reports it
}
