#pragma once
// The weld record line: the fixed-width text line in which a welder returns
// one stored weld, and its parsing into the cells of one table row. Pure
// code: the main window writes the result into Grid and its filter lists.

#include <QByteArray>
#include <QByteArrayView>
#include <array>

class GridData;

namespace RecordLine {

// One field of the line: 1-based position, length, and its table column.
struct Field {
    int position;
    int length;
    int column;
};

constexpr int FieldCount = 36;
extern const std::array<Field, FieldCount> Fields;
constexpr int MinimumLength = 294; // a complete record line, without its CR

// The line without the CR (and LF) that ended it on the link.
QByteArray withoutLineEnd(const QByteArray &line);

// Whether the fixed fields at the head of a reply can be a weld's: the weld
// number (positions 1-4) holds only digits and blanks, the date and time
// (positions 5-19) only digits, blanks, ".", "-", "/" and ":". Anything else
// (junk on the line before the record) is no weld. Loose on purpose: welders
// write their dates with "." or "-", and one without a clock leaves blanks.
bool looksLikeWeld(QByteArrayView line);

// Writes every field of the line into row `row` of `grid` (columns 0..20 and
// 22..36; the evaluation column and the measurement columns are left as they
// are). Fields beyond the line's end become empty texts; a field cut by the
// end keeps what the line has. Nothing is trimmed or converted; the 8-bit
// text is Windows-1250. A CR or LF ending the line is ignored.
void parseInto(const QByteArray &line, GridData &grid, int row);
} // namespace RecordLine
