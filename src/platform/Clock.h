#pragma once
// The millisecond clock and the bounded waits of the welder exchanges.
//
// Every wait on the welder goes through a clock, so that
//  - a wait blocks the thread on the link (poll) instead of spinning, and
//    returns as soon as something arrives;
//  - tests can use a clock of their own (ManualClock) and run the long waits
//    (the 2000 ms no-reply display and the like) without waiting.
//
// The exchanges with the welder are handed their clock (LinkSession); the
// program's windows use the one in force (source()).

#include <QtGlobal>
#include <functional>
#include <memory>

namespace Clock {

// Something a wait can block on: returns when input arrives or `ms` have passed.
using LinkWaiter = std::function<void(int ms)>;

class Source {
public:
    virtual ~Source() = default;
    // Milliseconds on a monotonic clock.
    virtual quint64 ticks() = 0;
    // Blocks at most `ms` milliseconds (ms <= 0 returns at once). With a link
    // it returns earlier when the link has input.
    virtual void block(int ms, const LinkWaiter *link) = 0;
};

// The clock in force; the system clock until something else is installed.
Source &source();
// Installs `s` (null puts the system clock back) and returns the previous one.
std::unique_ptr<Source> install(std::unique_ptr<Source> s);

// Shorthands.
quint64 GetTickCount();
// Milliseconds passed since `start` (a value of GetTickCount).
inline quint64 Elapsed(quint64 start)
{
    return GetTickCount() - start;
}
// Waits `ms` milliseconds.
void Sleep(int ms);
// Waits until `ready()` is true or `ms` milliseconds have passed since `start`
// on `clock`, blocking on `link` between checks (without one, in steps of a
// few milliseconds). Returns the last `ready()`.
bool WaitUntil(Source &clock, const std::function<bool()> &ready, int ms, quint64 start,
               const LinkWaiter *link = nullptr);
// The same on the clock in force.
inline bool WaitUntil(const std::function<bool()> &ready, int ms)
{
    return WaitUntil(source(), ready, ms, GetTickCount());
}

// The system's monotonic milliseconds and a plain sleep, whatever clock is
// installed: for the time-outs that must keep real time (the serial port's
// reads and writes, the HID read thread's pauses).
quint64 SystemMs();
void SystemSleep(int ms);

// A clock that moves only when told to, or when something waits on it: a wait
// of n milliseconds advances it by n at once (after one look at the link).
class ManualClock : public Source {
public:
    explicit ManualClock(quint64 start = 1000) : now_(start) {}
    quint64 ticks() override { return now_; }
    void block(int ms, const LinkWaiter *link) override;
    void advance(quint64 ms) { now_ += ms; }
    // Total milliseconds spent in waits since creation.
    quint64 waited() const { return waited_; }

private:
    quint64 now_;
    quint64 waited_ = 0;
};

} // namespace Clock
