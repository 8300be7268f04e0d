#pragma once
// Readers of the welder's replies that the transfers share. Every wait is
// bounded and runs on the session's clock.

#include <QByteArray>
#include <optional>

class LinkSession;

namespace ReplyReaders {
constexpr int RecordTimeoutMs = 1000; // per record try, and between measurement bytes
constexpr int TrailingWaitMs = 600;   // for the bytes that follow a reply
constexpr int StaleDrainBoundMs = 600;
constexpr int RetryQuietMs = 100;     // before a retry: until quiet this long
constexpr int DuplicateQuietMs = 500; // after a retry answered: the other try's reply
// After a measurement block: the bytes that follow a block shifted by
// something sent before it come straight after its last byte.
constexpr int BlockTailQuietMs = 5;
// Longer than any record line, CR included: a reply that grows beyond it is
// no record.
constexpr int RecordReplyMaxLength = 10000;
} // namespace ReplyReaders

// One weld record reply, after its frame was sent: the bytes up to and
// including CR within 1000 ms (CR included), then the LF after it is read and
// dropped (waiting for it, bounded). Nothing when no CR came within the time,
// also while bytes keep coming, or when the reply grew beyond
// RecordReplyMaxLength without one.
std::optional<QByteArray> ReadRecordReply(LinkSession &session);

// One measurement block, after its frame was sent: 258 bytes with no pause
// over 1000 ms, then the 2 bytes after them read and dropped (bounded).
std::optional<QByteArray> ReadMeasurementBlock(LinkSession &session);

// After a reply was read: true when nothing follows it within `quietMs`.
// Bytes that do follow stay for the next drain. A block is taken only as a
// reply of its own: more bytes right behind it mean that something else came
// with it (a line the welder sent on its own) and pushed the block's end out.
bool NothingFollows(LinkSession &session, int quietMs);

// Discards what is left of an earlier reply before a request. With quietMs
// > 0 it also waits for a late remainder, until the link has been quiet that
// long; bounded by StaleDrainBoundMs either way.
void DrainStaleReply(LinkSession &session, int quietMs);
