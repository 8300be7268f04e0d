#pragma once
// Windows-1250: the 8-bit code page of every file and link text the program
// shares with the welder and with files written by earlier versions (settings,
// event log, .dat and .xls files). One codec, used wherever 8-bit text crosses
// a file or the link.

#include <QByteArray>
#include <QString>

namespace Cp1250 {

// Every byte maps to one character; the five unassigned bytes map to the C1
// control characters of the same value, so decoding never loses a byte.
QString decode(const QByteArray &bytes);
QString decode(const char *data, qsizetype size);

// Characters outside the code page become '?'.
QByteArray encode(const QString &text);

char encodeChar(QChar c);
QChar decodeChar(unsigned char b);

} // namespace Cp1250
