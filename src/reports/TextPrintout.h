#pragma once
// How the text view is laid out on printer pages, without a printer: every
// line at the left margin, one row per line height, a page label at the top
// of each page. Positions are device pixels of the printer page. The main
// window plays the steps on the printer (TMForm::Drukuj1Click).

#include <QString>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace TextPrintout {

constexpr int LeftMargin = 300;       // x of every text line, in device pixels
constexpr int FontHeightDivisor = 75; // font height = page height / 75
inline const QString FontName = QStringLiteral("Courier New");

// The font height for a page: page height / 75.
constexpr int fontHeightFor(int pageHeight)
{
    return pageHeight / FontHeightDivisor;
}

// The smallest font the width may ask for: a third of the height's font. A
// line still wider at that size is clipped by the page.
constexpr int smallestFontHeightFor(int pageHeight)
{
    return std::max(1, fontHeightFor(pageHeight) / 3);
}

// The line of `lines` with the most characters (the widest in the fixed-pitch
// font); empty when there are none.
QString longestLine(const QStringList &lines);

// The font height at which `widthAt(height)` (the printed width of the
// longest line) fits into `available`: `largest` when it fits at that size,
// else the largest height that fits, never below `smallest`.
int fittingFontHeight(int largest, int smallest, int available,
                      const std::function<int(int height)> &widthAt);

// "Zizero - Drukowanie danych..." / "Zizero - Printing data...".
QString jobTitle(int language);
// "Strona 3" / "Page 3".
QString pageLabel(int page, int language);

struct Step {
    enum Kind { Text, NewPage };
    Kind kind = Text;
    int x = 0, y = 0;
    QString text;
    bool operator==(const Step &) const = default;
};

// The row at which a new page begins: page height / line height - 1. A page
// holds text rows 1 .. breakRow - 1 (row 0 holds its label), so it holds a
// line only when this is 2 or more; 0 for a line height of 0 or less.
int breakRow(int pageHeight, int lineHeight);

// The steps that print `lines` on pages of the given size with the given line
// height: the label of page 1 at y 0, then each line at row × line height;
// a new page (with its label) is begun before a line that no longer fits, so
// no page is left holding only its label. Nothing when a page can't hold one
// line.
std::optional<std::vector<Step>> layout(const QStringList &lines, int pageWidth, int pageHeight,
                                        int lineHeight, int language);

} // namespace TextPrintout
