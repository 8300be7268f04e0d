/*
 * Implements the in-memory serial port over the simulator engine, with time taken from the clock
 * as microseconds. WriteByte hands each byte to the engine at the current baud rate.
 * BytesAvailable and Read first pull the reply bytes due by now into an inbox and then serve from
 * it. When the engine drops the link, the port stays down until it is reopened at or after the
 * time the engine gave back.
 */
#include "InMemoryWelder.h"

#include "link/CommPort.h"

#include <cerrno>
#include <cstring>

InMemoryWelder::InMemoryWelder(weldersim::SimulatorOptions options, Clock::Source &clock,
                               int portNumber)
    : engine_(std::move(options)), clock_(clock), portNumber_(portNumber)
{
}

void InMemoryWelder::SetPortName(const QString &name)
{
    if (open_)
        throw ECommError(ECommError::PortIsOpen, quint32(EBUSY));
    portName_ = name;
}

void InMemoryWelder::Open()
{
    // A negative return time keeps a dropped link down for good.
    if (linkDown_ && backAtUs_ >= 0 && nowUs() >= backAtUs_)
        linkDown_ = false;
    open_ = !linkDown_ && TCommPort::PortNumber(portName_) == portNumber_;
    // Reopening discards reply bytes left over from before.
    inbox_.clear();
}

void InMemoryWelder::Close()
{
    open_ = false;
}

void InMemoryWelder::requireOpen(int errorCode)
{
    if (!open_)
        throw ECommError(ECommError::PortNotOpen, quint32(EBADF));
    if (linkDown_) {
        // Closing here makes every later call fail with PortNotOpen until Open succeeds.
        open_ = false;
        throw ECommError(errorCode, quint32(EIO));
    }
}

void InMemoryWelder::collect()
{
    engine_.pump(nowUs(), [this](const char *bytes, qint64 count) {
        inbox_.append(bytes, int(count));
        return count;
    });
    // The drop waits until the inbox is read empty and the engine has nothing left to send, so the
    // reply before the drop still arrives whole.
    if (inbox_.isEmpty() && engine_.dropPending() && !engine_.outputPending()) {
        linkDown_ = true;
        backAtUs_ = engine_.linkDropped(nowUs());
    }
}

int InMemoryWelder::BytesAvailable()
{
    requireOpen(ECommError::StatusFailed);
    collect();
    return int(inbox_.size());
}

int InMemoryWelder::Read(void *buffer, int count)
{
    requireOpen(ECommError::ReadFailed);
    collect();
    // Returns fewer than `count` bytes when fewer are due, and 0 when none are.
    const int n = qMin(count, int(inbox_.size()));
    std::memcpy(buffer, inbox_.constData(), size_t(n));
    inbox_.remove(0, n);
    return n;
}

quint8 InMemoryWelder::ReadByte()
{
    quint8 byte = 0;
    Read(&byte, 1);
    return byte;
}

void InMemoryWelder::WriteByte(quint8 byte)
{
    requireOpen(ECommError::WriteFailed);
    engine_.handleInput(QByteArray(1, char(byte)), nowUs(), baud_);
}
