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
        } else {
            // Closed, or the device went away: nothing to read until the
            // module releases this thread.
            Clock::SystemSleep(10);
        }
    }
}
