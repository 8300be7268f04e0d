// The program log's text: any bytes decode, as UTF-8 or as Windows-1250, and
// the text given back in its code page reads as the bytes it came from (line
// ends made LF; in UTF-8 a character cut at either end of a tail may be left
// out). The tail of a log file starts where the file's end is, or after a
// line break, and reads as those bytes decoded. The first input byte says
// whether the bytes are a file's tail, the next two (little end first) how
// much of the file the preview reads; the rest is the log.
#include "util/Cp1250.h"
#include "util/LogText.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

namespace {

QByteArray lineEndsLf(QByteArray bytes)
{
    return bytes.replace("\r\n", "\n");
}

// The text's bytes in Windows-1250; empty when a character has none.
std::optional<QByteArray> cp1250(const QString &text)
{
    QByteArray out;
    for (const QChar c : text) {
        char b = 0;
        if (!Cp1250::tryEncode(c.unicode(), b))
            return std::nullopt;
        out.append(b);
    }
    return out;
}

void checkDecoded(const QByteArray &bytes, bool startsMidFile)
{
    const QString text = DecodeLogText(bytes, startsMidFile);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return; // said to be UTF-8: malformed bytes show as replacement marks
    const QByteArray lf = lineEndsLf(bytes);
    if (cp1250(text) == lf)
        return;
    // Read as UTF-8: at most three bytes of a cut character left out at the
    // start of a tail (a byte order mark after them counts for nothing), and
    // at most three of one cut at the end.
    const QByteArray utf8 = text.toUtf8();
    for (qsizetype cut = 0; cut <= (startsMidFile ? 3 : 0); ++cut) {
        for (const qsizetype bom : {0, 3}) {
            if (bom && lf.mid(cut, 3) != "\xEF\xBB\xBF")
                continue;
            const QByteArray rest = lf.mid(cut + bom);
            if (rest.startsWith(utf8) && rest.size() - utf8.size() <= 3)
                return;
        }
    }
    abort();
}

void checkTail(const QByteArray &bytes, qint64 maxBytes)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Events.log"));
    {
        // A new file each time: a file cut short and written again is flushed
        // to the disk on closing by some file systems, which is slow.
        QFile::remove(path);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            abort();
    }
    const LogTail tail = ReadLogTail(path, maxBytes);
    const qint64 size = bytes.size();
    if (!tail.error.isEmpty() || tail.fileSize != size || tail.leftOut < 0 || tail.leftOut > size)
        abort();
    if (size <= maxBytes) {
        if (tail.leftOut != 0 || tail.text != DecodeLogText(bytes))
            abort();
        return;
    }
    // From the end's first byte, cut in a line, or from a line start.
    const QByteArray rest = bytes.mid(tail.leftOut);
    if (tail.leftOut == size - maxBytes
            ? tail.text != DecodeLogText(rest, true)
            : tail.leftOut < size - maxBytes || bytes.at(tail.leftOut - 1) != '\n'
                  || tail.text != DecodeLogText(rest))
        abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3)
        return 0;
    const bool startsMidFile = data[0] & 1;
    const qint64 maxBytes = data[1] | data[2] << 8;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 3), qsizetype(size - 3));
    checkDecoded(bytes, startsMidFile);
    checkTail(bytes, maxBytes);
    return 0;
}
