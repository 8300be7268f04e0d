/*
 * Waits on the welder's link while optionally running an idle hook (idle_). blockForInput is the
 * core wait: it blocks through the clock with waiter_, which calls the link's WaitForInput. When a
 * hook is set and nothing waits, it splits the wait into slices and runs the hook between them.
 * sleep, waitForBytes, dropBytes, drainUntilQuiet and ReadReplyLine build bounded waits on top,
 * each measuring time from its own start with now() and elapsed().
 */
#include "link/LinkSession.h"

#include "link/ZwrotnicaDanych.h"

#include <algorithm>

// waiter_ holds a reference to the link, so the session must not outlive it.
LinkSession::LinkSession(WelderLink &link, Clock::Source &clock)
    : link_(link), clock_(clock), waiter_([&link](int ms) { link.WaitForInput(ms); })
{
}

void LinkSession::waitForInput(int ms)
{
    blockForInput(ms);
}

void LinkSession::sleep(int ms)
{
    const quint64 start = now();
    if (!idle_) {
        clock_.block(ms, nullptr);
        return;
    }
    // The hook runs again every IdleSliceMs of a long sleep.
    for (;;) {
        // If the hook takes 30 ms of a 100 ms sleep, 70 ms remain, and the clock blocks for the
        // smaller of 70 and IdleSliceMs before the hook runs again.
        const int left = ms - int(elapsed(start));
        if (left <= 0)
            return;
        idle_(left);
        const int rest = ms - int(elapsed(start));
        if (rest <= 0)
            return;
        clock_.block(std::min(rest, IdleSliceMs), nullptr);
    }
}

bool LinkSession::waitForBytes(int count, int ms, quint64 start)
{
    for (;;) {
        if (link_.BytesAvailable() >= count)
            return true;
        const quint64 passed = elapsed(start);
        // A negative timeout counts as zero: one last check, no blocking.
        if (passed >= static_cast<quint64>(std::max(ms, 0)))
            return link_.BytesAvailable() >= count;
        blockForInput(static_cast<int>(static_cast<quint64>(ms) - passed));
    }
}

void LinkSession::blockForInput(int ms)
{
    // Input waiting already (the caller wants more), or nobody to run: the
    // link decides how long.
    if (!idle_ || link_.BytesAvailable() > 0) {
        clock_.block(ms, &waiter_);
        return;
    }
    const quint64 start = now();
    // The hook first runs only after the link has stayed quiet for QuietBeforeIdleMs, then after
    // every IdleSliceMs.
    int slice = QuietBeforeIdleMs;
    for (;;) {
        const int left = ms - int(elapsed(start));
        if (left <= 0)
            return;
        clock_.block(std::min(left, slice), &waiter_);
        // Bytes that arrive, or a spent timeout, end the wait before the hook can run.
        if (link_.BytesAvailable() > 0 || elapsed(start) >= static_cast<quint64>(ms))
            return;
        idle_(0);
        slice = IdleSliceMs;
    }
}

void LinkSession::waitForRest(int missing, int ms)
{
    if (ms <= 0)
        return;
    // Estimated line time of the missing bytes: 10 bytes at 1000 µs each give 10 ms, so the
    // session sleeps 9 ms (capped at ms). Below 3 ms it waits for input instead.
    const int lineMs = missing * link_.ByteTimeUs() / 1000;
    if (lineMs >= 3)
        sleep(std::min(lineMs - 1, ms));
    else
        waitForInput(ms);
}

int LinkSession::dropBytes(int count, int ms)
{
    const quint64 start = now();
    int dropped = 0;
    char scratch[64];
    while (dropped < count) {
        if (!waitForBytes(1, ms, start))
            break;
        // Reads no more than is still to drop, is waiting now, or fits the 64-byte scratch.
        const int n = read(scratch, std::min({count - dropped, link_.BytesAvailable(),
                                              static_cast<int>(sizeof scratch)}));
        if (n <= 0)
            break;
        dropped += n;
    }
    return dropped;
}

int LinkSession::read(void *buffer, int count)
{
    return link_.Read(buffer, count);
}

void LinkSession::send(const CommandFrame &frame)
{
    SendCommandFrame(link_, frame);
}

void LinkSession::drain(int chunk, int boundMs)
{
    DrainLink(link_, clock_, chunk, boundMs);
}

bool LinkSession::drainUntilQuiet(int chunk, int quietMs, int boundMs)
{
    const quint64 start = now();
    quint64 last = start;
    // At least one byte of scratch, so a chunk of 0 still makes progress.
    QByteArray scratch(qMax(chunk, 1), Qt::Uninitialized);
    for (;;) {
        const int waiting = link_.BytesAvailable();
        if (waiting > 0) {
            link_.Read(scratch.data(), qMin(int(scratch.size()), waiting));
            last = now();
        } else if (elapsed(last) >= quint64(quietMs)) {
            return true;
        }
        const quint64 passed = elapsed(start);
        if (passed >= quint64(boundMs))
            return false;
        // Blocks only when nothing was read, for the nearer of the quiet deadline and the overall
        // bound.
        if (waiting <= 0)
            blockForInput(
                int(std::min(quint64(quietMs) - elapsed(last), quint64(boundMs) - passed)));
    }
}

QByteArray LinkSession::ReadReplyLine()
{
    QByteArray line;
    const quint64 start = now();
    quint64 last = start;
    for (;;) {
        if (link_.BytesAvailable() > 0) {
            const char b = static_cast<char>(link_.ReadByte());
            last = now();
            // A line ends at CR LF: the CR is chopped and the LF never stored. A lone LF stays in
            // the line, and a bare CR LF returns an empty array, the same as no reply.
            if (b == '\n' && line.endsWith('\r')) {
                line.chop(1);
                return line;
            }
            line.append(b);
            if (line.size() >= ReplyLineBufferSize)
                return {}; // no line end in the whole buffer: no reply
            if (elapsed(start) >= static_cast<quint64>(ReplyLineBoundMs))
                return {}; // bytes that never make a line: no reply either
            continue;
        }
        const quint64 passed = elapsed(last);
        const quint64 total = elapsed(start);
        // Silence of ByteWaitMs since the last byte, or ReplyLineBoundMs in total, means no reply.
        if (passed >= static_cast<quint64>(ByteWaitMs)
            || total >= static_cast<quint64>(ReplyLineBoundMs))
            return {};
        waitForInput(
            static_cast<int>(std::min<quint64>(ByteWaitMs - passed, ReplyLineBoundMs - total)));
    }
}
