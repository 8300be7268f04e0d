#pragma once
// The welder's USB HID link (vendor 0x16C0, product 0x0480).
//
// Reports are 65 bytes: byte 0 the report id (0), byte 1 the number of payload
// bytes (at most 63; 0xFF in an input report means none), then the payload.
// A read thread collects the payload of incoming reports in a ring buffer
// that the GUI thread reads: one producer, one consumer, no lock.
//
// The few calls to the HID library sit behind HidBackend, so tests run this
// code over a fake device.

#include <QByteArray>
#include <QList>
#include <QtGlobal>
#include <array>
#include <atomic>
#include <memory>

#include "link/HIDThread.h"

inline constexpr quint16 WelderHidVendorId = 0x16C0;
inline constexpr quint16 WelderHidProductId = 0x0480;
inline constexpr int HidReportSize = 65;
inline constexpr int HidMaxPayload = 63;
inline constexpr quint8 HidNoPayload = 0xFF;

// The HID library as this module uses it.
class HidBackend {
public:
    struct DeviceInfo {
        QByteArray path;
        quint16 vendorId = 0;
        quint16 productId = 0;
    };
    using Handle = void *;

    virtual ~HidBackend() = default;
    virtual QList<DeviceInfo> enumerate() = 0;
    // Null on failure; the reason is in errno.
    virtual Handle open(const QByteArray &path) = 0;
    virtual void close(Handle h) = 0;
    // Writes one 65-byte report (byte 0 the report id); bytes written or -1.
    virtual int write(Handle h, const quint8 *report, int length) = 0;
    // Reads one report into `report` in the 65-byte form above (report id in
    // byte 0). Returns its length, 0 when none came within `timeoutMs`, -1
    // when the device failed (removed).
    virtual int read(Handle h, quint8 *report, int length, int timeoutMs) = 0;
};

// The backend over hidapi (hidraw).
std::unique_ptr<HidBackend> CreateHidapiBackend();

// Single-producer single-consumer byte ring. The producer stores the bytes
// before it publishes the new write position; the consumer reads them only
// after it has seen that position.
class HidRxRing {
public:
    static constexpr int Capacity = 1 << 16;
    HidRxRing();
    ~HidRxRing();
    HidRxRing(const HidRxRing &) = delete;
    HidRxRing &operator=(const HidRxRing &) = delete;

    // Producer side. Bytes that find no room are dropped (and counted):
    // nothing is ever written past the buffer.
    int push(const quint8 *bytes, int count);
    // Consumer side.
    int pop(quint8 *bytes, int count);
    int available() const;
    void clear(); // consumer side: drop what is waiting
    quint64 dropped() const { return dropped_.load(std::memory_order_relaxed); }
    // Blocks the consumer until bytes are pushed or `ms` pass.
    void waitForData(int ms);
    // A descriptor that turns readable when bytes are pushed (-1 when the
    // system gave none); clearSignal() makes it quiet again.
    int signalDescriptor() const { return eventFd_; }
    void clearSignal();

private:
    std::array<quint8, Capacity> buffer_{};
    std::atomic<quint64> writeIndex_{0};
    std::atomic<quint64> readIndex_{0};
    std::atomic<quint64> dropped_{0};
    int eventFd_ = -1;
};

class THID_Device {
public:
    // Without a backend the hidapi one is used.
    explicit THID_Device(std::unique_ptr<HidBackend> backend = nullptr);
    ~THID_Device();
    THID_Device(const THID_Device &) = delete;
    THID_Device &operator=(const THID_Device &) = delete;

    // Looks for the welder's device. On arrival it is opened; on removal its
    // handles and read thread are released. Returns OpenPipe's result when
    // the device was opened now, -1 otherwise.
    int FindDevice();
    // 0 opened, 1 already open, 2 can't open for reading, 3 can't open for
    // writing, 4 can't start the read thread.
    int OpenPipe();
    void ClosePipe();
    // One output report with up to 63 payload bytes (more are cut off);
    // `written` gets the bytes written, 65 when the report went out.
    void Write(const void *payload, int count, int *written);
    int BytesAvailable() const { return rx_.available(); }
    // Copies up to `count` waiting bytes; `copied` gets how many.
    void Read(void *buffer, int count, int *copied);
    // One report from the device into the receive buffer (read thread only).
    // False when the device failed.
    bool ReadReport(int timeoutMs);
    void WaitForInput(int ms) { rx_.waitForData(ms); }
    // Readable when the read thread has put bytes into the receive buffer
    // since the last AcknowledgeInputSignal(); -1 when there is no such signal.
    int InputSignalDescriptor() const { return rx_.signalDescriptor(); }
    void AcknowledgeInputSignal() { rx_.clearSignal(); }

    bool DeviceFound() const { return deviceFound_; }
    bool DeviceOpened() const { return deviceOpened_.load(); }
    QByteArray DevicePath() const { return devicePath_; }
    quint32 ReadOpenError = 0;
    quint32 WriteOpenError = 0;
    quint64 DroppedBytes() const { return rx_.dropped(); }
    HID_Read_Thread *ReadThread() const { return thread_.get(); }

    // How long one report read of the thread may block before it looks at
    // its stop request again.
    static constexpr int ReadPollMs = 50;

private:
    std::unique_ptr<HidBackend> backend_;
    HidBackend::Handle readHandle_ = nullptr;
    HidBackend::Handle writeHandle_ = nullptr;
    QByteArray devicePath_;
    bool deviceFound_ = false;
    std::atomic<bool> deviceOpened_{false};
    HidRxRing rx_;
    std::unique_ptr<HID_Read_Thread> thread_;
};

// The HID device module of the program (null until created).
extern THID_Device *HID_Device;
