/*
 * Builds the simplified and the full text report of a weld table, line by line, into a LineSink.
 * begin writes the identification and the headers and clears ErrorCodeUsed. addRows writes each
 * weld's line or block and marks its error code. end writes the simplified report's legend from
 * those marks. build collects the lines into a list, while FileWriter sends the same pieces as
 * UTF-8 with CR LF. begin must come first, because it sets the layout and width that addRows and
 * end use.
 */
#include "reports/TextReport.h"

#include "records/GridData.h"
#include "records/WeldDetails.h"
#include "reports/FixedWidthExport.h"
#include "reports/WeldLineLayout.h"
#include "texts/Tekstyekranowe.h"
#include "util/Cp1250.h"

#include <algorithm>

namespace TextReport {

namespace {

// clang-format off
const TextPair SimplifiedHeader1{
    u"|   Data   |Godz.|Nr.|A|Prod|     Typ      |Uzad|Czas zgrzew.|Czas zgrzew.|Czas studz.|Temperat.|Rezystancja |Nr   |Nazwa operatora     |Lokalizacja zgrzewu |Numer budowy        |",
    u"|   Date   |Time |Nr.|A|Manu|   Fitting    |Uset|Welding time|Weld.time   |Cooling    |Ambient  |Fitt.resis- |Error|Operator name       |Job location        |Job reference       |"};
const TextPair SimplifiedHeader2{
    u"| zgrzewu  |zgrz.|   |M|kszt|  ksztaltki   |[V] |wymagany [s]|wykonany [s]|wykonany[m]|otocz.[C]|kszt. [Ohm] |Bledu|                    |                    |                    |",
    u"|          |     |   |M|fact|     type     |[V] |set.     [s]|elapsed  [s]|elapsed [m]|temper[C]|tance [Ohm] |     |                    |                    |                    |"};
// clang-format on

QString repeated(char c, int n)
{
    return QString(n, QLatin1Char(c));
}

} // namespace

QStringList simplifiedHeader(int language)
{
    return {SimplifiedHeader1.text(language), SimplifiedHeader2.text(language)};
}

QString printableAscii(const QString &line)
{
    QString out = line;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        // A character whose code-page byte falls inside 32..126 takes that byte. Any other becomes
        // a blank, including a letter with a diacritic, whose byte lies above 126.
        if (u >= 32 && u <= 126)
            continue;
        const auto b = static_cast<unsigned char>(Cp1250::encodeChar(c));
        c = (b >= 32 && b <= 126) ? QLatin1Char(static_cast<char>(b)) : QLatin1Char(' ');
    }
    return out;
}

QString codePageText(const QString &line)
{
    QString out = line;
    for (QChar &c : out) {
        if (c.unicode() >= 32 && c.unicode() <= 126)
            continue;
        // The character becomes whatever its code-page byte decodes back to. A decoded control
        // character, such as a tab, becomes a blank.
        const QChar d = Cp1250::decodeChar(static_cast<unsigned char>(Cp1250::encodeChar(c)));
        c = d.category() == QChar::Other_Control ? QLatin1Char(' ') : d;
    }
    return out;
}

QString suggestedFileName(const QString &loadedFileName, const QString &welderModel,
                          const QString &welderSerial)
{
    // Serial example: "SN:1234 N5" gives "1234 N5" after the colon, then "1234 " before the N, and
    // chop drops the last character, giving "1234". Without an "N" the serial is empty, and the
    // name ends in "_".
    if (loadedFileName.isEmpty()) {
        QString serial = welderSerial;
        if (const qsizetype colon = serial.indexOf(QLatin1Char(':')); colon >= 0)
            serial = serial.mid(colon + 1);
        const qsizetype n = serial.indexOf(QLatin1Char('N'));
        serial = n < 0 ? QString() : serial.left(n);
        serial.chop(1);
        const QString built = welderModel.trimmed() + QLatin1Char('_') + serial;
        QString name;
        for (const QChar c : built)
            if (c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('_')
                || c == QLatin1Char('-'))
                name += c;
        return name;
    }
    // Only the file's own extension changes, never a folder's name.
    const QString ext = FixedWidthExport::extensionOf(loadedFileName);
    // The match is case-sensitive on these two spellings, so ".Dat" is left unchanged. Any
    // extension containing one of them, such as ".DATA", is replaced.
    for (const char *kind : {"dat", "DAT", "xls", "XLS"})
        if (ext.contains(QLatin1String(kind)))
            return loadedFileName.left(loadedFileName.size() - ext.size()) + QLatin1String(".txt");
    return loadedFileName;
}

// The reserve counts UTF-16 units, so lines with non-ASCII characters may grow past it.
QByteArray fileBytes(const QStringList &lines)
{
    QByteArray out;
    qsizetype size = 0;
    for (const QString &l : lines)
        size += l.size() + 2;
    out.reserve(size);
    for (const QString &l : lines) {
        out += l.toUtf8();
        out += "\r\n";
    }
    return out;
}

// Row 0 is never reported, because addRows starts at row 1.
int Builder::endRow() const
{
    return in_.grid->rowCount();
}

void Builder::begin(int layout, const LineSink &out)
{
    const int lang = in_.language;
    layout_ = layout;
    const bool simplified = layout == Simplified;
    // The simplified line has a fixed width; the full block is wider when the config register asks
    // for traceability codes.
    width_ = simplified ? WeldLineLayout::LineWidth
                        : WeldLineLayout::blockWidth(in_.welderConfigRegister);
    out(codePageText(TxtPrintWelderLabel.text(lang) + in_.identification));
    if (simplified) {
        out(repeated('_', width_));
        for (const QString &h : simplifiedHeader(lang))
            out(h);
        out(repeated('-', width_));
    } else {
        out(repeated('-', width_));
        for (const TextPair &h : FullReportBlockHeader)
            out(h.text(lang).left(width_));
        out(repeated('-', width_));
    }
    // Cleared here so that a reused Builder's legend lists only this report's codes.
    ErrorCodeUsed.reset();
}

void Builder::addRows(int from, int to, const LineSink &out)
{
    const GridData &grid = *in_.grid;
    const int lang = in_.language;
    const bool simplified = layout_ == Simplified;
    const QString rule = simplified ? QString() : repeated('-', width_);
    // For example, addRows(0, 5000) on a 300-row table writes rows 1..299.
    from = std::max(from, 1);
    to = std::min(to, grid.rowCount());
    for (int r = from; r < to; ++r) {
        // The spare row of a table without welds is no weld.
        if (WeldLineLayout::isEmptyRow(grid, r))
            continue;
        const std::optional<int> code = WeldDetails::rowErrorCode(grid, r, in_.dataKind);
        // A missing code, or one outside 0..22, is not marked and never reaches the legend.
        if (code && *code >= 0 && *code < static_cast<int>(ErrorCodeUsed.size()))
            ErrorCodeUsed.set(static_cast<size_t>(*code));
        if (simplified) {
            out(printableAscii(WeldLineLayout::weldLine(grid, r, in_.dataKind, lang)));
        } else {
            for (const QString &l : WeldLineLayout::weldBlock(grid, r, in_.dataKind, lang, width_))
                out(codePageText(l));
            out(rule);
        }
    }
}

void Builder::end(const LineSink &out)
{
    // The full report has no tail.
    if (layout_ != Simplified)
        return;
    const int lang = in_.language;
    out(repeated('-', width_));
    out(LegendTitle.text(lang));
    bool any = false;
    for (size_t code = 0; code < ErrorCodeUsed.size(); ++code) {
        if (!ErrorCodeUsed.test(code))
            continue;
        if (const std::optional<QString> legend =
                WeldDetails::errorLegendText(static_cast<int>(code), lang)) {
            out(*legend);
            any = true;
        }
    }
    // The closing underscore line is written only when at least one code had legend text.
    if (any)
        out(repeated('_', width_));
}

QStringList Builder::build(int layout)
{
    QStringList lines;
    const int rows = std::max(0, endRow() - 1);
    // The full layout allows five lines per weld plus its header lines.
    lines.reserve(layout == Simplified ? rows + 40 : rows * 5 + 8);
    const LineSink out = [&lines](const QString &l) { lines << l; };
    begin(layout, out);
    // Uses the same begin, addRows and end as the pieced writers, so both produce the same lines.
    addRows(1, endRow(), out);
    end(out);
    return lines;
}

namespace {

// Appends each line as UTF-8 and CR LF.
LineSink utf8Lines(QByteArray &bytes)
{
    // Captures `bytes` by reference, so the sink is used only inside the call that owns the array.
    return [&bytes](const QString &l) {
        bytes += l.toUtf8();
        bytes += "\r\n";
    };
}

} // namespace

QByteArray FileWriter::head()
{
    QByteArray bytes;
    builder_.begin(layout_, utf8Lines(bytes));
    return bytes;
}

QByteArray FileWriter::rows(int from, int to)
{
    QByteArray bytes;
    // About a line of 180 or a block of five lines of 127 bytes a row.
    bytes.reserve(qsizetype(std::max(0, to - from)) * (layout_ == Simplified ? 184 : 640));
    builder_.addRows(from, to, utf8Lines(bytes));
    return bytes;
}

QByteArray FileWriter::tail()
{
    QByteArray bytes;
    builder_.end(utf8Lines(bytes));
    return bytes;
}

} // namespace TextReport
