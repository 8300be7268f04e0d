/*
 * Shows a prepared report's pages in a scrolling view and runs the preview's commands on the
 * report engine. ReportPageView lays every page of engine_.Pages() on one tall strip, one page
 * height plus PageGap per page. It sets the scroll bar ranges from that strip and paints only the
 * pages that meet the area to repaint. It tracks the page in sight and emits previewChanged
 * whenever that page, the zoom or the pages change. ReportPreviewWindow builds a toolbar whose
 * actions call the view or the engine, keeps its page label in step through previewChanged, and
 * shares one QPrinter between printing and page set-up.
 */
#include "platform/ReportPreviewWindow.h"

#include "platform/Prompts.h"
#include "platform/ReportEngine.h"
#include "texts/ControlTexts.h"
#include "texts/Tekstyekranowe.h"

#include <QAction>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPaintEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const TextPair TxtPreviewTitle{u"Podgląd wydruku", u"Print preview"};
const TextPair TxtPreviewPrint{u"Drukuj", u"Print"};
const TextPair TxtPreviewSave{u"Zapisz", u"Save"};
const TextPair TxtPreviewExportPdf{u"Eksportuj do PDF", u"Export to PDF"};
const TextPair TxtPreviewExportText{u"Eksportuj do pliku tekstowego", u"Export to text file"};
const TextPair TxtPreviewPageSetup{u"Ustawienia strony", u"Page setup"};
const TextPair TxtPreviewZoomIn{u"Powiększ", u"Zoom in"};
const TextPair TxtPreviewZoomOut{u"Pomniejsz", u"Zoom out"};
const TextPair TxtPreviewFitWidth{u"Dopasuj do szerokości", u"Fit width"};
const TextPair TxtPreviewFitPage{u"Cała strona", u"Whole page"};
const TextPair TxtPreviewFirstPage{u"Pierwsza strona", u"First page"};
const TextPair TxtPreviewPreviousPage{u"Poprzednia strona", u"Previous page"};
const TextPair TxtPreviewNextPage{u"Następna strona", u"Next page"};
const TextPair TxtPreviewLastPage{u"Ostatnia strona", u"Last page"};
const TextPair TxtPreviewClose{u"Zamknij", u"Close"};
// %1 is the page in sight and %2 the page count, both filled in by updatePageLabel.
const TextPair TxtPreviewPageOf{u"Strona %1 z %2", u"Page %1 of %2"};
const TextPair TxtPreviewPageLabelName{u"Numer strony", u"Page number"};
const TextPair TxtPreparedFilter{u"Protokoły zgrzewania (*.fp3)", u"Fusion protocole (*.fp3)"};
const TextPair TxtPdfFilter{u"Dokument PDF (*.pdf)", u"PDF document (*.pdf)"};
const TextPair TxtTextFilter{u"Plik tekstowy (*.txt)", u"Text file (*.txt)"};
// %1 is the chosen file name and %2 the reason carried by the failed save or export result.
const TextPair TxtCannotSave{u"Nie udało się zapisać pliku:\n%1\n%2",
                             u"The file could not be saved:\n%1\n%2"};

// Grey round the pages, the gap between them and their border, in pixels.
constexpr int PageGap = 12;
// One zoom step; the smallest and largest zoom, in pixels a millimetre.
constexpr double ZoomStep = 1.25;
// Every zoom is clamped to this range. At the starting 3 px/mm an A4 portrait page is 630 by 891
// pixels.
constexpr double SmallestZoom = 0.2;
constexpr double LargestZoom = 40;

} // namespace

ReportPageView::ReportPageView(ReportEngine &engine, QWidget *parent)
    : QAbstractScrollArea(parent), engine_(engine)
{
    // The viewport paints all of its area itself, since paintEvent fills the background first, so
    // Qt need not clear it beforehand.
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    verticalScrollBar()->setSingleStep(40);
    horizontalScrollBar()->setSingleStep(40);
    // Starts on page 1 when there are pages, and on 0 otherwise, as currentPage documents.
    current_ = pageCount() > 0 ? 1 : 0;
}

int ReportPageView::pageCount() const
{
    return engine_.Pages().pageCount();
}

QSizeF ReportPageView::pageSize() const
{
    const ReportLayout &layout = engine_.Pages();
    // The page in millimetres times the zoom; for example, 210 mm at 3 px/mm gives 630 px.
    return {layout.pageWidth * pixelsPerMm_, layout.pageHeight * pixelsPerMm_};
}

double ReportPageView::pageStep() const
{
    // With an 891 px page this gives 903, the distance from one page's top to the next.
    return pageSize().height() + PageGap;
}

void ReportPageView::setCurrentPage(int page)
{
    if (pageCount() == 0)
        return;
    page = std::clamp(page, 1, pageCount());
    // setValue calls scrollContentsBy, which would otherwise work out the page from the
    // third-of-height rule and overwrite the page asked for.
    settingPage_ = true;
    // Page 3 at a step of 903 scrolls to 1806. The scroll bar clamps this to its maximum, so the
    // last pages may not reach the top, yet current_ still names the page asked for.
    verticalScrollBar()->setValue(int(std::lround((page - 1) * pageStep())));
    settingPage_ = false;
    current_ = page;
    viewport()->update();
    emit previewChanged();
}

void ReportPageView::setZoom(double pixelsPerMm)
{
    // The pixel position of a page changes with the zoom, so the page in sight is remembered and
    // scrolled back to afterwards.
    const int page = current_;
    pixelsPerMm_ = std::clamp(pixelsPerMm, SmallestZoom, LargestZoom);
    // The ranges must grow first, or setCurrentPage's setValue would be clamped to the maximum of
    // the old zoom.
    updateScrollBars();
    setCurrentPage(page);
}

void ReportPageView::zoomIn()
{
    // An explicit zoom ends fitting, so later resizes keep this zoom instead of refitting.
    fit_ = Fit::None;
    setZoom(pixelsPerMm_ * ZoomStep);
}

void ReportPageView::zoomOut()
{
    fit_ = Fit::None;
    setZoom(pixelsPerMm_ / ZoomStep);
}

void ReportPageView::fitToWidth()
{
    fit_ = Fit::Width;
    applyFit();
}

void ReportPageView::fitInView()
{
    fit_ = Fit::Page;
    applyFit();
}

void ReportPageView::applyFit()
{
    const ReportLayout &layout = engine_.Pages();
    if (fit_ == Fit::None || layout.pageWidth <= 0 || layout.pageHeight <= 0)
        return;
    // The room left after a gap on each side of the viewport.
    const QSize room = viewport()->size() - QSize(2 * PageGap, 2 * PageGap);
    // For example, a 900 px wide viewport leaves 876 px, and 876 / 210 mm gives about 4.17 px/mm.
    double zoom = room.width() / layout.pageWidth;
    if (fit_ == Fit::Page)
        zoom = std::min(zoom, room.height() / layout.pageHeight);
    setZoom(zoom);
}

void ReportPageView::updatePreview()
{
    // Keeps current_ within 1..pageCount. With no pages, std::min gives 0.
    current_ = std::min(std::max(current_, 1), pageCount());
    // Re-applying the fit, or the same zoom, recomputes the ranges for the new pages and scrolls
    // back to the remembered page.
    if (fit_ != Fit::None)
        applyFit();
    else
        setZoom(pixelsPerMm_);
    viewport()->update();
    emit previewChanged();
}

void ReportPageView::updateScrollBars()
{
    const QSizeF page = pageSize();
    const QSize room = viewport()->size();
    // The gap above the first page plus one step for each page; 3 pages at 903 give 2721 px.
    const double height = PageGap + pageCount() * pageStep();
    const double width = page.width() + 2 * PageGap;
    verticalScrollBar()->setPageStep(room.height());
    // The maximum is the strip height less the visible height, and never below 0; 2721 in a 1000
    // px viewport gives 1721.
    verticalScrollBar()->setRange(0, std::max(0, int(std::ceil(height)) - room.height()));
    horizontalScrollBar()->setPageStep(room.width());
    horizontalScrollBar()->setRange(0, std::max(0, int(std::ceil(width)) - room.width()));
}

void ReportPageView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // While fitting, a resize changes the zoom itself; otherwise only the visible size, and with
    // it the ranges, changes.
    if (fit_ != Fit::None)
        applyFit();
    else
        updateScrollBars();
}

// The shifts are ignored, because paintEvent places every page from the scroll bar values; a
// repaint is enough.
void ReportPageView::scrollContentsBy(int, int)
{
    viewport()->update();
    if (settingPage_ || pageCount() == 0)
        return;
    // The page at a third of the height in sight; the last one at the end.
    const QScrollBar *bar = verticalScrollBar();
    // For example, value 1000 in a 900 px viewport gives (1000 + 300) / 903 = 1.44, which is page
    // 2.
    int page = int((bar->value() + viewport()->height() / 3.0) / pageStep()) + 1;
    // At the bottom the last page counts even when it cannot reach the third line. Requiring
    // maximum > 0 keeps a report that fits entirely in view from showing its last page.
    if (bar->value() >= bar->maximum() && bar->maximum() > 0)
        page = pageCount();
    page = std::clamp(page, 1, pageCount());
    if (page != current_) {
        current_ = page;
        emit previewChanged();
    }
}

void ReportPageView::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    // The dark background goes first, since the viewport paints opaquely and does not clear
    // itself.
    painter.fillRect(event->rect(), palette().color(QPalette::Dark));
    const ReportLayout &layout = engine_.Pages();
    if (layout.pageCount() == 0)
        return;
    const QSizeF page = pageSize();
    const double step = pageStep();
    const double top = verticalScrollBar()->value();
    // The page is centred when the viewport is wider than it, and otherwise set one gap from the
    // left; either way it is then shifted by the horizontal scroll.
    const double left = std::max<double>(PageGap, (viewport()->width() - page.width()) / 2)
                        - horizontalScrollBar()->value();
    // The first page whose box can reach the top. For example, top 1000 gives (1000 - 12) / 903 =
    // 1, which is the second page.
    const int first = std::max(0, int((top - PageGap) / step));
    // Pixels per inch for the renderer; 3 px/mm gives 76.2 dpi.
    const double dpi = pixelsPerMm_ * 25.4;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (int i = first; i < layout.pageCount(); ++i) {
        const double y = PageGap + i * step - top;
        // Every later page starts lower still, so painting stops here.
        if (y > viewport()->height())
            break;
        const QRectF paper(QPointF(left, y), page);
        if (!paper.intersects(QRectF(event->rect())))
            continue;
        // A shadow 3 px right and below the page, then the white paper over it.
        painter.fillRect(paper.translated(3, 3), palette().color(QPalette::Shadow));
        painter.fillRect(paper, Qt::white);
        painter.save();
        // Clipping and moving the origin to the page corner lets drawPage draw from (0, 0). save
        // and restore undo both before the next page.
        painter.setClipRect(paper);
        painter.translate(paper.topLeft());
        ReportRender::drawPage(painter, layout, i, dpi, dpi);
        painter.restore();
    }
}

ReportPreviewWindow::ReportPreviewWindow(ReportEngine &engine, QWidget *parent)
    : QDialog(parent), engine_(engine), printer_(QPrinter::HighResolution)
{
    setObjectName(QStringLiteral("ReportPreviewWindow"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(900, 1000);

    const ReportLayout &layout = engine_.Pages();
    // Sets the printer's paper to the pages before any print or page set-up dialog reads it.
    ReportRender::setUpPrinter(layout, printer_);

    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    ToolBar = new QToolBar(this);
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    box->addWidget(ToolBar);
    Preview = new ReportPageView(engine_, this);
    Preview->setObjectName(QStringLiteral("Preview"));
    box->addWidget(Preview, 1);

    // Icons of the desktop's theme, else of the style.
    auto add = [this](const char *name, QStyle::StandardPixmap icon, auto slot) {
        static const std::pair<const char *, const char *> themeIcons[] = {
            {"ActionPrint", "document-print"},
            {"ActionSave", "document-save"},
            {"ActionExportPdf", "application-pdf"},
            {"ActionExportText", "text-x-generic"},
            {"ActionPageSetup", "document-page-setup"},
            {"ActionZoomIn", "zoom-in"},
            {"ActionZoomOut", "zoom-out"},
            {"ActionFitWidth", "zoom-fit-width"},
            {"ActionFitPage", "zoom-fit-best"},
            {"ActionFirstPage", "go-first"},
            {"ActionPreviousPage", "go-previous"},
            {"ActionNextPage", "go-next"},
            {"ActionLastPage", "go-last"},
            {"ActionClose", "window-close"},
        };
        QIcon shown = style()->standardIcon(icon);
        for (const auto &[action, theme] : themeIcons)
            if (qstrcmp(action, name) == 0)
                shown = QIcon::fromTheme(QLatin1String(theme), shown);
        QAction *a = ToolBar->addAction(shown, QString());
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    ActionPrint = add("ActionPrint", QStyle::SP_ComputerIcon, &ReportPreviewWindow::PrintReport);
    ActionSave = add("ActionSave", QStyle::SP_DialogSaveButton, &ReportPreviewWindow::SaveReport);
    ActionExportPdf = add("ActionExportPdf", QStyle::SP_FileIcon, &ReportPreviewWindow::ExportPdf);
    ActionExportText = add("ActionExportText", QStyle::SP_FileDialogContentsView,
                           &ReportPreviewWindow::ExportText);
    ActionPageSetup =
        add("ActionPageSetup", QStyle::SP_FileDialogListView, &ReportPreviewWindow::PageSetup);
    ToolBar->addSeparator();
    ActionZoomIn = add("ActionZoomIn", QStyle::SP_ArrowUp, [this] { Preview->zoomIn(); });
    ActionZoomOut = add("ActionZoomOut", QStyle::SP_ArrowDown, [this] { Preview->zoomOut(); });
    ActionFitWidth =
        add("ActionFitWidth", QStyle::SP_TitleBarMaxButton, [this] { Preview->fitToWidth(); });
    ActionFitPage =
        add("ActionFitPage", QStyle::SP_TitleBarNormalButton, [this] { Preview->fitInView(); });
    ToolBar->addSeparator();
    ActionFirstPage = add("ActionFirstPage", QStyle::SP_MediaSkipBackward,
                          [this] { Preview->setCurrentPage(1); });
    ActionPreviousPage = add("ActionPreviousPage", QStyle::SP_MediaSeekBackward,
                             [this] { Preview->setCurrentPage(Preview->currentPage() - 1); });
    ActionNextPage = add("ActionNextPage", QStyle::SP_MediaSeekForward,
                         [this] { Preview->setCurrentPage(Preview->currentPage() + 1); });
    ActionLastPage = add("ActionLastPage", QStyle::SP_MediaSkipForward,
                         [this] { Preview->setCurrentPage(Preview->pageCount()); });
    PageLabel = new QLabel(ToolBar);
    PageLabel->setObjectName(QStringLiteral("PageLabel"));
    PageLabel->setContentsMargins(8, 0, 8, 0);
    ToolBar->addWidget(PageLabel);
    ToolBar->addSeparator();
    // accept closes the dialog and ends the exec in ShowReportPreviewWindow.
    ActionClose = add("ActionClose", QStyle::SP_DialogCloseButton, &QDialog::accept);

    // From here on, every change of page, zoom or pages in the view updates the label.
    connect(Preview, &ReportPageView::previewChanged, this, &ReportPreviewWindow::updatePageLabel);
    ApplyTexts(currentUiLanguage());
    Preview->setAccessibleName(TxtPreviewTitle.text(currentUiLanguage()));
    // fitToWidth uses the viewport size of the moment; because fit_ stays Width, each resize,
    // including the first showing, fits again.
    Preview->fitToWidth();
}

ReportPreviewWindow::~ReportPreviewWindow() = default;

void ReportPreviewWindow::ApplyTexts(int language)
{
    setWindowTitle(TxtPreviewTitle.text(language));
    // Each action with its caption; the same text serves as the action's text and its tooltip.
    const std::pair<QAction *, const TextPair *> captions[] = {
        {ActionPrint, &TxtPreviewPrint},
        {ActionSave, &TxtPreviewSave},
        {ActionExportPdf, &TxtPreviewExportPdf},
        {ActionExportText, &TxtPreviewExportText},
        {ActionPageSetup, &TxtPreviewPageSetup},
        {ActionZoomIn, &TxtPreviewZoomIn},
        {ActionZoomOut, &TxtPreviewZoomOut},
        {ActionFitWidth, &TxtPreviewFitWidth},
        {ActionFitPage, &TxtPreviewFitPage},
        {ActionFirstPage, &TxtPreviewFirstPage},
        {ActionPreviousPage, &TxtPreviewPreviousPage},
        {ActionNextPage, &TxtPreviewNextPage},
        {ActionLastPage, &TxtPreviewLastPage},
        {ActionClose, &TxtPreviewClose},
    };
    for (const auto &[action, text] : captions) {
        action->setText(text->text(language));
        action->setToolTip(text->text(language));
    }
    // The buttons show icons only; their names are their hints.
    for (QAction *action : ToolBar->actions())
        if (QWidget *button = ToolBar->widgetForAction(action))
            button->setAccessibleName(action->text());
    PageLabel->setAccessibleName(TxtPreviewPageLabelName.text(language));
    updatePageLabel();
}

int ReportPreviewWindow::pageCount() const
{
    return Preview->pageCount();
}

int ReportPreviewWindow::currentPage() const
{
    return Preview->currentPage();
}

void ReportPreviewWindow::updatePageLabel()
{
    // Returns while either widget does not yet exist.
    if (!PageLabel || !Preview)
        return;
    PageLabel->setText(TxtPreviewPageOf.text(currentUiLanguage())
                           .arg(Preview->currentPage())
                           .arg(Preview->pageCount()));
}

QString ReportPreviewWindow::chooseFile(const QString &title, const QString &filter,
                                        const QString &suffix)
{
    QString name = prompts().chooseSaveFile(this, title, QString(), filter);
    if (name.isEmpty())
        return name;
    // A name without a suffix gets the default, so report becomes report.fp3. A name with any
    // suffix, such as report.txt, is kept as it is, even for a PDF export.
    if (QFileInfo(name).suffix().isEmpty())
        name += QLatin1Char('.') + suffix;
    return name;
}

void ReportPreviewWindow::PrintReport()
{
    // The dialog edits printer_ in place, so its choices stay for later prints and page set-ups in
    // this window.
    QPrintDialog dialog(&printer_, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    engine_.Print(printer_); // a job stopped from its progress window was aborted
}

void ReportPreviewWindow::SaveReport()
{
    const int lang = currentUiLanguage();
    const QString name =
        chooseFile(ActionSave->text(), TxtPreparedFilter.text(lang), QStringLiteral("fp3"));
    if (name.isEmpty())
        return;
    // Only failure is reported; the reason from the save goes into the message.
    if (const SafeSaveResult saved = engine_.SavePreparedReport(name); !saved.ok())
        showError(this, TxtCannotSave.text(lang).arg(name, saved.reason));
}

void ReportPreviewWindow::ExportPdf()
{
    const int lang = currentUiLanguage();
    const QString name =
        chooseFile(ActionExportPdf->text(), TxtPdfFilter.text(lang), QStringLiteral("pdf"));
    if (name.isEmpty())
        return;
    // Stopped from its progress window: nothing written, nothing to say.
    if (const ReportFileResult saved = engine_.ExportPdf(name); !saved.cancelled && !saved.ok())
        showError(this, TxtCannotSave.text(lang).arg(name, saved.saved.reason));
}

void ReportPreviewWindow::ExportText()
{
    const int lang = currentUiLanguage();
    const QString name =
        chooseFile(ActionExportText->text(), TxtTextFilter.text(lang), QStringLiteral("txt"));
    if (name.isEmpty())
        return;
    // As for PDF, an export stopped from its progress window shows no message.
    if (const ReportFileResult saved = engine_.ExportText(name); !saved.cancelled && !saved.ok())
        showError(this, TxtCannotSave.text(lang).arg(name, saved.saved.reason));
}

void ReportPreviewWindow::PageSetup()
{
    QPageSetupDialog dialog(&printer_, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The chosen paper in millimetres, with Qt's orientation mapped to the report's own.
    const QPageLayout page = printer_.pageLayout();
    const QSizeF paper = page.pageSize().size(QPageSize::Millimeter);
    engine_.SetPreviewPaper(paper.width(), paper.height(),
                            page.orientation() == QPageLayout::Landscape
                                ? ReportOrientation::Landscape
                                : ReportOrientation::Portrait);
    // Paper not taken leaves the printer on the pages' own.
    ReportRender::setUpPrinter(engine_.Pages(), printer_);
    // The view takes up the new pages, keeping its fit or zoom and the page in sight as far as the
    // new page count allows.
    Preview->updatePreview();
}

void ShowReportPreviewWindow(ReportEngine &engine, QWidget *parent)
{
    // The window lives on the stack, so exec blocks until it closes; application modality blocks
    // every other window meanwhile.
    ReportPreviewWindow window(engine, parent);
    window.setWindowModality(Qt::ApplicationModal);
    window.exec();
}
