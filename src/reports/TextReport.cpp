#include "reports/TextReport.h"

#include "records/GridData.h"
#include "records/WeldDetails.h"
#include "reports/FixedWidthExport.h"
#include "reports/WeldLineLayout.h"
#include "texts/Tekstyekranowe.h"
#include "util/Cp1250.h"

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
        const QChar d = Cp1250::decodeChar(static_cast<unsigned char>(Cp1250::encodeChar(c)));
        c = d.category() == QChar::Other_Control ? QLatin1Char(' ') : d;
    }
    return out;
}

QString suggestedFileName(const QString &loadedFileName, const QString &welderModel,
                          const QString &welderSerial)
{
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
    for (const char *kind : {"dat", "DAT", "xls", "XLS"})
        if (ext.contains(QLatin1String(kind)))
            return loadedFileName.left(loadedFileName.size() - ext.size()) + QLatin1String(".txt");
    return loadedFileName;
}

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

QStringList Builder::build(int layout)
{
    const GridData &grid = *in_.grid;
    const int lang = in_.language;
    const bool simplified = layout == Simplified;
    const int width = simplified ? WeldLineLayout::LineWidth
                                 : WeldLineLayout::blockWidth(in_.welderConfigRegister);

    QStringList out;
    out.reserve(simplified ? grid.rowCount() + 40 : grid.rowCount() * 5 + 8);
    out << codePageText(TxtPrintWelderLabel.text(lang) + in_.identification);
    if (simplified) {
        out << repeated('_', width) << simplifiedHeader(lang) << repeated('-', width);
    } else {
        out << repeated('-', width);
        for (const TextPair &h : FullReportBlockHeader)
            out << h.text(lang).left(width);
        out << repeated('-', width);
    }

    ErrorCodeUsed.reset();
    for (int r = 1; r < grid.rowCount(); ++r) {
        // The spare row of a table without welds is no weld.
        if (WeldLineLayout::isEmptyRow(grid, r))
            continue;
        const std::optional<int> code = WeldDetails::rowErrorCode(grid, r, in_.dataKind);
        if (code && *code >= 0 && *code < static_cast<int>(ErrorCodeUsed.size()))
            ErrorCodeUsed.set(static_cast<size_t>(*code));
        if (simplified) {
            out << printableAscii(WeldLineLayout::weldLine(grid, r, in_.dataKind, lang));
        } else {
            for (const QString &l : WeldLineLayout::weldBlock(grid, r, in_.dataKind, lang, width))
                out << codePageText(l);
            out << repeated('-', width);
        }
    }

    if (simplified) {
        out << repeated('-', width) << LegendTitle.text(lang);
        bool any = false;
        for (size_t code = 0; code < ErrorCodeUsed.size(); ++code) {
            if (!ErrorCodeUsed.test(code))
                continue;
            if (const std::optional<QString> legend =
                    WeldDetails::errorLegendText(static_cast<int>(code), lang)) {
                out << *legend;
                any = true;
            }
        }
        if (any)
            out << repeated('_', width);
    }
    return out;
}

} // namespace TextReport
