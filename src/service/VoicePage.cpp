/*
 * Fills the message grid from the sounds folder, copies the chosen row into the edits and the
 * header box, programs the chosen message into the welder and plays its file. Programming runs
 * inside the context's exchange. A Run object given to the exchange writes each page's progress
 * into the row's state column and calls processEvents, so a press of the same button, which now
 * reads "Przerwij", can set stopAsked_ between pages. programming_ and stopAsked_ are the shared
 * state: while programming_ is set, refresh and row selection do nothing and closing the panel
 * asks for a stop. After the run the row gets its final state, both flags are cleared and the
 * monitor is started again.
 */
#include "service/VoicePage.h"

#include "platform/Prompts.h"
#include "service/PanelLink.h"
#include "service/VoiceExchange.h"
#include "service/VoiceMessages.h"
#include "service/VoicePlayer.h"

#include "ui_VoicePage.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QTableWidgetItem>

namespace {

const QString ProgramCaption = QStringLiteral("Zaprogramuj");
const QString StopCaption = QStringLiteral("Przerwij");
// Index of "Stan", the fourth of the four columns, where the run writes page progress and the
// final state.
constexpr int StateColumn = 3;

// Joins a bare file name from the list to the sounds folder; every file the page reads or plays is
// found this way.
QString soundFile(const QString &name)
{
    return QDir(Voice::SoundsFolder()).filePath(name);
}

} // namespace

// The run's pages in the state column of its row; the windows work between
// the pages, which is where "Przerwij" is heard.
class VoicePage::Run final : public VoiceRunProgress {
public:
    Run(VoicePage &page, int row) : page_(page), row_(row) {}
    // Remembers the page before showing it, so a lost link can report the page that was going out;
    // pageDone leaves these values alone.
    void pageStarted(int page, int lastPage) override
    {
        pageUnderWay = page;
        lastPageOfMessage = lastPage;
        show(page, lastPage, false);
    }
    void pageDone(int page, int lastPage) override { show(page, lastPage, true); }
    // Asked by the exchange between pages; set by the button press and by panelClosed.
    bool stopRequested() override { return page_.stopAsked_; }

private:
    void show(int page, int lastPage, bool done)
    {
        page_.setCell(row_, StateColumn, Voice::PageStateText(page, lastPage, done));
        // Lets the grid repaint and lets a click on "Przerwij" reach SBZaprogramujClick while the
        // exchange is still running.
        QApplication::processEvents();
    }
    VoicePage &page_;
    int row_;

public:
    // Both stay 0 when the link is lost before the first page starts.
    int pageUnderWay = 0; // as the state column shows it
    int lastPageOfMessage = 0;
};

VoicePage::VoicePage(ServicePanelContext &context, QWidget *parent)
    : ServicePanelPage(context, parent), ui_(std::make_unique<Ui::VoicePage>())
{
    ui_->setupUi(this);
    sizeColumns();
    connect(ui_->SBOdswierz, &QPushButton::clicked, this, &VoicePage::SBOdswierzClick);
    connect(ui_->SBZaprogramuj, &QPushButton::clicked, this, &VoicePage::SBZaprogramujClick);
    connect(ui_->SpeedButton63, &QPushButton::clicked, this, &VoicePage::SpeedButton63Click);
    // The signal carries the new row and column and the previous ones; the lambda takes only the
    // new row.
    connect(ui_->SBKomunikaty, &QTableWidget::currentCellChanged, this,
            [this](int row) { SBKomunikatySelectCell(row); });
}

VoicePage::~VoicePage() = default;

void VoicePage::setPlayer(std::unique_ptr<VoicePlayer> player)
{
    player_ = std::move(player);
}

QList<QObject *> VoicePage::lockedWhileBusy()
{
    // "Przerwij" stays usable while the message goes out.
    return {ui_->SBKomunikaty, ui_->SBOdswierz, ui_->SpeedButton63};
}

// This only asks for a stop; the run ends after the page under way, and SBZaprogramujClick clears
// the flags when the exchange returns.
void VoicePage::panelClosed()
{
    if (programming_)
        stopAsked_ = true;
}

void VoicePage::sizeColumns()
{
    // Pixel widths for Nr, Plik, Treść and Stan; the first also becomes the header's minimum
    // section size for every column.
    const int widths[] = {20, 150, 150, 100};
    ui_->SBKomunikaty->horizontalHeader()->setMinimumSectionSize(widths[0]);
    for (int k = 0; k < 4; ++k)
        ui_->SBKomunikaty->setColumnWidth(k, widths[k]);
}

void VoicePage::setCell(int row, int column, const QString &text)
{
    if (row < 0 || row >= ui_->SBKomunikaty->rowCount())
        return; // the list was made anew without the run's row
    // Items are made on demand because clearContents deletes every item and leaves the cells
    // empty.
    QTableWidgetItem *item = ui_->SBKomunikaty->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        ui_->SBKomunikaty->setItem(row, column, item);
    }
    item->setText(text);
}

QString VoicePage::cell(int row, int column) const
{
    const QTableWidgetItem *item = ui_->SBKomunikaty->item(row, column);
    return item ? item->text() : QString();
}

void VoicePage::SBOdswierzClick()
{
    // Ignored while programming, because the grid holds the run's row.
    if (programming_)
        return;
    QStringList sameNumber;
    const std::vector<Voice::ListRow> rows =
        Voice::ListMessages(Voice::SoundsFolder(), &sameNumber);
    QTableWidget *grid = ui_->SBKomunikaty;
    // The whole list is rebuilt: items dropped, the row count taken from ListMessages, the widths
    // set again and every cell written anew.
    grid->clearContents();
    grid->setRowCount(int(rows.size()));
    sizeColumns();
    for (int r = 0; r < int(rows.size()); ++r) {
        const Voice::ListRow &row = rows[size_t(r)];
        const QString columns[] = {row.number, row.file, row.text, row.state};
        for (int c = 0; c < 4; ++c)
            setCell(r, c, columns[c]);
    }
    // Duplicate numbers are gathered during listing and shown together in one warning after the
    // grid is filled.
    if (!sameNumber.isEmpty())
        showWarning(this, sameNumber.join(u'\n'));
}

void VoicePage::SBKomunikatySelectCell(int row)
{
    if (programming_ || row < 0 || row >= ui_->SBKomunikaty->rowCount())
        return;
    // The number and file go to the edits that SBZaprogramujClick and SpeedButton63Click read
    // later, not to the grid.
    ui_->PNrKomunikatu->setText(cell(row, 0));
    ui_->PNazwaPliku->setText(cell(row, 1));
    ui_->PKomunikat->setText(cell(row, 2));
    const QString file = cell(row, 1);
    // A row without a file leaves the header box empty instead of reading the bare folder path.
    ui_->REInfo->setPlainText(
        file.isEmpty() ? QString()
                       : Voice::HeaderLines(Voice::ReadWavHeader(soundFile(file))).join(u'\n'));
}

void VoicePage::SBZaprogramujClick()
{
    if (programming_) {
        // The run finishes the page under way and stops.
        stopAsked_ = true;
        // Disabled so a second press isn't taken as a new start; it is enabled again when the run
        // ends.
        ui_->SBZaprogramuj->setEnabled(false);
        return;
    }
    if (context().busy())
        return;
    bool ok = false;
    // Example: "12" passes; "0", "781" or an empty edit (toInt fails) brings up the message.
    const int number = ui_->PNrKomunikatu->text().toInt(&ok);
    if (!ok || number < 1 || number > Voice::MessageNumberMax) {
        showInformation(this, QStringLiteral("Wybierz z listy komunikat o numerze od 1 do %1.")
                                  .arg(Voice::MessageNumberMax));
        return;
    }
    const QString file = ui_->PNazwaPliku->text();
    const Voice::SoundData sound = Voice::LoadSoundData(soundFile(file));
    if (!sound.error.isEmpty()) {
        showWarning(this, sound.error);
        return;
    }
    // Only a log note, because LoadSoundData already keeps the first 44352 bytes. Example: with
    // 50000 bytes of sound the first 44352 are programmed and 5648 are left out.
    if (sound.totalSize > Voice::MessageDataSize)
        context().appendLog(QStringLiteral("%1: %2 bajtów danych dźwięku, zaprogramowane będzie "
                                           "pierwsze %3; reszta nie.")
                                .arg(file)
                                .arg(sound.totalSize)
                                .arg(Voice::MessageDataSize));

    // Message n sits in row n − 1 of the list; setCell drops the text when the list has fewer
    // rows.
    const int row = number - 1;
    programming_ = true;
    // Cleared so an earlier stop request doesn't end this run at once.
    stopAsked_ = false;
    ui_->SBZaprogramuj->setText(StopCaption);
    // Failed is what the row shows unless ProgramMessage returns something else.
    auto result = VoiceExchange::Result::Failed;
    Run run(*this, row);
    bool linkLost = false;
    context().runExchange(
        [&](PanelChannel &channel) {
            result = VoiceExchange(channel).ProgramMessage(number, sound.bytes, run);
        },
        [&] {
            // Said before the welder search asks its question.
            linkLost = true;
            const QString where =
                QStringLiteral("Strona %1 z %2").arg(run.pageUnderWay).arg(run.lastPageOfMessage);
            setCell(row, StateColumn, QStringLiteral("%1: brak połączenia!").arg(where));
            showWarning(this, QStringLiteral("Połączenie ze zgrzewarką zostało przerwane przy "
                                             "programowaniu komunikatu %1 (strona %2 z %3). "
                                             "Komunikat trzeba zaprogramować ponownie.")
                                  .arg(number)
                                  .arg(run.pageUnderWay)
                                  .arg(run.lastPageOfMessage));
        });
    // A lost link has said so in the row already.
    const QString state = result == VoiceExchange::Result::Programmed ? Voice::ProgrammedText
                          : result == VoiceExchange::Result::Stopped  ? Voice::StoppedText
                                                                      : Voice::FailedText;
    if (!linkLost)
        setCell(row, StateColumn, state);
    // Cleared only after the row has its state; startMonitor is called whatever the result.
    programming_ = false;
    stopAsked_ = false;
    ui_->SBZaprogramuj->setText(ProgramCaption);
    ui_->SBZaprogramuj->setEnabled(true);
    context().startMonitor();
}

void VoicePage::SpeedButton63Click()
{
    // Needs both a current row and a file name in the edit.
    const QString file = ui_->PNazwaPliku->text();
    if (ui_->SBKomunikaty->currentRow() < 0 || file.isEmpty()) {
        showInformation(this, QStringLiteral("Wybierz komunikat z listy."));
        return;
    }
    // A player given through setPlayer is kept; otherwise the sound device's player is made on the
    // first press and reused after that.
    if (!player_)
        player_ = std::make_unique<SoundEffectPlayer>();
    player_->play(soundFile(file), this);
}
