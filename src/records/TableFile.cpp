#include "records/TableFile.h"

#include "util/Cp1250.h"

#include <QFile>
#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr std::array<bool, TableFileColumns> kPadded = [] {
    std::array<bool, TableFileColumns> padded{};
    for (int c : {7, 9, 10, 11, 12, 15, 16, 17, 18, 19, 20})
        padded[static_cast<size_t>(c)] = true;
    return padded;
}();
constexpr int kPaddedWidth = 4;
constexpr int kBarcodeLength = 24;

// The cells of one line: the fields split at TAB (an empty field as a single
// blank, at most 41 fields), padded and trimmed as the format asks.
void buildRow(GridData::RowBuilder &builder, const char *line, qsizetype length)
{
    static const char blank = ' ';
    int col = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= length && col < TableFileColumns; ++i) {
        if (i < length && line[i] != '\t')
            continue;
        const char *field = line + start;
        qsizetype n = i - start;
        start = i + 1;
        if (n == 0) {
            field = &blank;
            n = 1;
        }
        if (col == TableFileBarcodeColumn) {
            // Only a leading apostrophe is the writer's mark; one further in
            // belongs to the text.
            if (field[0] == '\'') {
                ++field;
                --n;
            }
            n = std::min<qsizetype>(n, kBarcodeLength);
        }
        const int blanks = kPadded[static_cast<size_t>(col)] ? int(kPaddedWidth - n) : 0;
        builder.addCp1250(field, n, blanks);
        ++col;
    }
    // Padded columns the line does not reach hold blanks only.
    for (; col < TableFileColumns; ++col) {
        if (kPadded[static_cast<size_t>(col)])
            builder.addCp1250(nullptr, 0, kPaddedWidth);
        else
            builder.addEmpty();
    }
}

// Reads a table file a line at a time: take() consumes whole lines only,
// unless the end of the file has come.
class TableFileDecoder {
public:
    explicit TableFileDecoder(TableFileContents &out) : out_(out) {}

    bool done() const { return done_; }

    qsizetype take(const char *data, qsizetype size, bool atEnd)
    {
        qsizetype pos = 0;
        while (!done_ && pos < size) {
            // The start of a long line was looked through by the last call.
            const qsizetype from = pos == 0 ? std::min(scanned_, size) : pos;
            const char *nl =
                static_cast<const char *>(memchr(data + from, '\n', size_t(size - from)));
            // Longer than any line can be, with its CR: a damaged file.
            if ((nl ? nl - data : size) - pos > TableFileMaxLine + 1) {
                out_.error = RecordFileError::Corrupted;
                done_ = true;
                return size;
            }
            if (!nl && !atEnd) {
                scanned_ = size - pos;
                return pos;
            }
            scanned_ = 0;
            const qsizetype end = nl ? nl - data : size;
            qsizetype length = end - pos;
            if (length > 0 && data[pos + length - 1] == '\r')
                --length;
            if (length > TableFileMaxLine) {
                out_.error = RecordFileError::Corrupted;
                done_ = true;
                return size;
            }
            line(data + pos, length);
            pos = nl ? end + 1 : size;
        }
        if (atEnd)
            done_ = true;
        return pos;
    }

    void finish() { out_.grid.setRowCount(out_.weldCount + 1); }

private:
    void line(const char *text, qsizetype length)
    {
        if (lineNo_ == 0) {
            out_.hasIdentification = true;
            out_.identification = Cp1250::decode(text, length);
            ++lineNo_;
            return;
        }
        if (length == 0) {
            done_ = true; // the lines after the first empty one are not read
            return;
        }
        // The grid grows with the lines taken (at most twice as many rows as
        // lines so far; finish() drops the rows not filled).
        const int row = lineNo_ - 1;
        if (out_.grid.rowCount() <= row)
            out_.grid.setRowCount(std::max(row + 1, 2 * out_.grid.rowCount()));
        buildRow(builder_, text, length);
        out_.grid.setRow(row, builder_);
        if (lineNo_ == 1)
            out_.headerFieldCount = static_cast<int>(std::min<qsizetype>(
                TableFileColumns, QByteArrayView(text, length).count('\t') + 1));
        else
            ++out_.weldCount;
        ++lineNo_;
    }

    TableFileContents &out_;
    GridData::RowBuilder builder_{TableFileColumns};
    int lineNo_ = 0;
    bool done_ = false;
    qsizetype scanned_ = 0;
};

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
    TableFileDecoder decoder(out);
    decoder.take(bytes.constData(), bytes.size(), true);
    decoder.finish();
    return out;
}

TableFileContents ReadTableFile(const QString &fileName)
{
    TableFileContents out;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        out.error = RecordFileError::CannotOpen;
        return out;
    }
    // A piece at a time: reading ends at the first empty line, and the file
    // is never held whole.
    constexpr qsizetype Piece = 1 << 20;
    TableFileDecoder decoder(out);
    QByteArray buffer;
    qsizetype held = 0;
    while (!decoder.done()) {
        if (buffer.size() < held + Piece)
            buffer.resize(held + Piece); // a line longer than a piece grows it
        const qint64 got = file.read(buffer.data() + held, Piece);
        if (got < 0) {
            // What could not be read is not taken for the end of the table.
            TableFileContents failed;
            failed.error = RecordFileError::CannotOpen;
            return failed;
        }
        const bool atEnd = got == 0;
        held += std::max<qint64>(got, 0);
        const qsizetype taken = decoder.take(buffer.constData(), held, atEnd);
        std::memmove(buffer.data(), buffer.constData() + taken, size_t(held - taken));
        held -= taken;
    }
    decoder.finish();
    return out;
}

RecordFileWriteResult EncodeTableFile(const GridData &grid, const QString &identification,
                                      QByteArray &bytes)
{
    bytes.clear();
    RecordFileWriteResult result;
    std::array<CellView, TableFileColumns> cells;
    // A weld line: the cells, the apostrophe, a TAB after each cell, CR LF.
    auto lineBytes = [&cells] {
        qsizetype bytes = 1 + TableFileColumns + 2;
        for (const CellView &cell : cells)
            bytes += cell.size();
        return bytes;
    };
    const QByteArray id = Cp1250::encode(identification);
    if (id.size() > TableFileMaxLine) {
        result.error = RecordFileError::RecordTooLong;
        return result;
    }
    const QByteArray header = Cp1250::encode(XlsHeaderLine().join(QLatin1Char('\t')));
    qsizetype total = id.size() + 2 + header.size() + 2;
    for (int r = 1; r < grid.rowCount(); ++r) {
        grid.cellViews(r, cells.data(), TableFileColumns);
        const qsizetype line = lineBytes();
        if (line - 2 > TableFileMaxLine) {
            result.error = RecordFileError::RecordTooLong;
            result.row = r;
            return result;
        }
        total += line;
    }
    QByteArray out(total, Qt::Uninitialized);
    char *p = CellView::fromBytes(id.constData(), id.size()).writeCp1250(out.data(), "\r\n");
    *p++ = '\r';
    *p++ = '\n';
    std::memcpy(p, header.constData(), size_t(header.size()));
    p += header.size();
    *p++ = '\r';
    *p++ = '\n';
    for (int r = 1; r < grid.rowCount(); ++r) {
        grid.cellViews(r, cells.data(), TableFileColumns);
        for (int c = 0; c < TableFileColumns; ++c) {
            if (c == TableFileBarcodeColumn)
                *p++ = '\'';
            // The format has no way to carry these inside a cell.
            p = cells[static_cast<size_t>(c)].writeCp1250(p, "\t\r\n");
            *p++ = '\t';
        }
        *p++ = '\r';
        *p++ = '\n';
    }
    Q_ASSERT(p == out.constData() + out.size());
    bytes = std::move(out);
    return result;
}

RecordFileWriteResult WriteTableFile(const QString &fileName, const GridData &grid,
                                     const QString &identification)
{
    QByteArray bytes;
    const RecordFileWriteResult encoded = EncodeTableFile(grid, identification, bytes);
    if (!encoded.ok())
        return encoded;
    return SaveRecordFileBytes(fileName, bytes);
}
