#pragma once
// The part of a serial port that the welder search drives: choosing,
// opening and closing the port and setting its speed. TCommPort is the real
// one; tests put a port of their own in its place.

#include <QString>

class SerialPortControl {
public:
    virtual ~SerialPortControl() = default;
    virtual void SetPortName(const QString &name) = 0;
    virtual void Open() = 0;
    virtual void Close() = 0;
    virtual bool PortOpened() const = 0;
    virtual void SetBaudRate(int rate) = 0;
};
