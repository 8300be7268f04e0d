#pragma once
// The fuzz input of the targets that read the welder: pieces of bytes that
// arrive on a scripted link at their times, on a manual clock. Each piece is
// one byte of delay (in steps of 8 ms after the piece before it, so a pause
// can pass every reply wait of the protocol), one byte of length and that
// many bytes; the first `head` bytes of the input choose what the target does.

#include "ScriptedLink.h"
#include "link/ExchangeSeams.h"
#include "link/LinkSession.h"
#include "platform/Clock.h"

#include <cstddef>
#include <cstdint>

namespace fuzzing {

inline void scriptArrivals(ScriptedLink &link, const uint8_t *data, size_t size)
{
    quint64 at = 0;
    size_t i = 0;
    while (i + 2 <= size) {
        at += quint64(data[i]) * 8;
        const size_t length = std::min<size_t>(data[i + 1], size - i - 2);
        link.arrive(QByteArray(reinterpret_cast<const char *>(data + i + 2), qsizetype(length)),
                    at);
        i += 2 + length;
    }
}

// Shows nothing and never asks to stop; questions get Cancel.
struct SilentProgress final : ExchangeProgress {
    void showActivity(const TextPair &) override {}
    void setProgress(int, int) override {}
    bool stopRequested() override { return false; }
    void welderNotResponding() override {}
    void logLine(const QString &) override {}
};
struct CancellingQuestions final : ExchangeQuestions {
    Prompt::Button ask(Prompt::Kind, const TextPair &, int) override { return Prompt::Cancel; }
};

// A manual clock and a session over a scripted link fed with the input.
struct Rig {
    Rig(const uint8_t *data, size_t size) : link(clock), session(link, clock)
    {
        scriptArrivals(link, data, size);
    }
    Clock::ManualClock clock;
    ScriptedLink link;
    LinkSession session;
    SilentProgress progress;
};

// The same when the first input byte chooses the request: the rest arrives.
struct ChoosingRig : Rig {
    ChoosingRig(const uint8_t *data, size_t size)
        : Rig(data + 1, size - 1), choice(size > 0 ? data[0] : 0)
    {
    }
    const uint8_t choice;
};

// Every wait of an exchange is bounded: however the input goes, the clock
// never runs further than this past the last piece.
constexpr quint64 BoundAfterLastPieceMs = 120000;

} // namespace fuzzing
