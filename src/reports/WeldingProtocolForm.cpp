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

void closeWaitWindow()
{
    if (FormLoading)
        FormLoading->close();
}

// The lines of a text control, as its document holds them; a document that
// ends with a line break has no empty line after it.
QStringList linesOf(const QTextEdit &edit)
{
    if (edit.document()->isEmpty())
        return {};
    QStringList lines = edit.toPlainText().split(QLatin1Char('\n'));
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    return lines;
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
        // A protocol is made only from the report just built, never from
        // what Editor held before.
        if (!BuildProtocolWeldLines(*this, [](TMForm &form) { form.BuildTextReport(0); })) {
            showError(this, uiText(TxtProtocolError));
            return;
        }
        try {
            BuildWeldingProtocol(*AppSettings, Editor);
        } catch (...) {
            try {
                BuildWeldingProtocol(*AppSettings, Editor);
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
        if (source)
            WeldingProtocol::SetWeldLines(*objects, linesOf(*source));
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
        if (!BuildProtocolWeldLines(*this, [](TMForm &form) { form.BuildTextReport(0); })) {
            showError(this, uiText(TxtProtocolError));
            return;
        }
        BuildWeldingProtocol(work, Editor);
        return;
    }
    // No table: the sample lines in a text of their own; the text view may
    // hold a report the user has not saved.
    QTextEdit sample;
    sample.setPlainText(ProtocolSampleLines(UiLanguage).join(QLatin1Char('\n')));
    BuildWeldingProtocol(work, &sample);
}
