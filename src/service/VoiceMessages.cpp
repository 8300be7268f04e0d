/*
 * Finds and prepares the welder's voice messages. It lists a folder's WAV files against the
 * message number in each file's companion text, shows a WAV header field by field, and loads the
 * sound data after checking the format chunk against the welder's format. MessagePage cuts the
 * loaded data into fixed pages. FirstPage, LastPage and PageFrame map a message number to the
 * pages and page frames that VoiceExchange sends.
 */
#include "service/VoiceMessages.h"

#include "service/PanelCommands.h"
#include "util/Cp1250.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QtEndian>

namespace Voice {

QString SoundsFolder()
{
    return QStringLiteral("sounds");
}

// ---- Listing ----

std::optional<Companion> ParseCompanion(const QByteArray &bytes)
{
    // The number is whatever precedes the first dot, e.g. " 12.Hello\r\n" gives 12 and "Hello";
    // without a dot the whole text is the number and the text is empty.
    const qsizetype stop = bytes.indexOf('.');
    const QByteArray number = (stop < 0 ? bytes : bytes.left(stop)).trimmed();
    bool ok = false;
    const int n = number.toInt(&ok);
    if (!ok || n < 1 || n > MessageNumberMax)
        return std::nullopt;
    QByteArray text = stop < 0 ? QByteArray() : bytes.mid(stop + 1);
    text.replace("\r\n", "\n");
    if (text.endsWith('\n'))
        text.chop(1);
    return Companion{n, Cp1250::decode(text)};
}

namespace {

std::optional<QByteArray> readCompanion(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // At most CompanionSizeMax bytes are read; a longer file is cut there.
    return file.read(CompanionSizeMax);
}

} // namespace

std::vector<ListRow> ListMessages(const QString &folder, QStringList *sameNumber)
{
    const QDir dir(folder);
    const QStringList wavs = dir.entryList({QStringLiteral("*.wav")}, QDir::Files, QDir::Name);
    // The companions by their names in lower case.
    QHash<QString, QString> texts;
    for (const QString &name : dir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name))
        texts.insert(name.toLower(), name);

    // The grid's rows, its header row included: each file adds one, and one
    // goes at the end; message n takes row n, the grid growing to reach it.
    std::vector<ListRow> grid(2);
    std::vector<std::size_t> unknown; // the places of the files without a message
    std::size_t place = 1;
    for (const QString &wav : wavs) {
        const QString name = wav.left(wav.size() - 3) + QStringLiteral("txt");
        const QString companionName = dir.exists(name) ? name : texts.value(name.toLower());
        std::optional<Companion> companion;
        if (!companionName.isEmpty())
            if (const std::optional<QByteArray> bytes = readCompanion(dir.filePath(companionName)))
                companion = ParseCompanion(*bytes);
        if (companion) {
            const auto n = std::size_t(companion->number);
            if (n >= grid.size())
                grid.resize(n + 1);
            // A later file with the same number replaces the earlier one in its row; the clash is
            // reported only when sameNumber is given.
            if (sameNumber && !grid[n].file.isEmpty())
                sameNumber->append(QStringLiteral("Pliki %1 i %2 podają ten sam numer komunikatu "
                                                  "%3; na liście jest %2.")
                                       .arg(grid[n].file, wav)
                                       .arg(n));
            grid[n] = {QString::number(n), wav, companion->text, UnknownStateText};
        } else {
            unknown.push_back(place);
        }
        grid.emplace_back();
        ++place;
    }
    // Example: with a.wav naming message 3 and b.wav without a companion, the grid resizes to 4
    // rows for row 3, grows by one per file to 6, and this pop leaves rows 0..4; b is later marked
    // in row 2.
    grid.pop_back();

    // A file without a message is marked in the row of its place, or where
    // that row holds a message, in the next row that holds none.
    for (std::size_t row : unknown) {
        // A row counts as free only when both its number and text are empty, so a row already
        // marked unknown is passed over too.
        while (row < grid.size() && !(grid[row].number.isEmpty() && grid[row].text.isEmpty()))
            ++row;
        if (row == grid.size())
            grid.emplace_back();
        grid[row].text = UnknownMessageText;
    }
    // Row 0, the header row, is left out of the returned list.
    return {grid.begin() + 1, grid.end()};
}

// ---- WAV header ----

WavHeader ReadWavHeader(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, QStringLiteral("Nie można odczytać pliku %1.").arg(name)};
    const QByteArray bytes = file.read(WavHeaderSize);
    // A short read leaves bytes empty in the result, which HeaderLines takes as its cue to show
    // only the error.
    if (bytes.size() < WavHeaderSize)
        return {{},
                QStringLiteral("Plik %1 jest za krótki na nagłówek WAV (%2 z %3 bajtów).")
                    .arg(name)
                    .arg(qMax<qsizetype>(bytes.size(), 0))
                    .arg(WavHeaderSize)};
    return {bytes, {}};
}

namespace {

QString tag(const QByteArray &header, int at)
{
    QString text;
    for (int k = at; k < at + 4; ++k) {
        const auto b = static_cast<unsigned char>(header.at(k));
        // Control bytes and DEL show as a dot; other bytes are decoded as CP1250.
        text += b < 0x20 || b == 0x7F ? QChar(u'.') : QChar(Cp1250::decodeUnit(b));
    }
    return text;
}

QString u32(const QByteArray &header, int at)
{
    return QString::number(qFromLittleEndian<quint32>(header.constData() + at));
}

QString u16(const QByteArray &header, int at)
{
    return QString::number(qFromLittleEndian<quint16>(header.constData() + at));
}

} // namespace

QStringList HeaderLines(const WavHeader &header)
{
    if (header.bytes.size() != WavHeaderSize)
        return {header.error};
    const QByteArray &h = header.bytes;
    // Fixed offsets of the canonical WAV layout, with the data chunk header right after a 16-byte
    // fmt body; bytes 36..39 are not shown.
    return {tag(h, 0),
            QStringLiteral("Size: ") + u32(h, 4),
            tag(h, 8),
            tag(h, 12),
            QStringLiteral("Fmt chunk size: ") + u32(h, 16),
            QStringLiteral("PCM (1-TAK): ") + u16(h, 20),
            QStringLiteral("Channels: ") + u16(h, 22),
            QStringLiteral("Sample rate: ") + u32(h, 24),
            QStringLiteral("Bytes per second: ") + u32(h, 28),
            QStringLiteral("Bytes per sample: ") + u16(h, 32),
            QStringLiteral("Bites per sample: ") + u16(h, 34),
            QStringLiteral("Data length: ") + u32(h, 40)};
}

// ---- Sound data ----

namespace {

constexpr int ChunkHeaderSize = 8;
constexpr int FormatFieldsSize = 16;

quint32 le32(const QByteArray &bytes, int at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

quint16 le16(const QByteArray &bytes, int at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

// What of the format chunk differs from the welder's sound; empty when nothing.
QStringList FormatProblems(const QByteArray &fmt)
{
    QStringList problems;
    // Offsets within the fmt body: format code at 0, channels at 2, sample rate at 4, bits per
    // sample at 14; byte rate and block align are not checked.
    if (const int code = le16(fmt, 0); code != WelderSoundFormat)
        problems << QStringLiteral("kodowanie %1 zamiast PCM (1)").arg(code);
    if (const int channels = le16(fmt, 2); channels != WelderChannels)
        problems << QStringLiteral("%1 kanały zamiast %2").arg(channels).arg(WelderChannels);
    if (const quint32 rate = le32(fmt, 4); rate != quint32(WelderSampleRate))
        problems << QStringLiteral("%1 Hz zamiast %2 Hz").arg(rate).arg(WelderSampleRate);
    if (const int bits = le16(fmt, 14); bits != WelderBitsPerSample)
        problems
            << QStringLiteral("%1 bitów na próbkę zamiast %2").arg(bits).arg(WelderBitsPerSample);
    return problems;
}

} // namespace

SoundData LoadSoundData(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    const auto refused = [&](const QString &why) { return SoundData{{}, 0, why.arg(name)}; };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refused(QStringLiteral("Nie można otworzyć pliku %1."));
    const QByteArray riff = file.read(12);
    if (riff.size() < 12 || !riff.startsWith("RIFF") || riff.mid(8, 4) != "WAVE")
        return refused(QStringLiteral("Plik %1 nie jest plikiem WAV (brak nagłówka RIFF/WAVE)."));

    // The chunks one after the other, each padded to an even size.
    const qint64 fileSize = file.size();
    std::optional<QByteArray> fmt;
    qint64 dataAt = -1, dataSize = 0;
    qint64 at = 12;
    // The walk stops once both fmt and data are found, or when no full chunk header fits before
    // the end of the file.
    while (at + ChunkHeaderSize <= fileSize && (!fmt || dataAt < 0)) {
        if (!file.seek(at))
            return refused(QStringLiteral("Nie można odczytać pliku %1."));
        const QByteArray chunk = file.read(ChunkHeaderSize);
        if (chunk.size() < ChunkHeaderSize)
            break;
        const qint64 size = le32(chunk, 4);
        const qint64 body = at + ChunkHeaderSize;
        // Only the first fmt and the first data chunk count; the fmt's first 16 bytes are read
        // right after its header, and any extension is skipped by the size step below.
        if (chunk.startsWith("fmt ") && !fmt) {
            const QByteArray fields = file.read(FormatFieldsSize);
            if (size < FormatFieldsSize || fields.size() < FormatFieldsSize)
                return refused(QStringLiteral("Plik %1 ma niepełny opis formatu (fmt)."));
            fmt = fields;
        } else if (chunk.startsWith("data") && dataAt < 0) {
            dataAt = body;
            // Example: a data chunk claiming 10000 bytes, with only 6000 left after its header,
            // keeps dataSize 6000.
            dataSize = qMin(size, fileSize - body); // a cut file keeps what it holds
        }
        // Odd sizes take one pad byte, e.g. size 7 moves at to body + 8.
        at = body + size + (size & 1);
    }
    // fmt is checked before data, so a file lacking both reports the missing fmt.
    if (!fmt)
        return refused(QStringLiteral("Plik %1 nie ma opisu formatu dźwięku (fmt)."));
    if (const QStringList problems = FormatProblems(*fmt); !problems.isEmpty())
        return {{},
                0,
                QStringLiteral("Plik %1 nie ma formatu zgrzewarki (PCM, %2 kanał, %3 Hz, "
                               "%4 bitów): %5.")
                    .arg(name)
                    .arg(WelderChannels)
                    .arg(WelderSampleRate)
                    .arg(WelderBitsPerSample)
                    .arg(problems.join(QStringLiteral(", ")))};
    if (dataAt < 0 || dataSize <= 0)
        return refused(QStringLiteral("Plik %1 nie zawiera danych dźwięku."));
    if (!file.seek(dataAt))
        return refused(QStringLiteral("Nie można odczytać pliku %1."));
    // At most MessageDataSize bytes are kept, while the full dataSize is returned alongside them.
    const QByteArray bytes = file.read(qMin<qint64>(dataSize, MessageDataSize));
    if (bytes.isEmpty())
        return refused(QStringLiteral("Nie można odczytać pliku %1."));
    return {bytes, dataSize, {}};
}

QByteArray MessagePage(const QByteArray &sound, int index)
{
    QByteArray page = sound.mid(qsizetype(index) * PageSize, PageSize);
    // The last page is padded with zero bytes to PageSize; an index beyond the data gives an
    // all-zero page.
    page.append(PageSize - page.size(), '\0');
    return page;
}

// ---- Pages ----

int FirstPage(int number)
{
    // With PagesPerMessage P, message n covers pages (n-1)*P+1 to n*P, so message 1 starts at page
    // 1.
    return number * PagesPerMessage - (PagesPerMessage - 1);
}

int LastPage(int number)
{
    return number * PagesPerMessage;
}

CommandFrame PageFrame(int page)
{
    CommandFrame frame = PanelCommandFrame(PanelCommand::SBZaprogramujClick);
    // The page number goes high byte first in bytes 5 and 6, e.g. page 300 gives 0x01 and 0x2C;
    // bits above 16 are dropped.
    frame[5] = quint8((page >> 8) & 0xFF);
    frame[6] = quint8(page & 0xFF);
    return frame;
}

QString PageStateText(int page, int lastPage, bool done)
{
    return QStringLiteral("Strona %1 z %2%3")
        .arg(page)
        .arg(lastPage)
        .arg(done ? QStringLiteral(" OK!") : QStringLiteral("..."));
}

} // namespace Voice
