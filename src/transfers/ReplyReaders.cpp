#include "transfers/ReplyReaders.h"

#include "link/CommPort.h"
#include "link/WyszukiwanieZgrzewarki.h"
#include "link/ZwrotnicaDanych.h"
#include "platform/Clock.h"
#include "records/RecordLine.h"
#include "transfers/WeldDownload.h"

#include <algorithm>

namespace LinkIo {

int available()
{
    return TZwrotnicaPortuDanych::instance().BytesAvailable();
}

int read(void *buffer, int count)
{
    return TZwrotnicaPortuDanych::instance().Read(buffer, count);
}

quint8 readByte()
{
    return TZwrotnicaPortuDanych::instance().ReadByte();
}

void send(const CommandFrame &frame)
{
    SendCommandFrame(frame);
}

void drain(void *scratch, int chunk, int boundMs)
{
    DrainLink(scratch, chunk, boundMs);
}

bool waitForBytes(int count, int ms, quint64 start)
{
    return Clock::WaitUntil([count] { return available() >= count; }, ms, start);
}

int dropBytes(int count, int ms)
{
    const quint64 start = Clock::GetTickCount();
    int dropped = 0;
    char scratch[64];
    while (dropped < count) {
        if (!waitForBytes(1, ms, start))
            break;
        const int n = read(scratch, std::min({count - dropped, available(),
                                              static_cast<int>(sizeof scratch)}));
        if (n <= 0)
            break;
        dropped += n;
    }
    return dropped;
}

} // namespace LinkIo

namespace {

// Microseconds one byte takes on the serial line (0 on the USB link, where
// whole reports arrive at once).
int byteTimeUs()
{
    const TZwrotnicaPortuDanych &link = TZwrotnicaPortuDanych::instance();
    if (link.LinkType != TZwrotnicaPortuDanych::SerialLink)
        return 0;
    const int baud = WelderPort.BaudRate();
    return baud > 0 ? 10'000'000 / baud : 0;
}

// Waits for more of a reply of which `missing` bytes at least are still to
// come, at most `ms`. While a good part of the reply is still on the line it
// sleeps through it instead of waking for every byte.
void waitForRest(int missing, int ms)
{
    if (ms <= 0)
        return;
    const int lineMs = missing * byteTimeUs() / 1000;
    if (lineMs >= 3)
        Clock::Sleep(std::min(lineMs - 1, ms));
    else
        Clock::WaitForLink(ms);
}

} // namespace

bool ReadRecordReply()
{
    constexpr int ExpectedLength = RecordLine::MinimumLength + 1; // with its CR
    LastReplyLine.clear();
    const quint64 start = Clock::GetTickCount();
    char chunk[512];
    for (;;) {
        if (const int waiting = LinkIo::available()) {
            const int n = LinkIo::read(chunk, std::min<int>(waiting, sizeof chunk));
            for (int i = 0; i < n; ++i) {
                LastReplyLine.append(chunk[i]);
                if (chunk[i] != '\r')
                    continue;
                // The LF after the CR belongs to this reply: wait for it when it
                // hasn't come with the CR, so it can't start the next reply.
                if (i + 1 >= n)
                    LinkIo::dropBytes(1, ReplyReaders::TrailingWaitMs);
                return true;
            }
            continue;
        }
        const quint64 passed = Clock::Elapsed(start);
        if (passed > static_cast<quint64>(WeldDownload::RecordTimeoutMs))
            return false;
        waitForRest(std::max<int>(1, ExpectedLength - int(LastReplyLine.size())),
                    static_cast<int>(WeldDownload::RecordTimeoutMs - passed) + 1);
    }
}

bool ReadMeasurementBlock(QByteArray &block)
{
    constexpr int Whole = MeasurementBlockSize + MeasurementTrailerSize;
    block.resize(Whole);
    LastReplyLine.clear();
    int have = 0;
    quint64 last = Clock::GetTickCount();
    while (have < MeasurementBlockSize) {
        if (const int waiting = LinkIo::available()) {
            const int n = LinkIo::read(block.data() + have, std::min(waiting, Whole - have));
            if (n > 0) {
                have += n;
                last = Clock::GetTickCount();
            }
            continue;
        }
        const quint64 passed = Clock::Elapsed(last);
        if (passed > static_cast<quint64>(WeldDownload::RecordTimeoutMs))
            return false;
        waitForRest(Whole - have, static_cast<int>(WeldDownload::RecordTimeoutMs - passed) + 1);
    }
    // The two bytes after the block belong to it: wait for those still missing.
    if (have < Whole)
        LinkIo::dropBytes(Whole - have, ReplyReaders::TrailingWaitMs);
    block.truncate(MeasurementBlockSize);
    return true;
}

void DrainStaleReply(int quietMs)
{
    const quint64 start = Clock::GetTickCount();
    const auto bound = static_cast<quint64>(ReplyReaders::StaleDrainBoundMs);
    char scratch[512];
    for (;;) {
        while (const int waiting = LinkIo::available()) {
            if (LinkIo::read(scratch, std::min<int>(waiting, sizeof scratch)) <= 0)
                break;
            if (Clock::Elapsed(start) > bound)
                return;
        }
        const quint64 passed = Clock::Elapsed(start);
        if (quietMs <= 0 || passed >= bound)
            return;
        const int quiet = static_cast<int>(std::min<quint64>(quietMs, bound - passed));
        if (!LinkIo::waitForBytes(1, quiet, Clock::GetTickCount()))
            return;
    }
}
