#include "records/TableFile.h"

#include "records/CellTextCache.h"
#include "util/Cp1250.h"

#include <QFile>
#include <array>

namespace {

constexpr std::array<int, 11> kPaddedColumns = {7, 9, 10, 11, 12, 15, 16, 17, 18, 19, 20};
constexpr int kPaddedWidth = 4;
constexpr int kBarcodeLength = 24;

// Appends `text` as Windows-1250, with TAB, CR and LF written as blanks when
// `tabToBlank` is set (CR and LF only otherwise).
void appendCp1250(QByteArray &out, const QString &text, bool tabToBlank)
{
    const qsizetype at = out.size();
    out.resize(at + text.size());
    char *p = out.data() + at;
    for (QChar ch : text) {
        const char b = Cp1250::encodeChar(ch);
        *p++ = (b == '\r' || b == '\n' || (tabToBlank && b == '\t')) ? ' ' : b;
    }
}

// Writes the fields of one line (split at TAB, an empty field as a single
// blank, at most 41 fields) into `row`, then pads and trims as the format asks.
void fillRow(GridData &grid, int row, const char *line, qsizetype length, CellTextCache &cache)
{
    static const QString blank = QStringLiteral(" ");
    int col = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= length && col < TableFileColumns; ++i) {
        if (i < length && line[i] != '\t')
            continue;
        const qsizetype n = i - start;
        grid.setCell(col, row, n == 0 ? blank : cache.text(col, line + start, n));
        ++col;
        start = i + 1;
    }
    for (int c : kPaddedColumns) {
        const QString &cell = grid.cell(c, row);
        if (cell.size() < kPaddedWidth)
            grid.setCell(c, row, QString(kPaddedWidth - cell.size(), QLatin1Char(' ')) + cell);
    }
    // Only a leading apostrophe is the writer's mark; one further in belongs to the text.
    const QString &barcode = grid.cell(TableFileBarcodeColumn, row);
    const qsizetype skip = barcode.startsWith(QLatin1Char('\'')) ? 1 : 0;
    if (skip || barcode.size() > kBarcodeLength)
        grid.setCell(TableFileBarcodeColumn, row, barcode.mid(skip, kBarcodeLength));
}

} // namespace

const QStringList &XlsHeaderLine()
{
    static const QStringList names = {
        QStringLiteral("Nr"),
        QStringLiteral("Data"),
        QStringLiteral("Czas"),
        QStringLiteral("Operator"),
        QStringLiteral("Lokalizacja"),
        QStringLiteral("Nr referencyjny"),
        QStringLiteral("Nastawa"),
        QStringLiteral("Producent"),
        QStringLiteral("Typ"),
        QStringLiteral("Srednica1[mm]"),
        QStringLiteral("Srednica2[mm]"),
        QStringLiteral("Nap.zgrz.zadane[V]"),
        QStringLiteral("Nap.zgrz.srednie[V]"),
        QStringLiteral("Prad zgrz.min[A]"),
        QStringLiteral("Prad zgrz.max[A]"),
        QStringLiteral("Czas zgrz.zadany[s]"),
        QStringLiteral("Czas zgrz.wykonany[s]"),
        QStringLiteral("Czas studz.zadany[min]"),
        QStringLiteral("Czas studz.wykonany[min]"),
        QStringLiteral("Rezystancja[Ohm]"),
        QStringLiteral("Temp.otoczenia[st.C]"),
        QStringLiteral("Kod bledu"),
        QStringLiteral("Status zgrzewarki"),
        QStringLiteral("Kod kreskowy"),
        QStringLiteral("Trace1"),
        QStringLiteral("Trace2"),
        QStringLiteral("Trace3"),
        QStringLiteral("Trace4"),
        QStringLiteral("Czest.zasil.min[Hz]"),
        QStringLiteral("Czest.zasil.max[Hz]"),
        QStringLiteral("Czest.zasil.srednie[Hz]"),
        QStringLiteral("Nap.zasilania min[V]"),
        QStringLiteral("Nap.zasilania max[V]"),
        QStringLiteral("Nap.zasilania srednie[V]"),
        QStringLiteral("Temp.trafa[st.C]"),
        QStringLiteral("Rejestr zdarzen"),
    };
    return names;
}

TableFileContents ReadTableFileData(const QByteArray &bytes)
{
    TableFileContents out;
    const char *data = bytes.constData();
    const qsizetype size = bytes.size();

    // Room for every line at once: growing the grid row by row would cost a
    // pass over all rows each time.
    out.grid.setRowCount(static_cast<int>(std::min<qsizetype>(bytes.count('\n') + 2, INT_MAX)));

    CellTextCache cache(TableFileColumns);
    qsizetype pos = 0;
    int lineNo = 0;
    while (pos < size) {
        const char *nl = static_cast<const char *>(memchr(data + pos, '\n', size_t(size - pos)));
        const qsizetype end = nl ? nl - data : size;
        qsizetype length = end - pos;
        if (length > 0 && data[pos + length - 1] == '\r')
            --length;
        const char *line = data + pos;
        pos = end + 1;

        if (lineNo == 0) {
            out.hasIdentification = true;
            out.identification = Cp1250::decode(line, length);
        } else {
            if (length == 0)
                break;
            fillRow(out.grid, lineNo - 1, line, length, cache);
            if (lineNo == 1)
                out.headerFieldCount = static_cast<int>(std::min<qsizetype>(
                    TableFileColumns, QByteArrayView(line, length).count('\t') + 1));
            else
                ++out.weldCount;
        }
        ++lineNo;
    }
    out.grid.setRowCount(out.weldCount + 1);
    return out;
}

TableFileContents ReadTableFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        TableFileContents out;
        out.error = RecordFileError::CannotOpen;
        return out;
    }
    return ReadTableFileData(file.readAll());
}

QByteArray EncodeTableFile(const GridData &grid, const QString &identification)
{
    QByteArray out;
    qsizetype total = identification.size() + 1024;
    for (int r = 1; r < grid.rowCount(); ++r)
        for (int c = 0; c < TableFileColumns; ++c)
            total += grid.cell(c, r).size() + 1;
    out.reserve(total + 3 * qsizetype(grid.rowCount()));

    appendCp1250(out, identification, false);
    out.append("\r\n");
    out.append(Cp1250::encode(XlsHeaderLine().join(QLatin1Char('\t'))));
    out.append("\r\n");
    for (int r = 1; r < grid.rowCount(); ++r) {
        for (int c = 0; c < TableFileColumns; ++c) {
            if (c == TableFileBarcodeColumn)
                out.append('\'');
            appendCp1250(out, grid.cell(c, r), true);
            out.append('\t');
        }
        out.append("\r\n");
    }
    return out;
}

RecordFileWriteResult WriteTableFile(const QString &fileName, const GridData &grid,
                                     const QString &identification)
{
    return SaveRecordFileBytes(fileName, EncodeTableFile(grid, identification));
}
