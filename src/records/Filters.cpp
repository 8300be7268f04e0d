#include "records/Filters.h"

#include "records/GridData.h"
#include "records/TableEditing.h"
#include "records/WeldTable.h"

#include <algorithm>

namespace Filters {

namespace {

std::optional<int> number(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    int value = 0;
    for (QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

} // namespace

int buildMask(bool byOperator, bool byLocation, bool byReference, bool byErrorCode, bool fromDate,
              bool toDate)
{
    return (byOperator ? ByOperator : 0) | (byLocation ? ByLocation : 0)
           | (byReference ? ByReference : 0) | (byErrorCode ? ByErrorCode : 0)
           | (fromDate ? FromDate : 0) | (toDate ? ToDate : 0);
}

std::optional<int> dateKey(const QString &text)
{
    const auto day = number(text.mid(0, 2));
    const auto month = number(text.mid(3, 2));
    const auto year = number(text.mid(6, 4));
    if (!day || !month || !year)
        return std::nullopt;
    return *year * 10000 + *month * 100 + *day;
}

QString LocationDisplayText(const QString &location)
{
    if (location.size() <= 3)
        return {};
    qsizetype i = 3;
    while (i < location.size() && location.at(i).unicode() <= ' ')
        ++i;
    return location.mid(i);
}

namespace {

// The keys of the date range, computed once per run.
struct RangeKeys {
    std::optional<int> from, to;
};

// The bits of the mask whose test row `row` of `grid` passes.
int matchBits(const GridData &grid, int row, const Criteria &c, const RangeKeys &range,
              int errorColumn)
{
    namespace Dat = WeldTable::Dat;
    const auto &cells = grid.row(row);
    auto cell = [&cells](int col) -> const QString & {
        static const QString empty;
        return col >= 0 && col < static_cast<int>(cells.size()) ? cells[static_cast<size_t>(col)]
                                                                : empty;
    };
    int bits = 0;
    if ((c.mask & ByOperator) && cell(Dat::Operator) == c.operatorName)
        bits |= ByOperator;
    if ((c.mask & ByLocation) && LocationDisplayText(cell(Dat::Location)) == c.location)
        bits |= ByLocation;
    if ((c.mask & ByReference) && cell(Dat::Reference) == c.reference)
        bits |= ByReference;
    if ((c.mask & ByErrorCode) && cell(errorColumn) == c.errorCode)
        bits |= ByErrorCode;
    if ((c.mask & (FromDate | ToDate)) && !cell(Dat::Date).isEmpty()) {
        if (const auto key = dateKey(cell(Dat::Date))) {
            if (range.from && *key >= *range.from)
                bits |= FromDate;
            if (range.to && *key <= *range.to)
                bits |= ToDate;
        }
    }
    return bits;
}

} // namespace

bool applyFilter(const GridData &source, const Criteria &criteria, GridData &target,
                 std::vector<int> &sourceRows)
{
    target.setColCount(source.colCount());
    if (source.rowCount() <= 2) {
        target.setRowCount(GridData::MinRowCount);
        target.setRow(1, {});
        sourceRows.assign(GridData::MinRowCount, 0);
        return false;
    }

    const RangeKeys range{dateKey(criteria.fromDate), dateKey(criteria.toDate)};
    const int errorColumn = WeldTable::errorCodeColumn(criteria.dataKind);
    sourceRows.assign(1, 0);
    sourceRows.reserve(static_cast<size_t>(source.rowCount()));
    for (int r = 1; r < source.rowCount(); ++r) {
        if (criteria.mask == 0
            || (matchBits(source, r, criteria, range, errorColumn) & criteria.mask)
                   == criteria.mask)
            sourceRows.push_back(r);
    }
    if (sourceRows.size() == 1)
        sourceRows.push_back(0); // nothing passed: one empty row

    // Sized once, so that the rows the copy already has are reused.
    target.setRowCount(static_cast<int>(sourceRows.size()));
    for (size_t i = 1; i < sourceRows.size(); ++i)
        target.setRow(static_cast<int>(i),
                      sourceRows[i] ? source.row(sourceRows[i]) : std::vector<QString>());
    return true;
}

void writeThrough(GridData &full, GridData &copy, const std::vector<int> &sourceRows, int col,
                  int row, const QString &text)
{
    if (row < 1 || row >= copy.rowCount())
        return;
    copy.setCell(col, row, text);
    if (static_cast<size_t>(row) < sourceRows.size() && sourceRows[static_cast<size_t>(row)] > 0)
        full.setCell(col, sourceRows[static_cast<size_t>(row)], text);
}

void removeRows(GridData &full, GridData &copy, std::vector<int> &sourceRows,
                std::vector<int> copyRows)
{
    sourceRows.resize(static_cast<size_t>(copy.rowCount()), 0);
    copyRows = TableEditing::weldRows(std::move(copyRows), copy.rowCount());
    if (copyRows.empty())
        return;

    // The rows of the full table that go, marked once: the copy's rows name
    // them, each at most once.
    std::vector<char> removed(static_cast<size_t>(full.rowCount()), 0);
    std::vector<int> removedSources;
    removedSources.reserve(copyRows.size());
    for (int r : copyRows) {
        const int s = sourceRows[static_cast<size_t>(r)];
        if (s > 0 && s < full.rowCount() && !removed[static_cast<size_t>(s)]) {
            removed[static_cast<size_t>(s)] = 1;
            removedSources.push_back(s);
        }
    }

    // The copy and its map lose the same rows.
    TableEditing::removeRows(copy, copyRows);
    size_t write = 1, next = 0;
    for (size_t r = 1; r < sourceRows.size(); ++r) {
        if (next < copyRows.size() && copyRows[next] == static_cast<int>(r)) {
            ++next;
            continue;
        }
        sourceRows[write++] = sourceRows[r];
    }
    sourceRows.resize(write);
    sourceRows.resize(static_cast<size_t>(copy.rowCount()), 0); // the empty row left, if any

    // The full table's rows below a removed one move up.
    TableEditing::removeRows(full, std::move(removedSources));
    std::vector<int> newRow(removed.size(), 0);
    int kept = 0;
    for (size_t s = 1; s < removed.size(); ++s)
        if (!removed[s])
            newRow[s] = ++kept;
    for (int &s : sourceRows)
        if (s > 0)
            s = static_cast<size_t>(s) < newRow.size() ? newRow[static_cast<size_t>(s)] : 0;
}

} // namespace Filters
