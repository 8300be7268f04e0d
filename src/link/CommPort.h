#pragma once
// The program's serial port over POSIX termios.
//
// The port opens exclusively (TIOCEXCL and a lock on the device), in raw mode:
// 8 data bits, no parity, one stop bit, no flow control of any kind, so that
// binary frames pass unchanged whatever the device was left with. Reads follow
// the welder's time-outs: a read returns when the count has come, when 15 ms
// pass without a new byte, or after 250 ms plus 1 ms per requested byte.
//
// Port names of the form "\\.\COMn" (or "COMn") are resolved to a device: a
// link named COMn in the "ports" folder beside the settings file wins (so a
// user can pin a port, and the simulated welder is reached this way);
// otherwise the n-th serial device present, in the order /dev/ttyUSB*,
// /dev/ttyACM*, /dev/ttyS* (numeric order within each).
//
// Every failure of an open port is thrown as ECommError with the code of the
// operation and errno.

#include "link/SerialPortControl.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <exception>

class ECommError : public std::exception {
public:
    ECommError(int errorCode, quint32 systemError);
    const char *what() const noexcept override { return message_.constData(); }

    int ErrorCode;
    quint32 SystemError;

    // Error codes and the operations that throw them.
    enum : int {
        BaudRateFailed = 1,     // SetBaudRate
        PortIsOpen = 6,         // SetPortName
        PortNotOpen = 7,        // every read, write, purge, flush and query
        WriteFailed = 9,        // Write, WriteSlowly, WriteByte
        ReadFailed = 10,        // Read, ReadByte
        CloseFailed = 11,       // Close
        PurgeFailed = 12,       // Purge
        GetStateFailed = 14,    // Open: reading the line settings
        SetStateFailed = 15,    // Open: applying the line settings
        SetupFailed = 16,       // Open: queue sizes
        SetTimeoutsFailed = 17, // Open: time-outs
        StatusFailed = 18,      // BytesAvailable
    };

private:
    QByteArray message_;
};

// Read and write time-outs of the port (milliseconds).
struct CommTimeouts {
    int ReadIntervalTimeout = 15;
    int ReadTotalTimeoutMultiplier = 1;
    int ReadTotalTimeoutConstant = 250;
    int WriteTotalTimeoutMultiplier = 1;
    int WriteTotalTimeoutConstant = 250;
};

class TCommPort final : public SerialPortControl {
public:
    // Told of the port's descriptor: the new one once the port is open, -1
    // just before it closes (so that nothing watches a descriptor that is
    // gone or given to another file).
    class DescriptorWatcher {
    public:
        virtual ~DescriptorWatcher() = default;
        virtual void portDescriptorChanged(int descriptor) = 0;
    };

    TCommPort();
    ~TCommPort() override;
    TCommPort(const TCommPort &) = delete;
    TCommPort &operator=(const TCommPort &) = delete;

    bool PortOpened() const override { return fd_ >= 0; }
    QString PortName() const { return portName_; }
    int BaudRate() const { return baudRate_; }
    // The device the port has open (empty when closed).
    QString DevicePath() const { return devicePath_; }
    const CommTimeouts &PortTimeouts() const { return timeouts_; }
    // The open port's descriptor, -1 when closed: readable when bytes wait.
    int Descriptor() const { return fd_; }
    // One watcher at a time (null: none).
    void SetDescriptorWatcher(DescriptorWatcher *watcher) { watcher_ = watcher; }
    DescriptorWatcher *descriptorWatcher() const { return watcher_; }

    // Refused with error 6 while open; otherwise used by the next Open.
    void SetPortName(const QString &name) override;
    // Opens the named port. A port that does not exist, can't be opened or is
    // in use by another program is no error: the port stays closed.
    void Open() override;
    void Close() override;
    // Stores the rate; applies it at once when open (error 1, rate unchanged).
    void SetBaudRate(int rate) override;

    void Write(const void *buffer, int count);
    void WriteSlowly(const void *buffer, int count);
    void WriteByte(quint8 byte);
    // Reads up to `count` bytes under the time-outs; returns how many came.
    // When fewer came, a zero byte is stored right after them.
    int Read(void *buffer, int count);
    // One byte under the same time-outs; 0 when none came.
    quint8 ReadByte();
    int BytesAvailable();
    // Discards what is waiting in both directions.
    bool Purge();
    // Waits until the bytes written have left.
    bool Flush();

    // Blocks until input is waiting or `ms` have passed. When bytes are
    // already waiting it waits a little for more instead of returning at once.
    void WaitForInput(int ms);

    // The serial devices present, in the order COM1, COM2, ... map to them.
    static QStringList EnumerateDevices();
    // The device a port name stands for, or empty when there is none.
    static QString ResolvePortName(const QString &name);
    // The port number of "\\.\COMn" or "COMn" (0 for any other name).
    static int PortNumber(const QString &name);
    // The name shown to the user and logged ("COMn"; other names as they are).
    static QString DisplayName(const QString &name);

private:
    void requireOpen() const;
    bool applyLineSettings(int rate, int *savedErrno);
    // Releases the exclusive use and closes; the errno of a failed close, or 0.
    int closeDescriptor();

    int fd_ = -1;
    DescriptorWatcher *watcher_ = nullptr;
    QString portName_ = QStringLiteral("COM5");
    QString devicePath_;
    int baudRate_ = 115200;
    CommTimeouts timeouts_;
};

// The port of the welder link (built before the main window, closed at exit).
extern TCommPort WelderPort;
