#pragma once
// The report preview: the pages of a prepared report, with printing, saving
// as a prepared report file (.fp3), export to PDF and plain text, page set-up,
// zoom and page navigation.

#include <QAbstractScrollArea>
#include <QDialog>
#include <QPrinter>

class QAction;
class QLabel;
class QToolBar;
class ReportEngine;

// The pages of a prepared report one under the other, each drawn when it
// comes into sight: a report of thousands of pages shows at once and holds
// no picture of a page it does not show.
class ReportPageView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit ReportPageView(ReportEngine &engine, QWidget *parent = nullptr);

    int pageCount() const;
    // The page in sight (from 1); 0 without pages.
    int currentPage() const { return current_; }
    // Brings page `page` (from 1) into sight.
    void setCurrentPage(int page);
    void zoomIn();
    void zoomOut();
    void fitToWidth();
    void fitInView();
    // The pages changed (page set-up).
    void updatePreview();

signals:
    // The page in sight, the zoom or the pages changed.
    void previewChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    enum class Fit { None, Width, Page };
    QSizeF pageSize() const; // on screen, in pixels
    double pageStep() const; // a page and the gap below it, in pixels
    void applyFit();
    void updateScrollBars();
    void setZoom(double pixelsPerMm);

    ReportEngine &engine_;
    double pixelsPerMm_ = 3;
    Fit fit_ = Fit::Width;
    int current_ = 0;
    bool settingPage_ = false;
};

class ReportPreviewWindow : public QDialog {
    Q_OBJECT
public:
    explicit ReportPreviewWindow(ReportEngine &engine, QWidget *parent = nullptr);
    ~ReportPreviewWindow() override;

    // Sets the captions in the interface language.
    void ApplyTexts(int language);

    // The commands (each asks for what it needs through the prompts).
    void PrintReport();
    void SaveReport();
    void ExportPdf();
    void ExportText();
    void PageSetup();

    int pageCount() const;
    int currentPage() const;

    QToolBar *ToolBar = nullptr;
    ReportPageView *Preview = nullptr;
    QLabel *PageLabel = nullptr;
    QAction *ActionPrint = nullptr, *ActionSave = nullptr, *ActionExportPdf = nullptr,
            *ActionExportText = nullptr, *ActionPageSetup = nullptr, *ActionZoomIn = nullptr,
            *ActionZoomOut = nullptr, *ActionFitWidth = nullptr, *ActionFitPage = nullptr,
            *ActionFirstPage = nullptr, *ActionPreviousPage = nullptr, *ActionNextPage = nullptr,
            *ActionLastPage = nullptr, *ActionClose = nullptr;

private:
    void updatePageLabel();
    // A file name from the save dialog, with `suffix` added when it has none;
    // empty when cancelled.
    QString chooseFile(const QString &title, const QString &filter, const QString &suffix);

    ReportEngine &engine_;
    QPrinter printer_;
};

// Shows the preview of `engine`'s prepared report modally.
void ShowReportPreviewWindow(ReportEngine &engine, QWidget *parent);
