#include "records/ReportFile.h"

#include "link/CommandFrame.h"
#include "records/WelderIdentification.h"
#include "util/Cp1250.h"
#include "util/Rc4.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Two length bytes, high byte first, of the `left` bytes at p. A single byte
// left counts as the high byte with a low byte of 0; none left gives 0.
int lengthAt(const char *p, qsizetype left)
{
    int value = 0;
    if (left >= 1)
        value = static_cast<unsigned char>(p[0]) << 8;
    if (left >= 2)
        value |= static_cast<unsigned char>(p[1]);
    return value;
}

} // namespace

// Reads the part of a report file after the signature, a piece at a time:
// take() consumes whole blocks only, unless the end of the file has come.
class ReportFileDecoder {
public:
    ReportFileDecoder(ReportFileContents &out, PlainCopy copy)
        : out_(out), copy_(copy), keystream_(ProtocolKey())
    {
    }

    bool done() const { return stage_ == Stage::Done; }

    // How many bytes of records the file holds in all (when known): the
    // table makes room for the rows they come to at once.
    void expectBytes(qsizetype bytes) { expectedBytes_ = bytes; }

    // Takes what it can of the `size` bytes at `data` and returns how many it
    // took; with atEnd the bytes are the rest of the file and all are read.
    qsizetype take(const char *data, qsizetype size, bool atEnd)
    {
        qsizetype pos = 0;
        while (stage_ != Stage::Done) {
            const qsizetype left = size - pos;
            const char *p = data + pos;
            if (stage_ == Stage::Identification) {
                if (!atEnd && left < 2)
                    return pos;
                const int idLength = lengthAt(p, left);
                if (idLength > ReportFileMaxBlock) {
                    out_.error = RecordFileError::Corrupted;
                    stage_ = Stage::Done;
                    break;
                }
                if (!atEnd && left < 2 + idLength + 2)
                    return pos;
                identification(p + 2, std::clamp<qsizetype>(left - 2, 0, idLength));
                expectedBytes_ -= 2 + idLength + 2;
                pos += std::min<qsizetype>(2 + idLength + 2, left);
                stage_ = Stage::Records;
                continue;
            }
            if (left == 0) {
                if (atEnd)
                    stage_ = Stage::Done;
                return pos;
            }
            if (left < 2) {
                if (!atEnd)
                    return pos;
                // Half a length: the file ends inside a record.
                out_.error = RecordFileError::Truncated;
                stage_ = Stage::Done;
                break;
            }
            const int length = lengthAt(p, left);
            if (length > ReportFileMaxBlock) {
                out_.error = RecordFileError::Corrupted;
                stage_ = Stage::Done;
                break;
            }
            if (left < 2 + length + 2) {
                if (!atEnd)
                    return pos;
                if (left < 2 + length) {
                    // The file ends inside this record: it is dropped.
                    out_.error = RecordFileError::Truncated;
                    stage_ = Stage::Done;
                    break;
                }
            }
            record(p + 2, length);
            if (left < 2 + length + 2) {
                // The record is whole but its line end is missing.
                out_.error = RecordFileError::Truncated;
                stage_ = Stage::Done;
                break;
            }
            pos += 2 + length + 2;
        }
        return size;
    }

    void finish()
    {
        GridData &grid = out_.grid;
        grid.setRowCount(out_.recordCount + 1);
        if (copy_ == PlainCopy::Without)
            return;
        ReportFilePlainCopy &source = out_.plainCopySource;
        source.identification_ = out_.cleanedIdentification;
        source.rows_ = std::make_shared<GridData>(grid); // shares the rows
        source.count_ = out_.recordCount;
        source.irregular_ = std::move(irregular_);
        if (copy_ == PlainCopy::With) {
            out_.plainCopy = source.text();
            out_.plainCopySource = ReportFilePlainCopy();
        }
    }

private:
    enum class Stage { Identification, Records, Done };

    void identification(const char *p, qsizetype n)
    {
        for (qsizetype i = 0; i < n; ++i) {
            const char ch = p[i];
            if (ch == '\n')
                break;
            if (ch >= 0x20 && ch <= 0x7E)
                out_.identification.append(QLatin1Char(ch));
        }
        out_.cleanedIdentification = CleanWelderIdentification(out_.identification);
    }

    // Deciphers a record and splits it at ";" into the cells of the next
    // row; text after the last ";" and fields after the 41st are dropped.
    void record(const char *enciphered, int length)
    {
        plain_.resize(length);
        if (length > 0)
            std::memcpy(plain_.data(), enciphered, size_t(length));
        keystream_.crypt(plain_.data(), length);
        const qsizetype taken =
            builder_.addCp1250Fields(plain_.constData(), length, ';', ReportFileColumns);
        // Its row gives the plaintext back when it is 41 fields each ended by
        // ";" and nothing after.
        const bool regular = builder_.cellCount() == ReportFileColumns && taken == length;
        const int row = ++out_.recordCount;
        recordBytes_ += 2 + length + 2;
        if (row == EstimateAfter && expectedBytes_ > recordBytes_) {
            // The rest of the file in records of the size of those so far,
            // and a little more.
            const double perRecord = double(recordBytes_) / row;
            const double rows = row + 1 + double(expectedBytes_ - recordBytes_) / perRecord * 1.05;
            out_.grid.reserveRows(int(std::min(rows, double(MaxReservedRows))));
        }
        out_.grid.setRowCount(row + 1);
        out_.grid.setRow(row, builder_);
        if (copy_ != PlainCopy::Without && !regular)
            irregular_.emplace_back(out_.recordCount, plain_);
    }

    static constexpr int EstimateAfter = 64;
    static constexpr int MaxReservedRows = 1 << 24;

    ReportFileContents &out_;
    PlainCopy copy_;
    qsizetype expectedBytes_ = 0;
    qsizetype recordBytes_ = 0;
    Rc4Keystream keystream_;
    Stage stage_ = Stage::Identification;
    QByteArray plain_;
    GridData::RowBuilder builder_{ReportFileColumns};
    std::vector<std::pair<int, QByteArray>> irregular_;
};

void ReportFilePlainCopy::shareRowsWith(const GridData &table)
{
    if (rows_ && count_ > 0 && table.sharesRows(*rows_, 1, count_))
        rows_ = std::make_shared<GridData>(table);
}

QString ReportFilePlainCopy::text() const
{
    QString out = identification_ + QLatin1Char('\n');
    if (!rows_)
        return out;
    auto irregular = irregular_.begin();
    for (int r = 1; r <= count_; ++r) {
        if (irregular != irregular_.end() && irregular->first == r) {
            out += Cp1250::decode(irregular->second);
            ++irregular;
        } else {
            std::array<CellView, ReportFileColumns> cells;
            rows_->cellViews(r, cells.data(), ReportFileColumns);
            for (const CellView &cell : cells) {
                const qsizetype at = out.size();
                out.resize(at + cell.size());
                QChar *dst = out.data() + at;
                for (qsizetype i = 0; i < cell.size(); ++i)
                    dst[i] = cell.at(i);
                out += QLatin1Char(';');
            }
        }
        out += QLatin1Char('\n');
    }
    return out;
}

ReportFileContents ReadReportFileData(QByteArrayView bytes, PlainCopy copy)
{
    ReportFileContents out;
    if (bytes.size() < ReportFileSignature.size()
        || memcmp(bytes.data(), ReportFileSignature.data(), size_t(ReportFileSignature.size()))
               != 0) {
        out.error = RecordFileError::NotAReportFile;
        return out;
    }
    ReportFileDecoder decoder(out, copy);
    decoder.expectBytes(bytes.size() - ReportFileSignature.size());
    decoder.take(bytes.data() + ReportFileSignature.size(),
                 bytes.size() - ReportFileSignature.size(), true);
    decoder.finish();
    return out;
}

RecordFileError ReportFileReader::open(const QString &fileName)
{
    file_.close();
    file_.setFileName(fileName);
    if (!file_.open(QIODevice::ReadOnly))
        return RecordFileError::CannotOpen;
    // Another kind of file, however large, is told by its first 13 bytes.
    const QByteArray head = file_.read(ReportFileSignature.size());
    if (head != QByteArrayView(ReportFileSignature)) {
        file_.close();
        return RecordFileError::NotAReportFile;
    }
    return RecordFileError::None;
}

ReportFileContents ReportFileReader::read(PlainCopy copy)
{
    ReportFileContents out;
    if (!file_.isOpen()) {
        out.error = RecordFileError::CannotOpen;
        return out;
    }
    ReportFileDecoder decoder(out, copy);
    decoder.expectBytes(file_.size() - file_.pos());
    // A piece holds several of the largest blocks, so every block fits whole.
    constexpr qsizetype Piece = 1 << 20;
    QByteArray buffer;
    qsizetype held = 0;
    bool readFailed = false;
    while (!decoder.done()) {
        buffer.resize(held + Piece);
        const qint64 got = file_.read(buffer.data() + held, Piece);
        readFailed = got < 0;
        const bool atEnd = got <= 0;
        held += std::max<qint64>(got, 0);
        const qsizetype taken = decoder.take(buffer.constData(), held, atEnd);
        if (atEnd)
            break;
        std::memmove(buffer.data(), buffer.constData() + taken, size_t(held - taken));
        held -= taken;
    }
    file_.close();
    decoder.finish();
    // A file that could not be read to its end is not taken for a whole one.
    if (readFailed && out.error == RecordFileError::None)
        out.error = RecordFileError::Truncated;
    return out;
}

ReportFileContents ReadReportFile(const QString &fileName, PlainCopy copy)
{
    ReportFileReader reader;
    const RecordFileError opened = reader.open(fileName);
    if (opened != RecordFileError::None) {
        ReportFileContents out;
        out.error = opened;
        return out;
    }
    return reader.read(copy);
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
    std::array<CellView, ReportFileColumns> cells;
    auto recordLength = [&cells] {
        qsizetype length = ReportFileColumns; // a ";" after each cell
        for (const CellView &cell : cells)
            length += cell.size();
        return length;
    };
    // First the lengths: a record that a reader would refuse stops the save
    // before anything is built, and the file's size is known exactly.
    qsizetype total = ReportFileSignature.size() + 2 + id.size() + 2;
    for (int r = 1; r < grid.rowCount(); ++r) {
        grid.cellViews(r, cells.data(), ReportFileColumns);
        const qsizetype length = recordLength();
        if (length > ReportFileMaxBlock) {
            result.error = RecordFileError::RecordTooLong;
            result.row = r;
            return result;
        }
        total += 2 + length + 2;
    }
    out.resize(total);

    char *p = out.data();
    std::memcpy(p, ReportFileSignature.data(), size_t(ReportFileSignature.size()));
    p += ReportFileSignature.size();
    *p++ = static_cast<char>((id.size() >> 8) & 0xFF);
    *p++ = static_cast<char>(id.size() & 0xFF);
    std::memcpy(p, id.constData(), size_t(id.size()));
    p += id.size();
    *p++ = '\r';
    *p++ = '\n';

    Rc4Keystream keystream(ProtocolKey());
    for (int r = 1; r < grid.rowCount(); ++r) {
        grid.cellViews(r, cells.data(), ReportFileColumns);
        const qsizetype length = recordLength();
        *p++ = static_cast<char>((length >> 8) & 0xFF);
        *p++ = static_cast<char>(length & 0xFF);
        char *record = p;
        for (const CellView &cell : cells) {
            p = cell.writeCp1250(p, ";"); // a ";" would split the cell on reading
            *p++ = ';';
        }
        keystream.crypt(record, length);
        *p++ = '\r';
        *p++ = '\n';
    }
    Q_ASSERT(p == out.constData() + out.size());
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
