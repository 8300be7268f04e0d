/*
 * Carries the byte stream of a USB HID welder over hidapi. HidapiBackend wraps hidapi behind
 * HidBackend, so THID_Device can be given another backend. THID_Device finds the welder by vendor
 * and product id, opens it twice (one handle to read, one to write) and starts a HID_Read_Thread.
 * Each report has the report id in byte 0, a length byte at offset 1 and payload from offset 2.
 * Write packs one report, ReadReport unpacks one into HidRxRing, and Read takes bytes back out of
 * the ring, whose eventfd lets a waiter sleep until a push.
 */
#include "link/HIDDevice.h"

#include "platform/Clock.h"

#include <hidapi/hidapi.h>

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

// Set to the first THID_Device built and cleared when that one is destroyed; later instances leave
// it as it is.
THID_Device *HID_Device = nullptr;

namespace {

class HidapiBackend : public HidBackend {
public:
    // A failed hid_init leaves the backend inert: enumerate returns nothing and open fails with
    // ENODEV.
    HidapiBackend() { initialised_ = hid_init() == 0; }
    ~HidapiBackend() override
    {
        if (initialised_)
            hid_exit();
    }

    QList<DeviceInfo> enumerate() override
    {
        QList<DeviceInfo> result;
        if (!initialised_)
            return result;
        // hidapi filters on the welder's ids here; FindDevice checks the ids again on whatever a
        // backend returns.
        hid_device_info *list = hid_enumerate(WelderHidVendorId, WelderHidProductId);
        for (hid_device_info *d = list; d; d = d->next)
            result.append({QByteArray(d->path), d->vendor_id, d->product_id});
        hid_free_enumeration(list);
        return result;
    }

    Handle open(const QByteArray &path) override
    {
        if (!initialised_) {
            errno = ENODEV;
            return nullptr;
        }
        // errno is cleared first so that a failure which sets no errno can be detected and turned
        // into ENODEV; this way OpenPipe never records an error of 0.
        errno = 0;
        hid_device *d = hid_open_path(path.constData());
        if (!d && errno == 0)
            errno = ENODEV;
        return d;
    }

    void close(Handle h) override { hid_close(static_cast<hid_device *>(h)); }

    int write(Handle h, const quint8 *report, int length) override
    {
        return hid_write(static_cast<hid_device *>(h), report, size_t(length));
    }

    int read(Handle h, quint8 *report, int length, int timeoutMs) override
    {
        // hidraw passes the reports of a device without numbered reports
        // without their id byte: put it back in front.
        if (length < 2)
            return 0;
        // For example, a 5-byte report from hidapi lands in report[1..5] and the call returns 6,
        // giving the layout id, length, payload. A time-out (0) or an error (negative) passes
        // through unchanged.
        report[0] = 0;
        const int n = hid_read_timeout(static_cast<hid_device *>(h), report + 1, size_t(length - 1),
                                       timeoutMs);
        return n > 0 ? n + 1 : n;
    }

private:
    bool initialised_ = false;
};

} // namespace

std::unique_ptr<HidBackend> CreateHidapiBackend()
{
    return std::make_unique<HidapiBackend>();
}

// ---- HidRxRing ----

HidRxRing::HidRxRing()
{
    // Non-blocking, so the reads in clearSignal and waitForData return at once when nothing has
    // been signalled. If creation fails, eventFd_ is negative, the ring works without signalling
    // and waitForData returns at once.
    eventFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

HidRxRing::~HidRxRing()
{
    if (eventFd_ >= 0)
        ::close(eventFd_);
}

int HidRxRing::push(const quint8 *bytes, int count)
{
    if (count <= 0)
        return 0;
    // The indices are 64-bit counters that only grow: w - r is the fill, and masking with Capacity
    // - 1 maps them to slots, which needs Capacity to be a power of two. With w = 10 and r = 4,
    // six bytes wait.
    const quint64 w = writeIndex_.load(std::memory_order_relaxed);
    const quint64 r = readIndex_.load(std::memory_order_acquire);
    // Bytes that don't fit are counted in dropped_ and discarded; unread bytes are never written
    // over.
    const int room = Capacity - int(w - r);
    const int n = qMin(count, room);
    for (int i = 0; i < n; ++i)
        buffer_[size_t((w + quint64(i)) & (Capacity - 1))] = bytes[i];
    // The release store publishes the copied bytes, and pop's acquire load of writeIndex_ sees
    // them complete.
    writeIndex_.store(w + quint64(n), std::memory_order_release);
    if (n < count)
        dropped_.fetch_add(quint64(count - n), std::memory_order_relaxed);
    if (n > 0 && eventFd_ >= 0) {
        const quint64 one = 1;
        // Each push that stored bytes adds one to the eventfd counter; a single read by the waiter
        // takes the whole count.
        [[maybe_unused]] const ssize_t written = ::write(eventFd_, &one, sizeof one);
    }
    return n;
}

int HidRxRing::pop(quint8 *bytes, int count)
{
    if (count <= 0)
        return 0;
    const quint64 w = writeIndex_.load(std::memory_order_acquire);
    const quint64 r = readIndex_.load(std::memory_order_relaxed);
    const int n = qMin(count, int(w - r));
    for (int i = 0; i < n; ++i)
        bytes[i] = buffer_[size_t((r + quint64(i)) & (Capacity - 1))];
    // Releasing readIndex_ hands the freed slots back to push.
    readIndex_.store(r + quint64(n), std::memory_order_release);
    return n;
}

int HidRxRing::available() const
{
    const quint64 w = writeIndex_.load(std::memory_order_acquire);
    const quint64 r = readIndex_.load(std::memory_order_relaxed);
    return int(w - r);
}

void HidRxRing::clear()
{
    // Drops everything waiting by moving the read index up to the write index; a pending eventfd
    // signal stays until clearSignal.
    readIndex_.store(writeIndex_.load(std::memory_order_acquire), std::memory_order_release);
}

void HidRxRing::clearSignal()
{
    if (eventFd_ < 0)
        return;
    quint64 value = 0;
    // When nothing is pending the read fails and the failure is ignored.
    [[maybe_unused]] const ssize_t got = ::read(eventFd_, &value, sizeof value);
}

void HidRxRing::waitForData(int ms)
{
    if (ms <= 0 || eventFd_ < 0)
        return;
    // Take the pending signal first, then look at the buffer: a push after
    // this look signals again, so no arrival is missed.
    quint64 value = 0;
    [[maybe_unused]] const ssize_t got = ::read(eventFd_, &value, sizeof value);
    if (available() > 0) {
        // The caller wants more than is there: give the device a moment.
        Clock::SystemSleep(qMin(ms, 2));
        return;
    }
    pollfd p{eventFd_, POLLIN, 0};
    // Waits at most ms for a push, and an interrupting signal restarts the wait with the full ms.
    // It does not report whether data came, so callers check available or pop.
    while (::poll(&p, 1, ms) < 0 && errno == EINTR) {
    }
}

// ---- THID_Device ----

THID_Device::THID_Device(std::unique_ptr<HidBackend> backend) : backend_(std::move(backend))
{
    // A null backend means the real hidapi one.
    if (!backend_)
        backend_ = CreateHidapiBackend();
    if (!HID_Device)
        HID_Device = this;
}

THID_Device::~THID_Device()
{
    ClosePipe();
    if (HID_Device == this)
        HID_Device = nullptr;
}

int THID_Device::FindDevice()
{
    QByteArray path;
    // The first listed device with both ids wins.
    for (const auto &d : backend_->enumerate()) {
        if (d.vendorId == WelderHidVendorId && d.productId == WelderHidProductId) {
            path = d.path;
            break;
        }
    }
    const bool found = !path.isEmpty();
    int opened = -1;
    // Opens only when the device newly appears and closes only when it disappears; otherwise
    // returns -1. deviceFound_ becomes true whatever OpenPipe returns, so while the device stays
    // listed, later calls return -1 without opening again.
    if (found && !deviceFound_) {
        devicePath_ = path;
        opened = OpenPipe();
        deviceFound_ = true;
    } else if (!found && deviceFound_) {
        ClosePipe();
        deviceFound_ = false;
    }
    return opened;
}

int THID_Device::OpenPipe()
{
    // Results: 1 already open, 0 opened, 2 read handle failed, 3 write handle failed, 4 thread
    // could not be made; after 2, 3 and 4 every handle is closed again.
    if (deviceOpened_.load())
        return 1;
    // A handle left from an earlier failed open goes first.
    ClosePipe();
    readHandle_ = backend_->open(devicePath_);
    if (!readHandle_) {
        ReadOpenError = quint32(errno);
        return 2;
    }
    writeHandle_ = backend_->open(devicePath_);
    if (!writeHandle_) {
        WriteOpenError = quint32(errno);
        backend_->close(readHandle_);
        readHandle_ = nullptr;
        return 3;
    }
    try {
        thread_ = std::make_unique<HID_Read_Thread>(*this);
    } catch (const std::exception &) {
        backend_->close(writeHandle_);
        backend_->close(readHandle_);
        writeHandle_ = readHandle_ = nullptr;
        return 4;
    }
    // The thread pointer and the open flag are published only once both handles and the thread
    // exist.
    HidReadThread.store(thread_.get());
    deviceOpened_.store(true);
    return 0;
}

void THID_Device::ClosePipe()
{
    // The flag drops first, and the thread is destroyed before either handle is closed, so the
    // thread is gone by the time its handle is released.
    deviceOpened_.store(false);
    if (thread_) {
        // The thread's reads time out after ReadPollMs, so it sees the stop
        // request promptly even when the device sends nothing.
        HidReadThread.store(nullptr);
        thread_.reset();
    }
    if (writeHandle_)
        backend_->close(writeHandle_);
    if (readHandle_)
        backend_->close(readHandle_);
    writeHandle_ = readHandle_ = nullptr;
}

void THID_Device::Write(const void *payload, int count, int *written)
{
    int result = 0;
    if (writeHandle_) {
        std::array<quint8, HidReportSize> report{};
        // The payload is clamped to 0..HidMaxPayload bytes, and anything longer is cut. Byte 0
        // stays 0 as the report id, the unused tail is zero, and the full HidReportSize is written
        // every time.
        const int n = qBound(0, count, HidMaxPayload);
        report[1] = quint8(n);
        if (payload && n > 0)
            std::memcpy(report.data() + 2, payload, size_t(n));
        // A backend error counts as 0 bytes written.
        result = qMax(0, backend_->write(writeHandle_, report.data(), HidReportSize));
    }
    if (written)
        *written = result;
}

void THID_Device::Read(void *buffer, int count, int *copied)
{
    // Never blocks: copies only what the ring holds now, which may be 0 bytes.
    const int n = buffer ? rx_.pop(static_cast<quint8 *>(buffer), count) : 0;
    if (copied)
        *copied = n;
}

bool THID_Device::ReadReport(int timeoutMs)
{
    if (!readHandle_)
        return false;
    std::array<quint8, HidReportSize> report{};
    const int n = backend_->read(readHandle_, report.data(), HidReportSize, timeoutMs);
    if (n < 0)
        return false;
    // A short read, a time-out included, or a report flagged HidNoPayload is not an error: it
    // returns true with nothing pushed. Only a negative read result returns false.
    if (n < HidReportSize || report[1] == HidNoPayload)
        return true;
    // A length byte above HidMaxPayload is clamped so that the copy stays inside the report.
    const int count = qMin(int(report[1]), HidMaxPayload);
    rx_.push(report.data() + 2, count);
    return true;
}
