/*
 * Parses the welder's numeric reply lines and turns measurement blocks into the fixed-width texts
 * of the table's series columns. parseWeldCount builds on parseDecimal. The series writers share
 * formatSamples over ParseMeasurementBlock's output. weldsWithoutSeries reads the table back to
 * list the welds whose series column stayed empty.
 */
#include "transfers/WeldDownloadFormat.h"

#include "link/CommandFrame.h"
#include "records/GridData.h"
#include "records/WeldTable.h"

#include <QStringList>
#include <climits>
#include <optional>

namespace WeldDownload {

static QByteArrayView trimmed(QByteArrayView v)
{
    // Only spaces and tabs are stripped; any other surrounding character is left for the digit
    // check to reject.
    while (!v.isEmpty() && (v.front() == ' ' || v.front() == '\t'))
        v = v.sliced(1);
    while (!v.isEmpty() && (v.back() == ' ' || v.back() == '\t'))
        v.chop(1);
    return v;
}

std::optional<int> parseDecimal(QByteArrayView line)
{
    QByteArrayView v = trimmed(line);
    bool negative = false;
    if (!v.isEmpty() && (v.front() == '-' || v.front() == '+')) {
        negative = v.front() == '-';
        v = v.sliced(1);
    }
    // At most ten digits: 9999999999 still fits in qint64, so the accumulation below cannot
    // overflow before the int range check.
    if (v.isEmpty() || v.size() > 10)
        return std::nullopt;
    qint64 n = 0;
    for (char c : v) {
        if (c < '0' || c > '9')
            return std::nullopt;
        n = n * 10 + (c - '0');
    }
    if (negative)
        n = -n;
    // Example: " -42" gives -42, while "3000000000" passes the length test but lies outside int
    // and gives nothing.
    if (n < INT_MIN || n > INT_MAX)
        return std::nullopt;
    return static_cast<int>(n);
}

std::optional<int> parseWeldCount(QByteArrayView line)
{
    const QByteArrayView v = trimmed(line);
    // Signs are refused here because parseDecimal accepts them: "+5" is not a count.
    if (v.isEmpty() || v.front() == '-' || v.front() == '+')
        return std::nullopt;
    const auto n = parseDecimal(v);
    if (!n || *n < 0 || *n > MaxWeldCount)
        return std::nullopt;
    return n;
}

// One series of samples as the table shows it; tenths for the weld voltage
// and current, whole numbers for the supply voltage and frequency.
static QString formatSamples(const MeasurementSeries::value_type &samples, bool tenths,
                             const QString &decimalPoint)
{
    constexpr int FieldWidth = 7;
    QString out;
    out.reserve(MeasurementSamplesPerSeries * FieldWidth);
    for (const quint16 sample : samples) {
        const auto value = static_cast<qint16>(sample);
        QString text;
        if (value < 0) {
            text = QStringLiteral("???");
        } else if (tenths) {
            // Example: 1234 with "." gives "123.4", which is then padded to 7 characters.
            text = QString::number(value / 10) + decimalPoint + QString::number(value % 10);
        } else {
            text = QString::number(value);
        }
        if (text.size() > 6)
            text = QStringLiteral("???");
        out += text.leftJustified(FieldWidth, QLatin1Char(' '));
    }
    return out;
}

QString formatMeasurementSeries(QByteArrayView block, int series, const QString &decimalPoint)
{
    return formatSamples(ParseMeasurementBlock(block)[series], series < 2, decimalPoint);
}

void fillMeasurementColumns(GridData &grid, int row, QByteArrayView block,
                            const QString &decimalPoint)
{
    const MeasurementSeries samples = ParseMeasurementBlock(block);
    // The row is written once, with its other cells as they were.
    QStringList cells = grid.rowCells(row);
    // An empty list is taken as a missing row, and nothing is written.
    if (cells.isEmpty())
        return; // no such row
    for (int i = 0; i < MeasurementSeriesCount; ++i) {
        const int column = WeldTable::Dat::SeriesWeldVoltage + i;
        // Columns beyond the row's width are skipped rather than added.
        if (column < cells.size())
            cells[column] = formatSamples(samples[i], i < 2, decimalPoint);
    }
    grid.setRowCells(row, cells);
}

} // namespace WeldDownload

QString WeldDownload::weldsWithoutSeries(const GridData &grid, int rows, int *count)
{
    QStringList parts;
    int found = 0;
    // A run of consecutive numbers in progress: its first and last.
    std::optional<int> first, last;
    // Writes the pending run as one number or as "first-last", then clears it.
    const auto closeRun = [&] {
        if (first)
            parts << (*first == *last ? QString::number(*first)
                                      : QStringLiteral("%1-%2").arg(*first).arg(*last));
        first.reset();
        last.reset();
    };
    for (int r = 1; r <= rows; ++r) {
        if (!grid.cellView(WeldTable::Dat::SeriesWeldVoltage, r).isEmpty())
            continue;
        ++found;
        const QString text = grid.cell(0, r).trimmed();
        bool isNumber = false;
        const int number = text.toInt(&isNumber);
        // Example: empty rows numbered 3, 6, 7, 8 give "3, 6-8". A non-numeric weld text ends any
        // run and is listed as it stands.
        if (isNumber && last && number == *last + 1) {
            last = number;
            continue;
        }
        closeRun();
        if (isNumber)
            first = last = number;
        else
            parts << text;
    }
    closeRun();
    if (count)
        *count = found;
    return parts.join(QStringLiteral(", "));
}
