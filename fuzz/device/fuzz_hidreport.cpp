// The USB HID link's report framing: the reports a device might send, read
// by the link's own read thread into its receive buffer. Each input record is
// one byte of report length (0..65; 0 is a read that timed out) and the
// report's bytes. What the buffer gives out is exactly the payload of the
// whole reports, in order: byte 1 says how many (at most 63, 0xFF none),
// shorter reports give nothing, and what finds no room is counted as dropped.
#include "link/HIDDevice.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>

namespace {

struct Report {
    std::array<quint8, HidReportSize> bytes{};
    int length = 0;
};

// One device whose reads give the reports of the current input, then time
// out. The device stays open from one input to the next (opening starts the
// read thread, which is slow); each input waits until the thread has asked
// for a report after its last one, which it does only once it has stored
// the one before.
class ScriptedHid final : public HidBackend {
public:
    QList<DeviceInfo> enumerate() override
    {
        return {{QByteArrayLiteral("/dev/hidraw-fuzz"), WelderHidVendorId, WelderHidProductId}};
    }
    Handle open(const QByteArray &) override { return this; }
    void close(Handle) override {}
    int write(Handle, const quint8 *, int length) override { return length; }
    int read(Handle, quint8 *report, int length, int timeoutMs) override
    {
        std::unique_lock lock(mutex_);
        if (reports_.empty()) {
            idle_ = true;
            idleChanged_.notify_all();
            arrived_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [this] { return !reports_.empty(); });
            if (reports_.empty())
                return 0;
        }
        idle_ = false;
        const Report r = reports_.front();
        reports_.pop_front();
        const int n = std::min(r.length, length);
        std::memcpy(report, r.bytes.data(), size_t(n));
        return n;
    }

    // Hands the reports to the read thread and waits until all are stored.
    void play(std::deque<Report> reports)
    {
        std::unique_lock lock(mutex_);
        reports_ = std::move(reports);
        idle_ = reports_.empty() && idle_;
        arrived_.notify_all();
        idleChanged_.wait(lock, [this] { return idle_ && reports_.empty(); });
    }

private:
    std::mutex mutex_;
    std::condition_variable arrived_, idleChanged_;
    std::deque<Report> reports_;
    bool idle_ = false;
};

struct OpenDevice {
    OpenDevice() : hid(new ScriptedHid), device(std::unique_ptr<HidBackend>(hid))
    {
        if (device.FindDevice() != 0)
            abort();
    }
    ScriptedHid *hid;
    THID_Device device;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static OpenDevice open;
    std::deque<Report> reports;
    QByteArray payload; // what the buffer must give out
    for (size_t i = 0; i < size;) {
        Report r;
        r.length = data[i++] % (HidReportSize + 1);
        const size_t n = std::min(size - i, size_t(r.length));
        std::memcpy(r.bytes.data(), data + i, n);
        i += n;
        if (r.length == HidReportSize && r.bytes[1] != HidNoPayload)
            payload.append(reinterpret_cast<const char *>(r.bytes.data()) + 2,
                           std::min<int>(r.bytes[1], HidMaxPayload));
        reports.push_back(r);
    }

    const quint64 droppedBefore = open.device.DroppedBytes();
    open.hid->play(std::move(reports));
    QByteArray got(open.device.BytesAvailable(), '\0');
    int copied = 0;
    open.device.Read(got.data(), int(got.size()), &copied);
    const quint64 dropped = open.device.DroppedBytes() - droppedBefore;
    if (copied != got.size() || qint64(copied) + qint64(dropped) != payload.size()
        || !payload.startsWith(got) || open.device.BytesAvailable() != 0)
        abort();
    return 0;
}
