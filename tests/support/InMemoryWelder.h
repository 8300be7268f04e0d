#pragma once
// The simulated welder in memory, behind a serial port of its own: the
// program's exchanges run against it on a manual clock, so a search over
// fifty ports or a download with retries takes milliseconds. It plays the
// part of both WelderPort (only COM<n> opens, and the welder answers only at
// its line speed) and the data port switch; the reply bytes become readable
// as the clock reaches the time the line delivers them.

#include "link/SerialPortControl.h"
#include "link/WelderLink.h"
#include "platform/Clock.h"
#include "weldersim/WelderEngine.h"

#include <QByteArray>
#include <QString>

class InMemoryWelder final : public SerialPortControl, public WelderLink {
public:
    InMemoryWelder(weldersim::SimulatorOptions options, Clock::Source &clock, int portNumber = 3);

    // Fills the welder's memory; false with `error` when the record file can't be read.
    bool load(QString *error = nullptr) { return engine_.load(error); }
    weldersim::WelderEngine &engine() { return engine_; }

    // The serial port.
    void SetPortName(const QString &name) override;
    void Open() override;
    void Close() override;
    bool PortOpened() const override { return open_; }
    void SetBaudRate(int rate) override { baud_ = rate; }
    int BaudRate() const { return baud_; }

    // The link.
    int BytesAvailable() override;
    int Read(void *buffer, int count) override;
    quint8 ReadByte() override;
    void WriteByte(quint8 byte) override;
    void WaitForInput(int) override {} // time is the clock's; nothing to wait for here
    int ByteTimeUs() const override { return baud_ > 0 ? 10'000'000 / baud_ : 0; }

private:
    qint64 nowUs() const { return qint64(clock_.ticks()) * 1000; }
    // Takes the reply bytes due by now; drops the link once the reply the
    // welder drops it after has been read.
    void collect();
    void requireOpen(int errorCode);

    weldersim::WelderEngine engine_;
    Clock::Source &clock_;
    const int portNumber_;
    QString portName_ = QStringLiteral("COM5");
    int baud_ = 115200;
    bool open_ = false;
    bool linkDown_ = false;
    qint64 backAtUs_ = -1;
    QByteArray inbox_;
};
