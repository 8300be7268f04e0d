/*
 * Downloads the welder's stored welds into the main window's grid from a TMForm handler. It reads
 * the configuration register and asks for the weld count, then fetches each weld's record and,
 * when wanted, its measurement block, trying each request up to WeldDownload::MaxTries times. The
 * progress window FPobieranieDanych shows the activity and carries the stop request, and the local
 * helpers touch it only when it exists. The USART and connection-status timers are stopped for the
 * exchange and started again on every way out, and a communication exception ends the download
 * early and starts a welder search.
 */
#include "transfers/WeldDownload.h"

#include "app/Mainform.h"
#include "link/CommPort.h"
#include "link/CommandFrame.h"
#include "link/WyszukiwanieZgrzewarki.h"
#include "platform/Prompts.h"
#include "records/PanelZgrzewu.h"
#include "records/GridData.h"
#include "records/StringGrid.h"
#include "records/WeldTable.h"
#include "texts/Tekstyekranowe.h"
#include "transfers/ExchangeGuard.h"
#include "transfers/PobieranieDanych.h"
#include "transfers/ReplyReaders.h"
#include "transfers/WybierzDaneDoPobrania.h"

#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <vector>

namespace {

const TextPair TxtFourTriesFailed{
    u"Po 3 próbach zgrzewarka nie odpowiada. Sprawdź kabel lub wyłącz a nastepnie włącz "
    u"zgrzewarkę!",
    u"Welder is not responding. Check the cable or turn off/on the welder!"};

// FPobieranieDanych and its panel may both be absent; then the activity text is simply not shown.
void setActivity(const TextPair &text)
{
    if (FPobieranieDanych && FPobieranieDanych->Panel1)
        FPobieranieDanych->Panel1->setText(uiText(text));
}

// With no progress window there is nothing to ask for a stop, so the download runs on.
bool cancelRequested()
{
    return FPobieranieDanych && FPobieranieDanych->CancelRequested();
}

void closeProgress()
{
    if (FPobieranieDanych)
        FPobieranieDanych->close();
}

// The table always has one spare empty row while it fills; a download that
// ends (or stops) drops it, as long as the header and one row remain.
void dropSpareRow(StringGrid *grid)
{
    // The comparison comes before the shrink, so rowCount never drops below MinRowCount even when
    // no weld was stored.
    if (grid->rowCount() > GridData::MinRowCount)
        grid->setRowCount(grid->rowCount() - 1);
}

// Up to four tries of one request. Before each, what is left of an earlier
// reply is drained (before a retry also a remainder still arriving), and
// after a retry is answered, a late reply to an earlier try is drained too,
// so no reply is ever taken for the next request's.
template <typename Read>
bool exchangeWithRetries(const CommandFrame &frame, Read read)
{
    // Attempt 0 drains only what is already waiting (0 ms), while attempts 1..3 also wait
    // RetryQuietMs for a remainder. If read() fails every time, the frame goes out four times and
    // false is returned.
    for (int attempt = 0; attempt < WeldDownload::MaxTries; ++attempt) {
        DrainStaleReply(attempt > 0 ? ReplyReaders::RetryQuietMs : 0);
        LinkIo::send(frame);
        if (read()) {
            if (attempt > 0)
                DrainStaleReply(ReplyReaders::DuplicateQuietMs);
            return true;
        }
    }
    return false;
}

} // namespace

int TMForm::ReadWelderConfigRegister(QObject *sender)
{
    Q_UNUSED(sender);
    unsigned char scratch[300];
    // Up to 300 bytes left on the line are thrown away, with 600 as the drain's bound, before the
    // register request, so an old reply is not read as the register.
    LinkIo::drain(scratch, sizeof scratch, 600);
    TimerStatusPolaczenia->stop();
    LinkIo::send(*BuildMainCommand(MainCommand::ConfigRegister));
    ReadReplyLine();
    // 1 means failure and 0 success. The value also goes onto the button's Tag property, and a
    // failed read leaves WelderConfigRegister unchanged.
    int result = 1;
    if (!LastReplyLine.isEmpty()) {
        if (const auto value = WeldDownload::parseDecimal(LastReplyLine)) {
            WelderConfigRegister = *value;
            result = 0;
        }
    }
    if (QObject *button = findChild<QObject *>(QStringLiteral("BPobierzRejKonfZgrzewarki")))
        button->setProperty("Tag", result);
    return result;
}

void TMForm::SBPobierzZgrzewyDoTabeliClick(QObject *sender)
{
    using namespace WeldTable;
    // Nothing happens unless the start dialog returns TagStart and a welder is connected, so a
    // cancelled dialog never touches the line.
    if (startDialog().execute() != TFormStartPobierania::TagStart || !WelderConnected)
        return;

    // Held for the whole handler. The commands bound in ConnectWelderCommands return at once while
    // ExchangeGuard::active() holds, so no other command runs in the middle of this one while
    // processEvents is pumping messages.
    ExchangeGuard guard(this);
    MainPageControl->setCurrentWidget(TabSheet1);

    USART->stop();
    // Every way out of the download lets the timers run again.
    struct TimersBack {
        TMForm *form;
        ~TimersBack()
        {
            form->USART->start();
            form->TimerStatusPolaczenia->start();
        }
    } timersBack{this};
    // A download that stops early keeps the rows stored so far.
    const auto stopEarly = [this] {
        ProgressBar->hide();
        closeProgress();
        dropSpareRow(Grid);
    };

    try {
        RefreshWindowTexts();
        ReadWelderConfigRegister(sender);

        // Everything waiting is discarded first, with -1 as the bound, so the line read below
        // answers the count request.
        LinkIo::drain(ReceiveBuffer.data(), static_cast<int>(ReceiveBuffer.size()), -1);
        const CommandFrame countFrame = *BuildMainCommand(MainCommand::WeldCount);
        if (FPobieranieDanych)
            FPobieranieDanych->show();
        setActivity(TxtLoadingWeldData);
        // Lets the progress window paint before the blocking wait for the count reply.
        QApplication::processEvents();
        LinkIo::send(countFrame);
        ReadReplyLine();

        const auto count = WeldDownload::parseWeldCount(LastReplyLine);
        // A missing or unparseable count (no line, a sign, text, or more than MaxWeldCount) is
        // handled as a welder that does not respond. The old table stays, because ResetWeldTable
        // has not run yet.
        if (!count) {
            SignalWelderNotResponding();
            closeProgress();
            return;
        }
        // An empty memory shows a message and also leaves the old table untouched.
        if (*count == 0) {
            closeProgress();
            showInformation(this, uiText(TxtWelderMemoryEmpty));
            return;
        }
        const int n = *count;

        ResetWeldTable(KindDat);
        if (Pulpit)
            Pulpit->hide();
        if (ToolBarEdycjaPlikuTekstowego)
            ToolBarEdycjaPlikuTekstowego->hide();
        if (DetailsPanel)
            DetailsPanel->setMeasurementTabVisible(true);
        if (PanelZgrzewu)
            PanelZgrzewu->hide();
        ProgressBar->setMaximum(n);
        ProgressBar->setValue(0);
        ProgressBar->show();

        ColumnWidthTracker widths(Grid->font());
        // Indexed by weld number 1..n, with 0 marking a weld that got no row. Example: if weld 2
        // is faulty, rowOfWeld[1]=1 and rowOfWeld[3]=2, so weld 3's series go into row 2.
        std::vector<int> rowOfWeld(static_cast<size_t>(n) + 1, 0);
        int nextRow = 1;

        // Record pass.
        for (int m = 1; m <= n; ++m) {
            QApplication::processEvents();
            // A stop breaks out with the rows stored so far kept, and execution continues to the
            // measurement pass or to the column clearing.
            if (cancelRequested())
                break;
            const CommandFrame frame = *BuildMainCommand(MainCommand::StoredWeld, m);
            TimerStatusPolaczenia->stop();
            const bool answered = exchangeWithRetries(frame, [] { return ReadRecordReply(); });
            if (!answered) {
                showError(this, uiText(TxtFourTriesFailed));
                stopEarly();
                return;
            }
            // A faulty record takes no row, so nextRow is not advanced and rowOfWeld stays 0. Its
            // measurement block is still requested later but is not stored.
            if (LastReplyLine.contains(FaultyRecordMark)) {
                setActivity(TxtSkippingFaultyRecords);
                continue;
            }
            setActivity(TxtLoadingWeldData);
            ParseWeldRecordLine(nextRow, LastReplyLine);
            rowOfWeld[static_cast<size_t>(m)] = nextRow;
            widths.trackRow(Grid->cellsData(), nextRow);
            // Adds the next spare row for the following record to fill; the last one is dropped at
            // the end.
            Grid->setRowCount(Grid->rowCount() + 1);
            ++nextRow;
            ProgressBar->setValue(m);
        }

        // Measurement pass.
        if (MeasurementsWanted) {
            // Taken from the system locale, so the series values use the user's decimal separator.
            const QString decimalPoint = QLocale::system().decimalPoint();
            QByteArray block;
            for (int m = 1; m <= n; ++m) {
                QApplication::processEvents();
                if (cancelRequested())
                    break;
                const CommandFrame frame = *BuildMainCommand(MainCommand::WeldMeasurements, m);
                TimerStatusPolaczenia->stop();
                const bool answered =
                    exchangeWithRetries(frame, [&block] { return ReadMeasurementBlock(block); });
                if (!answered) {
                    showError(this, uiText(TxtFourTriesFailed));
                    stopEarly();
                    return;
                }
                setActivity(TxtLoadingWeldData);
                // Zero means the weld's record was faulty or never read, so its block is fetched
                // but dropped.
                if (const int row = rowOfWeld[static_cast<size_t>(m)]) {
                    WeldDownload::fillMeasurementColumns(Grid->cellsData(), row, block,
                                                         decimalPoint);
                    Grid->refreshRow(row);
                }
                ProgressBar->setValue(m);
            }
        } else {
            // Without measurements, the series columns of every stored row are emptied, whatever
            // the record lines put there.
            GridData &cells = Grid->cellsData();
            for (int r = 1; r < nextRow; ++r)
                for (int c = Dat::SeriesWeldVoltage; c <= Dat::SeriesSupplyFreq; ++c)
                    cells.setCell(c, r, QString());
            Grid->refresh();
        }

        // End.
        dropSpareRow(Grid);
        closeProgress();
        ApplyColumnMaxWidths();
        if (PanelZgrzewu)
            PanelZgrzewu->show();
        ButtonZapiszPlik->setEnabled(true);
        ProgressBar->hide();
        RefreshWindowTexts();
    } catch (const ECommError &) {
        // A communication error keeps the rows read so far and goes straight to searching for the
        // welder again; TimersBack still restarts the timers.
        stopEarly();
        SBWyszukajZgrzewarkeClick(sender);
    }
}
