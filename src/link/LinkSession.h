#pragma once
// A link and the clock its waits run on: the bounded waits, reads and drains
// that every exchange with the welder is made of. Exchanges take a session;
// the program makes one over the data port switch and its clock, tests one
// over a welder in memory and a manual clock.

#include "link/CommandFrame.h"
#include "link/WelderLink.h"
#include "platform/Clock.h"

#include <QByteArray>
#include <functional>

class LinkSession {
public:
    LinkSession(WelderLink &link, Clock::Source &clock);
    LinkSession(const LinkSession &) = delete;
    LinkSession &operator=(const LinkSession &) = delete;

    WelderLink &link() const { return link_; }
    Clock::Source &clock() const { return clock_; }

    // Runs during the waits, so that a window can do its work while the
    // welder has nothing for us, never while a reply's last bytes are due.
    // `spareMs` > 0: the wait is sure to last that long (the rest of a reply
    // still on the line); 0: the link has been quiet for QuietBeforeIdleMs and
    // input may come at any moment (the hook then runs again every
    // IdleSliceMs while it stays quiet; in sleep(), every IdleSliceMs with the
    // time left). The time it takes counts against the wait.
    using Idle = std::function<void(int spareMs)>;
    void setIdle(Idle idle) { idle_ = std::move(idle); }
    static constexpr int QuietBeforeIdleMs = 20;
    static constexpr int IdleSliceMs = 30;

    quint64 now() const { return clock_.ticks(); }
    quint64 elapsed(quint64 since) const { return clock_.ticks() - since; }
    // Blocks until the link has input or `ms` have passed.
    void waitForInput(int ms);
    // Waits `ms` whatever comes.
    void sleep(int ms);
    // Waits until at least `count` bytes are waiting or `ms` have passed since `start`.
    bool waitForBytes(int count, int ms, quint64 start);
    // Waits for more of a reply of which at least `missing` bytes are still to
    // come, at most `ms`. While a good part of it is still on the line it
    // sleeps through it instead of waking for every byte.
    void waitForRest(int missing, int ms);
    // Reads and drops `count` bytes, waiting at most `ms` for them all.
    int dropBytes(int count, int ms);
    // Up to `count` of the bytes waiting.
    int read(void *buffer, int count);

    // SendCommandFrame on this link.
    void send(const CommandFrame &frame);
    // DrainLink on this link, in chunks of `chunk` bytes.
    void drain(int chunk, int boundMs = -1);
    // Drops what comes until the link has been quiet for `quietMs` (bytes
    // still on their way are caught too), at most `boundMs`. False when the
    // welder kept sending all that time.
    bool drainUntilQuiet(int chunk, int quietMs, int boundMs);

    // The reply line of the search and the transfers: bytes until a LF that
    // follows a CR, waiting up to ByteWaitMs after the request and after each
    // byte. The text is the line without CR LF; empty is no reply (silence,
    // or no line end within ReplyLineBufferSize bytes or ReplyLineBoundMs).
    QByteArray ReadReplyLine();

    static constexpr int ByteWaitMs = 600;
    static constexpr int ReplyLineBufferSize = 10000;
    // A welder that keeps trickling bytes without a line end would hold the
    // reader until the buffer is full (at a byte every half second, over an
    // hour). The bound leaves room for the whole buffer at 19200 baud (about
    // 5.2 s), so only a line that could never end in time is given up early.
    static constexpr int ReplyLineBoundMs = 6000;

private:
    // Blocks until the link has input or `ms` have passed; with an idle hook
    // the hook runs while the link stays quiet (see setIdle).
    void blockForInput(int ms);

    WelderLink &link_;
    Clock::Source &clock_;
    Clock::LinkWaiter waiter_;
    Idle idle_;
};
