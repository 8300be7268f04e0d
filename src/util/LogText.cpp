#include "util/LogText.h"

#include "util/Cp1250.h"

#include <QFile>
#include <QStringDecoder>

#include <optional>

namespace {

bool isContinuationByte(char b)
{
    return (static_cast<unsigned char>(b) & 0xC0) == 0x80;
}

bool hasHighByte(QByteArrayView bytes)
{
    for (char b : bytes)
        if (static_cast<unsigned char>(b) >= 0x80)
            return true;
    return false;
}

// The UTF-8 text of `bytes`, or nothing when they are not well-formed
// UTF-8. A sequence cut at the end stays in the decoder and is left out.
std::optional<QString> strictUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace

QString DecodeLogText(QByteArrayView bytes, bool startsMidFile)
{
    static constexpr char Bom[] = "\xEF\xBB\xBF";
    QString text;
    if (bytes.startsWith(QByteArrayView(Bom, 3))) {
        // Said to be UTF-8: anything malformed shows as a replacement mark.
        text = QString::fromUtf8(bytes.sliced(3));
    } else {
        QByteArrayView body = bytes;
        if (startsMidFile) {
            qsizetype cut = 0;
            while (cut < 3 && cut < body.size() && isContinuationByte(body[cut]))
                ++cut;
            body = body.sliced(cut);
        }
        std::optional<QString> utf8;
        if (hasHighByte(body))
            utf8 = strictUtf8(body);
        // The whole tail counts for Windows-1250: the bytes skipped above
        // are letters there.
        text = utf8 ? std::move(*utf8) : Cp1250::decode(bytes.data(), bytes.size());
    }
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

LogTail ReadLogTail(const QString &fileName, qint64 maxBytes)
{
    LogTail tail;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        tail.error = file.errorString();
        return tail;
    }
    tail.fileSize = file.size();
    qint64 start = 0;
    if (tail.fileSize > maxBytes && maxBytes >= 0) {
        start = tail.fileSize - maxBytes;
        if (!file.seek(start)) {
            tail.error = file.errorString();
            return tail;
        }
    }
    QByteArray bytes = file.read(tail.fileSize - start);
    if (file.error() != QFileDevice::NoError) {
        tail.error = file.errorString();
        return tail;
    }
    bool cutInLine = start > 0;
    if (cutInLine) {
        // From the next line start, when one comes within the first part.
        const qsizetype lineBreak = bytes.indexOf('\n');
        if (lineBreak >= 0 && lineBreak < bytes.size() / 4) {
            bytes.remove(0, lineBreak + 1);
            start += lineBreak + 1;
            cutInLine = false;
        }
    }
    tail.leftOut = start;
    tail.text = DecodeLogText(bytes, cutInLine);
    return tail;
}
