#include "link/HIDThread.h"

#include "link/HIDDevice.h"
#include "platform/Clock.h"

std::atomic<HID_Read_Thread *> HidReadThread{nullptr};

HID_Read_Thread::HID_Read_Thread(THID_Device &device) : device_(device)
{
    thread_ = std::thread([this] { Execute(); });
}

HID_Read_Thread::~HID_Read_Thread()
{
    Terminate();
    if (thread_.joinable())
        thread_.join();
}

void HID_Read_Thread::Terminate()
{
    {
        const std::lock_guard lock(stopMutex_);
        stop_.store(true);
    }
    stopAsked_.notify_all();
}

void HID_Read_Thread::Execute()
{
    ThreadIdle.store(true);
    bool deviceFailed = false;
    while (!stop_.load()) {
        if (device_.DeviceOpened() && !deviceFailed) {
            deviceFailed = !device_.ReadReport(THID_Device::ReadPollMs);
            const bool waiting = device_.BytesAvailable() > 0;
            ThreadIdle.store(!waiting);
            ThreadHasData.store(waiting);
        } else if (deviceFailed) {
            // The device went away: nothing more to read until the module
            // releases this thread, which waits without waking meanwhile.
            std::unique_lock lock(stopMutex_);
            stopAsked_.wait(lock, [this] { return stop_.load(); });
        } else {
            // Not open yet (the module marks it open just after starting
            // this thread) or closing.
            Clock::SystemSleep(10);
        }
    }
}
