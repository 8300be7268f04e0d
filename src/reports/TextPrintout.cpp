/*
 * Turns the text view's lines into printer steps without using a printer. The caller picks a font
 * height with fittingFontHeight, measuring the longest line through its own callback, then layout
 * places the page labels and lines by row and line height.
 */
#include "reports/TextPrintout.h"

namespace TextPrintout {

QString jobTitle(int language)
{
    return language == 1 ? QStringLiteral("Zizero - Printing data...")
                         : QStringLiteral("Zizero - Drukowanie danych...");
}

QString pageLabel(int page, int language)
{
    return (language == 1 ? QStringLiteral("Page ") : QStringLiteral("Strona "))
           + QString::number(page);
}

QString longestLine(const QStringList &lines)
{
    const QString *longest = nullptr;
    for (const QString &line : lines)
        if (!longest || line.size() > longest->size())
            longest = &line;
    return longest ? *longest : QString();
}

int fittingFontHeight(int largest, int smallest, int available,
                      const std::function<int(int height)> &widthAt)
{
    if (largest <= smallest)
        return largest;
    const int widest = widthAt(largest);
    if (widest <= available)
        return largest;
    // The width grows with the height: start from the proportional guess and
    // step down while the rounding of the font still leaves it too wide.
    int height = std::clamp(
        static_cast<int>(static_cast<long long>(largest) * std::max(available, 0) / widest),
        smallest, largest - 1);
    // For example, with largest 40, available 3000 and widest 4000, the guess is 40 × 3000 / 4000
    // = 30, kept within smallest..39; the 64-bit product cannot overflow. The loop then measures
    // 30, 29, … until one fits, or returns smallest even if that is still too wide.
    while (height > smallest && widthAt(height) > available)
        --height;
    return height;
}

int breakRow(int pageHeight, int lineHeight)
{
    if (lineHeight <= 0 || pageHeight <= 0)
        return 0;
    // For example, a page height of 7500 with a line height of 100 gives 74, so rows 1..73 hold
    // text.
    return pageHeight / lineHeight - 1;
}

std::optional<std::vector<Step>> layout(const QStringList &lines, int pageWidth, int pageHeight,
                                        int lineHeight, int language)
{
    const int n = breakRow(pageHeight, lineHeight);
    if (n < 2)
        return std::nullopt;
    const int labelX = pageWidth / 2;
    std::vector<Step> steps;
    // One step per line, plus a NewPage and a label for about every n - 1 lines, plus the first
    // page's label.
    steps.reserve(static_cast<size_t>(lines.size())
                  + static_cast<size_t>(lines.size() / (n - 1)) * 2 + 2);
    int page = 1;
    int row = 1;
    steps.push_back({Step::Text, labelX, 0, pageLabel(page, language)});
    for (const QString &line : lines) {
        if (row >= n) {
            ++page;
            row = 1;
            steps.push_back({Step::NewPage, 0, 0, {}});
            steps.push_back({Step::Text, labelX, 0, pageLabel(page, language)});
        }
        steps.push_back({Step::Text, LeftMargin, row * lineHeight, line});
        ++row;
    }
    return steps;
}

} // namespace TextPrintout
