#pragma once
// The automatic widths of columns 0..16 of the weld table: the widest text of
// each column since the last reset (the main window's ColumnMaxWidth), as a
// grid canvas measures it, plus a margin.

#include "records/WeldTable.h"
#include "util/Cp1250.h"

#include <QFontMetrics>

class CellView;
class GridData;
class StringGrid;

namespace WeldTable {

// Measures the cells of rows in columns 0..16 and raises the widths it keeps.
// A text's width is that of a grid canvas: the sum of its characters'
// advances (no kerning), as StringGrid::textWidth gives it. The advances are
// cached, so loaders measure 100,000 rows quickly.
class ColumnWidthTracker {
public:
    ColumnWidthTracker(const QFont &font, ColumnWidths &widths);
    void trackRow(const GridData &grid, int row);
    void trackCell(int column, const QString &text);
    void trackCell(int column, CellView text);
    int textWidth(const QString &text);
    int textWidth(CellView text);

private:
    // Advance of one character, cached for the Latin letters.
    int charAdvance(QChar c);
    // Advance of the character of a Windows-1250 byte, cached for all of them.
    int byteAdvance(unsigned char b)
    {
        int &a = byteAdvances_[b];
        if (a < 0)
            a = charAdvance(QChar(Cp1250::decodeUnit(b)));
        return a;
    }

    QFontMetrics metrics_;
    ColumnWidths &widths_;
    std::array<int, 0x250> advances_;
    std::array<int, 256> byteAdvances_;
};

// Entries 0..16 back to zero.
void clearColumnWidths(ColumnWidths &widths);

// Column widths of columns 0..16 = widths + 5, on each grid given.
void applyColumnWidths(const ColumnWidths &widths, StringGrid *grid,
                       StringGrid *filtered = nullptr);

} // namespace WeldTable
