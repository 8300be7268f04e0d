/*
 * Renders one weld row of a GridData as fixed-width text, either as a single report line or as a
 * block of four lines, by writing cells into blank templates whose '|' bars stay in place. Each
 * row function starts from lineTemplate or blockTemplate and uses a LineWriter to write each field
 * at a fixed column, padding or cutting it so the line length does not change. Helpers decide what
 * a field shows: the fitting type code from the DAT or XLS form of the type cell, its short name
 * in the chosen language, the weld number without leading blanks or zeros, and the error code or
 * error text. Numeric cells pass through fitNumber first, so padded cells shrink to fit their
 * field. weldBlock cuts its lines to the caller's width only at the end, so the narrow block loses
 * just the traceability column.
 */
#include "reports/WeldLineLayout.h"

#include "records/Filters.h"
#include "records/GridData.h"
#include "records/WeldDetails.h"
#include "records/WeldTable.h"

// Codes 92..98 each map to a pair of short names, and fittingShortName picks one by language;
// weldLine pads or cuts a name to its six-character field, while weldBlock writes the whole name,
// so a seven-character name is shortened only in the line layout.
const std::array<FittingShortName, 7> FittingShortNames = {{
    {92, {u"Siod.+.", u"Saddle "}},
    {93, {u"Red Y  ", u"Reducer"}},
    {94, {u"Tro .+.", u"Tap.Tee"}},
    {95, {u"Mufa I ", u"Coupler"}},
    {96, {u"Zasl [", u"Socket"}},
    {97, {u"Troj T", u"Tee   "}},
    {98, {u"Kol C", u"Elbow"}},
}};

// clang-format off
const std::array<TextPair, 4> FullReportBlockHeader = {{
    {u"|Numer zgrzewu           |Nazwa operatora      |Napiecie zadane         |Czas studzenia wymagany |Kod Traceability #1       |",
     u"|Weld number             |Operator name        |Welding voltage-set     |Cooling time expected   |Traceability #1           |"},
    {u"|Data i czas zgrzewu     |Lokalizacja zgrzewu  |Napiecie wykonane       |Czas studzenia wykonany |Kod Traceability #2       |",
     u"|Date and Time           |Job location         |Welding voltage average |Cooling time elapsed    |Traceability #2           |"},
    {u"|Typ Ksztaltki           |Nr referencyjny      |Czas zgrzewania wymagany|Rezystancja ksztaltki   |Kod Traceability #3       |",
     u"|Type of fitting         |Job Reference        |Welding time expected   |Fitting resistance      |Traceability #3           |"},
    {u"|Numer bledu             |Temperatura otoczenia|Czas zgrzewania wykonany|Kod kreskowy ksztaltki  |Kod Traceability #4       |",
     u"|Error code              |Ambient temperature  |Welding time elapsed    |Fitting barcode         |Traceability #4           |"},
}};
// clang-format on

const TextPair LegendTitle = {u"LEGENDA", u"LEGEND"};

namespace WeldLineLayout {

namespace {

namespace Dat = WeldTable::Dat;

// Writes fields into a line of fixed length; nothing lands outside it.
class LineWriter {
public:
    // The writer keeps a reference to the caller's string, so that string must outlive it;
    // weldBlock gives each of its lines its own writer in its own scope.
    explicit LineWriter(QString &line) : line_(line) {}

    // `text` from `pos`, cut to `width` and padded with blanks to it.
    void put(int pos, const QString &text, int width)
    {
        // Every position from pos to pos+width-1 is written, so template characters there become
        // blanks when the text is shorter; for example, put(12, "9:5", 5) writes "9:5  ".
        for (int i = 0; i < width; ++i)
            putChar(pos + i, i < text.size() ? text.at(i) : QLatin1Char(' '));
    }
    // `text` as it stands (no padding), at most `width` characters.
    void putText(int pos, const QString &text, int width = 1 << 20)
    {
        // With the default width the whole text is written; unlike put, this leaves the template
        // characters after the text as they are.
        const int n = std::min<int>(static_cast<int>(text.size()), width);
        for (int i = 0; i < n; ++i)
            putChar(pos + i, text.at(i));
    }
    // `text` cut to `width`, right-aligned so that it ends at `end`.
    void putRight(int end, const QString &text, int width)
    {
        // The field starts at end-width+1: putRight(69, "39", 4) writes "  39" into positions
        // 66..69, and a longer text is cut to its first four characters before it is padded.
        put(end - width + 1, text.left(width).rightJustified(width, QLatin1Char(' ')), width);
    }

private:
    void putChar(int pos, QChar c)
    {
        // A position before 0 or past the end is skipped, which keeps every write inside the
        // template's length.
        if (pos >= 0 && pos < line_.size())
            line_[pos] = c;
    }
    QString &line_;
};

// A numeric cell for a field of `width`: as it stands when it fits; a longer
// cell (a table file pads numbers with blanks to four characters) loses its
// surrounding blanks, then its last characters.
QString fitNumber(const QString &cell, int width)
{
    // Examples with width 4: " 1.2" stays as it is, "  39.5" is trimmed to "39.5", and "123456"
    // becomes "1234".
    if (cell.size() <= width)
        return cell;
    const QString t = cell.trimmed();
    return t.size() <= width ? t : t.left(width);
}

// A cell of the DAT layout read from a table of `dataKind`.
QString cellOf(const GridData &grid, int row, const QString &dataKind, int datColumn)
{
    // Goes through WeldTable::columnFor with dataKind, whereas plain reads the DAT column number
    // directly.
    return grid.cell(WeldTable::columnFor(dataKind, datColumn), row);
}

QString plain(const GridData &grid, int row, int column)
{
    return grid.cell(column, row);
}

// These field widths are shared by weldLine and weldBlock; the date and time widths cut longer
// cells in both layouts.
constexpr int DateWidth = 10;
constexpr int TimeWidth = 5;
constexpr int LineWeldNumberWidth = 4;   // positions 18..21 (a 4-digit number covers the separator)
constexpr int BlockWeldNumberWidth = 21; // positions 1..21, before the setting mark
constexpr int LineErrorCodeWidth = 3;    // positions 112..114

} // namespace

// The blank weld line has bars at the field borders and fixed commas, and a field written over a
// comma replaces it.
QString lineTemplate()
{
    return QStringLiteral(
        "|          |     |   | |    |              |  , |            |            |           |"
        "         |         ,  |     |                    |                    |                   "
        " |");
}

// The blank block line is 125 characters, with bars at 0, 25, 47, 72, 97 and 124, so cutting it to
// 98 ends the narrow block on its last bar.
QString blockTemplate()
{
    return QStringLiteral(
        "|                        |                     |                        |"
        "                        |                          |");
}

int rowFittingType(const GridData &grid, int row, const QString &dataKind)
{
    const QString cell = plain(grid, row, Dat::FittingType);
    // An XLS cell is matched whole against the upper-case names of FittingTypeTable, and a cell
    // with no match gives 0.
    if (dataKind == WeldTable::KindXls) {
        // The table file names the type in Polish capitals, whatever the language.
        for (const FittingType &t : FittingTypeTable)
            if (cell == t.upperName.text(0))
                return t.code;
        return 0;
    }
    // A DAT cell needs two leading digits: "95" or "95x" gives 95, while "9" or " 95" gives 0.
    if (cell.size() < 2 || !cell.at(0).isDigit() || !cell.at(1).isDigit())
        return 0;
    return cell.at(0).digitValue() * 10 + cell.at(1).digitValue();
}

QString fittingShortName(int typeCode, int language)
{
    for (const FittingShortName &f : FittingShortNames)
        if (f.code == typeCode)
            return f.name.text(language);
    return {};
}

bool hasSecondDimension(int typeCode)
{
    return typeCode == 92 || typeCode == 93 || typeCode == 94 || typeCode == 97;
}

QString weldNumberText(const GridData &grid, int row, const QString &)
{
    QString n = plain(grid, row, Dat::WeldNo);
    // "  42" or "0042" is written as its last three characters; "1234" whole.
    qsizetype drop = 0;
    // The loop stops once three characters remain, so "0000" gives "000" and four blanks give
    // three blanks; a cell of three characters or fewer is returned whole.
    while (n.size() - drop > 3
           && (n.at(drop) == QLatin1Char(' ') || n.at(drop) == QLatin1Char('0')))
        ++drop;
    return n.mid(drop);
}

QString errorCodeText(const GridData &grid, int row, const QString &dataKind)
{
    // When WeldDetails::rowErrorCode finds no code, the unknown-error text is used; with a code,
    // an XLS row writes it in decimal and a DAT row writes its raw cell, which weldLine then cuts
    // to three characters.
    const std::optional<int> code = WeldDetails::rowErrorCode(grid, row, dataKind);
    if (!code)
        return WeldDetails::UnknownErrorText;
    if (dataKind == WeldTable::KindXls)
        return QString::number(*code);
    return cellOf(grid, row, dataKind, Dat::ErrorCode);
}

QString errorTextOf(const GridData &grid, int row, const QString &dataKind, int language)
{
    const std::optional<int> code = WeldDetails::rowErrorCode(grid, row, dataKind);
    if (!code)
        return WeldDetails::UnknownErrorText;
    // A code that has no entry in WeldDetails::errorText also falls back to the unknown-error
    // text.
    return WeldDetails::errorText(*code, language).value_or(WeldDetails::UnknownErrorText);
}

QString weldLine(const GridData &grid, int row, const QString &dataKind, int language)
{
    QString line = lineTemplate();
    LineWriter w(line);
    // The type is read once and serves both the short name and the choice of whether to write a
    // second dimension.
    const int type = rowFittingType(grid, row, dataKind);

    w.put(1, plain(grid, row, Dat::Date).left(DateWidth), DateWidth);
    w.put(12, plain(grid, row, Dat::Time).left(TimeWidth), TimeWidth);
    const QString number = weldNumberText(grid, row, dataKind);
    // The field is three characters wide for numbers up to three characters and four for "1234":
    // "42" pads to "42 " at 18..20 and keeps the bar at 21, while "1234" fills 18..21.
    w.put(18, number.left(LineWeldNumberWidth), std::max<int>(3, std::min<int>(4, number.size())));
    w.put(22, plain(grid, row, Dat::SettingMode), 1);
    w.put(24, fitNumber(plain(grid, row, Dat::FittingMaker), 4), 4);
    w.put(29, fittingShortName(type, language), 6);
    w.put(36, fitNumber(plain(grid, row, Dat::Diameter1), 3), 3);
    // Without a second dimension, the '/' and the second diameter stay as template blanks.
    if (hasSecondDimension(type)) {
        w.put(39, QStringLiteral("/"), 1);
        w.put(40, fitNumber(plain(grid, row, Dat::Diameter2), 3), 3);
    }
    w.put(44, fitNumber(plain(grid, row, Dat::VoltageSet), 4), 4);
    w.put(57, fitNumber(plain(grid, row, Dat::WeldTimeSet), 4), 4);
    w.put(70, fitNumber(plain(grid, row, Dat::WeldTimeDone), 4), 4);
    w.put(84, fitNumber(plain(grid, row, Dat::CoolTimeDone), 2), 2);
    // The ambient temperature is trimmed rather than passed through fitNumber, then cut to three
    // characters by put.
    w.put(93, plain(grid, row, Dat::AmbientTemp).trimmed(), 3);
    w.put(105, fitNumber(plain(grid, row, Dat::Resistance), 4), 4);
    // putText leaves the template blanks after a short code, and the width stops a long DAT cell
    // at position 114.
    w.putText(112, errorCodeText(grid, row, dataKind), LineErrorCodeWidth);
    w.put(116, plain(grid, row, Dat::Operator), 20);
    w.put(137, Filters::LocationDisplayText(plain(grid, row, Dat::Location)), 20);
    w.put(158, plain(grid, row, Dat::Reference), 20);
    return line;
}

std::array<QString, BlockLineCount> weldBlock(const GridData &grid, int row,
                                              const QString &dataKind, int language, int width)
{
    std::array<QString, BlockLineCount> lines;
    for (QString &l : lines)
        l = blockTemplate();
    const int type = rowFittingType(grid, row, dataKind);
    // trace reads through cellOf, so the traceability cells and the barcode follow the table kind;
    // all other block fields read DAT columns directly.
    auto trace = [&](int datColumn) { return cellOf(grid, row, dataKind, datColumn); };

    {
        LineWriter w(lines[0]);
        w.putText(1, weldNumberText(grid, row, dataKind), BlockWeldNumberWidth);
        w.put(23, plain(grid, row, Dat::SettingMode), 1);
        w.put(26, plain(grid, row, Dat::Operator), 20);
        // The set voltage is right-aligned to end at 69, with its unit two columns later at 71;
        // the other block lines use the same 69/71 and 92/94 pairs.
        w.putRight(69, fitNumber(plain(grid, row, Dat::VoltageSet), 4), 4);
        w.putText(71, QStringLiteral("V"));
        w.putRight(92, fitNumber(plain(grid, row, Dat::CoolTimeSet), 2), 2);
        w.putText(94, QStringLiteral("min"));
        w.put(98, trace(Dat::Trace1), 26);
    }
    {
        LineWriter w(lines[1]);
        w.putText(1, plain(grid, row, Dat::Date), DateWidth);
        w.putText(19, plain(grid, row, Dat::Time), TimeWidth);
        w.put(26, Filters::LocationDisplayText(plain(grid, row, Dat::Location)), 20);
        w.putRight(69, fitNumber(plain(grid, row, Dat::VoltageAvg), 4), 4);
        w.putText(71, QStringLiteral("V"));
        w.putRight(92, fitNumber(plain(grid, row, Dat::CoolTimeDone), 2), 2);
        w.putText(94, QStringLiteral("min"));
        w.put(98, trace(Dat::Trace2), 26);
    }
    {
        LineWriter w(lines[2]);
        const QString name = fittingShortName(type, language);
        // An unknown type writes no name and no diameters; a known one places the first diameter
        // after one blank: "Tee   " (six characters) puts the diameter at 8..10, '/' at 11 and the
        // second diameter at 12..14, all before the maker at 20.
        if (!name.isEmpty()) {
            const int l = static_cast<int>(name.size());
            w.putText(1, name);
            w.put(l + 2, fitNumber(plain(grid, row, Dat::Diameter1), 3), 3);
            if (hasSecondDimension(type)) {
                w.putText(l + 5, QStringLiteral("/"));
                w.put(l + 6, fitNumber(plain(grid, row, Dat::Diameter2), 3), 3);
            }
        }
        w.put(20, fitNumber(plain(grid, row, Dat::FittingMaker), 4), 4);
        w.put(26, plain(grid, row, Dat::Reference), 20);
        w.putRight(69, fitNumber(plain(grid, row, Dat::WeldTimeSet), 4), 4);
        w.putText(71, QStringLiteral("s"));
        w.putRight(92, fitNumber(plain(grid, row, Dat::Resistance), 4), 4);
        w.putText(94, QStringLiteral("Ohm"));
        w.put(98, trace(Dat::Trace3), 26);
    }
    {
        LineWriter w(lines[3]);
        w.put(1, errorTextOf(grid, row, dataKind, language), 24);
        // The temperature starts where the untrimmed cell of three characters
        // would (45 - its length), and stays in its cell (26..44).
        const QString &ambientCell = plain(grid, row, Dat::AmbientTemp);
        const QString ambient = ambientCell.trimmed().left(19);
        const int untrimmed = std::min<int>(3, static_cast<int>(ambientCell.size()));
        // Examples: the cell " 20" has an untrimmed length of 3 and gives start 42, so "20" lands
        // at 42..43; "-5" gives start 43; a trimmed value of 19 characters starts at 26.
        const int start = 45 - std::max<int>(untrimmed, static_cast<int>(ambient.size()));
        w.putText(start, ambient);
        w.putText(46, QStringLiteral("C"));
        w.putRight(69, fitNumber(plain(grid, row, Dat::WeldTimeDone), 4), 4);
        w.putText(71, QStringLiteral("s"));
        // The barcode fills 73..96, up to the bar at 97, and is padded so the template blanks are
        // replaced.
        w.put(73, cellOf(grid, row, dataKind, Dat::Barcode), 24);
        w.put(98, trace(Dat::Trace4), 26);
    }
    // Cutting at the end lets every row be built at 125 characters; width 98 keeps positions 0..97
    // and drops the traceability fields, and a width above 125 leaves the lines as built.
    for (QString &l : lines)
        l.truncate(width);
    return lines;
}

bool isEmptyRow(const GridData &grid, int row)
{
    return grid.isRowEmpty(row);
}

} // namespace WeldLineLayout
