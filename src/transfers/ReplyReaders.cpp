/*
 * Shared readers that take the welder's replies from a link session: a CR-ended record line, a
 * fixed measurement block with its trailer, a check that nothing follows a reply, and a drain of
 * stale bytes. Each loop reads what BytesAvailable reports and otherwise blocks in a session wait
 * cut to what remains of its bound, so none waits past its timeout.
 */
#include "transfers/ReplyReaders.h"

#include "link/CommandFrame.h"
#include "link/LinkSession.h"
#include "records/RecordLine.h"

#include <algorithm>

std::optional<QByteArray> ReadRecordReply(LinkSession &session)
{
    constexpr int ExpectedLength = RecordLine::MinimumLength + 1; // with its CR
    QByteArray reply;
    const quint64 start = session.now();
    char chunk[512];
    const auto timedOut = [&] {
        return session.elapsed(start) > static_cast<quint64>(ReplyReaders::RecordTimeoutMs);
    };
    for (;;) {
        if (const int waiting = session.link().BytesAvailable()) {
            const int n = session.read(chunk, std::min<int>(waiting, sizeof chunk));
            for (int i = 0; i < n; ++i) {
                reply.append(chunk[i]);
                if (chunk[i] != '\r')
                    continue;
                // The LF after the CR belongs to this reply: wait for it when it
                // hasn't come with the CR, so it can't start the next reply.
                if (i + 1 >= n)
                    session.dropBytes(1, ReplyReaders::TrailingWaitMs);
                return reply;
            }
            // A link that never stops giving bytes, none of them a CR.
            if (reply.size() >= ReplyReaders::RecordReplyMaxLength || timedOut())
                return std::nullopt;
            continue;
        }
        if (timedOut())
            return std::nullopt;
        const quint64 passed = session.elapsed(start);
        // Waits for the bytes still needed to reach the shortest record, at least one, for at most
        // the time left plus 1 ms. On an empty reply that is MinimumLength + 1 bytes.
        session.waitForRest(std::max<int>(1, ExpectedLength - int(reply.size())),
                            static_cast<int>(ReplyReaders::RecordTimeoutMs - passed) + 1);
    }
}

std::optional<QByteArray> ReadMeasurementBlock(LinkSession &session)
{
    constexpr int Whole = MeasurementBlockSize + MeasurementTrailerSize;
    QByteArray block(Whole, '\0');
    int have = 0;
    // The timeout runs from the last byte received, so only a pause longer than RecordTimeoutMs
    // fails the block, not its total time.
    quint64 last = session.now();
    while (have < MeasurementBlockSize) {
        if (const int waiting = session.link().BytesAvailable()) {
            // A read may also take trailer bytes, up to Whole; the truncate below drops them.
            const int n = session.read(block.data() + have, std::min(waiting, Whole - have));
            if (n > 0) {
                have += n;
                last = session.now();
            }
            continue;
        }
        const quint64 passed = session.elapsed(last);
        if (passed > static_cast<quint64>(ReplyReaders::RecordTimeoutMs))
            return std::nullopt;
        session.waitForRest(Whole - have,
                            static_cast<int>(ReplyReaders::RecordTimeoutMs - passed) + 1);
    }
    // The two bytes after the block belong to it: wait for those still missing.
    if (have < Whole)
        session.dropBytes(Whole - have, ReplyReaders::TrailingWaitMs);
    block.truncate(MeasurementBlockSize);
    return block;
}

bool NothingFollows(LinkSession &session, int quietMs)
{
    if (session.link().BytesAvailable() > 0)
        return false;
    // Waits for a single byte; the result is true only when none comes within quietMs.
    return !session.waitForBytes(1, quietMs, session.now());
}

void DrainStaleReply(LinkSession &session, int quietMs)
{
    const quint64 start = session.now();
    const auto bound = static_cast<quint64>(ReplyReaders::StaleDrainBoundMs);
    char scratch[512];
    for (;;) {
        while (const int waiting = session.link().BytesAvailable()) {
            if (session.read(scratch, std::min<int>(waiting, sizeof scratch)) <= 0)
                break;
            // A link that never goes quiet still ends the drain once StaleDrainBoundMs has passed.
            if (session.elapsed(start) > bound)
                return;
        }
        const quint64 passed = session.elapsed(start);
        // With quietMs at 0, a single pass over the waiting bytes ends the drain. Otherwise it
        // waits min(quietMs, bound left), for example 50 ms when 550 ms have passed, and stops
        // once a wait brings nothing.
        if (quietMs <= 0 || passed >= bound)
            return;
        const int quiet = static_cast<int>(std::min<quint64>(quietMs, bound - passed));
        if (!session.waitForBytes(1, quiet, session.now()))
            return;
    }
}
