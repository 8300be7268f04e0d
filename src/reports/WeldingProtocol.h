#pragma once
// The welding protocol's template and how the settings fill it. Widget-free:
// the main window's handlers (WeldingProtocolForm.cpp) find the objects, apply
// the settings, put in the weld lines and hand the template to the report
// engine.
//
// The template, on A4 portrait with 10 mm margins (sizes in mm):
//   ReportTitle    (title, page 1, 47)   TitleLabel, Line3, ContractorName, DaneFirmy, Logo1
//   PageNumbering  (page header, 5)      PageTag "Strona: [PAGE#] z [TOTALPAGES#]"
//   OpisInwestycji (master data, 10+)    EdytorOpisInwestycji, the investment description
//   MasterData2    (master data, 6)      Line4
//   MasterData1    (master data, 109+, splits across pages)  WeldsEditor, the weld lines,
//                  in a font no larger than its size that fits the widest line to the
//                  width, each block of lines up to a rule of "-" kept on one page
//   ReportSummary  (summary, 34)         Line1, Line2, Date, Signature

#include "platform/ReportTemplate.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class TSettings;

namespace WeldingProtocol {

// The template as the main window carries it when it is created.
ReportTemplate MakeTemplate();

// The objects a build configures, found by name and class.
struct Objects {
    ReportPicture *Logo1 = nullptr;
    ReportRichText *DaneFirmy = nullptr;
    ReportBand *OpisInwestycji = nullptr;
    ReportBand *PageNumbering = nullptr;
    ReportBand *ReportSummary = nullptr;
    ReportRichText *EdytorOpisInwestycji = nullptr;
    ReportRichText *WeldsEditor = nullptr;
};

// All seven, or nothing when one is missing or of another class.
std::optional<Objects> FindObjects(const ReportTemplate &report);

// Reads an image file: true and the file's bytes when it holds a picture.
using ImageFileLoader = std::function<bool(const QString &fileName, QByteArray &image)>;

// Applies the protocol settings in their order: StretchLogo,
// WeldsEditorFontSize, LogoFilename, CompanyNameFontSize, ShowSubtitle,
// ReportSubtitle, ReportSubtitleFontSize, ShowLineNumbering,
// ShowReportSummary, CompanyData, ReportPageLandscape. A key that is absent
// leaves its object as the template or the last build left it (font sizes
// excepted: they fall back to 9 for the welds and 11 for the texts); a value
// that does not convert gives the default (not stretched, bands visible,
// portrait, the font sizes above). A logo file that is missing or holds no
// picture leaves the logo as it was. Then the weld lines get "Courier New".
void ApplySettings(const TSettings &settings, ReportTemplate &report, const Objects &objects,
                   const ImageFileLoader &loadImage);

// The weld lines replace those of WeldsEditor; no lines leave it as it is.
void SetWeldLines(const Objects &objects, const QStringList &lines);

// The texts the preview sets in the interface language (0 Polish, 1 English):
// TitleLabel, ContractorName, Date, Signature and PageTag.
void SetLanguageTexts(ReportTemplate &report, int language);

// The sample lines the template's weld view holds before any protocol.
QStringList SampleWeldLines();

} // namespace WeldingProtocol
