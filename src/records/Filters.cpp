#include "records/Filters.h"

#include "records/GridData.h"
#include "records/TableEditing.h"
#include "records/WeldTable.h"

#include <algorithm>
#include <cstring>

namespace Filters {

namespace {

// The characters of a text, whatever holds it.
template <typename Text> QChar charAt(const Text &text, qsizetype i)
{
    return text.at(i);
}

// The whole number of characters [pos, pos + n) of a text (cut at its end),
// blanks around it allowed; nothing when it is not one.
template <typename Text> std::optional<int> numberAt(const Text &text, qsizetype pos, qsizetype n)
{
    qsizetype first = std::min<qsizetype>(pos, text.size());
    qsizetype last = std::min<qsizetype>(pos + n, text.size());
    while (first < last && charAt(text, first).isSpace())
        ++first;
    while (last > first && charAt(text, last - 1).isSpace())
        --last;
    if (first == last)
        return std::nullopt;
    int value = 0;
    for (qsizetype i = first; i < last; ++i) {
        const QChar c = charAt(text, i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

template <typename Text> std::optional<int> dateKeyOf(const Text &text)
{
    const auto day = numberAt(text, 0, 2);
    const auto month = numberAt(text, 3, 2);
    const auto year = numberAt(text, 6, 4);
    if (!day || !month || !year)
        return std::nullopt;
    return *year * 10000 + *month * 100 + *day;
}

// Where the display text of a location starts (see LocationDisplayText).
template <typename Text> qsizetype locationDisplayStart(const Text &text)
{
    if (text.size() <= 3)
        return text.size();
    qsizetype i = 3;
    while (i < text.size() && charAt(text, i).unicode() <= ' ')
        ++i;
    return i;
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
    return dateKeyOf(text);
}

QString LocationDisplayText(const QString &location)
{
    return location.mid(locationDisplayStart(location));
}

CellView LocationDisplayText(CellView location)
{
    return location.sliced(locationDisplayStart(location));
}

namespace {

// The keys of the date range, computed once per run.
struct RangeKeys {
    std::optional<int> from, to;
};

// A chosen value, with its Windows-1250 bytes for comparing the cells that
// are held as such without decoding them.
struct Wanted {
    explicit Wanted(const QString &text) : text(text)
    {
        bytes.resize(text.size());
        for (qsizetype i = 0; i < text.size() && encodable; ++i)
            encodable = Cp1250::tryEncode(text[i].unicode(), bytes.data()[i]);
    }
    bool matches(CellView cell) const
    {
        if (const char *b = cell.cp1250())
            return encodable && cell.size() == bytes.size()
                   && std::memcmp(b, bytes.constData(), size_t(bytes.size())) == 0;
        return cell == QStringView(text);
    }
    QString text;
    QByteArray bytes;
    bool encodable = true;
};

struct Wanteds {
    explicit Wanteds(const Criteria &c)
        : operatorName(c.operatorName), location(c.location), reference(c.reference),
          errorCode(c.errorCode)
    {
    }
    Wanted operatorName, location, reference, errorCode;
};

// The bits of the mask whose test row `row` of `grid` passes.
int matchBits(const GridData &grid, int row, int mask, const Wanteds &wanted,
              const RangeKeys &range, int errorColumn)
{
    namespace Dat = WeldTable::Dat;
    int bits = 0;
    if ((mask & ByOperator) && wanted.operatorName.matches(grid.cellView(Dat::Operator, row)))
        bits |= ByOperator;
    if ((mask & ByLocation)
        && wanted.location.matches(LocationDisplayText(grid.cellView(Dat::Location, row))))
        bits |= ByLocation;
    if ((mask & ByReference) && wanted.reference.matches(grid.cellView(Dat::Reference, row)))
        bits |= ByReference;
    if ((mask & ByErrorCode) && wanted.errorCode.matches(grid.cellView(errorColumn, row)))
        bits |= ByErrorCode;
    if (mask & (FromDate | ToDate)) {
        const CellView date = grid.cellView(Dat::Date, row);
        if (!date.isEmpty()) {
            if (const auto key = dateKeyOf(date)) {
                if (range.from && *key >= *range.from)
                    bits |= FromDate;
                if (range.to && *key <= *range.to)
                    bits |= ToDate;
            }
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
        target.copyRow(1, source, -1);
        sourceRows.assign(GridData::MinRowCount, 0);
        return false;
    }

    const RangeKeys range{dateKey(criteria.fromDate), dateKey(criteria.toDate)};
    const int errorColumn = WeldTable::errorCodeColumn(criteria.dataKind);
    const Wanteds wanted(criteria);
    const int mask = criteria.mask;
    sourceRows.assign(1, 0);
    sourceRows.reserve(static_cast<size_t>(source.rowCount()));
    for (int r = 1; r < source.rowCount(); ++r) {
        if (mask == 0 || (matchBits(source, r, mask, wanted, range, errorColumn) & mask) == mask)
            sourceRows.push_back(r);
    }
    if (sourceRows.size() == 1)
        sourceRows.push_back(0); // nothing passed: one empty row

    // A copy without a header row of its own takes the source's.
    const bool ownHeader = !target.isRowEmpty(0);
    if (sourceRows.size() == static_cast<size_t>(source.rowCount())
        && (!ownHeader || target.rowCells(0) == source.rowCells(0))) {
        // Every row passed: the copy shares the full table's list of rows
        // until either changes.
        target = source;
        return true;
    }
    if (!ownHeader)
        target.copyRow(0, source, 0);
    // The copy shares the rows of the full table until either changes.
    target.setRowCount(static_cast<int>(sourceRows.size()));
    for (size_t i = 1; i < sourceRows.size(); ++i)
        target.copyRow(static_cast<int>(i), source, sourceRows[i] ? sourceRows[i] : -1);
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
