#include "records/ReportFile.h"

#include "link/CommandFrame.h"
#include "records/CellTextCache.h"
#include "records/WelderIdentification.h"
#include "util/Cp1250.h"

#include <QFile>
#include <cstring>

namespace {

struct Cursor {
    const char *data;
    qsizetype size;
    qsizetype pos = 0;

    qsizetype left() const { return size - pos; }

    // Two length bytes, high byte first. A single byte left counts as the high
    // byte with a low byte of 0; none left gives 0.
    int readLength()
    {
        int value = 0;
        if (left() >= 1)
            value = static_cast<unsigned char>(data[pos]) << 8;
        if (left() >= 2)
            value |= static_cast<unsigned char>(data[pos + 1]);
        pos += std::min<qsizetype>(2, left());
        return value;
    }
};

// Splits a record's plaintext at ";" into the cells of `row`; text after the
// last ";" and fields after the 41st are dropped.
void fillRecord(GridData &grid, int row, const char *plain, qsizetype length, CellTextCache &cache)
{
    int col = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < length && col < ReportFileColumns; ++i) {
        if (plain[i] != ';')
            continue;
        if (i > start)
            grid.setCell(col, row, cache.text(col, plain + start, i - start));
        ++col;
        start = i + 1;
    }
}

// Appends the Windows-1250 text of n bytes to `text`.
void appendDecoded(QString &text, const char *p, qsizetype n)
{
    const qsizetype at = text.size();
    text.resize(at + n);
    QChar *dst = text.data() + at;
    for (qsizetype i = 0; i < n; ++i)
        dst[i] = Cp1250::decodeChar(static_cast<unsigned char>(p[i]));
}

// Counts the records that follow the identification, to size the grid once.
int countRecords(Cursor c)
{
    int count = 0;
    while (c.left() >= 2) {
        const int length = c.readLength();
        if (length > ReportFileMaxBlock || c.left() < length)
            break;
        ++count;
        c.pos += std::min<qsizetype>(length + 2, c.left());
    }
    return count;
}

} // namespace

ReportFileContents ReadReportFileData(QByteArrayView bytes, PlainCopy copy)
{
    ReportFileContents out;
    if (bytes.size() < ReportFileSignature.size()
        || memcmp(bytes.data(), ReportFileSignature.data(), size_t(ReportFileSignature.size()))
               != 0) {
        out.error = RecordFileError::NotAReportFile;
        return out;
    }
    Cursor c{bytes.data(), bytes.size(), ReportFileSignature.size()};

    const int idLength = c.readLength();
    if (idLength > ReportFileMaxBlock) {
        out.error = RecordFileError::Corrupted;
        return out;
    }
    const qsizetype idRead = std::min<qsizetype>(idLength, c.left());
    for (qsizetype i = 0; i < idRead; ++i) {
        const char ch = c.data[c.pos + i];
        if (ch == '\n')
            break;
        if (ch >= 0x20 && ch <= 0x7E)
            out.identification.append(QLatin1Char(ch));
    }
    c.pos += std::min<qsizetype>(idLength + 2, c.left());
    out.cleanedIdentification = CleanWelderIdentification(out.identification);
    const bool withCopy = copy == PlainCopy::With;
    if (withCopy)
        out.plainCopy = out.cleanedIdentification + QLatin1Char('\n');

    out.grid.setRowCount(countRecords(c) + 1);
    if (withCopy)
        out.plainCopy.reserve(out.plainCopy.size() + c.left());
    CellTextCache cache(ReportFileColumns);
    QByteArray plain;
    while (c.left() > 0) {
        if (c.left() < 2) {
            // Half a length: the file ends inside a record.
            out.error = RecordFileError::Truncated;
            break;
        }
        const int length = c.readLength();
        if (length > ReportFileMaxBlock) {
            out.error = RecordFileError::Corrupted;
            break;
        }
        if (c.left() < length) {
            // The file ends inside this record: it is dropped.
            out.error = RecordFileError::Truncated;
            break;
        }
        plain.resize(length);
        if (length > 0)
            memcpy(plain.data(), c.data + c.pos, size_t(length));
        CryptWithProtocolKey(plain.data(), plain.size());
        ++out.recordCount;
        fillRecord(out.grid, out.recordCount, plain.constData(), plain.size(), cache);
        if (withCopy) {
            appendDecoded(out.plainCopy, plain.constData(), plain.size());
            out.plainCopy += QLatin1Char('\n');
        }
        if (c.left() < length + 2) {
            // The record is whole but its line end is missing.
            out.error = RecordFileError::Truncated;
            break;
        }
        c.pos += length + 2;
    }
    out.grid.setRowCount(out.recordCount + 1);
    return out;
}

ReportFileContents ReadReportFile(const QString &fileName, PlainCopy copy)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        ReportFileContents out;
        out.error = RecordFileError::CannotOpen;
        return out;
    }
    // Another kind of file, however large, is told by its first 13 bytes.
    const QByteArray head = file.read(ReportFileSignature.size());
    if (head != QByteArrayView(ReportFileSignature)) {
        ReportFileContents out;
        out.error = RecordFileError::NotAReportFile;
        return out;
    }
    const QByteArray bytes = head + file.readAll();
    return ReadReportFileData(bytes, copy);
}

RecordFileWriteResult EncodeReportFile(const GridData &grid, const QString &identification,
                                       QByteArray &out)
{
    RecordFileWriteResult result;
    out.clear();
    const QByteArray id = Cp1250::encode(identification);
    if (id.size() > ReportFileMaxBlock) {
        result.error = RecordFileError::RecordTooLong;
        result.row = 0;
        return result;
    }
    // First the lengths: a record that a reader would refuse stops the save
    // before anything is built, and the file's size is known exactly.
    qsizetype total = ReportFileSignature.size() + 2 + id.size() + 2;
    for (int r = 1; r < grid.rowCount(); ++r) {
        qsizetype length = 0;
        for (int col = 0; col < ReportFileColumns; ++col)
            length += grid.cell(col, r).size() + 1;
        if (length > ReportFileMaxBlock) {
            result.error = RecordFileError::RecordTooLong;
            result.row = r;
            return result;
        }
        total += 2 + length + 2;
    }
    out.reserve(total);

    out.append(ReportFileSignature.data(), ReportFileSignature.size());
    out.append(static_cast<char>((id.size() >> 8) & 0xFF));
    out.append(static_cast<char>(id.size() & 0xFF));
    out.append(id);
    out.append("\r\n");

    for (int r = 1; r < grid.rowCount(); ++r) {
        const qsizetype start = out.size();
        qsizetype length = 0;
        for (int col = 0; col < ReportFileColumns; ++col)
            length += grid.cell(col, r).size() + 1;
        out.resize(start + 2 + length + 2);
        char *p = out.data() + start;
        *p++ = static_cast<char>((length >> 8) & 0xFF);
        *p++ = static_cast<char>(length & 0xFF);
        for (int col = 0; col < ReportFileColumns; ++col) {
            for (QChar ch : grid.cell(col, r)) {
                const char b = Cp1250::encodeChar(ch);
                *p++ = b == ';' ? ' ' : b;
            }
            *p++ = ';';
        }
        CryptWithProtocolKey(out.data() + start + 2, length);
        *p++ = '\r';
        *p++ = '\n';
    }
    return result;
}

RecordFileWriteResult WriteReportFile(const QString &fileName, const GridData &grid,
                                      const QString &identification)
{
    QByteArray bytes;
    RecordFileWriteResult result = EncodeReportFile(grid, identification, bytes);
    if (!result.ok())
        return result;
    return SaveRecordFileBytes(fileName, bytes);
}
