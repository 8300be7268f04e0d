/*
 * Converts between plain text and rich text bytes. write emits a fixed header and then each line's
 * characters, escaped or encoded. read walks the bytes once, keeping a stack of per-group states,
 * so that skipping and the fallback count are undone when a group closes. It collects only the
 * text found outside skipped groups. The two functions share one convention: lines are separated
 * by \par, and a final \par closes the text rather than starting an empty line.
 */
#include "platform/RichText.h"

#include "util/Cp1250.h"

#include <QList>

namespace RichText {

bool isRichText(const QByteArray &bytes)
{
    // Only the opening bytes are checked, so a file that starts this way but is broken later still
    // counts, and read keeps whatever text it can reach.
    return bytes.startsWith("{\\rtf");
}

QByteArray write(const QString &text)
{
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1250\\deff0\\uc1"
                     "{\\fonttbl{\\f0\\fmodern\\fcharset238 Courier New;}}\r\n"
                     "\\pard\\f0\\fs20 ";
    // Splitting keeps empty lines: "a\n\nb" gives three lines, written as "a", \par, nothing,
    // \par, "b".
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // \par goes only between lines here; one more follows the last line, and read drops that
        // final "\n" again.
        if (i > 0)
            out += "\\par\r\n";
        for (const QChar c : lines[i]) {
            const char16_t u = c.unicode();
            // These three characters are RTF syntax, so each gets a backslash in front; read turns
            // "\{" back into "{".
            if (u == '\\' || u == '{' || u == '}') {
                out += '\\';
                out += char(u);
            } else if (u == '\t') {
                out += "\\tab ";
            } else if (u == '\r') {
                // A carriage return is dropped, so text with "\r\n" endings gives the same file as
                // text with "\n"; only "\n" separates lines.
                continue;
            } else if (u >= 0x20 && u < 0x80) {
                out += char(u);
            } else if (const char b = Cp1250::encodeChar(c); b != '?' && u >= 0x80) {
                out += "\\'" + QByteArray::number(quint8(b), 16).rightJustified(2, '0');
            } else {
                // Signed 16-bit, then the one fallback character \uc1 announced.
                out += "\\u" + QByteArray::number(qint16(u)) + '?';
            }
        }
    }
    // Closes the last paragraph and the outer group that the header opened.
    out += "\\par\r\n}\r\n";
    return out;
}

namespace {

bool isLetter(char c)
{
    // Control words are made of ASCII letters only, so the test ignores the locale and non-ASCII
    // letters.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Groups whose contents are no text of the document.
bool isSkippedDestination(const QByteArray &word)
{
    // Checked against every control word, not only a group's first. A match marks the current
    // group, and the group nested in it, as skipped until it closes. "fldinst" is listed but a
    // field's result group is not, so a field's shown text is still read.
    static const char *const skipped[] = {"fonttbl",
                                          "colortbl",
                                          "stylesheet",
                                          "info",
                                          "pict",
                                          "header",
                                          "footer",
                                          "headerl",
                                          "headerr",
                                          "headerf",
                                          "footerl",
                                          "footerr",
                                          "footerf",
                                          "footnote",
                                          "object",
                                          "themedata",
                                          "colorschememapping",
                                          "latentstyles",
                                          "datastore",
                                          "listtable",
                                          "listoverridetable",
                                          "rsidtbl",
                                          "generator",
                                          "xmlnstbl",
                                          "fldinst",
                                          "filetbl",
                                          "revtbl"};
    for (const char *s : skipped)
        if (word == s)
            return true;
    return false;
}

struct GroupState {
    bool skip = false;
    int uc = 1;
};

} // namespace

// Example: write("a\nb") reads back as follows. The font table group is skipped, \pard, \f0 and
// \fs20 change nothing, and "a", \par, "b", \par give "a\nb\n". The final newline is then chopped,
// leaving "a\nb".
QString read(const QByteArray &rtf)
{
    QString text;
    // Starts with one outermost state that is never popped, so stack.last() is always valid, even
    // for a file with more '}' than '{'.
    QList<GroupState> stack{GroupState{}};
    // Any \ansicpg other than 1250 switches raw bytes and \' escapes to a Latin-1 mapping. Under
    // \ansicpg1252, for example, byte 0xE9 becomes U+00E9.
    bool cp1250 = true;
    int toSkip = 0; // fallback characters after a \u
    const qsizetype n = rtf.size();
    qsizetype i = 0;

    auto put = [&](QChar c) {
        if (toSkip > 0) {
            --toSkip;
            return;
        }
        if (!stack.last().skip)
            text += c;
    };

    while (i < n) {
        const char c = rtf[i];
        if (c == '{') {
            // Pushes a copy of the parent's state, so nested groups inherit skip and uc.
            stack.append(stack.last());
            toSkip = 0;
            ++i;
            // "{\*\dest ...}": a destination a reader may ignore.
            if (i + 1 < n && rtf[i] == '\\' && rtf[i + 1] == '*')
                stack.last().skip = true;
            continue;
        }
        if (c == '}') {
            // An unmatched '}' is ignored rather than popping the outermost state.
            if (stack.size() > 1)
                stack.removeLast();
            toSkip = 0;
            ++i;
            continue;
        }
        // Raw line breaks in RTF are not text; line breaks come only from \par and its kin.
        if (c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        if (c != '\\') {
            put(cp1250 ? Cp1250::decodeChar(quint8(c)) : QChar::fromLatin1(c));
            ++i;
            continue;
        }
        // A control symbol or word.
        ++i;
        // A backslash at the very end of the input ends reading.
        if (i >= n)
            break;
        const char s = rtf[i];
        // A control symbol is a backslash and exactly one non-letter, with no parameter and no
        // delimiter.
        if (!isLetter(s)) {
            ++i;
            switch (s) {
            case '\\':
            case '{':
            case '}':
                put(QLatin1Char(s));
                break;
            case '~':
                put(QChar(0x00A0));
                break;
            case '_':
                put(QLatin1Char('-'));
                break;
            case '\'': {
                // Needs two more bytes. With fewer, nothing is consumed and the loop reads what
                // remains as plain text. With two that are not hex, both are consumed and nothing
                // is added.
                if (i + 2 <= n) {
                    bool ok = false;
                    const int b = rtf.mid(i, 2).toInt(&ok, 16);
                    i += 2;
                    if (ok)
                        put(cp1250 ? Cp1250::decodeChar(quint8(b)) : QChar(b));
                }
                break;
            }
            // A backslash followed by a line break is RTF's other spelling of \par.
            case '\r':
            case '\n':
                put(QLatin1Char('\n'));
                break;
            default: // \- \* \: and the like carry no text
                break;
            }
            continue;
        }
        // A control word is its letters, an optional signed number, and at most one space that
        // belongs to the word.
        const qsizetype wordStart = i;
        while (i < n && isLetter(rtf[i]))
            ++i;
        const QByteArray word = rtf.mid(wordStart, i - wordStart);
        bool hasParam = false;
        int param = 0;
        const qsizetype paramStart = i;
        // A lone '-' or a number too large for int makes toInt fail, so hasParam stays false and
        // the word is treated as having no parameter.
        if (i < n && (rtf[i] == '-' || isDigit(rtf[i]))) {
            ++i;
            while (i < n && isDigit(rtf[i]))
                ++i;
            param = rtf.mid(paramStart, i - paramStart).toInt(&hasParam);
        }
        // Only one space is the delimiter; any further spaces are text.
        if (i < n && rtf[i] == ' ')
            ++i;

        if (word == "par" || word == "line" || word == "sect" || word == "page") {
            put(QLatin1Char('\n'));
        } else if (word == "tab") {
            put(QLatin1Char('\t'));
        } else if (word == "u" && hasParam) {
            // Negative parameters are the signed 16-bit form that write uses: -255 + 65536 =
            // 65281, i.e. U+FF01.
            const QChar ch(char16_t(param < 0 ? param + 65536 : param));
            toSkip = 0;
            if (!stack.last().skip)
                text += ch;
            toSkip = stack.last().uc;
        } else if (word == "uc" && hasParam) {
            stack.last().uc = qMax(0, param);
        } else if (word == "ansicpg" && hasParam) {
            // Only 1250 keeps the Cp1250 decoding.
            cp1250 = param == 1250;
        } else if (word == "emdash") {
            put(QChar(0x2014));
        } else if (word == "endash") {
            put(QChar(0x2013));
        } else if (word == "bullet") {
            put(QChar(0x2022));
        } else if (word == "lquote") {
            put(QChar(0x2018));
        } else if (word == "rquote") {
            put(QChar(0x2019));
        } else if (word == "ldblquote") {
            put(QChar(0x201C));
        } else if (word == "rdblquote") {
            put(QChar(0x201D));
        } else if (isSkippedDestination(word)) {
            // Skips the rest of the current group; braces inside it still push and pop as usual.
            stack.last().skip = true;
        }
        // Any other word changes only the look.
    }
    // Lines end in \par alone: a carriage return given as \u13 or \'0d is
    // no text of its own (the raw bytes are skipped above as well).
    text.remove(QLatin1Char('\r'));
    // The last paragraph's mark ends the text, not a line of its own.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    // Returns the collected text with carriage returns removed and the final newline chopped.
    return text;
}

} // namespace RichText
