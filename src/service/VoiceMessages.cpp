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
    return file.read(CompanionSizeMax);
}

} // namespace

std::vector<ListRow> ListMessages(const QString &folder)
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
            grid[n] = {QString::number(n), wav, companion->text, UnknownStateText};
        } else {
            unknown.push_back(place);
        }
        grid.emplace_back();
        ++place;
    }
    grid.pop_back();

    // A file without a message is marked in the row of its place, or where
    // that row holds a message, in the next row that holds none.
    for (std::size_t row : unknown) {
        while (row < grid.size() && !(grid[row].number.isEmpty() && grid[row].text.isEmpty()))
            ++row;
        if (row == grid.size())
            grid.emplace_back();
        grid[row].text = UnknownMessageText;
    }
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

SoundData LoadSoundData(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, 0, QStringLiteral("Nie można otworzyć pliku %1.").arg(name)};
    const qint64 total = file.size() - WavHeaderSize;
    if (total <= 0)
        return {{}, 0, QStringLiteral("Plik %1 nie zawiera danych dźwięku.").arg(name)};
    if (!file.seek(WavHeaderSize))
        return {{}, 0, QStringLiteral("Nie można odczytać pliku %1.").arg(name)};
    const QByteArray bytes = file.read(MessageDataSize);
    if (bytes.isEmpty())
        return {{}, 0, QStringLiteral("Nie można odczytać pliku %1.").arg(name)};
    return {bytes, total, {}};
}

QByteArray MessagePage(const QByteArray &sound, int index)
{
    QByteArray page = sound.mid(qsizetype(index) * PageSize, PageSize);
    page.append(PageSize - page.size(), '\0');
    return page;
}

// ---- Pages ----

int FirstPage(int number)
{
    return number * PagesPerMessage - (PagesPerMessage - 1);
}

int LastPage(int number)
{
    return number * PagesPerMessage;
}

CommandFrame PageFrame(int page)
{
    CommandFrame frame = PanelCommandFrame(PanelCommand::SBZaprogramujClick);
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
