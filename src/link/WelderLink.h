#pragma once
// What an exchange with the welder talks through: the bytes waiting, reading
// them, sending bytes, and blocking until more come. In the program it is the
// data port switch (serial port or USB HID device); tests put a simulated
// welder in memory behind it.

#include <QtGlobal>

class WelderLink {
public:
    virtual ~WelderLink() = default;

    // Bytes waiting to be read.
    virtual int BytesAvailable() = 0;
    // Up to `count` bytes; returns how many were read. Callers ask only for
    // what is waiting, so a read never stands waiting for more.
    virtual int Read(void *buffer, int count) = 0;
    virtual quint8 ReadByte() = 0;
    virtual void WriteByte(quint8 byte) = 0;
    // Sends a whole command frame as one write (over the USB link one
    // report). Where the link has no such write, byte by byte.
    virtual void WriteFrame(const quint8 *frame, int size)
    {
        for (int k = 0; k < size; ++k)
            WriteByte(frame[k]);
    }
    // Sends `size` bytes one write each, every byte pushed out to the line
    // before the next goes: a text the welder takes as typed or scanned.
    // Where the link has no such pacing, byte by byte.
    virtual void WriteSlowly(const quint8 *bytes, int size)
    {
        for (int k = 0; k < size; ++k)
            WriteByte(bytes[k]);
    }
    // Drops what waits in the link's own queues, in both directions. False
    // where the link has no queues to purge of its own: the caller drains
    // what is waiting instead.
    virtual bool Purge() { return false; }
    // Blocks until input is waiting or `ms` milliseconds of real time have
    // passed. Exchanges never call it directly: their waits go through the
    // clock (LinkSession), which decides how long a wait lasts.
    virtual void WaitForInput(int ms) = 0;
    // Microseconds one byte takes on the line; 0 where whole reports arrive
    // at once (the USB link).
    virtual int ByteTimeUs() const = 0;
};
