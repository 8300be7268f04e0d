#pragma once
// The weld download: the welder's stored welds become the rows of the weld
// table, optionally with the last 32 measurements of each weld, and the
// welder's configuration register is read. The exchange talks to the welder
// and fills the table model; the main window's handler
// (TMForm::SBPobierzZgrzewyDoTabeliClick) asks the questions, resets and
// shows the table and takes the result.

#include "link/CommandFrame.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

class ExchangeProgress;
class GridModel;
class LinkSession;

struct DownloadResult {
    enum class End {
        Completed,     // every weld asked for was read
        Stopped,       // the user asked to stop
        NotResponding, // a weld or its measurements went unanswered four times
    };
    End end = End::Completed;
    int rowsStored = 0;      // table rows 1..rowsStored hold welds
    QList<int> skippedWelds; // welds whose record came faulty or never as a weld's
    // The measurement pass had asked for series and stopped before the last
    // weld's: some stored welds are without their series.
    bool measurementPassStopped = false;
};

class WeldDownloadExchange {
public:
    WeldDownloadExchange(LinkSession &session, ExchangeProgress &progress);

    // The configuration register ("VZR"); nothing when no reply came or the
    // reply is no number (either way a late reply is drained then, so it
    // can't answer the next request).
    std::optional<int> ReadConfigRegister();

    // The number of stored welds ("F"); nothing when the welder didn't answer
    // with a number 0..9999.
    std::optional<int> ReadWeldCount();

    // Welds 1..count into `table`, which has been reset to its header row and
    // one spare row: each record that is not a faulty one fills the spare row
    // and a new spare row is added, then `rowStored` runs for it. A reply that
    // can't be a weld's (junk on the line) counts as no reply and is asked for
    // again; a weld that never gives a sound record is skipped like a faulty
    // one. Every skipped weld is written to the event log. With
    // `measurements` the four series of each weld follow into columns 37..40
    // (numbers written with `decimalPoint`); a block followed at once by more
    // bytes is asked for again like an unsound record, never stored. Without
    // measurements those columns are emptied. The spare row stays for the
    // caller to drop.
    DownloadResult DownloadWelds(int count, bool measurements, const QString &decimalPoint,
                                 GridModel &table, const std::function<void(int row)> &rowStored);

private:
    enum class Reply { Taken, Unsound, None };
    // Up to four tries of one request; `read` takes the reply and says
    // whether it was one (Taken), something that can't be one (Unsound), or
    // nothing. A request that got only unsound replies gives Unsound.
    template <typename Read> Reply exchangeWithRetries(MainCommand command, int weld, Read read);

    LinkSession &session_;
    ExchangeProgress &progress_;
};
