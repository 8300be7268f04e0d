/*
 * Turns a ReportTemplate into XML bytes and back. WritePreparedReport writes one Page element with
 * the paper settings, then each band with its objects, using one element per object class.
 * ReadPreparedReport checks the root and version, then walks the same structure through Reader,
 * whose single ok flag any missing attribute, out-of-range number, bad flag or unknown element
 * clears. Once ok is false, every loop stops, and the result reaches `out` only if nothing failed.
 * Texts that XML cannot carry go as Base64 UTF-8 marked enc="base64", and the two file functions
 * wrap all this with file input and output.
 */
#include "platform/ReportPreparedFile.h"

#include <QFile>
#include <QLocale>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <cmath>
#include <optional>

namespace {

// Limits of sensible values; anything outside them is a damaged file.
constexpr double MaxPaperMm = 2000.0;
// Left and top may be negative down to minus this value, while width, height and band height run
// from 0 up to it.
constexpr double MaxOffsetMm = 2000.0;
constexpr double MaxFontPt = 1000.0;

// The value after the switch only covers an enum value outside the four named kinds; for those
// four, bandKindFromName is the exact inverse of this function.
const char *bandKindName(ReportBandKind kind)
{
    switch (kind) {
    case ReportBandKind::ReportTitle:
        return "ReportTitle";
    case ReportBandKind::PageHeader:
        return "PageHeader";
    case ReportBandKind::MasterData:
        return "MasterData";
    case ReportBandKind::ReportSummary:
        return "ReportSummary";
    }
    return "MasterData";
}

// Tries each of the four kinds against the names the writer uses, so "Footer" or an empty string
// gives nullopt, which the reader counts as a damaged file.
std::optional<ReportBandKind> bandKindFromName(QStringView name)
{
    for (ReportBandKind k : {ReportBandKind::ReportTitle, ReportBandKind::PageHeader,
                             ReportBandKind::MasterData, ReportBandKind::ReportSummary})
        if (name == QLatin1String(bandKindName(k)))
            return k;
    return std::nullopt;
}

// Reader::view accepts exactly these three words, so what is written here always reads back to the
// same value.
const char *alignName(ReportAlign a)
{
    switch (a) {
    case ReportAlign::Width:
        return "width";
    case ReportAlign::Right:
        return "right";
    case ReportAlign::None:
        break;
    }
    return "none";
}

// On reading, any value other than "center" or "right" becomes Left, so this mapping round-trips.
const char *textAlignName(ReportTextAlign a)
{
    switch (a) {
    case ReportTextAlign::Center:
        return "center";
    case ReportTextAlign::Right:
        return "right";
    case ReportTextAlign::Left:
        break;
    }
    return "left";
}

QString number(double v)
{
    // The shortest text that reads back as the same number.
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

// These are the only two spellings Reader::flag accepts; "true" or "yes" would mark the file
// damaged.
QString boolText(bool b)
{
    return b ? QStringLiteral("1") : QStringLiteral("0");
}

// Pads to eight hex digits, so 0xFF000000 becomes "#ff000000" and 0x00FF00 becomes "#0000ff00".
// Every value is therefore nine characters long, which Reader::color requires.
QString colorText(quint32 argb)
{
    return QStringLiteral("#%1").arg(argb, 8, 16, QLatin1Char('0'));
}

// XML 1.0 carries tabs but no other control characters, and a reader turns
// CR into LF: such texts go in Base64.
bool needsEncoding(const QString &text)
{
    for (QChar c : text) {
        const char16_t u = c.unicode();
        // U+FFFE and U+FFFF are not XML characters. Each half of a surrogate pair is flagged too,
        // so any text holding a character outside the Basic Multilingual Plane is written as
        // Base64, as is a text holding a newline.
        if ((u < 0x20 && u != u'\t') || u == 0xFFFE || u == 0xFFFF || c.isSurrogate())
            return true;
    }
    return false;
}

// Writes a child element holding `text`, Base64-encoded with an enc attribute when needed;
// Reader::text undoes this.
void writeText(QXmlStreamWriter &w, const char *element, const QString &text)
{
    w.writeStartElement(QLatin1String(element));
    if (needsEncoding(text)) {
        w.writeAttribute(QStringLiteral("enc"), QStringLiteral("base64"));
        w.writeCharacters(QString::fromLatin1(text.toUtf8().toBase64()));
    } else {
        w.writeCharacters(text);
    }
    w.writeEndElement();
}

// Only adds attributes, so it must come right after writeStartElement or writeEmptyElement and
// before any characters are written.
void writeView(QXmlStreamWriter &w, const ReportView &v)
{
    w.writeAttribute(QStringLiteral("name"), v.Name);
    w.writeAttribute(QStringLiteral("left"), number(v.Left));
    w.writeAttribute(QStringLiteral("top"), number(v.Top));
    w.writeAttribute(QStringLiteral("width"), number(v.Width));
    w.writeAttribute(QStringLiteral("height"), number(v.Height));
    w.writeAttribute(QStringLiteral("align"), QLatin1String(alignName(v.Align)));
}

void writeFont(QXmlStreamWriter &w, const ReportFont &f)
{
    w.writeAttribute(QStringLiteral("fontFamily"), f.Family);
    w.writeAttribute(QStringLiteral("fontSize"), number(f.PointSize));
    w.writeAttribute(QStringLiteral("bold"), boolText(f.Bold));
}

// ---- Reading ----

struct Reader {
    // The flag is sticky: nothing sets it back to true. On failure each getter returns a harmless
    // default so that parsing can go on until a caller checks the flag.
    QXmlStreamReader &xml;
    bool ok = true;

    // A missing attribute clears ok and gives an empty view; callers that compare that view then
    // fall into their error branch.
    QStringView attr(const char *name)
    {
        const QXmlStreamAttributes a = xml.attributes();
        if (!a.hasAttribute(QLatin1String(name))) {
            ok = false;
            return {};
        }
        return a.value(QLatin1String(name));
    }

    double num(const char *name, double min, double max)
    {
        bool good = false;
        const double v = attr(name).toDouble(&good);
        if (!good || !std::isfinite(v) || v < min || v > max) {
            ok = false;
            return min;
        }
        return v;
    }

    bool flag(const char *name)
    {
        // A missing attribute also ends here, as an empty view that is neither "1" nor "0".
        const QStringView v = attr(name);
        if (v == u"1")
            return true;
        if (v != u"0")
            ok = false;
        return false;
    }

    // A flag that files written before it was known leave out: false then.
    bool optionalFlag(const char *name)
    {
        // When the attribute is present, the strict rules of flag apply, so fitWidth="2" still
        // clears ok.
        return xml.attributes().hasAttribute(QLatin1String(name)) && flag(name);
    }

    // A single character, or none when the attribute is absent or empty.
    QChar optionalChar(const char *name)
    {
        // An absent attribute gives an empty view, which is not an error here; only a value longer
        // than one character clears ok.
        const QStringView v = xml.attributes().value(QLatin1String(name));
        if (v.size() > 1)
            ok = false;
        return v.size() == 1 ? v.at(0) : QChar();
    }

    quint32 color(const char *name)
    {
        const QStringView v = attr(name);
        // Only "#" plus eight hex digits is accepted, so "#fff" fails the length test. Eight hex
        // digits always fit in quint32.
        bool good = v.size() == 9 && v.startsWith(u'#');
        const quint32 c = good ? v.mid(1).toUInt(&good, 16) : 0;
        if (!good)
            ok = false;
        return c;
    }

    // The text content of the current element, decoded.
    QString text()
    {
        // The enc attribute must be read before readElementText, because that call moves the
        // reader to the end element, after which attributes() no longer refers to this element.
        const bool base64 = xml.attributes().value(QStringLiteral("enc")) == u"base64";
        const QString raw = xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (!base64)
            return raw;
        // With AbortOnBase64DecodingErrors, a stray character makes decoding fail instead of being
        // skipped over.
        const auto decoded =
            QByteArray::fromBase64Encoding(raw.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded) {
            ok = false;
            return {};
        }
        return QString::fromUtf8(*decoded);
    }

    void view(ReportView &v)
    {
        v.Left = num("left", -MaxOffsetMm, MaxOffsetMm);
        v.Top = num("top", -MaxOffsetMm, MaxOffsetMm);
        v.Width = num("width", 0, MaxOffsetMm);
        v.Height = num("height", 0, MaxOffsetMm);
        const QStringView a = attr("align");
        if (a == u"width")
            v.Align = ReportAlign::Width;
        else if (a == u"right")
            v.Align = ReportAlign::Right;
        else if (a == u"none")
            v.Align = ReportAlign::None;
        else
            ok = false;
    }

    ReportFont font()
    {
        ReportFont f;
        f.Family = attr("fontFamily").toString();
        // A font size of 0 or less is rejected as damaged; 0.1 is the smallest size accepted.
        f.PointSize = num("fontSize", 0.1, MaxFontPt);
        f.Bold = flag("bold");
        return f;
    }

    // Each branch returns with the reader at the object's end element (through text,
    // readElementText or skipCurrentElement). That lets the band loop's next readNextStartElement
    // find the following sibling.
    std::unique_ptr<ReportView> object()
    {
        const QStringView element = xml.name();
        const QString name = attr("name").toString();
        if (element == u"Memo") {
            auto m = std::make_unique<ReportMemo>(name);
            view(*m);
            m->Font = font();
            // A missing textAlign still clears ok through attr, but an unknown word silently
            // becomes Left.
            const QStringView ta = attr("textAlign");
            m->TextAlign = ta == u"center"  ? ReportTextAlign::Center
                           : ta == u"right" ? ReportTextAlign::Right
                                            : ReportTextAlign::Left;
            m->TextColor = color("color");
            m->FillColor = color("fill");
            m->AutoWidth = flag("autoWidth");
            m->Text = text();
            return m;
        }
        if (element == u"RichText") {
            auto r = std::make_unique<ReportRichText>(name);
            view(*r);
            r->Font = font();
            r->Grows = flag("grows");
            r->FitWidth = optionalFlag("fitWidth");
            r->BlockSeparator = optionalChar("blockSeparator");
            // readNextStartElement returns false at the RichText end element, so this reads every
            // L child in order; any other child element clears ok.
            while (ok && xml.readNextStartElement()) {
                if (xml.name() != u"L") {
                    ok = false;
                    break;
                }
                r->Lines.append(text());
            }
            return r;
        }
        if (element == u"Picture") {
            auto p = std::make_unique<ReportPicture>(name);
            view(*p);
            p->Stretched = flag("stretched");
            p->KeepAspectRatio = flag("keepAspectRatio");
            p->Centered = flag("centered");
            p->HighQuality = flag("highQuality");
            p->Transparent = flag("transparent");
            // Image bytes are always Base64, whether or not an enc attribute is present.
            const QString data = xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
            const auto decoded = QByteArray::fromBase64Encoding(
                data.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
            if (!decoded)
                ok = false;
            else
                p->ImageData = *decoded;
            return p;
        }
        if (element == u"Line") {
            auto l = std::make_unique<ReportLine>(name);
            view(*l);
            // The pen width must be between 0 and 50.
            l->PenWidth = num("pen", 0, 50);
            xml.skipCurrentElement();
            return l;
        }
        // A null return makes the band loop stop; ok is already false then, so the whole read ends
        // as Damaged.
        ok = false;
        return nullptr;
    }
};

} // namespace

// Page is written before the bands, but the reader accepts them in any order. Auto-formatting
// indents with one space; readNextStartElement skips that whitespace when reading.
QByteArray WritePreparedReport(const ReportTemplate &report)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(1);
    w.writeStartDocument();
    w.writeStartElement(QLatin1String(PreparedReportFormat::RootElement));
    w.writeAttribute(QStringLiteral("version"), QString::number(PreparedReportFormat::Version));

    // The attributes written next belong to this empty element until the next element starts.
    w.writeEmptyElement(QStringLiteral("Page"));
    w.writeAttribute(QStringLiteral("paperWidth"), number(report.PaperWidth));
    w.writeAttribute(QStringLiteral("paperHeight"), number(report.PaperHeight));
    w.writeAttribute(QStringLiteral("margin"), number(report.Margin));
    w.writeAttribute(QStringLiteral("orientation"),
                     report.Orientation == ReportOrientation::Landscape
                         ? QStringLiteral("landscape")
                         : QStringLiteral("portrait"));

    for (const auto &band : report.Bands) {
        w.writeStartElement(QStringLiteral("Band"));
        w.writeAttribute(QStringLiteral("name"), band->Name);
        w.writeAttribute(QStringLiteral("kind"), QLatin1String(bandKindName(band->Kind)));
        w.writeAttribute(QStringLiteral("height"), number(band->Height));
        w.writeAttribute(QStringLiteral("visible"), boolText(band->Visible));
        w.writeAttribute(QStringLiteral("grows"), boolText(band->Grows));
        w.writeAttribute(QStringLiteral("split"), boolText(band->AllowSplit));
        for (const auto &object : band->Objects) {
            switch (object->objectClass()) {
            case ReportObjectClass::Memo: {
                const auto &m = static_cast<const ReportMemo &>(*object);
                w.writeStartElement(QStringLiteral("Memo"));
                writeView(w, m);
                writeFont(w, m.Font);
                w.writeAttribute(QStringLiteral("textAlign"),
                                 QLatin1String(textAlignName(m.TextAlign)));
                w.writeAttribute(QStringLiteral("color"), colorText(m.TextColor));
                w.writeAttribute(QStringLiteral("fill"), colorText(m.FillColor));
                w.writeAttribute(QStringLiteral("autoWidth"), boolText(m.AutoWidth));
                // Encodes inline instead of calling writeText, because the enc attribute must sit
                // on the Memo element itself, where Reader::text looks for it.
                if (needsEncoding(m.Text)) {
                    w.writeAttribute(QStringLiteral("enc"), QStringLiteral("base64"));
                    w.writeCharacters(QString::fromLatin1(m.Text.toUtf8().toBase64()));
                } else {
                    w.writeCharacters(m.Text);
                }
                w.writeEndElement();
                break;
            }
            case ReportObjectClass::RichText: {
                const auto &r = static_cast<const ReportRichText &>(*object);
                w.writeStartElement(QStringLiteral("RichText"));
                writeView(w, r);
                writeFont(w, r.Font);
                w.writeAttribute(QStringLiteral("grows"), boolText(r.Grows));
                w.writeAttribute(QStringLiteral("fitWidth"), boolText(r.FitWidth));
                // Written only when set and safe as a plain attribute; when it is left out,
                // optionalChar reads back a null QChar.
                if (!r.BlockSeparator.isNull() && !needsEncoding(QString(r.BlockSeparator)))
                    w.writeAttribute(QStringLiteral("blockSeparator"), QString(r.BlockSeparator));
                for (const QString &line : r.Lines)
                    writeText(w, "L", line);
                w.writeEndElement();
                break;
            }
            case ReportObjectClass::Picture: {
                const auto &p = static_cast<const ReportPicture &>(*object);
                w.writeStartElement(QStringLiteral("Picture"));
                writeView(w, p);
                w.writeAttribute(QStringLiteral("stretched"), boolText(p.Stretched));
                w.writeAttribute(QStringLiteral("keepAspectRatio"), boolText(p.KeepAspectRatio));
                w.writeAttribute(QStringLiteral("centered"), boolText(p.Centered));
                w.writeAttribute(QStringLiteral("highQuality"), boolText(p.HighQuality));
                w.writeAttribute(QStringLiteral("transparent"), boolText(p.Transparent));
                w.writeCharacters(QString::fromLatin1(p.ImageData.toBase64()));
                w.writeEndElement();
                break;
            }
            case ReportObjectClass::Line: {
                const auto &l = static_cast<const ReportLine &>(*object);
                // An empty element; Reader::object skips it with skipCurrentElement after reading
                // its attributes.
                w.writeEmptyElement(QStringLiteral("Line"));
                writeView(w, l);
                w.writeAttribute(QStringLiteral("pen"), number(l.PenWidth));
                break;
            }
            // Writes nothing for this class, and the reader has no element for it.
            case ReportObjectClass::Band:
                break;
            }
        }
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

// Parses into a local template, so `out` keeps its old contents on any error. A wrong root or
// version gives UnknownFormat; every later failure gives Damaged.
PreparedReportError ReadPreparedReport(const QByteArray &bytes, ReportTemplate &out)
{
    QXmlStreamReader xml(bytes);
    // The root tells whether the file is ours at all.
    if (!xml.readNextStartElement()
        || xml.name() != QLatin1String(PreparedReportFormat::RootElement))
        return PreparedReportError::UnknownFormat;
    bool versionOk = false;
    // A file whose version is above PreparedReportFormat::Version, or which has no readable
    // version, counts as an unknown format rather than being read in part.
    const int version = xml.attributes().value(QStringLiteral("version")).toInt(&versionOk);
    if (!versionOk || version < 1 || version > PreparedReportFormat::Version)
        return PreparedReportError::UnknownFormat;

    Reader r{xml};
    ReportTemplate report;
    bool pageSeen = false;
    // Page may come anywhere among the bands, and if it appears more than once, the last one's
    // values stand. The file must have at least one Page, which the check at the end enforces.
    while (r.ok && xml.readNextStartElement()) {
        if (xml.name() == u"Page") {
            // Paper sides must be between 10 and 2000 mm. On a 210 x 297 sheet the margin check
            // below rejects any margin from 104.5 mm up, since 2 × 104.5 = 209 is not below 210 −
            // 1.
            report.PaperWidth = r.num("paperWidth", 10, MaxPaperMm);
            report.PaperHeight = r.num("paperHeight", 10, MaxPaperMm);
            report.Margin = r.num("margin", 0, MaxPaperMm);
            const QStringView o = r.attr("orientation");
            if (o == u"landscape")
                report.Orientation = ReportOrientation::Landscape;
            else if (o != u"portrait")
                r.ok = false;
            // The margins must leave something to print on.
            if (2 * report.Margin >= std::min(report.PaperWidth, report.PaperHeight) - 1)
                r.ok = false;
            pageSeen = true;
            // Moves to the Page end element so the next readNextStartElement moves on to the
            // following sibling instead of stopping at that end element.
            xml.skipCurrentElement();
        } else if (xml.name() == u"Band") {
            // A missing kind attribute gives an empty name and thus nullopt, so it ends the read
            // the same way an unknown kind does.
            const std::optional<ReportBandKind> kind = bandKindFromName(r.attr("kind"));
            if (!kind) {
                r.ok = false;
                break;
            }
            ReportBand *band =
                report.addBand(r.attr("name").toString(), *kind, r.num("height", 0, MaxPaperMm));
            band->Visible = r.flag("visible");
            band->Grows = r.flag("grows");
            band->AllowSplit = r.flag("split");
            // Reads the band's objects until the Band end element. A failed object leaves ok
            // false, so the outer loop stops as well.
            while (r.ok && xml.readNextStartElement()) {
                std::unique_ptr<ReportView> object = r.object();
                if (!object)
                    break;
                band->Objects.push_back(std::move(object));
            }
        } else {
            r.ok = false;
        }
    }
    // hasError catches malformed or cut-off XML. In that case readNextStartElement returns false
    // and the loops end with r.ok still true.
    if (!r.ok || xml.hasError() || !pageSeen)
        return PreparedReportError::Damaged;
    out = std::move(report);
    return PreparedReportError::None;
}

SafeSaveResult SavePreparedReportFile(const QString &fileName, const ReportTemplate &report)
{
    // The whole XML document is built in memory before anything is passed to SaveFileSafely.
    return SaveFileSafely(fileName, WritePreparedReport(report));
}

PreparedReportError LoadPreparedReportFile(const QString &fileName, ReportTemplate &out)
{
    // Only a failed open gives CannotOpen; the whole file is then read into memory, and format
    // problems come back from ReadPreparedReport.
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return PreparedReportError::CannotOpen;
    return ReadPreparedReport(file.readAll(), out);
}
