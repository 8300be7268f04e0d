// The main window's further welder transfers: the welder's own text reports
// streamed into the text view, the erase of its weld memory and the recovery
// of deleted welds. The exchanges themselves are widget-free
// (transfers/TextReportExchange.h, transfers/RecoveryExchange.h); these
// handlers ask, show the windows and take the results.

#include "app/CommandIcons.h"
#include "app/ExchangeWindows.h"
#include "app/Mainform.h"

#include "link/CommPort.h"
#include "link/LinkInputWatch.h"
#include "link/LinkSession.h"
#include "link/WelderSearchExchange.h"
#include "platform/Clock.h"
#include "platform/Prompts.h"
#include "records/ColumnWidths.h"
#include "records/PanelZgrzewu.h"
#include "records/StringGrid.h"
#include "records/WeldTable.h"
#include "service/PanelSerwis.h"
#include "texts/ControlTexts.h"
#include "transfers/ExchangeGuard.h"
#include "transfers/PobieranieDanych.h"
#include "transfers/RecordDump.h"
#include "transfers/RecoveryExchange.h"
#include "transfers/TextReportExchange.h"
#include "util/Cp1250.h"

#include <QAction>
#include <QBoxLayout>
#include <QFontDatabase>
#include <QMenu>
#include <QProgressBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {

const TextPair TxtSaveBeforeReport{
    u"Przed połączeniem ze zgrzewarką okno danych musi zostać zamknięte.Czy zapisać dane do "
    u"pliku?",
    u"Before connecting to the welder data window must be closed.Save data to a file?"};
const TextPair TxtEraseQuestion{u"Jesteś pewien że chcesz wymazać pamięć zgrzewarki??",
                                u"Are you sure you want to erase welders' memory?"};
const TextPair TxtMemoryErased{u"Pamięć zgrzewarki wymazana!", u"Welder's memory erased!"};
const TextPair TxtEraseFailed{
    u"Nie można wymazać pamięci zgrzewarki! Sprawdź kabel lub wyłącz a nastepnie włącz "
    u"zgrzewarkę!",
    u"Unable to erase welder's memory! Check the cable or turn off/on the welder!"};
const TextPair TxtRecoveryQuestion{u"Odzyskiwanie danych z pamięci zgrzewarki. Kontynuować?",
                                   u"Do you want to restore deleted fusion data?"};
// A recovery cut short: how far it came, and why.
const TextPair TxtSlotsOfCount{u"Odczytano %1 z %2 komórek pamięci. ",
                               u"%1 of %2 memory slots were read. "};
const TextPair TxtRecoveryStoppedWelderSilent{
    u"Odzyskiwanie przerwane: zgrzewarka przestała odpowiadać.",
    u"The recovery stopped: the welder stopped answering."};
const TextPair TxtRecoveryStoppedLinkLost{
    u"Odzyskiwanie przerwane: połączenie ze zgrzewarką zostało utracone.",
    u"The recovery stopped: the link to the welder was lost."};
const TextPair TxtRecoveryCancelled{u"Odzyskiwanie przerwane przez użytkownika.",
                                    u"The recovery was cancelled."};
// Exit while the recovery runs: %1 slots of %2 read so far.
const TextPair TxtStopRecoveryAndExit{
    u"Trwa odzyskiwanie zgrzewów: odczytano dotąd %1 z %2 komórek pamięci. Przerwać je i "
    u"zakończyć program?",
    u"A recovery is running: %1 of %2 memory slots read so far. Stop it and exit?"};
// Exit while a text report comes in: %1 welds in the report, %2 lines so far.
const TextPair TxtStopReportAndExit{
    u"Zgrzewarka wciąż wysyła raport (zgrzewów: %1); dotąd nadeszło wierszy: %2. Przerwać jego "
    u"odbiór i zakończyć program?",
    u"The welder is still sending its report of %1 welds: %2 lines so far. Stop taking it and "
    u"exit?"};

QToolButton *transferButton(QWidget *bar, const char *name, const char *icon, const char16_t *hint)
{
    auto *b = new QToolButton(bar);
    b->setObjectName(QLatin1String(name));
    b->setIcon(CommandIcon(icon));
    b->setAutoRaise(true);
    // The window texts put the hint in the interface language.
    b->setToolTip(QString::fromUtf16(hint));
    b->setAccessibleName(QString::fromUtf16(hint));
    return b;
}

// Adds `lines` as new lines at the end of the text view, in one step. They
// came from the welder and are in no file: the text view counts as unsaved
// until it is written to a file or the user lets it go.
// Runs `then` once, when `widget` is first shown (show() called on it).
void atFirstShow(QWidget *widget, std::function<void()> then)
{
    class Watch final : public QObject {
    public:
        Watch(QWidget *widget, std::function<void()> then) : QObject(widget), then_(std::move(then))
        {
            widget->installEventFilter(this);
        }
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::ShowToParent) {
                watched->removeEventFilter(this);
                deleteLater();
                then_();
            }
            return false;
        }

    private:
        std::function<void()> then_;
    };
    new Watch(widget, std::move(then));
}

void appendLines(QTextEdit *view, const QList<QByteArray> &lines)
{
    if (lines.isEmpty())
        return;
    QTextDocument *doc = view->document();
    // A report can run to many thousands of lines: no undo steps for them.
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    QTextCursor cursor(doc);
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    bool first = doc->isEmpty();
    for (const QByteArray &line : lines) {
        if (!first)
            cursor.insertBlock();
        first = false;
        cursor.insertText(Cp1250::decode(line));
    }
    cursor.endEditBlock();
    doc->setUndoRedoEnabled(undo);
    doc->setModified(true);
}

} // namespace

void TMForm::ConnectTransferAndFileCommands()
{
    auto *layout = qobject_cast<QBoxLayout *>(ToolBarPobieranieDanych->layout());
    SBPobierzRapUproszczony = transferButton(ToolBarPobieranieDanych, "SBPobierzRapUproszczony",
                                             "text-x-generic", u"Pobierz raport uproszczony");
    SBPobierzRapPelny = transferButton(ToolBarPobieranieDanych, "SBPobierzRapPelny",
                                       "format-justify-fill", u"Pobierz raport pełny");
    SBUsunZgrzewy = transferButton(ToolBarPobieranieDanych, "SBUsunZgrzewy", "edit-delete",
                                   u"Wyczyść pamięć zgrzewarki");
    SBOdzyskajZgrzewy = transferButton(ToolBarPobieranieDanych, "SBOdzyskajZgrzewy", "edit-undo",
                                       u"Odzyskaj skasowane zgrzewy");
    // The reports before the download, the erase and the recovery after it.
    const int download = layout ? layout->indexOf(SBPobierzZgrzewyDoTabeli) : -1;
    if (layout && download >= 0) {
        layout->insertWidget(download, SBPobierzRapPelny);
        layout->insertWidget(download, SBPobierzRapUproszczony);
        layout->insertWidget(download + 3, SBUsunZgrzewy);
        layout->insertWidget(download + 4, SBOdzyskajZgrzewy);
    } else if (layout) {
        for (QToolButton *b :
             {SBPobierzRapUproszczony, SBPobierzRapPelny, SBUsunZgrzewy, SBOdzyskajZgrzewy})
            layout->addWidget(b);
    }

    // A command started while another exchange runs (its steps let the
    // windows work) would interleave with it; one that replaces or empties
    // the text view while a report comes in would put the report's lines into
    // another document.
    const auto bind = [&](QAction *item, QToolButton *button, void (TMForm::*handler)()) {
        const auto run = unlessExchanging(handler);
        if (item)
            connect(item, &QAction::triggered, this, run);
        if (button)
            connect(button, &QToolButton::clicked, this, run);
    };
    bind(Pobierzraportuproszczony1, SBPobierzRapUproszczony, &TMForm::SBPobierzRapUproszczonyClick);
    bind(Pobierzraportpeny1, SBPobierzRapPelny, &TMForm::SBPobierzRapPelnyClick);
    bind(Wyczypamiczgrzewarki1, SBUsunZgrzewy, &TMForm::SBUsunZgrzewyClick);
    bind(N5, SBOdzyskajZgrzewy, &TMForm::SBOdzyskajZgrzewyClick);
    bind(Otwrz1, ButtonOtworzplik, &TMForm::Otwrz1Click);
    bind(Wyczyekran1, nullptr, &TMForm::Wyczyekran1Click);
    // Saving now would write a part of what still comes as if it were whole.
    const auto saveAs = [this] {
        if (!RefuseWhileTransferRuns())
            Zapiszjako1Click();
    };
    connect(Zapiszjako1, &QAction::triggered, this, saveAs);
    connect(ButtonZapiszPlik, &QToolButton::clicked, this, saveAs);

    LoadOtherReportFile = [this](const QString &fileName) { return LoadTextReportFile(fileName); };

    // The reports are laid out in columns: a fixed font, lines as they come.
    // The view starts hidden and is not laid out before it is first shown;
    // setting its wrap would lay it out in its font at once, so that waits
    // until it is shown.
    Pulpit->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    if (Pulpit->isHidden())
        atFirstShow(Pulpit, [view = Pulpit] { view->setLineWrapMode(QTextEdit::NoWrap); });
    else
        Pulpit->setLineWrapMode(QTextEdit::NoWrap);

    connect(USART, &LinkInputWatch::inputWaiting, this, &TMForm::USARTTimer);
    USART->start();
}

// ---- Text reports ----

namespace {

void leaveGridEditMode(TMForm &form)
{
    form.GridEditMode = false;
    for (StringGrid *grid : {form.Grid, form.StringGridFiltr}) {
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    }
    if (auto *popup = form.findChild<QMenu *>(QStringLiteral("PopupMenu1")))
        if (!popup->actions().isEmpty())
            popup->actions().first()->setChecked(false);
}

} // namespace

void TMForm::SBPobierzRapUproszczonyClick()
{
    DownloadTextReport(TextReportKind::Simplified);
}

void TMForm::SBPobierzRapPelnyClick()
{
    DownloadTextReport(TextReportKind::Full);
}

bool TMForm::OfferToSaveBeforeTransfer()
{
    // The filtered copy counts too: a transfer hides it, and may empty the
    // table behind it.
    const bool shown = !Pulpit->isHidden() || !Grid->isHidden() || !StringGridFiltr->isHidden();
    if (!HoldsUnsavedData() || !shown)
        return true;
    // A cancelled or failed save keeps everything as it was; a filtered table
    // is written whole.
    return askQuestion(this, SaveQuestionText(uiText(TxtSaveBeforeReport)),
                       Prompt::Yes | Prompt::No)
               != Prompt::Yes
           || Zapiszjako1Click(SaveScope::WholeTable);
}

void TMForm::DownloadTextReport(TextReportKind kind)
{
    if (!WelderConnected || WaitForWelderToFinish() || PanelWouldTakeTheReport())
        return;
    MainPageControl->setCurrentWidget(TabSheet1);
    // What is left of a report that stopped is shown before anything is asked.
    EndStoppedStream();
    if (!OfferToSaveBeforeTransfer())
        return;
    // The windows worked while the question was open: what started meanwhile
    // (a remote weld, the panel opened) keeps the report off too.
    if (WaitForWelderToFinish() || PanelWouldTakeTheReport())
        return;

    ExchangeGuard guard(exchangeLock());
    try {
        LinkSession session = WelderSession();
        TextStream.Reset();
        // What is on screen stays until the welder has said it holds welds.
        const TextReportStart start = TextReportExchange(session).StartReport(kind);
        NoteWelderAnswered(start.end != TextReportStart::End::NotResponding);
        if (start.end == TextReportStart::End::Started) {
            reportStream_ = ReportStream::Running;
            reportRequestedAt_ = Clock::source().ticks();
            reportWeldCount_ = start.weldCount;
        }
        switch (start.end) {
        case TextReportStart::End::NotResponding:
            SignalWelderNotResponding();
            CloseProgressWindow();
            TimerStatusPolaczenia->start();
            return;
        case TextReportStart::End::MemoryEmpty:
            showInformation(this, uiText(TxtWelderMemoryEmpty));
            return;
        case TextReportStart::End::StillSending:
            showWarning(this, uiText(TxtWelderStillSending));
            return;
        case TextReportStart::End::Started:
            break;
        }
    } catch (const ECommError &) {
        NoteLinkLost();
        SBWyszukajZgrzewarkeClick();
        return;
    }

    // The report's lines arrive through the stream receiver, at the next
    // timer tick at the earliest: the text view is ready for them by then.
    setStatusText(1, QString());
    Grid->hide();
    // The filtered table would stand beside the report: it goes too.
    StringGridFiltr->hide();
    PanelZgrzewu->hide();
    Pulpit->clear();
    Pulpit->show();
    ToolBarEdycjaPlikuTekstowego->show();
    leaveGridEditMode(*this);
    DataKind = WeldTable::KindTxt;
    if (kind == TextReportKind::Simplified)
        StringGridFiltr->setRowCount(2);
    else
        Grid->setRowCount(2);
    // The user chose not to keep what was there; the report names no file.
    DataModified = false;
    partialTableNote_.clear();
    SelectedRow = 0;
    setWindowTitle(WindowTitleText());
    ButtonZapiszPlik->setEnabled(true);
    ApplyLanguageTexts();
}

namespace {

// A link whose input the receiver can't take now is looked at again this
// much later, not at once.
constexpr int StreamHoldOffMs = 100;
// After bytes came, the receiver looks again this much later, so that the
// stream's end is noticed when no more bytes wake it.
constexpr int StreamLookAgainMs = 50;

} // namespace

void TMForm::USARTTimer()
{
    // An exchange that lets the windows work keeps its commands and its
    // replies to itself; a protocol being built keeps its commands.
    if (exchangeLock().active()) {
        USART->holdOff(StreamHoldOffMs);
        return;
    }
    // While the service panel is shown, its monitor reads the link instead;
    // what the welder sends for the panel (a weld's lines) waits for its log.
    if (PanelSerwisowy.existing()
        && (PanelSerwisowy->isVisible()
            || PanelSerwisowy->welderActivity() != WelderActivity::None)) {
        USART->holdOff(StreamHoldOffMs);
        return;
    }
    if (!WeldingProtocolBusy()) {
        if (TextStreamActive) {
            GenerujProtokZgrzewania->setEnabled(false);
            GenerujProtokolButton->setEnabled(false);
            if (!Pulpit->isHidden() && !Pulpit->document()->isEmpty())
                ButtonZapiszPlik->setEnabled(true);
        } else if (!Grid->isHidden() || !StringGridFiltr->isHidden()) {
            GenerujProtokZgrzewania->setEnabled(true);
            GenerujProtokolButton->setEnabled(true);
        }
    }
    if (!WelderConnected) {
        USART->holdOff(StreamHoldOffMs);
        return;
    }
    try {
        LinkSession session = WelderSession();
        // A stopped report's stream is over once the link has been quiet a while.
        if (reportStream_ == ReportStream::Stopped && streamBytesAt_
            && Clock::source().ticks() - *streamBytesAt_ >= quint64(StreamStoppedMs))
            reportStream_ = ReportStream::None;
        QList<QByteArray> lines;
        if (!TextStream.Receive(session.link(), lines)) {
            TextStreamActive = false;
            if (!streamBytesAt_ || TextStream.PendingText().isEmpty())
                return;
            const quint64 quiet = Clock::source().ticks() - *streamBytesAt_;
            if (quiet >= quint64(StreamStoppedMs))
                EndStoppedStream();
            else // a line is unfinished: look once more when it counts as stopped
                USART->lookAgainIn(int(quint64(StreamStoppedMs) - quiet));
            return;
        }
        TextStreamActive = true;
        streamBytesAt_ = Clock::source().ticks();
        // A welder that sends has answered again.
        if (welderSilent_)
            NoteWelderAnswered(true);
        // A calibration the panel started goes on while its lines come.
        if (PanelSerwisowy.existing())
            PanelSerwisowy->welderLinesArrived();
        if (reportStream_ == ReportStream::Stopped) {
            // The rest of a report the user stopped: it goes nowhere.
            TextStream.Reset();
        } else {
            appendLines(Pulpit, lines);
        }
        USART->lookAgainIn(StreamLookAgainMs);
    } catch (const ECommError &) {
        // A look later tries again; a search is the user's to start.
        USART->holdOff(StreamHoldOffMs);
    }
}

namespace {

// The line the welder never finished is shown as it came, and the user reads
// that the report is not whole.
void endWithStoppedLine(QTextEdit *view, TextStreamReceiver &stream)
{
    QList<QByteArray> lines;
    QByteArray unfinished = stream.PendingText();
    // A line whose CR came without its LF is whole: the CR is no line of its own.
    if (unfinished.endsWith('\r'))
        unfinished.chop(1);
    if (!unfinished.isEmpty())
        lines.append(unfinished);
    stream.Reset();
    lines.append(Cp1250::encode(uiText(TxtReportStoppedBeforeEnd)));
    appendLines(view, lines);
}

} // namespace

void TMForm::EndStoppedStream()
{
    if (TextStream.PendingText().isEmpty())
        return;
    if (Pulpit->isHidden())
        TextStream.Reset();
    else
        endWithStoppedLine(Pulpit, TextStream);
}

bool TMForm::WelderStillSending() const
{
    return WelderConnected
           && (TextStreamActive
               || (streamBytesAt_
                   && Clock::source().ticks() - *streamBytesAt_ < quint64(StreamQuietMs)));
}

bool TMForm::ReportStreamRunning() const
{
    if (reportStream_ != ReportStream::Running || !WelderConnected)
        return false;
    if (!TextStream.PendingText().isEmpty() || TextStreamActive)
        return true;
    const quint64 now = Clock::source().ticks();
    // Before its first bytes the welder gets as long as a stopped line does.
    if (!streamBytesAt_ || *streamBytesAt_ < reportRequestedAt_)
        return now - reportRequestedAt_ < quint64(StreamStoppedMs);
    return now - *streamBytesAt_ < quint64(StreamQuietMs);
}

void TMForm::StopReportStream()
{
    endWithStoppedLine(Pulpit, TextStream);
    reportStream_ = ReportStream::Stopped;
    // The quiet that ends the stopped stream counts from now.
    streamBytesAt_ = Clock::source().ticks();
}

bool TMForm::StopReportStreamBeforeClosing()
{
    const int lines = Pulpit->document()->isEmpty() ? 0 : Pulpit->document()->blockCount();
    const QString question = uiText(TxtStopReportAndExit).arg(reportWeldCount_).arg(lines);
    if (prompts().ask(this, Prompt::Kind::Confirmation, question, Prompt::Yes | Prompt::No,
                      Prompt::No)
        != Prompt::Yes)
        return false;
    // The lines kept coming while the question was open; a report that ended
    // meanwhile is whole.
    if (ReportStreamRunning())
        StopReportStream();
    return true;
}

bool TMForm::StopTransferBeforeClosing()
{
    // Exit was asked for already: the close follows the transfer's end.
    if (closeAfterTransfer_)
        return false;
    if (exchangeLock().active()) {
        if (!transferStopQuestion_) {
            // An exchange without a stop of its own (the search has its
            // window's abort, the service panel its commands').
            showWarning(this, uiText(TxtWelderStillSending));
            return false;
        }
        if (prompts().ask(this, Prompt::Kind::Confirmation, transferStopQuestion_(),
                          Prompt::Yes | Prompt::No, Prompt::No)
            == Prompt::Yes) {
            closeAfterTransfer_ = true;
            // As the progress window's cancel does.
            if (FPobieranieDanych)
                FPobieranieDanych->ButtonClick();
        }
        return false;
    }
    if (ReportStreamRunning())
        return StopReportStreamBeforeClosing();
    return true;
}

bool TMForm::RefuseWhileTransferRuns()
{
    if (!exchangeLock().active() && !WelderStillSending() && !ReportStreamRunning())
        return false;
    showWarning(this, uiText(TxtWelderStillSending));
    return true;
}

bool TMForm::PanelKeepsWelderSending()
{
    const WelderActivity activity =
        PanelSerwisowy.existing() ? PanelSerwisowy->welderActivity() : WelderActivity::None;
    const TextPair *what = nullptr;
    switch (activity) {
    case WelderActivity::None:
        return false;
    case WelderActivity::RemoteWeld:
        what = &TxtPanelRemoteWeldRuns;
        break;
    case WelderActivity::Calibration:
        what = &TxtPanelCalibrationRuns;
        break;
    case WelderActivity::RegisterPreview:
        what = &TxtPanelRegisterPreviewRuns;
        break;
    case WelderActivity::ConverterTransmission:
        what = &TxtPanelConverterTransmissionRuns;
        break;
    }
    showWarning(this, uiText(TxtPanelKeepsWelderSending).arg(uiText(*what)));
    return true;
}

bool TMForm::PanelWouldTakeTheReport()
{
    if (!PanelSerwisowy.existing() || !PanelSerwisowy->isVisible())
        return false;
    showWarning(this, uiText(TxtReportRefusedPanelOpen));
    return true;
}

bool TMForm::WaitForWelderToFinish()
{
    if (PanelKeepsWelderSending())
        return true;
    if (!WelderStillSending() && !ReportStreamRunning())
        return false;
    showWarning(this, uiText(TxtWelderStillSending));
    return true;
}

// ---- Erase ----

void TMForm::SBUsunZgrzewyClick()
{
    if (!WelderConnected || WaitForWelderToFinish())
        return;
    if (prompts().ask(this, Prompt::Kind::Warning, uiText(TxtEraseQuestion),
                      Prompt::Yes | Prompt::No, Prompt::No)
            != Prompt::Yes
        || WaitForWelderToFinish()) // something may have started while it was asked
        return;
    ExchangeGuard guard(exchangeLock());
    LinkSession session = WelderSession();
    const EraseResult result = [&] {
        try {
            return TextReportExchange(session).Erase();
        } catch (const ECommError &) {
            // A link error reaches the program's error display; the status no
            // longer says the welder is connected.
            NoteLinkLost();
            throw;
        }
    }();
    if (result != EraseResult::NoReply)
        NoteWelderAnswered(true);
    if (result == EraseResult::Erased)
        showInformation(this, uiText(TxtMemoryErased));
    else
        showError(this, uiText(TxtEraseFailed));
}

// ---- Recovery of deleted welds ----

void TMForm::SBOdzyskajZgrzewyClick()
{
    if (WaitForWelderToFinish())
        return;
    if (prompts().ask(this, Prompt::Kind::Warning, uiText(TxtRecoveryQuestion),
                      Prompt::Yes | Prompt::No, Prompt::No)
            != Prompt::Yes
        || !WelderConnected || !OfferToSaveBeforeTransfer())
        return;

    // However the recovery ends, the rows read get their spare row dropped,
    // their columns sized and the details panel back, as after a download.
    bool tableReset = false;
    const auto finishRows = [this, &tableReset] {
        if (!tableReset)
            return;
        if (Grid->rowCount() > GridData::MinRowCount)
            Grid->setRowCount(Grid->rowCount() - 1);
        ApplyColumnMaxWidths();
        PanelZgrzewu->show();
    };
    // What was read so far, however the recovery ends.
    RecoveryResult result;
    const auto cutShort = [this, &result](const TextPair &why) {
        return uiText(TxtSlotsOfCount).arg(result.slotsRead).arg(result.slotsAsked) + uiText(why)
               + QLatin1Char('\n') + uiText(TxtRecoveredWelds) + QString::number(result.good);
    };

    runWelderExchange(
        [&](LinkSession &session, WindowProgress &progress) {
            RecoveryExchange recovery(session, progress);
            // The table is replaced only once the welder has answered.
            const std::optional<QByteArray> identification = recovery.ReadIdentification();
            if (!identification)
                return WelderReply::NotAnswered;
            NoteWelderAnswered(true);
            ShowWelderIdentification(WelderSearch::printable(*identification));

            ResetWeldTable(WeldTable::KindDat);
            tableReset = true;
            Pulpit->hide();
            ToolBarEdycjaPlikuTekstowego->hide();
            PanelZgrzewu->hide();
            ApplyLanguageTexts();
            ProgressBar->setMaximum(qMax(WeldSlotCount, 1));
            ProgressBar->setValue(0);
            progress.showActivity(TxtRecoveringData);

            WeldTable::ColumnWidthTracker widths(Grid->font(), ColumnMaxWidth);
            RecordDump dump;
            recovery.RecoverSlots(
                WeldSlotCount, Grid->gridModel(), &dump,
                [&](int row) {
                    AddRowToFilterLists(row);
                    widths.trackRow(Grid->cellsData(), row);
                },
                result);

            finishRows();
            CloseProgressWindow();
            TakeWeldsFromWelder();
            if (result.end == RecoveryResult::End::NotResponding) {
                NoteWelderAnswered(false);
                NotePartialTable(cutShort(TxtRecoveryStoppedWelderSilent));
                if (!ClosingAfterTransfer())
                    showError(this, cutShort(TxtRecoveryStoppedWelderSilent)
                                        + QStringLiteral("\n\n") + uiText(TxtFourTriesFailed));
                return WelderReply::Answered;
            }
            if (result.end == RecoveryResult::End::Stopped) {
                // Cut short by the user: how far it came, not a finished count.
                NotePartialTable(cutShort(TxtRecoveryCancelled));
                if (!ClosingAfterTransfer()) {
                    ShowSkippedRecords(this, TxtUnreadableSlotsSkipped, result.skippedSlots);
                    showInformation(this, cutShort(TxtRecoveryCancelled));
                }
                return WelderReply::Answered;
            }
            ShowSkippedRecords(this, TxtUnreadableSlotsSkipped, result.skippedSlots);
            if (result.good > 0)
                showInformation(this, uiText(TxtRecoveredWelds) + QString::number(result.good)
                                          + QLatin1Char(' ') + uiText(TxtFaultyOrEmptyRecords)
                                          + QString::number(result.faulty));
            else
                showInformation(this, uiText(TxtNothingRecovered));
            return WelderReply::Answered;
        },
        [&] {
            ProgressBar->hide();
            CloseProgressWindow();
            finishRows();
            if (tableReset) {
                TakeWeldsFromWelder();
                NotePartialTable(cutShort(TxtRecoveryStoppedLinkLost));
                if (!ClosingAfterTransfer())
                    showWarning(this, cutShort(TxtRecoveryStoppedLinkLost));
            }
        },
        [&] {
            return uiText(TxtStopRecoveryAndExit)
                .arg(result.slotsRead)
                .arg(result.slotsAsked ? result.slotsAsked : WeldSlotCount);
        });
}
