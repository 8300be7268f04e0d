#pragma once
// The data port switch: routes the welder traffic of the transfers to the
// serial port (LinkType 0, the start value) or to the USB HID device
// (LinkType 1). It holds no buffer of its own.

#include "link/CommandFrame.h"
#include "link/WelderLink.h"

#include <QtGlobal>

class TCommPort;
class THID_Device;
namespace Clock {
class Source;
}

class TZwrotnicaPortuDanych final : public WelderLink {
public:
    // Over `port` (WelderPort by default) and `hid` (the HID_Device module,
    // looked up at every call, by default). The first switch created becomes
    // the program's (ZwrotnicaPortuDanych).
    explicit TZwrotnicaPortuDanych(TCommPort *port = nullptr, THID_Device *hid = nullptr);
    ~TZwrotnicaPortuDanych() override;
    TZwrotnicaPortuDanych(const TZwrotnicaPortuDanych &) = delete;
    TZwrotnicaPortuDanych &operator=(const TZwrotnicaPortuDanych &) = delete;

    enum : quint8 { SerialLink = 0, HidLink = 1 };
    quint8 LinkType = SerialLink;

    int BytesAvailable() override;
    // Up to `count` bytes; on the serial link under its read time-outs (and
    // with a zero byte after a short read), on the HID link at once.
    int Read(void *buffer, int count) override;
    quint8 ReadByte() override;
    void WriteByte(quint8 byte) override;
    // On the HID link one report with the whole frame; on the serial link
    // byte by byte (the same bytes on the wire).
    void WriteFrame(const quint8 *frame, int size) override;
    // On the serial link each byte written and flushed; on the HID link one
    // report a byte.
    void WriteSlowly(const quint8 *bytes, int size) override;
    // The serial port's queues; the HID link has none to purge (true).
    bool Purge() override;
    // Blocks until the selected link has input or `ms` have passed.
    void WaitForInput(int ms) override;
    int ByteTimeUs() const override;

    // The program's switch; one over WelderPort is made when none exists.
    static TZwrotnicaPortuDanych &instance();

    // The serial port alone, whatever LinkType selects: the remote keypad's
    // keys go to the welder this way.
    WelderLink &SerialSide() { return serialSide_; }

private:
    class SerialPortSide final : public WelderLink {
    public:
        explicit SerialPortSide(const TZwrotnicaPortuDanych &owner) : owner_(owner) {}
        int BytesAvailable() override;
        int Read(void *buffer, int count) override;
        quint8 ReadByte() override;
        void WriteByte(quint8 byte) override;
        void WaitForInput(int ms) override;
        int ByteTimeUs() const override;

    private:
        const TZwrotnicaPortuDanych &owner_;
    };

    TCommPort &port() const;
    THID_Device *hid() const;

    TCommPort *port_;
    THID_Device *hid_;
    SerialPortSide serialSide_{*this};
};

// The program's switch (null until created).
extern TZwrotnicaPortuDanych *ZwrotnicaPortuDanych;

// The longest any drain runs, also when its caller gives no bound, so that a
// welder that keeps sending can never hold the program.
inline constexpr int DrainLinkSafetyBoundMs = 3000;
inline constexpr int NoTimeBound = -1;

// Sends a sealed frame byte by byte through the link (over HID one report
// per byte).
void SendCommandFrame(WelderLink &link, const CommandFrame &frame);
// Discards what is waiting on the link, reading it in chunks of at most
// `chunk` bytes. Stops as soon as nothing is waiting, or when more than `boundMs`
// (NoTimeBound: DrainLinkSafetyBoundMs) have passed on `clock` since it
// began, tested after each chunk.
void DrainLink(WelderLink &link, Clock::Source &clock, int chunk, int boundMs = NoTimeBound);
