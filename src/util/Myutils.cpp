/*
 * Implements the shared helpers. A stored text becomes Windows-1250 bytes, zero-padded to a
 * 100-byte buffer, enciphered with RC4 under the build's key and encoded in Base64, and decrypting
 * undoes each step in reverse. The file also holds the "<br/>" joining and splitting of memo
 * texts, two delimiter splitters and a file-size probe.
 */
#include "util/Myutils.h"

#include "BuildSettings.h"
#include "util/Cp1250.h"

#include <QFile>
#include <algorithm>
#include <array>

// sizeof counts the string literal's terminating zero, hence the minus one; the key must be
// exactly Rc4KeyLength bytes.
static_assert(sizeof(BuildSettings::StoredTextKey) - 1 == Rc4KeyLength);

QByteArrayView StoredTextKey()
{
    return QByteArrayView(BuildSettings::StoredTextKey, sizeof(BuildSettings::StoredTextKey) - 1);
}

std::optional<QString> EncryptStoredText(const QString &text)
{
    const QByteArray bytes = Cp1250::encode(text);
    if (bytes.size() > StoredTextBufferSize)
        return std::nullopt;
    // All 100 bytes are enciphered, not just the text, so the zero padding marks the text's end
    // after deciphering and the output length is fixed: 100 bytes give 34 Base64 groups, or 136
    // characters.
    std::array<quint8, StoredTextBufferSize> buffer{};
    std::copy(bytes.begin(), bytes.end(), buffer.begin());
    Rc4CryptWithKey(StoredTextKey(), buffer.data(), buffer.size());
    return Base64Encode(buffer.data(), buffer.size());
}

QString DecryptStoredText(const QString &stored)
{
    const QByteArray decoded = Base64Decode(stored);
    std::array<quint8, StoredTextBufferSize> buffer{};
    // Decoded input longer than the buffer is cut to its 100 bytes.
    std::copy_n(decoded.begin(), std::min<qsizetype>(decoded.size(), StoredTextBufferSize),
                buffer.begin());
    Rc4DecryptWithKey(StoredTextKey(), buffer.data(), buffer.size());
    // The text ends at the first zero byte, or after all 100 bytes when none is zero.
    const auto end = std::find(buffer.begin(), buffer.end(), quint8(0));
    return Cp1250::decode(reinterpret_cast<const char *>(buffer.data()), end - buffer.begin());
}

static QStringView trimmedOfControls(QStringView line)
{
    while (!line.isEmpty() && line.front().unicode() <= 32)
        line = line.sliced(1);
    while (!line.isEmpty() && line.back().unicode() <= 32)
        line.chop(1);
    return line;
}

QString JoinWithBreakTags(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines) {
        const QStringView trimmed = trimmedOfControls(line);
        if (trimmed.isEmpty())
            continue;
        text += trimmed;
        text += QStringView(BreakTag);
    }
    return text;
}

QStringList SplitAtBreakTags(const QString &text)
{
    QStringList lines;
    const QStringView tag(BreakTag);
    qsizetype from = 0;
    for (qsizetype at; (at = text.indexOf(tag, from, Qt::CaseSensitive)) >= 0;
         from = at + tag.size())
        lines.append(text.sliced(from, at - from));
    return lines;
}

QStringList MemoLines(const QString &stored)
{
    QStringList lines = SplitAtBreakTags(stored);
    const QStringView tag(BreakTag);
    const qsizetype last = stored.lastIndexOf(tag);
    // rest is where the text after the last tag starts, or 0 when there is no tag, so "x" alone
    // gives the single line "x".
    const qsizetype rest = last < 0 ? 0 : last + tag.size();
    if (rest < stored.size())
        lines.append(stored.mid(rest));
    return lines;
}

int SplitByDelimiter(const QString &source, QChar delimiter, QStringList &fields)
{
    fields = source.split(delimiter, Qt::KeepEmptyParts);
    for (QString &field : fields) {
        if (field.isEmpty())
            field = QStringLiteral(" ");
    }
    return int(fields.size());
}

void SplitTokens(const QString &source, QChar delimiter, QStringList &tokens)
{
    tokens = source.split(delimiter, Qt::SkipEmptyParts);
}

qint64 GetFileSizeByName(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return file.size();
}
