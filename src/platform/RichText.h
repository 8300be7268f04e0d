#pragma once
// Rich text files (RTF) of the text view: what the text view writes when its
// contents are saved under a ".rtf" name, and what it reads back from any
// rich text file. Only the text travels: lines, tabs and every character;
// fonts, colours and pictures of a file written elsewhere are skipped.

#include <QByteArray>
#include <QString>

namespace RichText {

// True when `bytes` begin as a rich text file does ("{\rtf").
bool isRichText(const QByteArray &bytes);

// The lines of `text` (separated by "\n") as a rich text file in a fixed
// font: characters of the Windows-1250 code page as such, others as Unicode.
QByteArray write(const QString &text);

// The text of a rich text file, its paragraphs separated by "\n".
QString read(const QByteArray &rtf);

} // namespace RichText
