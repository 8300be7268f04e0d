#pragma once
// The recovery of deleted welds: every memory slot of the welder, deleted
// welds included, is read into the weld table, and each record goes to the
// dump file as it came. The first faulty record ends the recovery; a slot
// whose replies never pass as a weld's record is skipped and named. The main
// window's handler (TMForm::SBOdzyskajZgrzewyClick) asks, resets and shows
// the table and tells the result.

#include <QByteArray>
#include <QList>
#include <functional>
#include <optional>

class ExchangeProgress;
class GridModel;
class LinkSession;
class RecordDump;

struct RecoveryResult {
    enum class End {
        Completed,     // every slot was read
        Stopped,       // the user asked to stop
        FaultyRecord,  // a slot answered "CRCERROR0": the recovery ends there
        NotResponding, // a slot went unanswered four times
    };
    End end = End::Completed;
    int good = 0;       // records stored in the table
    int faulty = 0;     // faulty records met (at most one: the first ends the run)
    int rowsStored = 0; // table rows 1..rowsStored hold welds
    int slotsAsked = 0; // the slots the run was to read
    int slotsRead = 0;  // slots 1..slotsRead were read (a skipped slot counts)
    // Slots that answered only with what can't be a weld's record (noise on
    // the line) on every try: no row, nothing in the dump.
    QList<int> skippedSlots;
};

class RecoveryExchange {
public:
    RecoveryExchange(LinkSession &session, ExchangeProgress &progress);

    // The welder's weld count ("F", not used further) and its identification
    // line ("4"), without CR LF. Nothing when either goes unanswered.
    std::optional<QByteArray> ReadIdentification();

    // Slots 1..slotCount into `table`, which has been reset to its header
    // row and one spare row: each good record fills the spare row, goes to
    // `dump` (when given), `rowStored` runs for it, and a new spare row is
    // added. The spare row stays for the caller to drop.
    RecoveryResult RecoverSlots(int slotCount, GridModel &table, RecordDump *dump,
                                const std::function<void(int row)> &rowStored);
    // The same into `result`, which holds what was read so far however the
    // run ends: a link error (ECommError) leaves it at the last slot read.
    void RecoverSlots(int slotCount, GridModel &table, RecordDump *dump,
                      const std::function<void(int row)> &rowStored, RecoveryResult &result);

private:
    LinkSession &session_;
    ExchangeProgress &progress_;
};
