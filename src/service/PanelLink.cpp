#include "service/PanelLink.h"

#include "link/CommPort.h"
#include "link/ExchangeSeams.h"
#include "link/LinkSession.h"
#include "link/ZwrotnicaDanych.h"
#include "service/PanelEntries.h"
#include "util/Cp1250.h"

#include <utility>

// The hook captures this. The destructor removes it, so the session never calls into a channel
// that is gone.
PanelChannel::PanelChannel(LinkSession &session, ExchangeProgress &progress, PanelTimers &timers,
                           QByteArray &replyLine)
    : PanelReplyLine(replyLine), session_(session), progress_(progress), timers_(timers)
{
    // The session's own waits (its pauses between lines) keep the windows working too.
    session_.setIdle(idleHook());
}

PanelChannel::~PanelChannel()
{
    session_.setIdle({});
}

std::function<void(int spareMs)> PanelChannel::idleHook()
{
    // spareMs is not used; pump() limits how often it polls by itself.
    return [this](int) { pump(); };
}

void PanelChannel::giveUp(GiveUp why)
{
    // The first reason is kept: a channel that hit its bound stays Bound even if the user cancels
    // afterwards.
    if (givenUp_ == GiveUp::No)
        givenUp_ = why;
}

bool PanelChannel::pump()
{
    const quint64 now = session_.now();
    // The first call always polls; after that it polls only every PumpEveryMs (lastPump_ 1000:
    // nothing at 1030, a poll at 1050). pumping_ makes a pump that runs inside stopRequested()
    // return without polling again.
    if (!pumping_ && (!pumped_ || now - lastPump_ >= quint64(PumpEveryMs))) {
        pumped_ = true;
        lastPump_ = now;
        pumping_ = true;
        const bool stop = progress_.stopRequested();
        pumping_ = false;
        if (stop)
            giveUp(GiveUp::Stopped);
    }
    return givenUp_ != GiveUp::No;
}

void PanelChannel::noteWait(quint64 start)
{
    if (longWait_ && session_.elapsed(start) >= quint64(LongWaitMs))
        std::exchange(longWait_, {})();
}

void PanelChannel::logWhatAnswersTheInterrupt()
{
    if (!interrupted_)
        return;
    // The flag is cleared first, so each interrupt is answered only once.
    interrupted_ = false;
    logLinesUntilQuiet();
    // The stop ends the command it came in: nothing more goes to the welder.
    giveUp(GiveUp::Stopped);
}

void PanelChannel::LogLateReply()
{
    if (givenUp_ == GiveUp::No)
        logLinesUntilQuiet();
}

void PanelChannel::logLinesUntilQuiet()
{
    WelderLink &link = session_.link();
    QByteArray line;
    const quint64 start = session_.now();
    quint64 last = start;
    // The loop ends after DrainBoundMs in all, or after ShortWaitMs with no byte. A line with no
    // CR or LF at the end is dropped, and a byte past LineBufferSize is lost.
    while (session_.elapsed(start) < quint64(DrainBoundMs)) {
        if (link.BytesAvailable() > 0) {
            const char b = static_cast<char>(link.ReadByte());
            last = session_.now();
            if (b == '\r' || b == '\n') {
                if (!line.isEmpty())
                    log(line);
                line.clear();
            } else if (line.size() < LineBufferSize) {
                line.append(b);
            }
            continue;
        }
        const quint64 quiet = session_.elapsed(last);
        if (quiet >= quint64(ShortWaitMs))
            break;
        // It waits only for the rest of the quiet time: after 200 ms of quiet it waits at most 400
        // ms.
        session_.waitForInput(int(quint64(ShortWaitMs) - quiet));
    }
}

void PanelChannel::log(const QByteArray &line)
{
    progress_.logLine(Cp1250::decode(line));
}

// ---- Sending ----

void PanelChannel::SendPanelCommand(PanelCommand command, const CommandFrame &frame,
                                    PanelSendMode mode)
{
    // An exchange given up sends nothing more.
    if (pump())
        return;
    // The interrupt's answer is logged before the drain, which would otherwise throw it away. It
    // also gives up the channel, so the drain does nothing and this frame is not written, although
    // its timer is still stopped.
    logWhatAnswersTheInterrupt();
    const PanelCommandSpec &spec = PanelCommandSpecOf(command);
    switch (spec.drain) {
    case PanelDrain::Bounded:
        Drain(DrainBoundMs);
        break;
    case PanelDrain::UntilEmpty:
        Drain(NoTimeBound);
        break;
    case PanelDrain::Purge:
    case PanelDrain::None:
        break;
    }
    if (spec.stops != PanelTimer::None)
        timers_.stopTimer(spec.stops);

    // Sealing enciphers in place: the caller's frame stays as it was built.
    CommandFrame out = frame;
    // Only commands whose spec has sealed set get CRC and cipher; Button37Click goes out plain.
    if (spec.sealed)
        SealCommandFrame(out);
    // The purge comes after sealing, the last step before the write.
    if (spec.drain == PanelDrain::Purge)
        purgeLink();
    if (givenUp_ != GiveUp::No)
        return;
    writeFrame(out, mode);
}

void PanelChannel::purgeLink()
{
    // When the port's purge fails, reading out what is waiting stands in for it, within the safety
    // bound.
    if (!session_.link().Purge())
        Drain(NoTimeBound);
}

void PanelChannel::Drain(int boundMs)
{
    if (givenUp_ != GiveUp::No)
        return;
    // A negative bound gets the safety bound; any other bound is capped by it.
    const int bound = boundMs < 0 ? DrainLinkSafetyBoundMs : qMin(boundMs, DrainLinkSafetyBoundMs);
    WelderLink &link = session_.link();
    const quint64 start = session_.now();
    char scratch[DrainChunk];
    for (;;) {
        const int waiting = link.BytesAvailable();
        if (waiting <= 0)
            return;
        // Only what is waiting, so a read never stands waiting for more.
        link.Read(scratch, qMin(waiting, int(sizeof scratch)));
        // The bound is tested only after a read. The loop always ends once nothing is waiting.
        if (pump() || session_.elapsed(start) > quint64(bound))
            return;
    }
}

void PanelChannel::writeFrame(const CommandFrame &frame, PanelSendMode mode)
{
    WelderLink &link = session_.link();
    // WholeFrame writes all CommandFrameSize bytes in one call; ByteByByte writes them in a loop,
    // one call per byte.
    if (mode == PanelSendMode::WholeFrame) {
        link.WriteFrame(frame.data(), CommandFrameSize);
        return;
    }
    for (const quint8 byte : frame)
        link.WriteByte(byte);
}

QByteArray PanelChannel::Exchange(PanelCommand command, const CommandFrame &frame,
                                  PanelSendMode mode)
{
    // These are reset before the send, so a send that gives up returns an empty line with
    // LineCame() false.
    PanelReplyLine.clear();
    lineCame_ = false;
    SendPanelCommand(command, frame, mode);
    switch (PanelCommandSpecOf(command).reader) {
    case PanelReader::None:
    // Exchange has no field count to give this reader, so the caller calls ReadFieldReply(count)
    // after it.
    case PanelReader::ReadFieldReply: // needs its field count: ReadFieldReply
        break;
    case PanelReader::ReadPanelReplyLine:
        ReadPanelReplyLine();
        break;
    case PanelReader::ReadPanelReplyLineCr:
        ReadPanelReplyLineCr();
        break;
    case PanelReader::ReadPanelReplyLineToLog:
        ReadPanelReplyLineToLog();
        break;
    case PanelReader::ReadShortReply:
        ReadShortReply();
        break;
    case PanelReader::ReadReplyLinesToLog:
        ReadReplyLinesToLog();
        break;
    }
    return PanelReplyLine;
}

// ---- Single-line readers ----

std::optional<QByteArray> PanelChannel::readLine(LineEnd end, int waitMs, int bufferSize,
                                                 bool keepZeros)
{
    std::optional<QByteArray> line = readLineUntilEnd(end, waitMs, bufferSize);
    // A zero byte ends the text.
    const qsizetype zero = line && !keepZeros ? line->indexOf('\0') : -1;
    if (zero >= 0)
        line->truncate(zero);
    return line;
}

std::optional<QByteArray> PanelChannel::readLineUntilEnd(LineEnd end, int waitMs, int bufferSize)
{
    WelderLink &link = session_.link();
    QByteArray line;
    const quint64 start = session_.now();
    quint64 last = start;
    bool afterCr = false;
    bool crStored = false;
    for (;;) {
        if (pump())
            return std::nullopt;
        if (link.BytesAvailable() > 0) {
            const char b = static_cast<char>(link.ReadByte());
            last = session_.now();
            // With LineEnd::Cr the CR is not stored, and an LF after it stays unread.
            if (end == LineEnd::Cr && b == '\r')
                break;
            // An LF ends the line only right after a CR; a lone LF, or a CR with no LF after it,
            // stays in the line. The CR is removed only if it was stored: in a full buffer it was
            // not, and chopping would take off a data byte.
            if (end == LineEnd::CrLf && b == '\n' && afterCr) {
                if (crStored)
                    line.chop(1);
                break;
            }
            afterCr = b == '\r';
            // The first bytes that fit are kept; the rest of an over-long line is dropped.
            crStored = line.size() < bufferSize;
            if (crStored)
                line.append(b);
            // The total bound is also tested while bytes keep coming, so a welder that never sends
            // a line end is cut off at ReplyBoundMs.
            if (session_.elapsed(start) >= quint64(ReplyBoundMs)) {
                giveUp(GiveUp::Bound);
                return std::nullopt;
            }
            continue;
        }
        const quint64 quiet = session_.elapsed(last);
        if (session_.elapsed(start) >= quint64(ReplyBoundMs)) {
            giveUp(GiveUp::Bound);
            return std::nullopt;
        }
        // The quiet time counts from the last byte, or from the start if none came; a partial line
        // is dropped.
        if (quiet >= quint64(waitMs))
            return std::nullopt;
        noteWait(start);
        session_.waitForInput(int(quint64(waitMs) - quiet));
    }
    return line;
}

void PanelChannel::takeLine(const std::optional<QByteArray> &line)
{
    // A line end with no text before it still counts as a reply: LineCame() is true while
    // PanelReplyLine is empty.
    lineCame_ = line.has_value();
    PanelReplyLine = line.value_or(QByteArray());
    if (line)
        log(*line);
}

QByteArray PanelChannel::ReadPanelReplyLineToLog()
{
    takeLine(readLine(LineEnd::CrLf, LineWaitMs, LineBufferSize));
    logWhatAnswersTheInterrupt();
    return PanelReplyLine;
}

QByteArray PanelChannel::ReadPanelReplyLine()
{
    ReadPanelReplyLineToLog();
    // The monitor runs again whether or not a line came.
    timers_.enableMonitor();
    return PanelReplyLine;
}

QByteArray PanelChannel::ReadPanelReplyLineCr()
{
    takeLine(readLine(LineEnd::Cr, LineWaitMs, LineBufferSize));
    logWhatAnswersTheInterrupt();
    timers_.enableMonitor();
    return PanelReplyLine;
}

QByteArray PanelChannel::ReadShortReply()
{
    const std::optional<QByteArray> line = readLine(LineEnd::CrLf, ShortWaitMs, ShortBufferSize);
    takeLine(line);
    if (!line)
        progress_.logLine(QString::fromLatin1(NoReplyLogLine));
    logWhatAnswersTheInterrupt();
    return PanelReplyLine;
}

std::optional<QByteArray> PanelChannel::ReadShortLine()
{
    // The line is returned only: PanelReplyLine stays empty and nothing goes to the log.
    PanelReplyLine.clear();
    const std::optional<QByteArray> line = readLine(LineEnd::CrLf, ShortWaitMs, ShortBufferSize);
    lineCame_ = line.has_value();
    if (!line)
        progress_.logLine(QString::fromLatin1(NoReplyLogLine));
    logWhatAnswersTheInterrupt();
    return line;
}

QByteArray PanelChannel::ReadShortRawReply()
{
    const std::optional<QByteArray> line =
        readLine(LineEnd::CrLf, ShortWaitMs, ShortBufferSize, true);
    lineCame_ = line.has_value();
    if (!line)
        progress_.logLine(QString::fromLatin1(NoReplyLogLine));
    logWhatAnswersTheInterrupt();
    return line.value_or(QByteArray());
}

// ---- Multi-line readers ----

void PanelChannel::readLines(const std::function<bool(const QByteArray &)> &take)
{
    readLinesUntilQuiet(take);
    logWhatAnswersTheInterrupt();
}

void PanelChannel::readLinesUntilQuiet(const std::function<bool(const QByteArray &)> &take)
{
    WelderLink &link = session_.link();
    // The reply is given time to come; the write counts as the last byte.
    const quint64 start = session_.now();
    if (pump())
        return;
    // last stays at start, so if nothing has come by the end of this sleep the quiet time is
    // already over and the reader returns at once.
    session_.sleep(ShortWaitMs);
    quint64 last = start;
    bool taking = true;
    char chunk[DrainChunk];
    for (;;) {
        if (pump())
            return;
        if (session_.elapsed(start) >= quint64(MultiLineBoundMs)) {
            giveUp(GiveUp::Bound);
            return;
        }
        const int waiting = link.BytesAvailable();
        if (waiting <= 0) {
            const quint64 quiet = session_.elapsed(last);
            if (quiet >= quint64(ShortWaitMs))
                return;
            noteWait(start);
            session_.waitForInput(int(quint64(ShortWaitMs) - quiet));
            continue;
        }
        const int n = link.Read(chunk, qMin(waiting, int(sizeof chunk)));
        for (int k = 0; k < n; ++k) {
            const auto b = static_cast<quint8>(chunk[k]);
            last = session_.now();
            if (b == '\r' || b == '\n') {
                // Empty lines are skipped, so CR LF hands on one line. Once take returns false,
                // later lines only go to the log.
                if (!PanelReplyLine.isEmpty()) {
                    if (taking)
                        taking = take(PanelReplyLine);
                    else
                        log(PanelReplyLine);
                }
                PanelReplyLine.clear();
                continue;
            }
            if (PanelReplyLine.size() < LineBufferSize)
                PanelReplyLine.append(b >= 32 && b <= 124 ? char(b) : ' ');
        }
    }
}

QList<QByteArray> PanelChannel::ReadReplyLinesToLog()
{
    PanelReplyLine.clear();
    lineCame_ = false;
    QList<QByteArray> lines;
    // Every line is logged and collected; any line at all sets LineCame().
    readLines([&](const QByteArray &line) {
        log(line);
        lineCame_ = true;
        lines << line;
        return true;
    });
    return lines;
}

void PanelChannel::ReportNoReply()
{
    progress_.logLine(QString::fromLatin1(NoReplyLogLine));
    progress_.welderNotResponding();
}

std::optional<QStringList> PanelChannel::ReadFieldReply(int count)
{
    PanelReplyLine.clear();
    lineCame_ = false;
    std::optional<QStringList> fields;
    QByteArray first;
    readLines([&](const QByteArray &line) {
        log(line);
        first = line;
        fields = PanelEntries::SplitFields(line, count);
        return false; // later lines only go to the log
    });
    // What came after the first line is of no use to the caller.
    PanelReplyLine = first;
    lineCame_ = fields.has_value();
    // Only the no-reply display shows here; unlike ReportNoReply, nothing is added to the log.
    if (!fields)
        progress_.welderNotResponding();
    timers_.enableMonitor();
    return fields;
}
