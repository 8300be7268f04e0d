/*
 * Runs the simulated welder on a thread of its own, moving bytes between a pseudo-terminal and the
 * engine. `start` loads the engine, opens the terminal and its link, makes an eventfd to wake the
 * loop, then starts `run`. `stop` sets the flag, signals the eventfd and joins. `run` pumps paced
 * output, reads the program's input and, when the engine asks for a drop, closes the terminal,
 * then reopens it at the time the engine gives. Only `slavePath_` is shared across threads, under
 * `mutex_`.
 */
#include "weldersim/WelderSimulator.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace weldersim {

namespace {

// Monotonic time, so clock changes don't upset pacing or reconnect deadlines; 2 s and 500000 ns
// gives 2000500 us.
qint64 nowUs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

} // namespace

WelderSimulator::WelderSimulator(SimulatorOptions options) : engine_(std::move(options)) {}

WelderSimulator::~WelderSimulator()
{
    stop();
}

QString WelderSimulator::slavePath() const
{
    std::lock_guard lock(mutex_);
    return slavePath_;
}

bool WelderSimulator::reopen(QString *error)
{
    // The half-made terminal is closed on any failure, so a later retry starts from nothing.
    if (!pty_.open(engine_.options().speed, error)
        || !pty_.makeLink(engine_.options().linkPath, error)) {
        pty_.close();
        return false;
    }
    std::lock_guard lock(mutex_);
    slavePath_ = pty_.slavePath();
    return true;
}

bool WelderSimulator::start(QString *error)
{
    if (running())
        return true;
    if (!engine_.load(error) || !reopen(error))
        return false;
    wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    stop_.store(false);
    reconnectAtUs_ = -1;
    dropSinceUs_ = 0;
    thread_ = std::thread([this] { run(); });
    return true;
}

void WelderSimulator::stop()
{
    if (thread_.joinable()) {
        stop_.store(true);
        const quint64 one = 1;
        // Making the eventfd readable ends the ppoll at once instead of after up to 200 ms.
        [[maybe_unused]] const ssize_t w = ::write(wakeFd_, &one, sizeof one);
        thread_.join();
    }
    if (wakeFd_ >= 0) {
        ::close(wakeFd_);
        wakeFd_ = -1;
    }
    pty_.close();
}

void WelderSimulator::run()
{
    const auto writeToTerminal = [this](const char *bytes, qint64 count) -> qint64 {
        const ssize_t w = ::write(pty_.masterFd(), bytes, size_t(count));
        return w > 0 ? qint64(w) : 0;
    };
    while (!stop_.load()) {
        qint64 now = nowUs();
        // A negative `reconnectAtUs_` means no reopen is planned.
        if (!pty_.isOpen() && reconnectAtUs_ >= 0 && now >= reconnectAtUs_) {
            reconnectAtUs_ = -1;
            if (!reopen(nullptr))
                reconnectAtUs_ = now + 500'000; // try again a little later
        }
        const bool dropPending = engine_.dropPending();
        if (pty_.isOpen()) {
            engine_.pump(now, writeToTerminal);
            // The link goes once the last reply has been taken by the
            // program (or after a second and a half at most).
            if (dropPending && !engine_.outputPending()) {
                if (dropSinceUs_ == 0)
                    dropSinceUs_ = now;
                const qint64 since = now - dropSinceUs_;
                // For example, 400 ms after the last reply with nothing unread drops the link, and
                // 1.6 s drops it regardless.
                if ((since > 300'000 && pty_.slaveInputWaiting() == 0) || since > 1'500'000) {
                    dropSinceUs_ = 0;
                    dropLink(now);
                }
            }
        }

        // Sleep until input comes, the next byte is due, or we are woken.
        qint64 waitUs = dropPending ? 5'000 : 200'000;
        const qint64 due = engine_.nextByteDueUs();
        // A byte due in 3000 us gives a 3000 us wait; an overdue byte gives 0.
        if (pty_.isOpen() && due >= 0)
            waitUs = std::clamp<qint64>(due - now, 0, 200000);
        else if (!pty_.isOpen() && reconnectAtUs_ >= 0)
            waitUs = std::clamp<qint64>(reconnectAtUs_ - now, 0, 200000);
        pollfd fds[2] = {{wakeFd_, POLLIN, 0}, {pty_.masterFd(), POLLIN, 0}};
        // While the terminal is closed, only the wake entry is polled.
        const nfds_t count = pty_.isOpen() ? 2 : 1;
        const timespec ts{time_t(waitUs / 1'000'000), long(waitUs % 1'000'000) * 1000};
        const int r = ppoll(fds, count, &ts, nullptr);
        if (r < 0 && errno != EINTR)
            break;
        if (count == 2 && (fds[1].revents & POLLIN)) {
            char buf[4096];
            const ssize_t n = ::read(pty_.masterFd(), buf, sizeof buf);
            if (n > 0)
                engine_.handleInput(QByteArray(buf, int(n)), nowUs(), pty_.slaveBaud());
        }
    }
}

void WelderSimulator::dropLink(qint64 now)
{
    pty_.close();
    {
        std::lock_guard lock(mutex_);
        slavePath_.clear();
    }
    // A negative time from the engine leaves the link closed for good.
    reconnectAtUs_ = engine_.linkDropped(now);
}

} // namespace weldersim
