/*
 * Builds the 80-column text report of the weld table, or of the text view's lines, as Windows-1250
 * bytes. TableReportWriter fills the ChunkedReport calls: head() gives the title and header texts,
 * rows() gives the welds and opens a block with its own column titles whenever the reference
 * changes, and tail() gives the framed legend. The block in progress lives in the writer, so
 * rows() must get its ranges in order and each once. Every line goes through Out.
 */
#include "reports/FixedWidthExport.h"

#include "records/GridData.h"
#include "records/WeldDetails.h"
#include "records/WeldTable.h"
#include "util/Cp1250.h"

#include <algorithm>
#include <span>

namespace FixedWidthExport {

namespace {

// clang-format off
const std::array<const char *, 19> LegendPolish = {{
    "|  +  - zgrzew prawidlowy zaakceptowany klawiszem TAK.                         |",
    "|  -  - brak akceptacji zgrzewu klawiszem.                                     |",
    "|Nr 1 - brak zasilania lub wylaczenie zgrzewarki                               |",
    "|Nr 2 - brak styku w obwodzie grzania.                                         |",
    "|Nr 3 - przerwanie grzania kl. STOP.                                           |",
    "|                                                                              |",
    "|NR/OP - Numer operatora                                                       |",
    "|NR/ZGRZ. - Numer kolejny zgrzewu                                              |",
    "|A/R - Rodzaj nastawy: A-automatyczna(skaner), R-reczna                        |",
    "|PROD/KSZT - Nazwa producenta elektrozlaczki.                                  |",
    "|Uzad - Napiecie zadane przez operatora lub za pomoca skanera.                 |",
    "|Uwyk - Wartosc srednia napiecia podczas zgrzewania.                           |",
    "|Czz  - Wartosc czasu zgrzewania zadanego podczas nastawy.                     |",
    "|Czw  - Rzeczywisty czas (w sekundach) zgrzewania.                             |",
    "|Sz - Wartosc czasu studzenia zadanego podczas nastawy.  [min]                 |",
    "|Sw   - Rzeczywisty czas (w minutach) studzenia.                               |",
    "|To/stC - Temperatura otoczenia w momencie nastawy zgrzewania.                 |",
    "|REZ/omy - Wartosc rezystancji elektrozlaczki. [W Ohmach]                      |",
    "|OC/EN - Ocena zgrzewu przez operatora lub numer bledu.                        |",
}};
// The English legend has no blank line after the three error entries, so it holds 18 lines to the
// Polish 19; the span in TemplateTexts lets tail() walk either length.
const std::array<const char *, 18> LegendEnglish = {{
    "|  +  - Fusion correct,  accepted by pressing the OK key.                      |",
    "|  -  - Fusion  not accepted by the user.                                      |",
    "|Nr 1 - No power supply  or device turned off                                  |",
    "|Nr 2 - Output  circuit broken (no fitting)                                    |",
    "|Nr 3 - Fusion  interruped with the STOP key.                                  |",
    "|OPER - Unique operator ID number                                              |",
    "|FUS./NR  - Weld number                                                        |",
    "|A/M - AUTOMATIC/MANUAL fusion parameters setting.                             |",
    "|PRODUCER - Name of the fitting producer.                                      |",
    "|Uset - Voltage set by the operator or by using the scanner.                   |",
    "|Uavr - Average fitting voltage during fusion.                                 |",
    "|Ts   - fusion  time set by the operator or by the scanner.                    |",
    "|Te   - Fusion  time (in seconds) elapsed during fusion.                       |",
    "|Cs - Cooling time set by the operator or by the scanner.[min                  |",
    "|Ce   - Cooling time (in minutes) elapsed during fusion.                       |",
    "|Ta/o^C - Ambient temperature at the time of fusion  setup.[C                  |",
    "|RES/ohm - Resistance of the electrofitting. [Ohm].                            |",
    "|EVAL - Fusion  result evaluation or fusion  error if occured.                 |",
}};
// clang-format on

struct TemplateTexts {
    const char *title;
    const char *blockLabel;
    const char *header1;
    const char *header2;
    const char *legendTitle;
    std::span<const char *const> legend;
};

// Indexed by TemplateSet (0 Polish, 1 English); header1 and header2 are the column titles, on the
// same 80-character grid as the data rows (63 field characters plus 17 separators).
const TemplateTexts Templates[2] = {
    {"                         WYKAZ ZGRZEWOW", "Numer budowy:",
     "|   DATA   |GODZ.|NR| NR |A|PROD|   TYP    |Uzad|Uwyk|Czz|Czw|Sz|Sw|To |REZ |OC|",
     "| ZGRZEWU  |ZGRZ.|OP|ZGRZ|M|KSZT|KSZTALTKI |[V] |[V] |sek|sek|mi|mi|stC|omy |EN|",
     "|LEGENDA                                                                       |",
     LegendPolish},
    {"                         FUSION REPORT", "Construction site ID:",
     "| FUSION   |FUSIO|OP|FUS.|A|PROD|ELECTROFIT|Uset|Uavr|Ts |Te |Cs|Ce|Ta | RES|EV|",
     "|  DATE    |TIME |ER|NR  |M|UCER|-TING TYPE|[V] |[V] |sec|sec|mi|mi|o^C|ohm |AL|",
     "|LEGEND                                                                        |",
     LegendEnglish},
};

// The third header row holds only separators and closes the column titles before the '-' rule.
const char EmptyHeaderLine[] =
    "|          |     |  |    | |    |          |    |    |   |   |  |  |   |    |  |";

// Control characters of a cell would break the line: they become blanks.
QString withoutControls(QString text)
{
    // Works in place on the copy: codes 0 to 31 and 127 each become one blank, so the text keeps
    // its length.
    for (QChar &c : text)
        if (c.unicode() < 32 || c.unicode() == 127)
            c = QLatin1Char(' ');
    return text;
}

// Collects the report's lines as Windows-1250 bytes, each ended by CR LF.
class Out {
public:
    void line(const QString &text)
    {
        // Each line is encoded on its own and ended with CR LF; the bytes collect until take().
        bytes_ += Cp1250::encode(text);
        bytes_ += "\r\n";
    }
    void line(const char *latin1) { line(QString::fromLatin1(latin1)); }
    void rule(char c) { line(QString(LineWidth, QLatin1Char(c))); }
    // Moves the bytes out rather than copying them; each head(), rows() and tail() call fills its
    // own Out.
    QByteArray take() { return std::move(bytes_); }
    void reserve(qsizetype n) { bytes_.reserve(n); }

private:
    QByteArray bytes_;
};

} // namespace

QString extensionOf(const QString &fileName)
{
    // Scans back from the end and stops at the first separator: "a.b.txt" gives ".txt", and
    // "C:\dir.v2\report" meets the "\" first and gives an empty extension.
    for (qsizetype i = fileName.size() - 1; i >= 0; --i) {
        const QChar c = fileName.at(i);
        if (c == QLatin1Char('.'))
            return fileName.mid(i);
        if (c == QLatin1Char('\\') || c == QLatin1Char('/') || c == QLatin1Char(':'))
            break;
    }
    return {};
}

bool isHtmlRequest(const QString &fileName)
{
    // Any extension holding "htm" counts, so ".xhtml" asks for HTML as well.
    return extensionOf(fileName).contains(QLatin1String("htm"));
}

QString targetFileName(const QString &fileName)
{
    // Compared lower-cased: "a.HTML" stays, "a.xhtml" becomes "a.xhtml.htm", "a.csv" becomes
    // "a.csv.txt" and "a.TXT" stays.
    const QString ext = extensionOf(fileName).toLower();
    if (isHtmlRequest(fileName))
        return ext == QLatin1String(".htm") || ext == QLatin1String(".html")
                   ? fileName
                   : fileName + QLatin1String(".htm");
    return ext == QLatin1String(".txt") ? fileName : fileName + QLatin1String(".txt");
}

std::array<QString, 16> rowValues(const GridData &grid, int row, const QString &dataKind)
{
    namespace Dat = WeldTable::Dat;
    // Trimmed first, so tabs at a cell's ends are dropped; only inner control characters turn into
    // blanks.
    auto cell = [&](int column) { return withoutControls(grid.cell(column, row).trimmed()); };
    QString error;
    // Every other field uses its DAT number in both layouts, since all lie below the evaluation
    // column where the layouts agree. For XLS the error comes from WeldDetails::rowErrorCode, or
    // is UnknownErrorText when that yields none.
    if (dataKind == WeldTable::KindXls) {
        const std::optional<int> code = WeldDetails::rowErrorCode(grid, row, dataKind);
        error = code ? QString::number(*code) : WeldDetails::UnknownErrorText;
    } else {
        // Other kinds copy the error-code cell as it stands.
        error = cell(Dat::ErrorCode);
    }
    return {cell(Dat::Date),         cell(Dat::Time),
            cell(Dat::Operator),     cell(Dat::WeldNo),
            cell(Dat::SettingMode),  cell(Dat::FittingMaker),
            cell(Dat::FittingType),  cell(Dat::VoltageSet),
            cell(Dat::VoltageAvg),   cell(Dat::WeldTimeSet),
            cell(Dat::WeldTimeDone), cell(Dat::CoolTimeSet),
            cell(Dat::CoolTimeDone), cell(Dat::AmbientTemp),
            cell(Dat::Resistance),   error};
}

QString blockKey(const GridData &grid, int row)
{
    // The raw reference cell, untrimmed, so two references that differ only by blanks start
    // separate blocks.
    return grid.cell(WeldTable::Dat::Reference, row);
}

static const TemplateTexts &templatesOf(const TableReport &report)
{
    // Any template set other than English takes the Polish texts.
    return Templates[report.templateSet == English ? 1 : 0];
}

int TableReportWriter::endRow() const
{
    return report_.grid->rowCount();
}

QByteArray TableReportWriter::head()
{
    const TemplateTexts &t = templatesOf(report_);
    Out out;
    out.line(t.title);
    out.line(QString());
    QString identification = report_.identification;
    // Only leading spaces are removed; control characters in the identification are then blanked.
    while (identification.startsWith(QLatin1Char(' ')))
        identification.remove(0, 1);
    out.line(withoutControls(identification));
    out.line(withoutControls(report_.headerText1));
    out.line(withoutControls(report_.headerText2));
    out.line(QString());
    return out.take();
}

QByteArray TableReportWriter::rows(int from, int to)
{
    const GridData &grid = *report_.grid;
    const TemplateTexts &t = templatesOf(report_);
    // Clamped to the grid, so a range starting at 0 or running past the end reaches neither the
    // header row nor missing rows.
    from = std::max(from, 1);
    to = std::min(to, grid.rowCount());
    Out out;
    // About 82 bytes a row (80 characters plus CR LF) and 1024 for block headers: 500 rows reserve
    // 42,024 bytes.
    out.reserve(static_cast<qsizetype>(std::max(0, to - from)) * (LineWidth + 2) + 1024);
    QString line;
    for (int r = from; r < to; ++r) {
        if (grid.isRowEmpty(r)) // the spare row of a table without welds
            continue;
        const QString key = blockKey(grid, r);
        // A block starts whenever the reference differs from the last weld written, also across
        // calls because keyInProgress_ lives in the writer; references A, A, B, A give three
        // blocks.
        if (key != keyInProgress_) {
            // The '-' rule closes the previous block, so the report's first block opens without
            // it.
            if (anyWeldWritten_)
                out.rule('-');
            out.line(QString::fromLatin1(t.blockLabel) + withoutControls(key));
            out.rule('_');
            out.line(t.header1);
            out.line(t.header2);
            out.line(EmptyHeaderLine);
            out.rule('-');
            keyInProgress_ = key;
        }
        const std::array<QString, 16> values = rowValues(grid, r, report_.dataKind);
        line.clear();
        for (size_t i = 0; i < values.size(); ++i) {
            line += QLatin1Char('|');
            // Pads on the left to the field's width, so "7" in the 3-wide ambient field becomes "
            // 7"; a longer value is not cut and that line grows past 80 characters.
            line += values[i].rightJustified(FieldWidths[i], QLatin1Char(' '));
        }
        line += QLatin1Char('|');
        out.line(line);
        anyWeldWritten_ = true;
    }
    return out.take();
}

QByteArray TableReportWriter::tail()
{
    const TemplateTexts &t = templatesOf(report_);
    Out out;
    // A frame line of "|", 78 dashes and "|", 80 characters in all.
    const QString frame =
        QLatin1Char('|') + QString(LineWidth - 2, QLatin1Char('-')) + QLatin1Char('|');
    out.line(frame);
    out.line(t.legendTitle);
    out.line(frame);
    for (const char *l : t.legend)
        out.line(l);
    out.line(frame);
    return out.take();
}

QByteArray tableReportBytes(const TableReport &report)
{
    // A fresh writer, so the block state starts empty; whole() asks for all rows as one piece.
    return TableReportWriter(report).whole();
}

QByteArray textViewBytes(const QStringList &lines)
{
    Out out;
    // Each line gets one trailing blank; an empty list gives no bytes.
    for (const QString &l : lines)
        out.line(l + QLatin1Char(' '));
    return out.take();
}

} // namespace FixedWidthExport
