#pragma once
// A pseudo-terminal whose slave side stands in for a serial device: the
// program opens the slave (through a link at a path of our choice), we talk
// on the master.

#include <QString>
#include <termios.h>

namespace weldersim {

class PseudoTerminal {
public:
    PseudoTerminal() = default;
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal &) = delete;
    PseudoTerminal &operator=(const PseudoTerminal &) = delete;

    // Opens a new pair in raw mode at `baud` (non-blocking master). False
    // with `error` set when it fails.
    bool open(int baud, QString *error = nullptr);
    // Puts a symbolic link to the slave at `path` (replacing a link that is
    // there; refusing any other file).
    bool makeLink(const QString &path, QString *error = nullptr);
    void removeLink();
    // Closes both sides (the other end sees a hang-up) and removes the link.
    void close();

    bool isOpen() const { return master_ >= 0; }
    int masterFd() const { return master_; }
    QString slavePath() const { return slavePath_; }
    QString linkPath() const { return linkPath_; }
    // The speed the slave side is set to (by whoever opened it last), or 0.
    int slaveBaud() const;
    // Bytes written on the master that the slave side has not read yet.
    int slaveInputWaiting() const;
    // The slave side's current settings.
    bool slaveSettings(termios *out) const;

    static speed_t speedConstant(int baud);
    static int baudOf(speed_t speed);

private:
    int master_ = -1;
    int slave_ = -1; // held open so the master never sees a hang-up between users
    QString slavePath_;
    QString linkPath_;
};

} // namespace weldersim
