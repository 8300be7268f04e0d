/*
 * Reads the welder's identification, then its memory slots one by one with retries, turning each
 * good record into a table row and a dump line. RecoverSlots keeps its counts in a RecoveryResult
 * that is reset at its start and updated slot by slot. A caller passing its own result therefore
 * still sees the progress when a link error leaves the loop. A stop request is checked before each
 * slot.
 */
#include "transfers/RecoveryExchange.h"

#include "link/CommandFrame.h"
#include "link/ExchangeSeams.h"
#include "link/LinkSession.h"
#include "records/GridModel.h"
#include "records/RecordLine.h"
#include "texts/Tekstyekranowe.h"
#include "transfers/RecordDump.h"
#include "transfers/ReplyReaders.h"
#include "transfers/WeldDownloadFormat.h"
#include "util/EventLog.h"

RecoveryExchange::RecoveryExchange(LinkSession &session, ExchangeProgress &progress)
    : session_(session), progress_(progress)
{
}

std::optional<QByteArray> RecoveryExchange::ReadIdentification()
{
    session_.drain(LinkSession::ReplyLineBufferSize);
    session_.send(*BuildMainCommand(MainCommand::WeldCount));
    // Only the fact that a count line came matters; its text is dropped.
    if (session_.ReadReplyLine().isEmpty())
        return std::nullopt;
    session_.drain(LinkSession::ReplyLineBufferSize);
    session_.send(*BuildMainCommand(MainCommand::IdentificationLine));
    QByteArray line = session_.ReadReplyLine();
    if (line.isEmpty())
        return std::nullopt;
    return line;
}

RecoveryResult RecoveryExchange::RecoverSlots(int slotCount, GridModel &table, RecordDump *dump,
                                              const std::function<void(int row)> &rowStored)
{
    RecoveryResult result;
    RecoverSlots(slotCount, table, dump, rowStored, result);
    return result;
}

void RecoveryExchange::RecoverSlots(int slotCount, GridModel &table, RecordDump *dump,
                                    const std::function<void(int row)> &rowStored,
                                    RecoveryResult &result)
{
    result = RecoveryResult();
    // Slots are capped at FrameNumberMax, and a negative count asks for none, leaving slotsAsked
    // at 0.
    const int last = qMin(slotCount, FrameNumberMax);
    result.slotsAsked = qMax(last, 0);
    for (int slot = 1; slot <= last; ++slot) {
        if (progress_.stopRequested()) {
            result.end = RecoveryResult::End::Stopped;
            break;
        }
        const CommandFrame frame = *BuildMainCommand(MainCommand::MemorySlot, slot);
        std::optional<QByteArray> reply;
        bool unsoundSeen = false;
        // Like the download: up to four tries, a stale or late reply drained
        // before and after, so no reply is taken for another slot's. Noise on
        // the line is no record: it counts as no reply and is asked for again.
        for (int attempt = 0; attempt < WeldDownload::MaxTries && !reply; ++attempt) {
            // The first try drains only what is already waiting; retries also wait for a late
            // reply until the link has been quiet for RetryQuietMs.
            DrainStaleReply(session_, attempt > 0 ? ReplyReaders::RetryQuietMs : 0);
            session_.send(frame);
            reply = ReadRecordReply(session_);
            if (reply && !reply->contains(FaultyRecordMark) && !RecordLine::looksLikeWeld(*reply)) {
                unsoundSeen = true;
                reply.reset();
                continue;
            }
            // A reply won on a retry may be followed by the reply to an earlier try, which is
            // drained before the next slot is asked.
            if (reply && attempt > 0)
                DrainStaleReply(session_, ReplyReaders::DuplicateQuietMs);
        }
        // Unsound replies mixed with tries that got no reply still count as a skipped slot, not as
        // NotResponding.
        if (!reply && unsoundSeen) {
            // The slot only ever answered with what can't be a weld: it is
            // named, and the slots after it are still read.
            progress_.showActivity(TxtSkippingFaultyRecords);
            result.skippedSlots.append(slot);
            result.slotsRead = slot;
            LogEvent(QStringLiteral("Recovery slot %1: unreadable record skipped").arg(slot));
            progress_.setProgress(slot, last);
            continue;
        }
        if (!reply) {
            result.end = RecoveryResult::End::NotResponding;
            break;
        }
        result.slotsRead = slot;
        progress_.setProgress(slot, last);
        // A faulty record counts as read, so slotsRead includes it, but it gets no row and ends
        // the run.
        if (reply->contains(FaultyRecordMark)) {
            progress_.showActivity(TxtSkippingFaultyRecords);
            ++result.faulty;
            result.end = RecoveryResult::End::FaultyRecord;
            break;
        }
        progress_.showActivity(TxtRecoveringData);
        ++result.good;
        // Row 0 is the header, so the record fills the spare row just after the stored ones: with
        // two rows stored it goes to row 3.
        const int row = result.rowsStored + 1;
        RecordLine::parseInto(*reply, table.cells(), row);
        table.refreshRow(row);
        if (dump)
            dump->Append(*reply);
        result.rowsStored = row;
        if (rowStored)
            rowStored(row);
        // A fresh spare row follows each stored record, ready for the next slot.
        table.setGridRowCount(table.gridRowCount() + 1);
    }
}
