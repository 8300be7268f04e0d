#pragma once
// The report preview: the pages of a prepared report, with printing, saving
// as a prepared report file (.fp3), export to PDF and plain text, page set-up,
// zoom and page navigation.

#include <QDialog>
#include <QPrinter>

class QAction;
class QLabel;
class QPrintPreviewWidget;
class QToolBar;
class ReportEngine;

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
    QPrintPreviewWidget *Preview = nullptr;
    QLabel *PageLabel = nullptr;
    QAction *ActionPrint = nullptr, *ActionSave = nullptr, *ActionExportPdf = nullptr,
            *ActionExportText = nullptr, *ActionPageSetup = nullptr, *ActionZoomIn = nullptr,
            *ActionZoomOut = nullptr, *ActionFitWidth = nullptr, *ActionFitPage = nullptr,
            *ActionFirstPage = nullptr, *ActionPreviousPage = nullptr, *ActionNextPage = nullptr,
            *ActionLastPage = nullptr, *ActionClose = nullptr;

private:
    void paintPages(QPrinter *printer);
    void updatePageLabel();
    // A file name from the save dialog, with `suffix` added when it has none;
    // empty when cancelled.
    QString chooseFile(const QString &title, const QString &filter, const QString &suffix);

    ReportEngine &engine_;
    QPrinter printer_;
};

// Shows the preview of `engine`'s prepared report modally.
void ShowReportPreviewWindow(ReportEngine &engine, QWidget *parent);
