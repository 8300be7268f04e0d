#pragma once
// Small helpers used across the program: Base64, keyed RC4, the enciphered
// form of texts kept in the settings file, "<br/>" line joining and splitting,
// two string splitters, the internet check and the size of a file.
//
// All are free functions without state of their own. Windows that keep a
// TMyUtils object (their member Utils) call the same functions through it.

#include "util/Base64.h"
#include "util/Rc4.h"

#include <QString>
#include <QStringList>
#include <optional>

// The RC4 key of stored texts (17 bytes, a build setting).
QByteArrayView StoredTextKey();

// Room for a stored text: its bytes (Windows-1250), zero bytes after them.
inline constexpr int StoredTextBufferSize = 100;

// The enciphered, printable form of text for the settings file: always 136
// Base64 characters. Nothing when the text takes more than 100 bytes; such a
// text can't be stored without losing its end.
std::optional<QString> EncryptStoredText(const QString &text);
// The inverse: the deciphered bytes up to the first zero byte, at most 100.
QString DecryptStoredText(const QString &stored);

// The five characters that end every line of a joined text, matched exactly.
inline constexpr char16_t BreakTag[] = u"<br/>";

// Each line trimmed of characters with codes up to 32 and followed by "<br/>";
// lines that are empty after trimming are dropped.
QString JoinWithBreakTags(const QStringList &lines);
// The parts before each "<br/>" (possibly empty); the part after the last tag
// is not a line, so a text without a tag gives no lines.
QStringList SplitAtBreakTags(const QString &text);
// The lines a stored memo text (company data, report subtitle) shows: the
// parts before each "<br/>", then what follows the last tag (a file edited by
// hand may hold a line without its tag, or no tag at all).
QStringList MemoLines(const QString &stored);

// Cuts source at every delimiter: n delimiters give n + 1 fields, an empty
// field is stored as one blank. Returns the number of fields.
int SplitByDelimiter(const QString &source, QChar delimiter, QStringList &fields);
// The runs of characters between delimiters; never an empty token.
void SplitTokens(const QString &source, QChar delimiter, QStringList &tokens);

// The size of the file in bytes, or -1 when it can't be opened for reading.
qint64 GetFileSizeByName(const QString &fileName);

class TMyUtils {
public:
    static QString Base64Encode(const void *bytes, qsizetype count)
    {
        return ::Base64Encode(bytes, count);
    }
    static QByteArray Base64Decode(QStringView text) { return ::Base64Decode(text); }
    static void Rc4CryptWithKey(QByteArrayView key, void *buffer, qsizetype count)
    {
        ::Rc4CryptWithKey(key, buffer, count);
    }
    static void Rc4DecryptWithKey(QByteArrayView key, void *buffer, qsizetype count)
    {
        ::Rc4DecryptWithKey(key, buffer, count);
    }
    static std::optional<QString> EncryptStoredText(const QString &text)
    {
        return ::EncryptStoredText(text);
    }
    static QString DecryptStoredText(const QString &stored) { return ::DecryptStoredText(stored); }
    static QString JoinWithBreakTags(const QStringList &lines)
    {
        return ::JoinWithBreakTags(lines);
    }
    static QStringList SplitAtBreakTags(const QString &text) { return ::SplitAtBreakTags(text); }
    static int SplitByDelimiter(const QString &source, QChar delimiter, QStringList &fields)
    {
        return ::SplitByDelimiter(source, delimiter, fields);
    }
    static void SplitTokens(const QString &source, QChar delimiter, QStringList &tokens)
    {
        ::SplitTokens(source, delimiter, tokens);
    }
    static qint64 GetFileSizeByName(const QString &fileName)
    {
        return ::GetFileSizeByName(fileName);
    }
};
