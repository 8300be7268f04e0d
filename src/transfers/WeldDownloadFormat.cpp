#include "transfers/WeldDownload.h"

#include "records/GridData.h"
#include "records/WeldTable.h"

#include <climits>

int WelderConfigRegister = -1;

namespace WeldDownload {

static QByteArrayView trimmed(QByteArrayView v)
{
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
    if (n < INT_MIN || n > INT_MAX)
        return std::nullopt;
    return static_cast<int>(n);
}

std::optional<int> parseWeldCount(QByteArrayView line)
{
    const QByteArrayView v = trimmed(line);
    if (v.isEmpty() || v.front() == '-' || v.front() == '+')
        return std::nullopt;
    const auto n = parseDecimal(v);
    if (!n || *n < 0 || *n > MaxWeldCount)
        return std::nullopt;
    return n;
}

QString formatMeasurementSeries(QByteArrayView block, int series, const QString &decimalPoint)
{
    constexpr int Samples = 32;
    constexpr int FieldWidth = 7;
    QString out;
    out.reserve(Samples * FieldWidth);
    for (int j = 0; j < Samples; ++j) {
        const qsizetype at = 64 * series + 2 * j;
        const auto byteAt = [&](qsizetype i) {
            return i < block.size() ? static_cast<quint8>(block[i]) : quint8(0);
        };
        const auto value = static_cast<qint16>(byteAt(at) | (byteAt(at + 1) << 8));
        QString text;
        if (value < 0) {
            text = QStringLiteral("???");
        } else if (series < 2) {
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

void fillMeasurementColumns(GridData &grid, int row, QByteArrayView block,
                            const QString &decimalPoint)
{
    for (int i = 0; i < 4; ++i)
        grid.setCell(WeldTable::Dat::SeriesWeldVoltage + i, row,
                     formatMeasurementSeries(block, i, decimalPoint));
}

} // namespace WeldDownload
