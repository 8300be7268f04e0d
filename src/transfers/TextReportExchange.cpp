/*
 * Starts the welder's text report after checking its weld count, erases its memory against a
 * 4-byte acknowledgement, and cuts the report stream into CR LF lines. StartReport sends the
 * report command only after a count above zero and a quiet link. Receive keeps the unfinished tail
 * of a line in pending_ across calls until Reset.
 */
#include "transfers/TextReportExchange.h"

#include "link/CommandFrame.h"
#include "link/LinkSession.h"
#include "link/WelderLink.h"
#include "link/ZwrotnicaDanych.h"
#include "transfers/WeldDownloadFormat.h"

TextReportExchange::TextReportExchange(LinkSession &session) : session_(session) {}

TextReportStart TextReportExchange::StartReport(TextReportKind kind)
{
    TextReportStart result;
    session_.drain(CountDrainChunk, NoTimeBound);
    session_.send(*BuildMainCommand(MainCommand::WeldCount));
    const std::optional<int> count = WeldDownload::parseWeldCount(session_.ReadReplyLine());
    if (!count) {
        result.end = TextReportStart::End::NotResponding;
        return result;
    }
    result.weldCount = *count;
    if (*count == 0) {
        result.end = TextReportStart::End::MemoryEmpty;
        return result;
    }
    if (!session_.drainUntilQuiet(LinkSession::ReplyLineBufferSize, ReportQuietMs,
                                  ReportDrainBoundMs)) {
        result.end = TextReportStart::End::StillSending;
        return result;
    }
    session_.send(*BuildMainCommand(kind == TextReportKind::Simplified
                                        ? MainCommand::SimplifiedReport
                                        : MainCommand::FullReport));
    result.end = TextReportStart::End::Started;
    return result;
}

EraseResult TextReportExchange::Erase()
{
    session_.drain(LinkSession::ReplyLineBufferSize, EraseDrainBoundMs);
    session_.send(*BuildMainCommand(MainCommand::EraseMemory));
    constexpr int ReplySize = sizeof EraseAcknowledgement - 1;
    // All four bytes must be waiting before any is read, so a partial reply gives NoReply.
    if (!session_.waitForBytes(ReplySize, EraseReplyWaitMs, session_.now()))
        return EraseResult::NoReply;
    char reply[ReplySize];
    if (session_.read(reply, ReplySize) != ReplySize)
        return EraseResult::NoReply;
    return QByteArrayView(reply, ReplySize) == QByteArrayView(EraseAcknowledgement)
               ? EraseResult::Erased
               : EraseResult::Failed;
}

bool TextStreamReceiver::Receive(WelderLink &link, QList<QByteArray> &lines)
{
    int waiting = link.BytesAvailable();
    if (waiting <= 0)
        return false;
    if (waiting > MaxReadPerTick)
        waiting = MaxReadPerTick - 1;
    const qsizetype before = pending_.size();
    pending_.resize(before + waiting);
    const int got = link.Read(pending_.data() + before, waiting);
    pending_.resize(before + qMax(got, 0));

    qsizetype from = 0;
    // A CR LF may straddle the end of the earlier read.
    qsizetype at = pending_.indexOf("\r\n", qMax<qsizetype>(0, before - 1));
    while (at >= 0) {
        lines.append(pending_.mid(from, at - from));
        from = at + 2;
        at = pending_.indexOf("\r\n", from);
    }
    pending_.remove(0, from);
    // An overlong tail is handed on as a line of its own, and the next bytes start a new one.
    if (pending_.size() > MaxPendingBytes) {
        lines.append(pending_);
        pending_.clear();
    }
    return true;
}
