/*
 * Encodes bytes as standard Base64 text with '=' padding, three bytes to four characters, and
 * decodes such text back.
 */
#include "util/Base64.h"

namespace {

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Gives the 6-bit value of an alphabet character, or -1 for anything else, including '='.
int sextetOf(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= 'A' && u <= 'Z')
        return u - 'A';
    if (u >= 'a' && u <= 'z')
        return u - 'a' + 26;
    if (u >= '0' && u <= '9')
        return u - '0' + 52;
    if (u == '+')
        return 62;
    if (u == '/')
        return 63;
    return -1;
}

} // namespace

QString Base64Encode(const void *bytes, qsizetype count)
{
    const auto *data = static_cast<const quint8 *>(bytes);
    QString text;
    // Example: 4 bytes reserve (6/3)*4 = 8 characters, and the last group, holding one byte, ends
    // in "==".
    text.reserve((count + 2) / 3 * 4);
    for (qsizetype n = 0; n < count; n += 3) {
        const qsizetype left = count - n;
        const quint32 group = (quint32(data[n]) << 16) | (left > 1 ? quint32(data[n + 1]) << 8 : 0)
                              | (left > 2 ? quint32(data[n + 2]) : 0);
        text += QLatin1Char(Alphabet[(group >> 18) & 63]);
        text += QLatin1Char(Alphabet[(group >> 12) & 63]);
        text += left > 1 ? QLatin1Char(Alphabet[(group >> 6) & 63]) : QLatin1Char('=');
        text += left > 2 ? QLatin1Char(Alphabet[group & 63]) : QLatin1Char('=');
    }
    return text;
}

QString Base64Encode(const QByteArray &bytes)
{
    return Base64Encode(bytes.constData(), bytes.size());
}

QByteArray Base64Decode(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(text.size() / 4 * 3 + 2);
    quint32 bits = 0;
    int bitCount = 0;
    for (QChar c : text) {
        const int sextet = sextetOf(c);
        // Decoding stops at the first character outside the alphabet, so padding, spaces or line
        // breaks end the output there.
        if (sextet < 0)
            break;
        bits = (bits << 6) | quint32(sextet);
        bitCount += 6;
        // A byte is emitted once 8 bits are pending: over four characters bitCount goes 6, 4, 2, 0
        // and three bytes come out. Leftover bits fewer than 8 are dropped.
        if (bitCount >= 8) {
            bitCount -= 8;
            bytes.append(static_cast<char>((bits >> bitCount) & 0xFF));
        }
    }
    return bytes;
}
