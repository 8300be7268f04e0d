/*
 * Creates a pseudo-terminal pair whose slave side plays a serial port. open() allocates the
 * master, opens the slave itself and sets it raw at one of the tabled speeds. makeLink() then
 * points a symbolic link at the slave path, and close() undoes all of this with the link first.
 * The kSpeeds table maps plain baud numbers to termios constants both ways, so callers pass and
 * read integers.
 */
#include "weldersim/PseudoTerminal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace weldersim {

namespace {
struct SpeedEntry {
    int baud;
    speed_t speed;
};
// These eleven rates are the only ones accepted; any other makes speedConstant return B0 and
// open() fail, e.g. 300.
constexpr SpeedEntry kSpeeds[] = {
    {1200, B1200},     {2400, B2400},     {4800, B4800},     {9600, B9600},
    {19200, B19200},   {38400, B38400},   {57600, B57600},   {115200, B115200},
    {230400, B230400}, {460800, B460800}, {921600, B921600},
};

// Reads errno as it is now, so it must run right after the failing call and before close(), whose
// own calls could change it.
QString errnoText(const char *what)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(what),
                                        QString::fromLocal8Bit(std::strerror(errno)));
}
} // namespace

speed_t PseudoTerminal::speedConstant(int baud)
{
    for (const auto &e : kSpeeds)
        if (e.baud == baud)
            return e.speed;
    return B0;
}

int PseudoTerminal::baudOf(speed_t speed)
{
    for (const auto &e : kSpeeds)
        if (e.speed == speed)
            return e.baud;
    return 0;
}

PseudoTerminal::~PseudoTerminal()
{
    close();
}

bool PseudoTerminal::open(int baud, QString *error)
{
    // Closing first lets open() be called again on a live object: the old pair and its link go
    // before a new pair is made.
    close();
    const speed_t speed = speedConstant(baud);
    if (speed == B0) {
        if (error)
            *error = QStringLiteral("unsupported speed %1").arg(baud);
        return false;
    }
    // O_NOCTTY keeps the pair from becoming this process's controlling terminal; O_NONBLOCK makes
    // master reads return at once when nothing waits.
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    // The slave cannot be opened until grantpt and unlockpt succeed; a failed posix_openpt skips
    // both, and close() releases whatever was opened.
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
        if (error)
            *error = errnoText("posix_openpt");
        close();
        return false;
    }
    char name[128] = {};
    // The name lands in the local buffer; a failure, including a name longer than it, ends open().
    if (ptsname_r(master_, name, sizeof name) != 0) {
        if (error)
            *error = errnoText("ptsname");
        close();
        return false;
    }
    slavePath_ = QString::fromLocal8Bit(name);
    slave_ = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (slave_ < 0) {
        if (error)
            *error = errnoText("open slave");
        close();
        return false;
    }
    termios tio{};
    tcgetattr(slave_, &tio);
    // Raw mode: no echo, no line editing, no byte translation. CLOCAL ignores modem lines and
    // CREAD enables receiving. The speed goes on the slave, the side a serial program sees.
    cfmakeraw(&tio);
    tio.c_cflag |= CLOCAL | CREAD;
    cfsetispeed(&tio, speed);
    cfsetospeed(&tio, speed);
    tcsetattr(slave_, TCSANOW, &tio);
    return true;
}

bool PseudoTerminal::makeLink(const QString &path, QString *error)
{
    const QFileInfo info(path);
    // isSymLink is checked too because exists() follows the link and is false for a dangling one,
    // which must still be replaced.
    if (info.exists() || info.isSymLink()) {
        if (!info.isSymLink()) {
            if (error)
                *error = QStringLiteral("%1 exists and is not a link").arg(path);
            return false;
        }
        QFile::remove(path);
    }
    // Missing parent directories are created; if that fails, symlink fails below and reports it.
    QDir().mkpath(info.absolutePath());
    if (::symlink(QFile::encodeName(slavePath_).constData(), QFile::encodeName(path).constData())
        != 0) {
        if (error)
            *error = errnoText("symlink");
        return false;
    }
    linkPath_ = path;
    return true;
}

void PseudoTerminal::removeLink()
{
    if (linkPath_.isEmpty())
        return;
    // Only our own link: someone may have put another in its place meanwhile.
    const QByteArray link = QFile::encodeName(linkPath_);
    char target[256] = {};
    // readlink does not end the string, so one byte is kept free and only n bytes are used.
    const ssize_t n = ::readlink(link.constData(), target, sizeof target - 1);
    if (n > 0 && QFile::decodeName(QByteArray(target, int(n))) == slavePath_)
        ::unlink(link.constData());
    // The path is forgotten even when the link was left alone, so a second call does nothing.
    linkPath_.clear();
}

void PseudoTerminal::close()
{
    // The link goes first, while slavePath_ still holds the name removeLink compares against.
    removeLink();
    if (slave_ >= 0)
        ::close(slave_);
    if (master_ >= 0)
        ::close(master_);
    slave_ = master_ = -1;
    slavePath_.clear();
}

bool PseudoTerminal::slaveSettings(termios *out) const
{
    // On Linux the master reports the settings of its slave.
    return master_ >= 0 && tcgetattr(slave_ >= 0 ? slave_ : master_, out) == 0;
}

int PseudoTerminal::slaveInputWaiting() const
{
    int waiting = 0;
    // FIONREAD counts bytes queued for the slave's reader; 0 when closed or when the ioctl fails.
    return slave_ >= 0 && ioctl(slave_, FIONREAD, &waiting) == 0 ? waiting : 0;
}

int PseudoTerminal::slaveBaud() const
{
    termios tio{};
    // A closed terminal or a speed outside kSpeeds both read as 0.
    return slaveSettings(&tio) ? baudOf(cfgetospeed(&tio)) : 0;
}

} // namespace weldersim
