// The main window's side of the welding protocol: the command, the builder
// over the report engine, the preview's events and the prepared protocol
// files (.fp3).

#include "app/Mainform.h"
#include "platform/Prompts.h"
#include "platform/ReportEngine.h"
#include "records/StringGrid.h"
#include "reports/ProtocolRunGuard.h"
#include "reports/ProtocolWeldLines.h"
#include "reports/ReportGeneratorThread.h"
#include "reports/ReportProgressWindow.h"
#include "reports/WaitInfoWindow.h"
#include "reports/WeldingProtocol.h"
#include "settings/Settings.h"
#include "texts/ControlTexts.h"
#include "texts/Tekstyekranowe.h"
#include "util/EventLog.h"

#include <QAction>
#include <QPointer>
#include <QTextEdit>
#include <QToolButton>
#include <exception>

namespace {

// From this many welds on, the weld lines are made with the progress window
// up (the pages, laid out after them, show it by their count of lines).
constexpr int ProgressFromWelds = 2000;

void closeWaitWindow()
{
    if (FormLoading)
        FormLoading->close();
}

// Text that ends with a line break has no empty line after it.
void dropEmptyLastLine(QStringList &lines)
{
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
}

// The lines of a text control, as its document holds them.
QStringList linesOf(const QTextEdit &edit)
{
    if (edit.document()->isEmpty())
        return {};
    QStringList lines = edit.toPlainText().split(QLatin1Char('\n'));
    dropEmptyLastLine(lines);
    return lines;
}

// The full text report of the shown table as the protocol's weld lines
// (straight into a list: a text control of half a million lines takes
// seconds to fill and to read back). Over a large table the progress window
// is up meanwhile; its cancel stops it. A failure shows the error box.
WeldLinesResult weldLinesOfTable(TMForm &form, QStringList &lines)
{
    const StringGrid *shown = form.ShownGrid();
    std::unique_ptr<ReportProgress> progress;
    if (shown && shown->cellsData().rowCount() - 1 >= ProgressFromWelds && form.Report
        && form.Report->Progress)
        progress = form.Report->Progress(TxtGeneratingProtocol);
    WeldLinesGoOn goOn;
    if (progress)
        goOn = [&progress](int done, int total) { return progress->goOn(done, total); };
    const WeldLinesResult result = BuildProtocolWeldLines(
        form, [](TMForm &f, const WeldLinesGoOn &go) { return f.TextReportLines(0, go); }, goOn,
        lines);
    if (result == WeldLinesResult::Failed)
        showError(&form, uiText(TxtProtocolError));
    dropEmptyLastLine(lines);
    return result;
}

} // namespace

ProtocolRunGuard::ProtocolRunGuard(TMForm *form) : form_(form)
{
    if (!form)
        return;
    outermost_ = form->WeldingProtocolRuns++ == 0;
    if (!outermost_)
        return;
    menuItem_ = form->GenerujProtokZgrzewania;
    button_ = form->GenerujProtokolButton;
    if (menuItem_) {
        menuItemWasEnabled_ = menuItem_->isEnabled();
        menuItem_->setEnabled(false);
    }
    if (button_) {
        buttonWasEnabled_ = button_->isEnabled();
        button_->setEnabled(false);
    }
}

ProtocolRunGuard::~ProtocolRunGuard()
{
    if (!form_)
        return;
    --form_->WeldingProtocolRuns;
    if (!outermost_)
        return;
    if (menuItem_)
        menuItem_->setEnabled(menuItemWasEnabled_);
    if (button_)
        button_->setEnabled(buttonWasEnabled_);
}

void TMForm::CreateWeldingProtocol()
{
    Report = new ReportEngine(this);
    Report->setObjectName(QStringLiteral("Report"));
    Report->Template = WeldingProtocol::MakeTemplate();
    Report->OnPreview = [this](QObject *sender) { ReportPreview(sender); };
    Report->OnClosePreview = [this](QObject *sender) { ReportClosePreview(sender); };
    Report->Progress = [this](const TextPair &activity) -> std::unique_ptr<ReportProgress> {
        if (!ReportProgressWindow::available())
            return nullptr;
        return std::make_unique<ReportProgressWindow>(ProgressBar, activity);
    };
    connect(GenerujProtokZgrzewania, &QAction::triggered, this,
            [this] { GenerujProtokZgrzewaniaClick(GenerujProtokZgrzewania); });
    connect(GenerujProtokolButton, &QToolButton::clicked, this,
            [this] { GenerujProtokZgrzewaniaClick(GenerujProtokolButton); });
}

bool TMForm::WeldingProtocolBusy() const
{
    return WeldingProtocolRuns > 0;
}

void TMForm::GenerujProtokZgrzewaniaClick(QObject *)
{
    if (WeldingProtocolBusy() || !AppSettings)
        return;
    if (!Grid->isHidden() || !StringGridFiltr->isHidden()) {
        // A protocol is made only from the report just built.
        QStringList lines;
        if (weldLinesOfTable(*this, lines) != WeldLinesResult::Built)
            return;
        try {
            BuildWeldingProtocol(*AppSettings, lines);
        } catch (...) {
            try {
                BuildWeldingProtocol(*AppSettings, lines);
            } catch (const std::exception &e) {
                showError(this, QString::fromLocal8Bit(e.what()));
            } catch (...) {
                showError(this, uiText(TxtProtocolError));
            }
        }
        return;
    }
    if (!Pulpit->document()->isEmpty())
        new TReportGeneratorThread(
            [form = QPointer<TMForm>(this), settings = AppSettings.get(),
             source = QPointer<QTextEdit>(Pulpit)] {
                if (form && settings)
                    form->BuildWeldingProtocol(*settings, source);
            },
            std::make_unique<ProtocolRunGuard>(this));
}

void TMForm::BuildWeldingProtocol(const TSettings &settings, QTextEdit *source)
{
    QStringList lines;
    try {
        if (source)
            lines = linesOf(*source);
    } catch (const std::exception &e) {
        AppendLineToFile(QString::fromLocal8Bit(e.what()), QStringLiteral("Events.log"));
    }
    BuildWeldingProtocol(settings, lines);
}

void TMForm::BuildWeldingProtocol(const TSettings &settings, const QStringList &lines)
{
    if (WeldingProtocolBusy() || !Report)
        return;
    const std::optional<WeldingProtocol::Objects> objects =
        WeldingProtocol::FindObjects(Report->Template);
    if (!objects) {
        showError(this, uiText(TxtProtocolError));
        return;
    }
    ProtocolRunGuard run(this);
    // The wait window closes when the preview does, and also when anything
    // fails before the preview opens.
    struct WaitWindow {
        ~WaitWindow() { closeWaitWindow(); }
    } waitWindow;
    formLoading(this).ShowText(uiText(TxtGeneratingProtocol));

    WeldingProtocol::ApplySettings(settings, Report->Template, *objects,
                                   ReportImages::loadImageFile);
    try {
        WeldingProtocol::SetWeldLines(*objects, lines);
    } catch (const std::exception &e) {
        AppendLineToFile(QString::fromLocal8Bit(e.what()), QStringLiteral("Events.log"));
    }
    Report->DocumentTitle = uiText(TxtProtocolTitle);
    Report->PrepareReport();
    Report->ShowPreparedReport(this);
}

void TMForm::ReportPreview(QObject *)
{
    try {
        if (Report)
            WeldingProtocol::SetLanguageTexts(Report->PreviewDocument(), UiLanguage);
    } catch (...) {
    }
}

void TMForm::ReportClosePreview(QObject *)
{
    closeWaitWindow();
}

bool TMForm::LoadPreparedProtocolFile(const QString &fileName)
{
    if (WeldingProtocolBusy() || !Report) {
        closeWaitWindow();
        return false;
    }
    // The file is read first: one that can't be shown leaves the screen as it was.
    switch (Report->LoadPreparedReport(fileName)) {
    case PreparedReportError::None:
        break;
    case PreparedReportError::CannotOpen:
        showError(this, uiText(TxtCannotOpenFile));
        closeWaitWindow();
        return false;
    case PreparedReportError::UnknownFormat:
        showError(this, uiText(TxtUnknownFileFormat));
        closeWaitWindow();
        return false;
    case PreparedReportError::Damaged:
        showError(this, uiText(TxtFileCorrupted));
        closeWaitWindow();
        return false;
    }
    Grid->hide();
    StringGridFiltr->hide();
    PanelZgrzewu->hide();
    {
        ProtocolRunGuard run(this);
        Report->DocumentTitle = uiText(TxtProtocolTitle);
        Report->ShowPreparedReport(this);
    }
    closeWaitWindow();
    return true;
}

void TMForm::PreviewWeldingProtocol(const TSettings &work)
{
    if (WeldingProtocolBusy() || !Report)
        return;
    // The template keeps what a build applies; the working copy's unsaved
    // values must not reach the next protocol.
    const ReportTemplate before = Report->Template;
    struct Restore {
        ReportEngine *report;
        const ReportTemplate &before;
        ~Restore() { report->Template = before; }
    } restore{Report, before};

    if (!Grid->isHidden() || !StringGridFiltr->isHidden()) {
        // As the protocol command: the full text report of the shown table.
        QStringList lines;
        if (weldLinesOfTable(*this, lines) != WeldLinesResult::Built)
            return;
        BuildWeldingProtocol(work, lines);
        return;
    }
    // No table: the sample lines in a text of their own; the text view may
    // hold a report the user has not saved.
    QTextEdit sample;
    sample.setPlainText(ProtocolSampleLines(UiLanguage).join(QLatin1Char('\n')));
    BuildWeldingProtocol(work, &sample);
}
