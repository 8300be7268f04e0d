#pragma once
// A HID library with one scriptable device, for the link tests that run the
// HID device module without hardware.

#include "link/HIDDevice.h"

#include <QByteArray>
#include <QList>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>

struct FakeHidState {
    std::mutex mutex;
    std::condition_variable arrived;
    QList<HidBackend::DeviceInfo> devices;
    std::deque<QByteArray> reports; // input reports in the 65-byte form
    QList<QByteArray> written;
    int opens = 0, closes = 0;
    int failOpenNumber = 0; // the n-th open fails (1 = the first)
    int failOpenErrno = EACCES;
    bool writeFails = false;
    bool removed = false; // reads fail as on a pulled device

    void feed(const QByteArray &report)
    {
        {
            std::lock_guard lock(mutex);
            reports.push_back(report);
        }
        arrived.notify_all();
    }
};

class FakeHid : public HidBackend {
public:
    explicit FakeHid(std::shared_ptr<FakeHidState> s) : s_(std::move(s)) {}
    QList<DeviceInfo> enumerate() override
    {
        std::lock_guard lock(s_->mutex);
        return s_->devices;
    }
    Handle open(const QByteArray &) override
    {
        std::lock_guard lock(s_->mutex);
        ++s_->opens;
        if (s_->opens == s_->failOpenNumber) {
            errno = s_->failOpenErrno;
            return nullptr;
        }
        return reinterpret_cast<Handle>(quintptr(s_->opens));
    }
    void close(Handle) override
    {
        std::lock_guard lock(s_->mutex);
        ++s_->closes;
    }
    int write(Handle, const quint8 *report, int length) override
    {
        std::lock_guard lock(s_->mutex);
        if (s_->writeFails)
            return -1;
        s_->written.append(QByteArray(reinterpret_cast<const char *>(report), length));
        return length;
    }
    int read(Handle, quint8 *report, int length, int timeoutMs) override
    {
        std::unique_lock lock(s_->mutex);
        s_->arrived.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                             [this] { return !s_->reports.empty() || s_->removed; });
        if (s_->removed)
            return -1;
        if (s_->reports.empty())
            return 0;
        const QByteArray r = s_->reports.front();
        s_->reports.pop_front();
        const int n = qMin(length, int(r.size()));
        std::memcpy(report, r.constData(), size_t(n));
        return n;
    }

private:
    std::shared_ptr<FakeHidState> s_;
};

inline HidBackend::DeviceInfo welder(quint16 vid = WelderHidVendorId,
                                     quint16 pid = WelderHidProductId)
{
    return {QByteArray("/dev/hidraw") + QByteArray::number(pid, 16), vid, pid};
}

// A report in the 65-byte form (or `size` bytes): id 0, the count byte, the
// payload as far as it fits, zeros after it.
inline QByteArray hidReport(int count, const QByteArray &payload, int size = HidReportSize)
{
    QByteArray r(size, '\0');
    r[1] = char(count);
    for (int i = 0; i < payload.size() && 2 + i < size; ++i)
        r[2 + i] = payload.at(i);
    return r;
}
