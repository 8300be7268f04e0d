/*
 * Builds the welding protocol's report template in code, finds the objects that later steps
 * change, and fills them from settings, weld lines and language texts. MakeTemplate lays out a
 * portrait page with a title band, a page-number header, a description band, a rule band, the weld
 * lines and a summary with date and signature boxes, and gives each object the name that later
 * steps look up. FindObjects must succeed before ApplySettings or SetWeldLines run, because both
 * use its pointers without checking them; SetLanguageTexts looks up memos by name itself and skips
 * any it does not find. Absent flag and text settings leave the template's values in place, while
 * absent font sizes reset to the defaults.
 */
#include "reports/WeldingProtocol.h"

#include "settings/Settings.h"
#include "texts/Tekstyekranowe.h"
#include "util/Myutils.h"

#include <QFileInfo>

namespace WeldingProtocol {

namespace {

// These point sizes are used when a size setting is absent or is not a positive whole number; the
// weld default also sets the template's weld font.
constexpr double DefaultWeldsFontSize = 9;
constexpr double DefaultTextFontSize = 11;

ReportFont arial(double pixels, bool bold)
{
    // Sizes here are given in pixels and converted with ReportFont::pixelsToPoints, unlike the
    // fonts below that are set directly in points.
    return {QStringLiteral("Arial"), ReportFont::pixelsToPoints(pixels), bold};
}

template <typename T>
T *addObject(ReportBand *band, const QString &name, double left, double top, double width,
             double height, ReportAlign align = ReportAlign::None)
{
    // Ownership of the new object passes to the band through add, and the pointer that add returns
    // is what callers go on to configure.
    auto object = std::make_unique<T>(name);
    object->Left = left;
    object->Top = top;
    object->Width = width;
    object->Height = height;
    object->Align = align;
    return band->add(std::move(object));
}

ReportLine *addLine(ReportBand *band, const QString &name, double left, double top, double width,
                    ReportAlign align = ReportAlign::None)
{
    // A line is an object with zero height.
    return addObject<ReportLine>(band, name, left, top, width, 0, align);
}

ReportMemo *addMemo(ReportBand *band, const QString &name, double left, double top, double width,
                    double height, const QString &text, const ReportFont &font,
                    ReportTextAlign textAlign, ReportAlign align = ReportAlign::None)
{
    auto *memo = addObject<ReportMemo>(band, name, left, top, width, height, align);
    memo->Text = text;
    memo->Font = font;
    memo->TextAlign = textAlign;
    return memo;
}

// A flag setting: "true"/"false" in any case or a number; empty when absent,
// `whenBad` when present but not convertible.
std::optional<bool> readFlag(const TSettings &settings, const char *key, bool whenBad)
{
    // Example with whenBad false: an absent key gives no value, so the caller keeps the template's
    // flag; "TRUE" gives true; "maybe" gives false.
    const QString k = QLatin1String(key);
    if (!settings.HasValue(k))
        return std::nullopt;
    return SettingsTextToBool(settings.ReadValue(k)).value_or(whenBad);
}

// A font size setting; `fallback` when absent or when it is not a size
// (not a whole number, or not above 0).
double readFontSize(const TSettings &settings, const char *key, double fallback)
{
    const QString k = QLatin1String(key);
    if (!settings.HasValue(k))
        return fallback;
    const std::optional<int> size = SettingsTextToInt(settings.ReadValue(k));
    // "12" gives 12, while "0", "-3" and "abc" give the fallback.
    return size && *size > 0 ? *size : fallback;
}

} // namespace

QStringList SampleWeldLines()
{
    // The dashed rules are 98 characters wide, the narrow block width, and mark the block ends
    // that the weld editor's BlockSeparator keeps on one page.
    return {
        QStringLiteral("*** DANE PRZYKŁADOWE / SAMPLE DATA ***"),
        QString(98, QLatin1Char('-')),
        QStringLiteral("|1                       |Operator             |39.5 V                  "
                       "|20 min                  |"),
        QStringLiteral("|01-01-2024 12:00        |Lokalizacja          |39.5 V                  "
                       "|20 min                  |"),
        QStringLiteral("|Mufa 110                |REF-0001             |90 s                    "
                       "|1.20 Ohm                |"),
        QStringLiteral("|0                       |20 C                 |90 s                    |  "
                       "                      |"),
        QString(98, QLatin1Char('-')),
    };
}

ReportTemplate MakeTemplate()
{
    ReportTemplate t;
    // The full-width objects below are 190 wide, which is the paper width less twice the margin.
    t.PaperWidth = 210;
    t.PaperHeight = 297;
    t.Margin = 10;
    t.Orientation = ReportOrientation::Portrait;

    // Bands are added in page order; every band and object name given here is what FindObjects and
    // SetLanguageTexts look up, so renaming one here makes those lookups fail.
    ReportBand *title = t.addBand(QStringLiteral("ReportTitle"), ReportBandKind::ReportTitle, 47);
    addMemo(title, QStringLiteral("TitleLabel"), 0, 0, 190, 7,
            QStringLiteral("PROTOKÓŁ ZGRZEWANIA ELEKTROOPOROWEGO"), arial(19, true),
            ReportTextAlign::Center, ReportAlign::Width);
    addLine(title, QStringLiteral("Line3"), 0, 8, 190, ReportAlign::Width);
    addMemo(title, QStringLiteral("ContractorName"), 1, 10, 35, 6,
            QStringLiteral("Dane wykonawcy:"), arial(15, true), ReportTextAlign::Left);
    auto *company = addObject<ReportRichText>(title, QStringLiteral("DaneFirmy"), 1, 18, 87, 27);
    // This font is set in points, and ApplySettings replaces its size with CompanyNameFontSize, or
    // with 11 when that setting is absent.
    company->Font = {QStringLiteral("Tahoma"), 8, false};
    auto *logo =
        addObject<ReportPicture>(title, QStringLiteral("Logo1"), 92, 9, 98, 36, ReportAlign::Right);
    // The logo takes the right part of the title band, from 92 to 190, beside the company data at
    // 1..88, and is centred and not stretched unless StretchLogo says otherwise.
    logo->Centered = true;
    logo->HighQuality = true;
    logo->Transparent = false;
    logo->Stretched = false;

    ReportBand *header = t.addBand(QStringLiteral("PageNumbering"), ReportBandKind::PageHeader, 5);
    ReportMemo *tag = addMemo(header, QStringLiteral("PageTag"), 140, 0, 50, 5,
                              QStringLiteral("Strona: [PAGE#] z [TOTALPAGES#]"), arial(13, false),
                              ReportTextAlign::Right, ReportAlign::Right);
    // SetLanguageTexts overwrites this text with TxtPageOfPages.
    tag->TextColor = 0xFFFFFFFF;
    tag->FillColor = 0xFF000000;
    tag->AutoWidth = true;

    ReportBand *description =
        t.addBand(QStringLiteral("OpisInwestycji"), ReportBandKind::MasterData, 10);
    // The description band grows with its text; ShowSubtitle can hide it and ReportSubtitle
    // replaces the placeholder lines.
    description->Grows = true;
    auto *descriptionText = addObject<ReportRichText>(
        description, QStringLiteral("EdytorOpisInwestycji"), 0, 0, 190, 10, ReportAlign::Width);
    descriptionText->Font = {QStringLiteral("Arial"), 11, false};
    descriptionText->Grows = true;
    descriptionText->Lines = {QStringLiteral("Opis inwestycji: przykładowy tekst."),
                              QStringLiteral("Opis ustawia się w opcjach programu.")};

    // A band that holds only a rule separates the description from the welds.
    ReportBand *rule = t.addBand(QStringLiteral("MasterData2"), ReportBandKind::MasterData, 6);
    addLine(rule, QStringLiteral("Line4"), 0, 3, 190, ReportAlign::Width);

    ReportBand *welds = t.addBand(QStringLiteral("MasterData1"), ReportBandKind::MasterData, 109);
    welds->Grows = true;
    welds->AllowSplit = true;
    auto *weldLines = addObject<ReportRichText>(welds, QStringLiteral("WeldsEditor"), 0, 0, 190,
                                                109, ReportAlign::Width);
    // A fixed-width font keeps the columns of the WeldLineLayout lines aligned, and ApplySettings
    // sets this family again.
    weldLines->Font = {QStringLiteral("Courier New"), DefaultWeldsFontSize, false};
    weldLines->Grows = true;
    // A weld line is never broken in two, and a weld's block (ended by a rule
    // of "-") stays on one page.
    weldLines->FitWidth = true;
    weldLines->BlockSeparator = QLatin1Char('-');
    weldLines->Lines = SampleWeldLines();

    ReportBand *summary =
        t.addBand(QStringLiteral("ReportSummary"), ReportBandKind::ReportSummary, 34);
    // Two 64-long rules, at 17 and 109, sit directly above the Date and Signature captions.
    addLine(summary, QStringLiteral("Line1"), 17, 23, 64);
    addLine(summary, QStringLiteral("Line2"), 109, 23, 64);
    addMemo(summary, QStringLiteral("Date"), 17, 24, 64, 6, QStringLiteral("Data"), arial(13, true),
            ReportTextAlign::Center);
    addMemo(summary, QStringLiteral("Signature"), 109, 24, 64, 6,
            QStringLiteral("Pieczątka i podpis"), arial(13, true), ReportTextAlign::Center);
    return t;
}

std::optional<Objects> FindObjects(const ReportTemplate &report)
{
    // Each object is looked up by its MakeTemplate name and type, and the check below rejects the
    // template if any lookup gives a null pointer.
    Objects o;
    o.Logo1 = report.FindObjectAs<ReportPicture>(QStringLiteral("Logo1"));
    o.DaneFirmy = report.FindObjectAs<ReportRichText>(QStringLiteral("DaneFirmy"));
    o.OpisInwestycji = report.FindObjectAs<ReportBand>(QStringLiteral("OpisInwestycji"));
    o.PageNumbering = report.FindObjectAs<ReportBand>(QStringLiteral("PageNumbering"));
    o.ReportSummary = report.FindObjectAs<ReportBand>(QStringLiteral("ReportSummary"));
    o.EdytorOpisInwestycji =
        report.FindObjectAs<ReportRichText>(QStringLiteral("EdytorOpisInwestycji"));
    o.WeldsEditor = report.FindObjectAs<ReportRichText>(QStringLiteral("WeldsEditor"));
    // The bands are also checked for their kind, so a template whose names match but whose band
    // kinds differ is rejected as a whole.
    const bool bandsOk = o.OpisInwestycji && o.OpisInwestycji->Kind == ReportBandKind::MasterData
                         && o.PageNumbering && o.PageNumbering->Kind == ReportBandKind::PageHeader
                         && o.ReportSummary
                         && o.ReportSummary->Kind == ReportBandKind::ReportSummary;
    if (!o.Logo1 || !o.DaneFirmy || !bandsOk || !o.EdytorOpisInwestycji || !o.WeldsEditor)
        return std::nullopt;
    return o;
}

void ApplySettings(const TSettings &settings, ReportTemplate &report, const Objects &objects,
                   const ImageFileLoader &loadImage)
{
    // When StretchLogo is absent, the template's false stays; a value that is not a flag also
    // gives false.
    if (const std::optional<bool> stretch = readFlag(settings, "StretchLogo", false))
        objects.Logo1->Stretched = *stretch;

    // Font sizes are always written: an absent or invalid size restores the default instead of
    // keeping the template's size.
    objects.WeldsEditor->Font.PointSize =
        readFontSize(settings, "WeldsEditorFontSize", DefaultWeldsFontSize);

    const QString logoKey = QStringLiteral("LogoFilename");
    if (settings.HasValue(logoKey)) {
        const QString fileName = settings.ReadValue(logoKey);
        QByteArray image;
        // The image replaces the logo only when the name is not empty, names an existing file, a
        // loader is given and the loader succeeds; otherwise the logo keeps its current data.
        if (!fileName.isEmpty() && QFileInfo(fileName).isFile() && loadImage
            && loadImage(fileName, image))
            objects.Logo1->ImageData = image;
    }

    objects.DaneFirmy->Font.PointSize =
        readFontSize(settings, "CompanyNameFontSize", DefaultTextFontSize);

    // A bad ShowSubtitle value shows the band, and the same is true for bad values of the other
    // Show flags.
    if (const std::optional<bool> show = readFlag(settings, "ShowSubtitle", true))
        objects.OpisInwestycji->Visible = *show;

    const QString subtitleKey = QStringLiteral("ReportSubtitle");
    // The setting text is split by MemoLines and replaces the sample description lines.
    if (settings.HasValue(subtitleKey))
        objects.EdytorOpisInwestycji->Lines = MemoLines(settings.ReadValue(subtitleKey));

    objects.EdytorOpisInwestycji->Font.PointSize =
        readFontSize(settings, "ReportSubtitleFontSize", DefaultTextFontSize);

    if (const std::optional<bool> show = readFlag(settings, "ShowLineNumbering", true))
        objects.PageNumbering->Visible = *show;

    if (const std::optional<bool> show = readFlag(settings, "ShowReportSummary", true))
        objects.ReportSummary->Visible = *show;

    const QString companyKey = QStringLiteral("CompanyData");
    if (settings.HasValue(companyKey)) {
        objects.DaneFirmy->Lines = MemoLines(settings.ReadValue(companyKey));
    }

    // This flag alone changes the page orientation, and a value that is not a flag gives portrait.
    if (const std::optional<bool> landscape = readFlag(settings, "ReportPageLandscape", false))
        report.Orientation =
            *landscape ? ReportOrientation::Landscape : ReportOrientation::Portrait;

    // The family is reset whatever the template held, since the weld columns need a fixed-width
    // font.
    objects.WeldsEditor->Font.Family = QStringLiteral("Courier New");
}

void SetWeldLines(const Objects &objects, const QStringList &lines)
{
    // An empty list keeps the current lines, such as the sample lines from MakeTemplate.
    if (lines.isEmpty())
        return;
    objects.WeldsEditor->Lines = lines;
}

void SetLanguageTexts(ReportTemplate &report, int language)
{
    // Each memo name from MakeTemplate is paired with its text; a memo that is not found is
    // skipped, so a template missing one of them still gets the rest.
    const std::pair<const char *, const TextPair *> texts[] = {
        {"TitleLabel", &TxtProtocolTitle},
        {"ContractorName", &TxtContractorName},
        {"Date", &TxtDate},
        {"Signature", &TxtSignature},
        {"PageTag", &TxtPageOfPages},
    };
    for (const auto &[name, text] : texts)
        if (auto *memo = report.FindObjectAs<ReportMemo>(QLatin1String(name)))
            memo->Text = text->text(language);
}

} // namespace WeldingProtocol
