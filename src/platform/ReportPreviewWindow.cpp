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
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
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
const TextPair TxtPreviewPageOf{u"Strona %1 z %2", u"Page %1 of %2"};
const TextPair TxtPreviewPageLabelName{u"Numer strony", u"Page number"};
const TextPair TxtPreparedFilter{u"Protokoły zgrzewania (*.fp3)", u"Fusion protocole (*.fp3)"};
const TextPair TxtPdfFilter{u"Dokument PDF (*.pdf)", u"PDF document (*.pdf)"};
const TextPair TxtTextFilter{u"Plik tekstowy (*.txt)", u"Text file (*.txt)"};
const TextPair TxtCannotSave{u"Nie udało się zapisać pliku:\n%1\n%2",
                             u"The file could not be saved:\n%1\n%2"};

} // namespace

ReportPreviewWindow::ReportPreviewWindow(ReportEngine &engine, QWidget *parent)
    : QDialog(parent), engine_(engine), printer_(QPrinter::HighResolution)
{
    setObjectName(QStringLiteral("ReportPreviewWindow"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(900, 1000);

    const ReportLayout &layout = engine_.Pages();
    ReportRender::setUpPrinter(layout, printer_);

    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    ToolBar = new QToolBar(this);
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    box->addWidget(ToolBar);
    Preview = new QPrintPreviewWidget(&printer_, this);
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
    ActionClose = add("ActionClose", QStyle::SP_DialogCloseButton, &QDialog::accept);

    connect(Preview, &QPrintPreviewWidget::paintRequested, this, &ReportPreviewWindow::paintPages);
    connect(Preview, &QPrintPreviewWidget::previewChanged, this,
            &ReportPreviewWindow::updatePageLabel);
    ApplyTexts(currentUiLanguage());
    Preview->setZoomMode(QPrintPreviewWidget::FitToWidth);
    Preview->updatePreview();
}

ReportPreviewWindow::~ReportPreviewWindow() = default;

void ReportPreviewWindow::ApplyTexts(int language)
{
    setWindowTitle(TxtPreviewTitle.text(language));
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

void ReportPreviewWindow::paintPages(QPrinter *printer)
{
    const ReportLayout &layout = engine_.Pages();
    QPainter painter;
    if (!painter.begin(printer))
        return;
    for (int i = 0; i < layout.pageCount(); ++i) {
        if (i > 0)
            printer->newPage();
        ReportRender::drawPage(painter, layout, i, printer->logicalDpiX(), printer->logicalDpiY());
    }
    painter.end();
}

void ReportPreviewWindow::updatePageLabel()
{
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
    if (QFileInfo(name).suffix().isEmpty())
        name += QLatin1Char('.') + suffix;
    return name;
}

void ReportPreviewWindow::PrintReport()
{
    QPrintDialog dialog(&printer_, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    engine_.Print(printer_);
}

void ReportPreviewWindow::SaveReport()
{
    const int lang = currentUiLanguage();
    const QString name =
        chooseFile(ActionSave->text(), TxtPreparedFilter.text(lang), QStringLiteral("fp3"));
    if (name.isEmpty())
        return;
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
    if (const SafeSaveResult saved = engine_.ExportPdf(name); !saved.ok())
        showError(this, TxtCannotSave.text(lang).arg(name, saved.reason));
}

void ReportPreviewWindow::ExportText()
{
    const int lang = currentUiLanguage();
    const QString name =
        chooseFile(ActionExportText->text(), TxtTextFilter.text(lang), QStringLiteral("txt"));
    if (name.isEmpty())
        return;
    if (const SafeSaveResult saved = engine_.ExportText(name); !saved.ok())
        showError(this, TxtCannotSave.text(lang).arg(name, saved.reason));
}

void ReportPreviewWindow::PageSetup()
{
    QPageSetupDialog dialog(&printer_, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QPageLayout page = printer_.pageLayout();
    const QSizeF paper = page.pageSize().size(QPageSize::Millimeter);
    engine_.SetPreviewPaper(paper.width(), paper.height(),
                            page.orientation() == QPageLayout::Landscape
                                ? ReportOrientation::Landscape
                                : ReportOrientation::Portrait);
    ReportRender::setUpPrinter(engine_.Pages(), printer_);
    Preview->updatePreview();
}

void ShowReportPreviewWindow(ReportEngine &engine, QWidget *parent)
{
    ReportPreviewWindow window(engine, parent);
    window.setWindowModality(Qt::ApplicationModal);
    window.exec();
}
