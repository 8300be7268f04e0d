/*
 * Routes each WelderLink call to the HID device when LinkType is HidLink, and otherwise to the
 * serial port through SerialPortSide. SerialPortSide looks up the owner's port at every call, so
 * it follows whichever port the switch resolves. The first switch built registers itself in
 * ZwrotnicaPortuDanych, and instance supplies a static fallback when none exists. SendCommandFrame
 * and DrainLink work on any WelderLink, this switch or a test link, and DrainLink times itself by
 * the given clock.
 */
#include "link/ZwrotnicaDanych.h"

#include "link/CommPort.h"
#include "link/HIDDevice.h"
#include "platform/Clock.h"

#include <QByteArray>

TZwrotnicaPortuDanych *ZwrotnicaPortuDanych = nullptr;

TZwrotnicaPortuDanych::TZwrotnicaPortuDanych(TCommPort *port, THID_Device *hid)
    : port_(port), hid_(hid)
{
    if (!ZwrotnicaPortuDanych)
        ZwrotnicaPortuDanych = this;
}

TZwrotnicaPortuDanych::~TZwrotnicaPortuDanych()
{
    if (ZwrotnicaPortuDanych == this)
        ZwrotnicaPortuDanych = nullptr;
}

TZwrotnicaPortuDanych &TZwrotnicaPortuDanych::instance()
{
    // The fallback's constructor registers it when the global is null. The second check covers
    // later calls, after another switch has been destroyed, when the static already exists and
    // does not run its constructor again.
    if (!ZwrotnicaPortuDanych) {
        // Made once; it takes the place again when a switch made later is gone.
        static TZwrotnicaPortuDanych fallback;
        if (!ZwrotnicaPortuDanych)
            ZwrotnicaPortuDanych = &fallback;
    }
    return *ZwrotnicaPortuDanych;
}

TCommPort &TZwrotnicaPortuDanych::port() const
{
    // A null port_ means the global WelderPort, and a null hid_ means HID_Device, read at each
    // call, which may itself be null.
    return port_ ? *port_ : WelderPort;
}

THID_Device *TZwrotnicaPortuDanych::hid() const
{
    return hid_ ? hid_ : HID_Device;
}

int TZwrotnicaPortuDanych::BytesAvailable()
{
    if (LinkType == HidLink) {
        THID_Device *h = hid();
        // With no HID device, nothing is waiting, reads give 0 and writes are dropped.
        return h ? h->BytesAvailable() : 0;
    }
    return serialSide_.BytesAvailable();
}

int TZwrotnicaPortuDanych::Read(void *buffer, int count)
{
    if (LinkType == HidLink) {
        int copied = 0;
        if (THID_Device *h = hid())
            h->Read(buffer, count, &copied);
        return copied;
    }
    return serialSide_.Read(buffer, count);
}

quint8 TZwrotnicaPortuDanych::ReadByte()
{
    if (LinkType == HidLink) {
        quint8 byte = 0;
        int copied = 0;
        if (THID_Device *h = hid())
            h->Read(&byte, 1, &copied);
        // A failed read also returns 0, which looks the same as a received zero byte.
        return copied == 1 ? byte : 0;
    }
    return serialSide_.ReadByte();
}

void TZwrotnicaPortuDanych::WriteByte(quint8 byte)
{
    if (LinkType == HidLink) {
        int written = 0;
        if (THID_Device *h = hid())
            h->Write(&byte, 1, &written);
        return;
    }
    serialSide_.WriteByte(byte);
}

void TZwrotnicaPortuDanych::WriteFrame(const quint8 *frame, int size)
{
    if (LinkType == HidLink) {
        // The HID link reports no errors.
        int written = 0;
        if (THID_Device *h = hid())
            h->Write(frame, size, &written);
        return;
    }
    WelderLink::WriteFrame(frame, size);
}

void TZwrotnicaPortuDanych::WriteSlowly(const quint8 *bytes, int size)
{
    if (LinkType == HidLink) {
        // On HID, the base version sends one WriteByte per byte, and so one report per byte.
        WelderLink::WriteSlowly(bytes, size);
        return;
    }
    port().WriteSlowly(bytes, size);
}

bool TZwrotnicaPortuDanych::Purge()
{
    if (LinkType == SerialLink)
        port().Purge();
    // True on both links, so callers never drain after a purge: the serial port's queues are
    // purged, and the HID link has none.
    return true;
}

void TZwrotnicaPortuDanych::WaitForInput(int ms)
{
    if (LinkType != HidLink)
        serialSide_.WaitForInput(ms);
    else if (THID_Device *h = hid())
        h->WaitForInput(ms);
    else
        Clock::SystemSleep(qMin(ms, 5)); // no device: see SerialPortSide::WaitForInput
}

int TZwrotnicaPortuDanych::ByteTimeUs() const
{
    if (LinkType != SerialLink)
        return 0;
    return serialSide_.ByteTimeUs();
}

int TZwrotnicaPortuDanych::SerialPortSide::BytesAvailable()
{
    return owner_.port().BytesAvailable();
}

int TZwrotnicaPortuDanych::SerialPortSide::Read(void *buffer, int count)
{
    return owner_.port().Read(buffer, count);
}

quint8 TZwrotnicaPortuDanych::SerialPortSide::ReadByte()
{
    return owner_.port().ReadByte();
}

void TZwrotnicaPortuDanych::SerialPortSide::WriteByte(quint8 byte)
{
    owner_.port().WriteByte(byte);
}

void TZwrotnicaPortuDanych::SerialPortSide::WaitForInput(int ms)
{
    if (owner_.port().PortOpened()) {
        owner_.port().WaitForInput(ms);
        return;
    }
    // No link to wait on: sleep in short steps, so a caller that waits for
    // a condition of its own still sees it soon.
    Clock::SystemSleep(qMin(ms, 5));
}

int TZwrotnicaPortuDanych::SerialPortSide::ByteTimeUs() const
{
    const int baud = owner_.port().BaudRate();
    // Counts 10 bit times per byte (start, 8 data and stop bits). For example, 19200 baud gives
    // 520 µs and 115200 gives 86 µs; a speed of 0 or below gives 0.
    return baud > 0 ? 10'000'000 / baud : 0;
}

void SendCommandFrame(WelderLink &link, const CommandFrame &frame)
{
    // Written byte by byte through WriteByte and never through WriteFrame, so over HID each byte
    // is its own report.
    for (const quint8 byte : frame)
        link.WriteByte(byte);
}

void DrainLink(WelderLink &link, Clock::Source &clock, int chunk, int boundMs)
{
    if (chunk <= 0)
        return;
    // A negative bound means the safety bound, and any other bound is capped by it. For example,
    // 600 stays 600 and 5000 becomes 3000.
    const int bound = boundMs < 0 ? DrainLinkSafetyBoundMs : qMin(boundMs, DrainLinkSafetyBoundMs);
    const quint64 start = clock.ticks();
    QByteArray scratch(chunk, Qt::Uninitialized);
    for (;;) {
        const int waiting = link.BytesAvailable();
        if (waiting <= 0)
            return;
        // Only what is waiting, so a read never stands waiting for more and
        // the bound is kept even on a slow line.
        link.Read(scratch.data(), qMin(chunk, waiting));
        // Time is checked only after a read, so a drain can overrun its bound by the time one read
        // takes. It ends earlier as soon as nothing is waiting.
        if (clock.ticks() - start > quint64(bound))
            return;
    }
}
