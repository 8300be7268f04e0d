// The voice messages' folder: any set of WAV files and companion texts is
// listed and loaded without a fault. Each input record is one byte of name,
// one byte choosing the extension, two bytes of length (little end first)
// and the file's bytes. The listing puts message n in row n, marks each file
// without a message once, and a sound file loads the bytes after its header,
// at most one message's worth.
#include "service/VoiceMessages.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>

namespace {

const QString Extensions[] = {QStringLiteral(".wav"), QStringLiteral(".txt"),
                              QStringLiteral(".WAV"), QStringLiteral(".TXT"),
                              QStringLiteral(".Wav"), QString()};

// A file name from one byte: a few letters, so that companions meet.
QString fileName(uint8_t name, uint8_t extension)
{
    static const char letters[] = "aAbB1_";
    QString base;
    for (int k = 0; k < 3; ++k, name /= 6)
        base += QLatin1Char(letters[name % 6]);
    return base + Extensions[extension % std::size(Extensions)];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir folder;
    if (!folder.isValid())
        abort();
    const QDir dir(folder.path());
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden))
        QFile::remove(dir.filePath(name));

    std::map<QString, QByteArray> files;
    for (size_t i = 0; i + 4 <= size;) {
        const QString name = fileName(data[i], data[i + 1]);
        const size_t length = std::min<size_t>(data[i + 2] | data[i + 3] << 8, size - i - 4);
        files[name] = QByteArray(reinterpret_cast<const char *>(data + i + 4), qsizetype(length));
        i += 4 + length;
    }
    for (const auto &[name, bytes] : files) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            abort();
    }

    int wavs = 0;
    for (const auto &[name, bytes] : files) {
        if (!name.endsWith(QLatin1String(".wav"), Qt::CaseInsensitive))
            continue;
        ++wavs;
        const Voice::SoundData sound = Voice::LoadSoundData(dir.filePath(name));
        // What loads is the data chunk of a WAV: bytes of the file, at most
        // one message of them; a refusal loads nothing.
        if (sound.error.isEmpty()
                ? !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE" || sound.bytes.isEmpty()
                      || sound.bytes.size() > Voice::MessageDataSize
                      || sound.totalSize < sound.bytes.size() || !bytes.contains(sound.bytes)
                : !sound.bytes.isEmpty())
            abort();
        const Voice::WavHeader header = Voice::ReadWavHeader(dir.filePath(name));
        if (header.error.isEmpty() != (bytes.size() >= Voice::WavHeaderSize)
            || (header.error.isEmpty() && header.bytes != bytes.left(Voice::WavHeaderSize)))
            abort();
    }

    const std::vector<Voice::ListRow> rows = Voice::ListMessages(dir.path());
    int unknown = 0;
    QSet<QString> listed;
    for (size_t row = 0; row < rows.size(); ++row) {
        const Voice::ListRow &r = rows[row];
        if (r.text == Voice::UnknownMessageText && r.number.isEmpty()) {
            ++unknown;
        } else if (!r.number.isEmpty()) {
            if (r.number != QString::number(row + 1) || !files.count(r.file)
                || listed.contains(r.file))
                abort();
            listed.insert(r.file);
        }
    }
    if (unknown + listed.size() > wavs || (wavs > 0 && unknown + listed.size() == 0)
        || rows.size() > size_t(std::max(wavs, Voice::MessageNumberMax)) + 1)
        abort();
    return 0;
}
