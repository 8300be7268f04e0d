#pragma once
// Windows-1250: the 8-bit code page of every file and link text the program
// shares with the welder and with files written by earlier versions (settings,
// event log, .dat and .xls files). One codec, used wherever 8-bit text crosses
// a file or the link.

#include <QByteArray>
#include <QString>
#include <array>

namespace Cp1250 {

namespace detail {
// Characters of the bytes 0x80 to 0xFF.
extern const std::array<char16_t, 128> HighChars;
} // namespace detail

// The character of one byte, for loops that decode byte by byte.
inline char16_t decodeUnit(unsigned char b)
{
    return b < 0x80 ? char16_t(b) : detail::HighChars[b - 0x80];
}

// The byte of a character; false (and `out` untouched) when the code page
// has none.
bool tryEncode(char16_t c, char &out);

// Every byte maps to one character; the five unassigned bytes map to the C1
// control characters of the same value, so decoding never loses a byte.
QString decode(const QByteArray &bytes);
QString decode(const char *data, qsizetype size);

// Characters outside the code page become '?'.
QByteArray encode(const QString &text);

char encodeChar(QChar c);
QChar decodeChar(unsigned char b);

} // namespace Cp1250
