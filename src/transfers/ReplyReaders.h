#pragma once
// Readers of the welder's replies that the transfers share, over the data
// port switch. Every wait is bounded and blocks on the link.

#include "link/CommandFrame.h"

#include <QByteArray>
#include <QtGlobal>

namespace LinkIo {

int available();
int read(void *buffer, int count);
quint8 readByte();
void send(const CommandFrame &frame);
// Discards what is waiting, in chunks of `chunk` bytes into `scratch`; with
// boundMs >= 0 it stops once that many milliseconds have passed.
void drain(void *scratch, int chunk, int boundMs);
// Waits until at least `count` bytes are waiting or `ms` have passed since `start`.
bool waitForBytes(int count, int ms, quint64 start);
// Reads and drops `count` bytes, waiting at most `ms` for them all.
int dropBytes(int count, int ms);

} // namespace LinkIo

namespace ReplyReaders {
constexpr int TrailingWaitMs = 600;  // for the bytes that follow a reply
constexpr int StaleDrainBoundMs = 600;
constexpr int RetryQuietMs = 100;    // before a retry: until quiet this long
constexpr int DuplicateQuietMs = 500; // after a retry answered: the other try's reply
} // namespace ReplyReaders

// One weld record reply, after its frame was sent: bytes up to and including
// CR within 1000 ms go to LastReplyLine (CR included), then the LF after it
// is read and dropped (waiting for it, bounded). False when no CR came.
bool ReadRecordReply();

// One measurement block, after its frame was sent: 258 bytes with no pause
// over 1000 ms, then the 2 bytes after them read and dropped (bounded).
bool ReadMeasurementBlock(QByteArray &block);

// Discards what is left of an earlier reply before a request. With quietMs
// > 0 it also waits for a late remainder, until the link has been quiet that
// long; bounded by StaleDrainBoundMs either way.
void DrainStaleReply(int quietMs);
