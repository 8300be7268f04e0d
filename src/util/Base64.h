#pragma once
// Base64 with the standard alphabet (A-Z, a-z, 0-9, "+", "/") and "=" padding.

#include <QByteArray>
#include <QString>
#include <QStringView>

// The encoding of count bytes, padded with "=" to a multiple of 4 characters.
QString Base64Encode(const void *bytes, qsizetype count);
QString Base64Encode(const QByteArray &bytes);

// Decodes up to the first "=" or the first character outside the alphabet (a
// blank or line break included) and returns what came before it. A last group
// of 2 or 3 characters gives 1 or 2 bytes; a lone last character gives none.
QByteArray Base64Decode(QStringView text);
