/*
 * Keeps one replaceable clock for the program, the monotonic system clock unless another is
 * installed, and builds the waits on it. WaitUntil polls a condition and blocks on the link or in
 * short steps until the deadline.
 */
#include "platform/Clock.h"

#include <cerrno>
#include <ctime>

namespace Clock {
namespace {

class SystemClock : public Source {
public:
    quint64 ticks() override { return SystemMs(); }
    void block(int ms, const LinkWaiter *link) override
    {
        if (ms <= 0)
            return;
        // With a link, waiting is the link's job; it may return early on input.
        if (link && *link) {
            (*link)(ms);
            return;
        }
        SystemSleep(ms);
    }
};

std::unique_ptr<Source> &current()
{
    static std::unique_ptr<Source> clock = std::make_unique<SystemClock>();
    return clock;
}

} // namespace

Source &source()
{
    return *current();
}

std::unique_ptr<Source> install(std::unique_ptr<Source> s)
{
    if (!s)
        s = std::make_unique<SystemClock>();
    std::swap(s, current());
    return s;
}

quint64 SystemMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // For example, 12 s and 345678901 ns give 12345 ms.
    return quint64(ts.tv_sec) * 1000u + quint64(ts.tv_nsec) / 1000000u;
}

void SystemSleep(int ms)
{
    if (ms <= 0)
        return;
    timespec ts{ms / 1000, long(ms % 1000) * 1000000L};
    // On a signal, nanosleep writes the remaining time back into ts, so the loop sleeps only the
    // rest.
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

quint64 GetTickCount()
{
    return source().ticks();
}

void Sleep(int ms)
{
    source().block(ms, nullptr);
}

bool WaitUntil(Source &clock, const std::function<bool()> &ready, int ms, quint64 start,
               const LinkWaiter *link)
{
    constexpr int StepMs = 5; // without a link to block on
    for (;;) {
        if (ready())
            return true;
        // Unsigned subtraction keeps this right across calls. With ms 20 and 17 passed, left is 3,
        // so without a link it blocks min(3, 5) = 3 ms.
        const quint64 passed = clock.ticks() - start;
        if (passed >= quint64(qMax(ms, 0)))
            return ready();
        const int left = int(quint64(ms) - passed);
        clock.block(link && *link ? left : qMin(left, StepMs), link);
    }
}

void ManualClock::block(int ms, const LinkWaiter *link)
{
    if (ms <= 0)
        return;
    // The link is looked at once without waiting, then time jumps by the full wait.
    if (link && *link)
        (*link)(0);
    now_ += quint64(ms);
    waited_ += quint64(ms);
}

} // namespace Clock
