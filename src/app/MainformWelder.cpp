// The main window's welder commands: the search and connection, the
// configuration register and the weld download. The exchanges themselves are
// widget-free (link/WelderSearchExchange.h, transfers/WeldDownloadExchange.h);
// these handlers show the windows, answer through them and take the results.

#include "app/Mainform.h"

#include "app/ExchangeWindows.h"

#include "link/CommPort.h"
#include "link/ExchangeSeams.h"
#include "link/LinkSession.h"
#include "link/WelderSearchExchange.h"
#include "link/WyszukiwanieZgrzewarki.h"
#include "link/ZwrotnicaDanych.h"
#include "platform/Prompts.h"
#include "records/ColumnWidths.h"
#include "records/PanelZgrzewu.h"
#include "records/StringGrid.h"
#include "records/WeldTable.h"
#include "service/PanelSerwis.h"
#include "texts/ControlTexts.h"
#include "transfers/ExchangeGuard.h"
#include "transfers/PobieranieDanych.h"
#include "transfers/WeldDownloadExchange.h"
#include "transfers/WeldDownloadFormat.h"
#include "transfers/WybierzDaneDoPobrania.h"
#include "util/Cp1250.h"
#include "util/EventLog.h"

#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QScopeGuard>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

void TMForm::UseWelderLink(SerialPortControl &port, WelderLink &link)
{
    welderPort_ = &port;
    welderLink_ = &link;
}

LinkSession TMForm::WelderSession()
{
    return LinkSession(welderLink_ ? *welderLink_ : TZwrotnicaPortuDanych::instance(),
                       Clock::source());
}

void TMForm::AttachProgressWindow(TFPobieranieDanych &window)
{
    connect(&window, &TFPobieranieDanych::closed, ProgressBar, &QWidget::hide);
}

LinkSession TMForm::WelderSerialSession()
{
    WelderLink &link = welderLink_ ? *welderLink_ : TZwrotnicaPortuDanych::instance();
    auto *dataSwitch = dynamic_cast<TZwrotnicaPortuDanych *>(&link);
    return LinkSession(dataSwitch ? dataSwitch->SerialSide() : link, Clock::source());
}

// ---- Search and connection ----

void TMForm::SBWyszukajZgrzewarkeClick()
{
    // What the service panel keeps sending (the remote weld's repetition) stops.
    if (PanelSerwisowy.existing())
        PanelSerwisowy->welderSearchStarted();
    if (prompts().ask(this, Prompt::Kind::Information, uiText(TxtCheckCableAndOk),
                      Prompt::Ok | Prompt::Cancel)
        != Prompt::Ok)
        return;

    ExchangeGuard guard(exchangeLock());
    const bool gridWasShown = !Grid->isHidden();
    const bool panelWasShown = PanelZgrzewu && !PanelZgrzewu->isHidden();
    Grid->hide();
    if (PanelZgrzewu)
        PanelZgrzewu->hide();
    SearchAborted = false;
    WelderConnected = false;
    NewerProtocol = false;
    ConnectionStatusChanged();
    QApplication::processEvents();
    TWyszukaj &window = searchWindow(this);
    window.show();

    LinkSession session = WelderSession();
    WindowProgress progress(
        nullptr, [&window](const QString &line) { window.addLine(line); },
        [this, &window] { return SearchAborted = SearchAborted || window.abortRequested(); });
    WindowQuestions questions(this);
    const WelderSearchExchange::Result result =
        WelderSearchExchange(welderPort_ ? *welderPort_ : WelderPort, session, progress, questions)
            .Run();
    SearchAborted = SearchAborted || result.aborted || window.abortRequested();
    if (result.probeAnswered)
        WelderModel.clear();
    if (result.slotCount)
        WeldSlotCount = *result.slotCount;
    TakeWelderConnection(result.welder);
    window.close();
    // However the search ends (a welder found again after a lost link, none
    // found, the search aborted), the screen shows what it showed before: the
    // table it hid comes back when it holds welds, and a text view or an
    // empty page stays as it was, with no table put over it. The filtered
    // table, which the search leaves in place, keeps its details and filter
    // page below it.
    const bool holdsWelds = !Grid->cellsData().isRowEmpty(1);
    if (gridWasShown && holdsWelds && StringGridFiltr->isHidden()) {
        Grid->show();
        PanelZgrzewu->show();
        ApplyLanguageTexts();
    } else if (panelWasShown && !StringGridFiltr->isHidden()) {
        PanelZgrzewu->show();
    }
}

void TMForm::TakeWelderConnection(const WelderConnection &welder)
{
    const bool english = UiLanguage == 1;
    if (!welder.connected) {
        ApplyLanguageTexts();
        setStatusText(0, english ? QStringLiteral("Welder disconnected...")
                                 : QStringLiteral(" Zgrzewarka niepodłączona..."));
        return;
    }
    WelderModel = Cp1250::decode(welder.model);
    WelderConnected = true;
    welderSilent_ = false;
    NewerProtocol = welder.newerProtocol;
    if (welder.newerProtocol) {
        if (!welder.serialAnswered) {
            // The welder went quiet after its identification: it counts as
            // connected, and the no-reply display has told the user.
            CloseProgressWindow();
            TimerStatusPolaczenia->start();
            return;
        }
        WelderSerial = Cp1250::decode(welder.serialLine);
        const QString shown = WelderSearch::printable(welder.serialLine);
        setStatusText(2, shown);
        ShowWelderIdentification(shown); // what the files write at their head
        LogEvent(shown);
    }
    // Only hidden: a reconnect in the middle of work keeps the welds in the table.
    Grid->hide();
    ApplyLanguageTexts();
    setStatusText(0, english ? QStringLiteral("Welder connected...")
                             : QStringLiteral(" Zgrzewarka podłączona..."));
    LogEvent(QStringLiteral("Welder connected"));
    ToolBarPobieranieDanych->setVisible(NewerProtocol);
}

// ---- Configuration register ----

int TMForm::ReadWelderConfigRegister(const std::function<void(int spareMs)> &idle)
{
    TimerStatusPolaczenia->stop();
    LinkSession session = WelderSession();
    session.setIdle(idle);
    WindowProgress progress(ProgressBar);
    const std::optional<int> value = WeldDownloadExchange(session, progress).ReadConfigRegister();
    if (value)
        WelderConfigRegister = *value;
    const int result = value ? 0 : 1;
    BPobierzRejKonfZgrzewarki->setProperty("Tag", result);
    return result;
}

// ---- Transfers ----

void TMForm::runWelderExchange(
    const std::function<WelderReply(LinkSession &, WindowProgress &)> &body,
    const std::function<void()> &afterLinkError, const std::function<QString()> &stopQuestion)
{
    // Checked again right before the first frame: the handler's questions
    // and dialogs let the windows work, and the panel may have started a
    // weld meanwhile.
    if (WaitForWelderToFinish())
        return;
    {
        ExchangeGuard guard(exchangeLock());
        transferStopQuestion_ = stopQuestion;
        const auto forgetQuestion = qScopeGuard([this] { transferStopQuestion_ = nullptr; });
        MainPageControl->setCurrentWidget(TabSheet1);
        const TransferTimers timers(USART, TimerStatusPolaczenia);
        const StatusHold statusHold(*this);
        try {
            ReadWelderConfigRegister();
            LinkSession session = WelderSession();
            WindowProgress progress(ProgressBar);
            if (body(session, progress) == WelderReply::NotAnswered) {
                NoteWelderAnswered(false);
                progress.welderNotResponding();
                CloseProgressWindow();
            }
        } catch (const ECommError &) {
            // The status says the link is gone while the handler tells what came.
            NoteLinkLost();
            afterLinkError();
            // The user asked to exit: no search follows.
            if (!closeAfterTransfer_)
                SBWyszukajZgrzewarkeClick();
        }
    }
    // Exit was asked for meanwhile: with the transfer ended, the close goes
    // on (the save question, the settings).
    if (std::exchange(closeAfterTransfer_, false))
        close();
}

void TMForm::NoteLinkLost()
{
    // Whatever the search that follows finds (nothing, when the user cancels
    // its cable question), the welder no longer counts as connected.
    WelderConnected = false;
    ApplyLanguageTexts();
    TimerStatusPolaczeniaTimer();
}

// ---- Weld download ----

void TMForm::SBPobierzZgrzewyDoTabeliClick()
{
    if (WaitForWelderToFinish())
        return;
    if (startDialog(this).execute(MeasurementsWanted) != TFormStartPobierania::TagStart
        || !WelderConnected)
        return;
    if (!OfferToSaveBeforeTransfer())
        return;

    // Once the table is reset it always has one spare empty row while it
    // fills: a download that ends, however it ends, drops it and finishes the
    // rows it stored.
    bool tableReset = false;
    int weldCount = 0;
    const auto finishRows = [this, &tableReset] {
        if (!tableReset) {
            ProgressBar->hide();
            CloseProgressWindow();
            return;
        }
        if (Grid->rowCount() > GridData::MinRowCount)
            Grid->setRowCount(Grid->rowCount() - 1);
        CloseProgressWindow();
        ApplyColumnMaxWidths();
        PanelZgrzewu->show();
        ButtonZapiszPlik->setEnabled(true);
        ProgressBar->hide();
        ApplyLanguageTexts();
        TakeWeldsFromWelder();
    };
    // A download that ended early says how many of the welds came, which of
    // them lack their series when the measurement pass stopped, and why.
    bool seriesStopped = false;
    const auto welds = [this, &weldCount, &seriesStopped](const TextPair &why) {
        const int stored = Grid->cellsData().isRowEmpty(1) ? 0 : Grid->rowCount() - 1;
        QString text = uiText(TxtWeldsOfCount).arg(stored).arg(weldCount);
        int without = 0;
        const QString numbers =
            WeldDownload::weldsWithoutSeries(Grid->cellsData(), stored, &without);
        // After a lost link: the pass had begun when some weld has its series.
        if (seriesStopped || (MeasurementsWanted && without > 0 && without < stored))
            text += uiText(TxtWeldsWithoutSeries).arg(without).arg(numbers);
        return text + uiText(why);
    };

    // Welds stored so far, as Exit's question names them.
    int stored = 0;
    ApplyLanguageTexts();
    runWelderExchange(
        [&](LinkSession &session, WindowProgress &progress) {
            progress.keepWindowsLive(session);
            WeldDownloadExchange download(session, progress);
            const std::optional<int> count = download.ReadWeldCount();
            if (!count)
                return WelderReply::NotAnswered;
            NoteWelderAnswered(true);
            if (*count == 0) {
                CloseProgressWindow();
                showInformation(this, uiText(TxtWelderMemoryEmpty));
                return WelderReply::Answered;
            }

            ResetWeldTable(WeldTable::KindDat);
            tableReset = true;
            weldCount = *count;
            Pulpit->hide();
            ToolBarEdycjaPlikuTekstowego->hide();
            DetailsPanel->setMeasurementTabVisible(true);
            PanelZgrzewu->hide();
            ProgressBar->setMaximum(*count);
            ProgressBar->setValue(0);
            ProgressBar->show();

            WeldTable::ColumnWidthTracker widths(Grid->font(), ColumnMaxWidth);
            const DownloadResult result = [&] {
                // The rows' values enter the filter lists together, however it
                // ends; the table shows the new rows a few times a second.
                TPanelZgrzewu::FilterListBatch filterLists(DetailsPanel);
                const GridModel::BatchedUpdates tableUpdates(Grid->gridModel());
                return download.DownloadWelds(*count, MeasurementsWanted,
                                              QLocale::system().decimalPoint(), Grid->gridModel(),
                                              [&](int row) {
                                                  AddRowToFilterLists(row);
                                                  widths.trackRow(Grid->cellsData(), row);
                                                  ++stored;
                                              });
            }();

            finishRows();
            seriesStopped = result.measurementPassStopped;
            if (result.end == DownloadResult::End::NotResponding) {
                NoteWelderAnswered(false);
                NotePartialTable(welds(TxtStoppedWelderSilent));
                if (!ClosingAfterTransfer())
                    showError(this, welds(TxtStoppedWelderSilent) + QStringLiteral("\n\n")
                                        + uiText(TxtFourTriesFailed));
            } else if (result.end == DownloadResult::End::Stopped) {
                NotePartialTable(welds(TxtStoppedCancelled));
                if (!ClosingAfterTransfer())
                    showInformation(this, welds(TxtStoppedCancelled));
            }
            if (!ClosingAfterTransfer())
                ShowSkippedRecords(this, TxtFaultyWeldsSkipped, result.skippedWelds);
            return WelderReply::Answered;
        },
        [&] {
            finishRows();
            if (tableReset) {
                NotePartialTable(welds(TxtStoppedLinkLost));
                if (!ClosingAfterTransfer())
                    showWarning(this, welds(TxtStoppedLinkLost));
            }
        },
        [&] {
            if (!MeasurementsWanted)
                return uiText(TxtStopDownloadAndExit).arg(stored).arg(weldCount);
            int without = 0;
            WeldDownload::weldsWithoutSeries(Grid->cellsData(), stored, &without);
            return uiText(TxtStopDownloadWithSeriesAndExit)
                .arg(stored)
                .arg(weldCount)
                .arg(stored - without);
        });
}

void TMForm::TakeWeldsFromWelder()
{
    // No file holds these welds: the title names none, and they are offered
    // for saving before anything replaces them.
    setWindowTitle(WindowTitleText());
    LoadedFileName.clear();
    if (!Grid->cellsData().isRowEmpty(1))
        DataModified = true;
    FollowShownTable();
}
