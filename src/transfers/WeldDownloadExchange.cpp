/*
 * Runs the weld download over a LinkSession without touching any window: ExchangeProgress reports
 * activity and progress and answers stop requests, and results go into a GridModel. The register
 * and count reads are single requests. DownloadWelds calls exchangeWithRetries once per weld for
 * its record and, if asked, once more per weld for its measurement block. Each read lambda sorts a
 * reply into Taken, Unsound or None. rowOfWeld links the two passes, because skipped records leave
 * no row.
 */
#include "transfers/WeldDownloadExchange.h"

#include "link/ExchangeSeams.h"
#include "link/LinkSession.h"
#include "records/GridModel.h"
#include "records/RecordLine.h"
#include "records/WeldTable.h"
#include "texts/Tekstyekranowe.h"
#include "transfers/ReplyReaders.h"
#include "transfers/WeldDownloadFormat.h"
#include "util/EventLog.h"

#include <vector>

namespace {
// Drain size and bound used only before the configuration register request.
constexpr int ConfigRegisterDrainChunk = 300;
constexpr int ConfigRegisterDrainBoundMs = 600;
} // namespace

WeldDownloadExchange::WeldDownloadExchange(LinkSession &session, ExchangeProgress &progress)
    : session_(session), progress_(progress)
{
}

std::optional<int> WeldDownloadExchange::ReadConfigRegister()
{
    session_.drain(ConfigRegisterDrainChunk, ConfigRegisterDrainBoundMs);
    session_.send(*BuildMainCommand(MainCommand::ConfigRegister));
    const QByteArray line = session_.ReadReplyLine();
    const std::optional<int> value = WeldDownload::parseDecimal(line);
    // Without a number (no line in time, or a line the welder sent on its
    // own) the register's own reply may still come, and must not be taken
    // for the reply to the next request (a weld count of 0, an owner line).
    if (!value)
        DrainStaleReply(session_, ReplyReaders::RetryQuietMs);
    return value;
}

std::optional<int> WeldDownloadExchange::ReadWeldCount()
{
    // Drains up to one reply line's worth of bytes, so leftovers are not parsed as the count.
    session_.drain(LinkSession::ReplyLineBufferSize);
    progress_.showActivity(TxtLoadingWeldData);
    progress_.stopRequested(); // lets the window show itself before the wait
    session_.send(*BuildMainCommand(MainCommand::WeldCount));
    // parseWeldCount refuses signs and values above MaxWeldCount, so for example "-1" or "12000"
    // give nothing.
    return WeldDownload::parseWeldCount(session_.ReadReplyLine());
}

// Before each try, what is left of an earlier reply is drained (before a
// retry also a remainder still arriving), and after a retry is answered, a
// late reply to an earlier try is drained too, so no reply is ever taken for
// the next request's.
template <typename Read>
WeldDownloadExchange::Reply WeldDownloadExchange::exchangeWithRetries(MainCommand command, int weld,
                                                                      Read read)
{
    const CommandFrame frame = *BuildMainCommand(command, weld);
    // Matters only when no try is Taken: one Unsound among the tries makes the result Unsound, and
    // all-silent tries make it None.
    bool unsoundSeen = false;
    for (int attempt = 0; attempt < WeldDownload::MaxTries; ++attempt) {
        DrainStaleReply(session_, attempt > 0 ? ReplyReaders::RetryQuietMs : 0);
        session_.send(frame);
        const Reply outcome = read();
        if (outcome == Reply::Taken) {
            if (attempt > 0)
                DrainStaleReply(session_, ReplyReaders::DuplicateQuietMs);
            return outcome;
        }
        unsoundSeen |= outcome == Reply::Unsound;
    }
    return unsoundSeen ? Reply::Unsound : Reply::None;
}

DownloadResult WeldDownloadExchange::DownloadWelds(int count, bool measurements,
                                                   const QString &decimalPoint, GridModel &table,
                                                   const std::function<void(int row)> &rowStored)
{
    DownloadResult result;
    // Indexed by weld number, with 0 meaning no row for that weld; table rows start at 1 because
    // row 0 is the header.
    std::vector<int> rowOfWeld(static_cast<size_t>(count) + 1, 0);
    int nextRow = 1;

    // Record pass.
    for (int m = 1; m <= count; ++m) {
        if (progress_.stopRequested()) {
            result.end = DownloadResult::End::Stopped;
            break;
        }
        QByteArray reply;
        const Reply answer = exchangeWithRetries(MainCommand::StoredWeld, m, [&] {
            std::optional<QByteArray> r = ReadRecordReply(session_);
            if (!r)
                return Reply::None;
            if (!r->contains(FaultyRecordMark) && !RecordLine::looksLikeWeld(*r))
                return Reply::Unsound;
            reply = std::move(*r);
            return Reply::Taken;
        });
        // Only silence on all tries ends the download. rowsStored counts the rows filled so far:
        // for example, no answer for weld 5 after welds 1, 3 and 4 were stored and weld 2 was
        // skipped gives 3.
        if (answer == Reply::None) {
            result.end = DownloadResult::End::NotResponding;
            result.rowsStored = nextRow - 1;
            return result;
        }
        // An Unsound outcome (junk on every try) and a record carrying FaultyRecordMark are
        // handled alike: listed, logged and given no row.
        if (answer == Reply::Unsound || reply.contains(FaultyRecordMark)) {
            progress_.showActivity(TxtSkippingFaultyRecords);
            result.skippedWelds.append(m);
            LogEvent(QStringLiteral("Weld %1: faulty record skipped").arg(m));
            continue;
        }
        progress_.showActivity(TxtLoadingWeldData);
        RecordLine::parseInto(reply, table.cells(), nextRow);
        table.refreshRow(nextRow);
        rowOfWeld[static_cast<size_t>(m)] = nextRow;
        // The callback runs before the new spare row is added, while nextRow is still the row just
        // filled.
        if (rowStored)
            rowStored(nextRow);
        table.setGridRowCount(table.gridRowCount() + 1);
        ++nextRow;
        progress_.setProgress(m, count);
    }
    result.rowsStored = nextRow - 1;

    // Here the result returns with end Completed unless the record pass was stopped.
    if (!measurements) {
        GridData &cells = table.cells();
        for (int r = 1; r < nextRow; ++r)
            for (int c = WeldTable::Dat::SeriesWeldVoltage; c <= WeldTable::Dat::SeriesSupplyFreq;
                 ++c)
                cells.setCell(c, r, QString());
        table.refresh();
        return result;
    }

    // Measurement pass (also after a stop: the user asked for the series).
    for (int m = 1; m <= count; ++m) {
        // A stop before weld 1's block leaves measurementPassStopped false; a stop at any later
        // weld sets it.
        if (progress_.stopRequested()) {
            result.end = DownloadResult::End::Stopped;
            result.measurementPassStopped = m > 1;
            break;
        }
        QByteArray block;
        const Reply answer = exchangeWithRetries(MainCommand::WeldMeasurements, m, [&] {
            std::optional<QByteArray> b = ReadMeasurementBlock(session_);
            if (!b)
                return Reply::None;
            // A block followed by more bytes within BlockTailQuietMs is refused as Unsound, so the
            // request is sent again and the block is never stored.
            if (!NothingFollows(session_, ReplyReaders::BlockTailQuietMs)) {
                LogEvent(QStringLiteral("Weld %1: measurement block not alone on the line, "
                                        "asked again")
                             .arg(m));
                return Reply::Unsound;
            }
            block = std::move(*b);
            return Reply::Taken;
        });
        // Unlike the record pass, an Unsound outcome here also ends the download as NotResponding.
        if (answer != Reply::Taken) {
            result.end = DownloadResult::End::NotResponding;
            result.measurementPassStopped = true;
            return result;
        }
        progress_.showActivity(TxtLoadingWeldData);
        // Zero means the weld got no row, so its block is fetched but dropped.
        if (const int row = rowOfWeld[static_cast<size_t>(m)]) {
            WeldDownload::fillMeasurementColumns(table.cells(), row, block, decimalPoint);
            table.refreshRow(row);
        }
        progress_.setProgress(m, count);
    }
    return result;
}
