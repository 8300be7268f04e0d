#pragma once
// The forms of the weld download's replies: the weld count, the
// configuration register and the measurement series as the table shows them.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

class GridData;

namespace WeldDownload {

constexpr int MaxTries = 4;        // tries per record and per measurement block
constexpr int MaxWeldCount = 9999; // the largest weld number a frame can carry

// The weld count reply: a whole number 0..9999 (blanks around it allowed),
// anything else is no answer.
std::optional<int> parseWeldCount(QByteArrayView line);

// A decimal integer reply (the configuration register): optional sign,
// digits, blanks around it allowed.
std::optional<int> parseDecimal(QByteArrayView line);

// One series (0..3) of a measurement block, as the table shows it: 32 fields
// of 7 characters, padded with blanks. Series 0 and 1 are tenths shown with
// one decimal (`decimalPoint` between), series 2 and 3 whole numbers; a
// negative sample, or a text longer than 6 characters, shows "???".
QString formatMeasurementSeries(QByteArrayView block, int series, const QString &decimalPoint);

// Columns 37..40 of `row` from a 258-byte block.
void fillMeasurementColumns(GridData &grid, int row, QByteArrayView block,
                            const QString &decimalPoint);

// The weld numbers (column 0, trimmed) of table rows 1..rows whose
// measurement series are empty, consecutive numbers joined as a span
// ("3, 6-20"); `count` gets how many rows those are.
QString weldsWithoutSeries(const GridData &grid, int rows, int *count);

} // namespace WeldDownload
