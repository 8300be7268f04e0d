#pragma once
// The report engine: lays a report template out on pages and puts the pages
// on a printer, into a PDF file or into plain text, and shows them in the
// preview window.
//
// Layout: the page's margins hold, from the top, the report title (first page
// only), the page header (every page), the master-data bands in template
// order and the report summary after the last of them. A band that does not
// fit on what is left of a page goes to the next one; a band that may split
// continues its growing text there, line by line. "[PAGE#]" and
// "[TOTALPAGES#]" are filled in by a second pass over the laid-out pages,
// once their number is known. Every step is linear in the lines of the report.

#include "platform/ReportPreparedFile.h"
#include "platform/ReportTemplate.h"
#include "reports/ChunkedReport.h"

#include <QFont>
#include <QImage>
#include <QObject>
#include <QRectF>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QIODevice;
class QPainter;
class QPrinter;
class QWidget;
struct TextPair;

// Where a long step (laying out a large report, writing it) reports between
// its pieces: the program shows its progress window, whose cancel, or
// closing it, makes goOn false.
class ReportProgress {
public:
    virtual ~ReportProgress() = default;
    // `done` of `total`; false once the user asked to stop. The windows run
    // now and then (at about a screen rate).
    virtual bool goOn(int done, int total) = 0;
};

struct ReportPageItem {
    enum class Kind { Text, Lines, Rule, Picture };
    Kind kind = Kind::Text;
    QString object; // the template object it comes from
    QRectF rect;    // mm from the paper's top left corner; the clip of the item
    int font = -1;
    QString text;          // Text
    QStringList lines;     // Lines, one per visual line
    double lineHeight = 0; // Lines, mm
    double ascent = 0;     // Lines, mm from a line's top to its baseline
    ReportTextAlign align = ReportTextAlign::Left;
    quint32 color = 0xFF000000;
    quint32 fill = 0;
    bool autoWidth = false; // Text: as wide as the text, right edge kept
    bool hasPageMacros = false;
    int picture = -1;    // Picture: index into ReportLayout::pictures
    QRectF target;       // Picture: where the image goes (may exceed rect)
    bool smooth = true;  // Picture: high-quality scaling
    double penWidth = 0; // Rule, mm
};

struct ReportPage {
    std::vector<ReportPageItem> items;
};

struct ReportLayout {
    double pageWidth = 210, pageHeight = 297; // mm, as laid out
    ReportOrientation orientation = ReportOrientation::Portrait;
    std::vector<ReportPage> pages;
    std::vector<QFont> fonts;
    std::vector<QImage> pictures;

    int pageCount() const { return static_cast<int>(pages.size()); }
};

namespace ReportRender {

// Fonts are sized in dots of this resolution, so that layout does not depend
// on the device drawn on.
inline constexpr double DotsPerInch = 600.0;

// Lays `report` out, page macros filled in.
ReportLayout layOut(const ReportTemplate &report);
// The same, asking `goOn` now and then with the lines laid out of the
// growing text's; nothing when it said stop. Safe off the GUI thread.
std::optional<ReportLayout> layOut(const ReportTemplate &report,
                                   const std::function<bool(int done, int total)> &goOn);

// Draws page `index` on `painter`, whose device has the resolution `dpiX` x
// `dpiY` and whose origin is the paper's top left corner.
void drawPage(QPainter &painter, const ReportLayout &layout, int index, double dpiX, double dpiY);

// PDF of all pages, with this program's name as author, creator and subject.
bool writePdf(const ReportLayout &layout, QIODevice &device, const QString &title);

// The texts of the pages, top to bottom and left to right, one text row per
// line (CR LF), empty rows left out.
QString plainText(const ReportLayout &layout);
// The same of the pages [firstPage, endPage).
QString plainText(const ReportLayout &layout, int firstPage, int endPage);

// Prints every page on `printer` (page layout set to the report's), asking
// `goOn` (when given) with the pages done after each; a stop aborts the job.
// False when the job could not start or was stopped.
bool print(const ReportLayout &layout, QPrinter &printer,
           const std::function<bool(int done, int total)> &goOn = {});

// Sets `printer` (or a PDF writer) to the layout's paper, orientation and no margins.
void setUpPrinter(const ReportLayout &layout, QPrinter &printer);

} // namespace ReportRender

namespace ReportImages {
// Reads `fileName` when it holds an image this program can show; `image`
// gets the file's bytes. False (and `image` untouched) otherwise.
bool loadImageFile(const QString &fileName, QByteArray &image);
} // namespace ReportImages

// The report component of a window: its template, kept and configured in
// place from one build to the next, and the prepared report built from it
// (or loaded from a prepared file) that the preview shows.
class ReportEngine : public QObject {
    Q_OBJECT
public:
    explicit ReportEngine(QObject *parent = nullptr);
    ~ReportEngine() override;

    ReportTemplate Template;

    // Run when the preview opens (before the pages are laid out, so texts set
    // on PreviewDocument() show) and when it closes. The sender is the engine.
    std::function<void(QObject *sender)> OnPreview;
    std::function<void(QObject *sender)> OnClosePreview;

    // Makes the progress window a long step (a report of many lines laid out,
    // exported or printed) shows; without it a long step runs to its end
    // without a look at the windows.
    std::function<std::unique_ptr<ReportProgress>(const TextPair &activity)> Progress;

    // Takes the template as it stands now as the prepared report, dropping
    // the pages of an earlier one.
    void PrepareReport();
    // The prepared report from a prepared file.
    PreparedReportError LoadPreparedReport(const QString &fileName);
    // Shows the prepared report in the preview (modal) with the two events.
    // A report of many lines is laid out aside meanwhile, with the progress
    // window up; false when its cancel stopped that (no preview then).
    bool ShowPreparedReport(QWidget *parent = nullptr);
    // PrepareReport, then ShowPreparedReport.
    bool ShowReport(QWidget *parent = nullptr);

    // The prepared report; the preview's events set its texts.
    ReportTemplate &PreviewDocument() { return prepared_; }
    // Its pages (laid out on first use after a change).
    const ReportLayout &Pages();
    // Lays the pages out when they are not (a long step: aside, with the
    // progress window); false when it was stopped and nothing changed.
    bool LayOutPages();
    // Lays the prepared report out again on other paper (page set-up): its
    // size in portrait, in mm, and the orientation. False when the paper is
    // not taken (too small, or the laying out was stopped): the pages stay.
    bool SetPreviewPaper(double width, double height, ReportOrientation orientation);
    bool PreviewOpen() const { return previewOpen_; }

    // Outputs of the prepared report. A failed save leaves the file that was
    // there; so does an export stopped from its progress window.
    SafeSaveResult SavePreparedReport(const QString &fileName);
    ReportFileResult ExportPdf(const QString &fileName);
    ReportFileResult ExportText(const QString &fileName);
    // False when printing could not start or was stopped.
    bool Print(QPrinter &printer);

    // The title of PDF files.
    QString DocumentTitle;

private:
    // The progress window of a long step, none for a short one.
    std::unique_ptr<ReportProgress> longStep(const TextPair &activity) const;
    // Writes the report `make` makes of the pages (asking `goOn` when it
    // looks at a stop within a piece) into `fileName`.
    using MakeReport = std::function<std::unique_ptr<ChunkedReport>(
        const ReportLayout &pages, const std::function<bool(int done, int total)> &goOn)>;
    ReportFileResult writeFile(const QString &fileName, const MakeReport &make, int pagesPerPiece,
                               const TextPair &activity);

    ReportTemplate prepared_;
    ReportLayout layout_;
    bool laidOut_ = false;
    bool previewOpen_ = false;
};

// How the preview is shown. The program shows the preview window modally;
// tests install a presenter that looks at the engine and returns.
using ReportPresenter = std::function<void(ReportEngine &engine, QWidget *parent)>;
// Installs `presenter` (empty: the preview window) and returns the previous one.
ReportPresenter installReportPresenter(ReportPresenter presenter);
