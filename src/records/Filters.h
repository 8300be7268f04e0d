#pragma once
// The weld table's filters without widgets: which rows of the full table pass
// the chosen operator, location, reference, error code and date range, and
// the filtered copy that remembers, for each of its rows, the row of the full
// table it came from.

#include "records/GridData.h"

#include <QString>
#include <optional>
#include <vector>

namespace Filters {

enum MaskBit : int {
    ByOperator = 0x01,
    ByLocation = 0x02,
    ByReference = 0x04,
    ByErrorCode = 0x10,
    FromDate = 0x20,
    ToDate = 0x40,
};

struct Criteria {
    int mask = 0; // MaskBit values; 0 lets every row pass
    QString operatorName, location, reference, errorCode;
    QString fromDate, toDate; // day-month-year texts, "dd-mm-yyyy"
    QString dataKind;         // "DAT", "XLS", ...
};

int buildMask(bool byOperator, bool byLocation, bool byReference, bool byErrorCode, bool fromDate,
              bool toDate);

// A date text of day, separator, month, separator, four-digit year (any
// separators at characters 3 and 6) as a number that orders dates as the
// calendar does (year, then month, then day); nothing when a part is not a
// number.
std::optional<int> dateKey(const QString &text);

// The form in which a location is shown in lists and printouts: the text from
// its fourth character on without leading blanks and control characters; a
// text of three characters or fewer gives an empty text.
QString LocationDisplayText(const QString &location);
CellView LocationDisplayText(CellView location);

// Fills `target` from `source`: the column count of the source, rows 1.. the
// passing rows with all their cells, at least one (empty) row; row 0 is left
// for the caller's header (a target without one takes the source's header
// row). When every row passes, the copy shares the source's list of rows
// until either changes. sourceRows[r] becomes the row of `source` that row
// r of `target` came from (0 for the header row and for the empty row of a
// copy where nothing passed). A source of one
// weld or less is not filtered: the target is left with one empty row and the
// result is false.
bool applyFilter(const GridData &source, const Criteria &criteria, GridData &target,
                 std::vector<int> &sourceRows);

// Changes made in the filtered copy go to the full table too.
// Writes cell (col, row) of the copy and of its source row in the full table.
void writeThrough(GridData &full, GridData &copy, const std::vector<int> &sourceRows, int col,
                  int row, const QString &text);
// Removes rows of the copy and their source rows of the full table; sourceRows
// follows both. Either table keeps at least one (then empty) row.
void removeRows(GridData &full, GridData &copy, std::vector<int> &sourceRows,
                std::vector<int> copyRows);

} // namespace Filters
