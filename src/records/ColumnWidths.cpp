/*
 * Keeps the widest measured text of each auto-width column in a caller-owned ColumnWidths, which
 * the tracker holds by reference and only raises. A text's width is the sum of its characters'
 * advances, cached lazily in two tables. clearColumnWidths resets the widths before a new load,
 * and applyColumnWidths writes them, plus the margin, onto up to two grids.
 */
#include "records/ColumnWidths.h"

#include "records/GridData.h"
#include "records/StringGrid.h"

#include <algorithm>
#include <array>

namespace WeldTable {

ColumnWidthTracker::ColumnWidthTracker(const QFont &font, ColumnWidths &widths)
    : metrics_(font), widths_(widths)
{
    // -1 marks an entry not yet measured, so charAdvance and byteAdvance measure each character
    // once, on first use.
    advances_.fill(-1);
    byteAdvances_.fill(-1);
}

int ColumnWidthTracker::charAdvance(QChar c)
{
    const char16_t u = c.unicode();
    // Characters past the cache table are measured on every call.
    if (u >= advances_.size())
        return metrics_.horizontalAdvance(c);
    int &a = advances_[u];
    if (a < 0)
        a = metrics_.horizontalAdvance(c);
    return a;
}

int ColumnWidthTracker::textWidth(const QString &text)
{
    int width = 0;
    for (QChar c : text)
        width += charAdvance(c);
    return width;
}

int ColumnWidthTracker::textWidth(CellView text)
{
    int width = 0;
    // Cells held as Windows-1250 bytes go through the per-byte cache without being decoded first.
    if (const char *bytes = text.cp1250()) {
        for (qsizetype i = 0; i < text.size(); ++i)
            width += byteAdvance(static_cast<unsigned char>(bytes[i]));
    } else {
        for (qsizetype i = 0; i < text.size(); ++i)
            width += charAdvance(text.at(i));
    }
    return width;
}

void ColumnWidthTracker::trackCell(int column, CellView text)
{
    if (column < 0 || column >= AutoWidthColumns || text.isEmpty())
        return;
    int &widest = widths_[static_cast<size_t>(column)];
    // The width only grows: a stored 40 stays 40 after a text measuring 32.
    widest = std::max(widest, textWidth(text));
}

void ColumnWidthTracker::trackCell(int column, const QString &text)
{
    if (column < 0 || column >= AutoWidthColumns || text.isEmpty())
        return;
    int &widest = widths_[static_cast<size_t>(column)];
    widest = std::max(widest, textWidth(text));
}

void ColumnWidthTracker::trackRow(const GridData &grid, int row)
{
    if (row < 0 || row >= grid.rowCount())
        return;
    std::array<CellView, AutoWidthColumns> cells;
    // All auto-width cells of the row are fetched in one call, then measured one by one.
    grid.cellViews(row, cells.data(), AutoWidthColumns);
    for (int c = 0; c < AutoWidthColumns; ++c)
        trackCell(c, cells[static_cast<size_t>(c)]);
}

void clearColumnWidths(ColumnWidths &widths)
{
    std::fill(widths.begin(), widths.begin() + AutoWidthColumns, 0);
}

void applyColumnWidths(const ColumnWidths &widths, StringGrid *grid, StringGrid *filtered)
{
    // Null grids are skipped, so a caller may pass only the main grid.
    for (StringGrid *g : {grid, filtered}) {
        if (!g)
            continue;
        for (int c = 0; c < AutoWidthColumns; ++c)
            g->setColWidth(c, widths[static_cast<size_t>(c)] + WidthMargin);
    }
}

} // namespace WeldTable
