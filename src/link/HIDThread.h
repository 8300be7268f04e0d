#pragma once
// The read thread of the USB HID link: it reads the device's input reports
// and puts their payload into the device's receive ring, which the GUI
// thread reads.

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

class THID_Device;

class HID_Read_Thread {
public:
    explicit HID_Read_Thread(THID_Device &device);
    ~HID_Read_Thread(); // asks the thread to stop and waits for it
    void Terminate();

    std::atomic<bool> ThreadIdle{false};
    std::atomic<bool> ThreadHasData{false};

private:
    void Execute();
    THID_Device &device_;
    std::atomic<bool> stop_{false};
    // A thread whose device failed sleeps here until it is asked to stop.
    std::mutex stopMutex_;
    std::condition_variable stopAsked_;
    std::thread thread_;
};

// The running read thread (null when none).
extern std::atomic<HID_Read_Thread *> HidReadThread;
