#pragma once
// The main window: its life cycle, menus, status display and the state that
// the other windows read and set directly.

#include "platform/WindowPointer.h"
#include "records/ReportFile.h"
#include "records/WeldTable.h"
#include "transfers/ExchangeGuard.h"
#include "transfers/TextReportExchange.h"

#include <QColor>
#include <QMainWindow>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QMenu;
class QAction;
class QComboBox;
class QTabWidget;
class QTextEdit;
class QPlainTextEdit;
class QTimer;
class LinkInputWatch;
class QFrame;
class QProgressBar;
class QStatusBar;
class QToolBar;
class QToolButton;
class StringGrid;
class TSettings;
class TPanelZgrzewu;
class TFPobieranieDanych;
class TCheckUpdate;
class WindowProgress;
class FirstStepsHint;
class LinkSession;
class SerialPortControl;
class WelderLink;
struct WelderConnection;
class ReportEngine;
class HttpClient;
class TPlatformPage;
class MapPanel;
class QSplitter;
class QToolButton;
namespace Ui {
class TMForm;
}

// "SolvarenkoX (wer.2.2) ": the window title; other parts append a file name.
QString WindowTitleText();

class TMForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMForm(QWidget *parent = nullptr);
    ~TMForm() override;

    // ---- State shared with the other windows (start values as at creation) ----
    QString DataKind = QStringLiteral("unknown"); // "unknown", "DAT", "XLS" or "TXT"
    std::unique_ptr<TSettings> AppSettings;
    bool MeasurementsWanted = false;
    bool TechnicianMode = false;
    QString LoadedFileName;
    QString WelderModel;
    QString WelderSerial;
    int UiLanguage = 0; // 0 Polish, 1 English
    int ReportLanguage = -1;
    bool WelderConnected = false;
    bool NewerProtocol = false;
    bool SearchAborted = false;
    bool DataModified = false;
    bool GridEditMode = false;
    QString ExportHeaderText1, ExportHeaderText2;
    bool TextStreamActive = false;
    int WeldSlotCount = 0;
    int SelectedColumn = 0, SelectedRow = 0;
    int MapZoomLevel = 0;
    // The welder's configuration register as last read (0 until a read
    // succeeds); the reports and the service panel read its bits.
    int WelderConfigRegister = 0;
    // Widest text of columns 0..16 since the last reset of the table, in
    // pixels of the grid's font (records/ColumnWidths.h).
    WeldTable::ColumnWidths ColumnMaxWidth{};

    // What the open and save dialogs last held (the dialogs themselves go
    // through platform/Prompts.h). OpenDialog1.FileName is the file last chosen.
    struct FileDialogState {
        QString FileName;
        QString InitialDir;
    };
    FileDialogState OpenDialog1, SaveDialog1;

    // Whether the welder's serial port is open (WelderPort's state unless a
    // test says otherwise).
    std::function<bool()> WelderPortIsOpen;

    // ---- Components several parts of the program use ----
    StringGrid *Grid = nullptr;
    StringGrid *StringGridFiltr = nullptr;
    QTextEdit *Pulpit = nullptr;
    // On the empty weld-report page: what to do first.
    FirstStepsHint *FirstSteps = nullptr;
    QTextEdit *Editor = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QStatusBar *StatusBar = nullptr;
    std::array<QLabel *, 3> StatusPanels{}; // status panels 0..2
    QFrame *PanelConnection = nullptr;
    QWidget *ToolBarPobieranieDanych = nullptr; // transfer buttons (a QHBoxLayout), hidden at start
    QToolBar *ToolBarEdycjaPlikuTekstowego = nullptr;
    QTabWidget *MainPageControl = nullptr;
    QWidget *TabSheet1 = nullptr;      // page 0: weld report
    QWidget *TabSheet2 = nullptr;      // page 1: platform browser (a QVBoxLayout, empty)
    QWidget *TabTextPreview = nullptr; // page 2 (tab hidden): holds Editor
    QWidget *TabSheet3 = nullptr;      // page 3 (tab hidden)
    QWidget *PanelZgrzewu = nullptr;   // weld details (a QVBoxLayout, empty), hidden at start
    QWidget *PanelFiltry = nullptr;    // filter controls (a QHBoxLayout, empty) above the grids
    QProgressBar *ProgressBar = nullptr;
    // The text-stream receiver's switch: on, USARTTimer runs whenever the
    // welder's link has input (no timer ticks while it is quiet).
    LinkInputWatch *USART = nullptr;
    // Shows the connection status once, a second after a change of what it
    // shows (ConnectionStatusChanged); it does not run while nothing changes.
    QTimer *TimerStatusPolaczenia = nullptr;

    // Main menu. Items of later parts exist here without handlers; those parts
    // connect their own.
    QMenu *Plik1 = nullptr;
    QAction *Wyczyekran1 = nullptr, *Otwrz1 = nullptr, *Zapiszjako1 = nullptr,
            *GenerujProtokZgrzewania = nullptr,
            *Eksportujdoplikutekstowegojakoraportpeny1 = nullptr,
            *Eksportujdoplikutekstowegojakoraportuproszczony1 = nullptr,
            *Ustawieniadrukarki1 = nullptr, *Drukuj1 = nullptr, *Wyjcie1 = nullptr;
    QMenu *Edycja1 = nullptr;
    QAction *SelectAll1 = nullptr, *Cut1 = nullptr, *Kopiuj1 = nullptr, *Wklej1 = nullptr,
            *Znajd1 = nullptr, *Zastp1 = nullptr, *Usuzaznaczonezgrzewy1 = nullptr;
    QAction *Poczzezgrzewark1 = nullptr; // top item with its own click (welder search)
    QMenu *Narzdzia1 = nullptr;          // disabled at start
    QAction *Pobierzraportpeny1 = nullptr, *Pobierzraportuproszczony1 = nullptr,
            *Pobierzzgrzewydotabeli1 = nullptr, *Wyczypamiczgrzewarki1 = nullptr, *N5 = nullptr,
            *Konfigurujzgrzewark1 = nullptr;
    QAction *Opcje1 = nullptr; // top item with its own click (options window)
    QMenu *Okno1 = nullptr;
    QAction *Raportzgrzewania1 = nullptr, *HarvoquinONLINE1 = nullptr;
    QMenu *Pomoc2 = nullptr;
    QAction *Pomoc3 = nullptr, *Sprawdaktualizaje1 = nullptr, *Oprogramie1 = nullptr;

    // File tool bar.
    QToolBar *ToolBarPlik = nullptr;
    QToolButton *ButtonOtworzplik = nullptr, *ButtonZapiszPlik = nullptr,
                *GenerujProtokolButton = nullptr, *SettingsButton = nullptr, *PrintDialog = nullptr;
    // Speed buttons on PanelConnection.
    QToolButton *SBWyszukajZgrzewarke = nullptr, *SBPanelSerwisowy = nullptr,
                *SBOpenDevMan = nullptr, *SBOpenCurrDir = nullptr, *SBNowaWersja = nullptr,
                *SBPomoc = nullptr, *SBPolski = nullptr, *SBAngielski = nullptr;

    // ---- Weld table (records/WeldTable.cpp, records/RecordLine.cpp) ----
    // The grid shown: Grid or StringGridFiltr when exactly one is visible, else null.
    StringGrid *ShownGrid() const;
    // 41 columns and the header row of DataKind in UiLanguage, on the shown grid.
    void SetGridHeaders();
    // The table reset before a load or download of `kind` ("DAT" or "XLS"):
    // Grid emptied to 2 rows and shown, StringGridFiltr hidden, widths and
    // filter lists cleared, DataKind set, header row written.
    void ResetWeldTable(const QString &kind);
    // Columns 0..16 of both grids sized to ColumnMaxWidth + 5.
    void ApplyColumnMaxWidths();
    // Writes a weld record line into row `row` of Grid and adds its values to
    // the filter lists.
    void ParseWeldRecordLine(int row, const QByteArray &line);

    // ---- Welder search, connection and download (app/MainformWelder.cpp) ----
    // The search over COM1..COM50; also the reconnect after a link error.
    void SBWyszukajZgrzewarkeClick();
    // A link error ended an exchange (the main window's or the service
    // panel's): the welder counts as disconnected, and the status and the
    // commands show it (the welder search follows).
    void NoteLinkLost();
    void SBPobierzZgrzewyDoTabeliClick();
    // Reads WelderConfigRegister; 0 read, 1 no reply or no number (also the
    // Tag of BPobierzRejKonfZgrzewarki). `idle` runs in the read's waits.
    int ReadWelderConfigRegister(const std::function<void(int spareMs)> &idle = {});
    // The commands a running exchange with the welder keeps disabled.
    ExchangeLock &exchangeLock() { return exchangeLock_; }
    // The welder's serial port and link: WelderPort and the data port switch,
    // unless a test puts a welder of its own in their place.
    void UseWelderLink(SerialPortControl &port, WelderLink &link);
    // A session on the welder's link with the program's clock.
    LinkSession WelderSession();
    // The progress window's closing hides ProgressBar.
    void AttachProgressWindow(TFPobieranieDanych &window);
    // The same on the welder's serial port alone, whatever the data port
    // switch selects (the remote keypad's keys go this way).
    LinkSession WelderSerialSession();
    // The download's button in the transfer tool bar.
    QToolButton *SBPobierzZgrzewyDoTabeli = nullptr;
    // Hidden: its Tag holds the result of the last register read (0 read, 1 not).
    QToolButton *BPobierzRejKonfZgrzewarki = nullptr;

    // ---- Weld details panel and filters (app/MainformTable.cpp) ----
    // The pages of the details panel, inside PanelZgrzewu: made at their
    // first use (PanelZgrzewu is hidden until a table is there).
    WindowPointer<TPanelZgrzewu> DetailsPanel;
    // For each row of StringGridFiltr the row of Grid it was copied from (0 for
    // the header row and for the empty row of a copy where nothing passed), so
    // that changes made in the filtered table can be written through to Grid.
    std::vector<int> FilteredSourceRows;
    // Select-cell handler of Grid and StringGridFiltr: fills the details panel
    // from row `row` of the shown grid.
    void GridSelectCell(int column, int row);
    // The details panel shows the selected weld again (in the language now in force).
    void ShowSelectedWeldAgain();
    // Applies the filters: StringGridFiltr gets the passing rows of Grid and is
    // shown in its place.
    void ComboOperatorChange();
    // Lets the user choose the date range (FormCalendar), then applies the filters.
    void SBTimePeriodClick();
    // Adds the values of row `row` of Grid to the four filter lists, in the
    // forms the filters compare (the location as LocationDisplayText).
    void AddRowToFilterLists(int row);
    // The weld number the service panel works on: the selected weld's.
    QString SelectedServiceWeld() const { return selectedServiceWeld_; }
    // The row of Grid that holds the selected weld of the shown grid; 0 for none.
    int SelectedGridRow() const;
    // The shown table changed (a filter, a load, a download, a recovery): the
    // selection and the details panel follow it, onto the weld of Grid row
    // `gridRow` when the shown table holds it, else onto its first row, so an
    // edit always writes to the weld the details panel shows.
    void FollowShownTable(int gridRow = 0);
    // After File > Open took a file: unticks the six filter boxes, and
    // empties the four lists unless the loader filled them with a new table.
    void ResetFilters();
    // Writes a cell of the shown grid; in the filtered table also the cell of
    // its row of Grid, so the change outlives the next filter run.
    void SetShownGridCell(int column, int row, const QString &text);
    // Removes rows of the shown grid; in the filtered table also their rows of Grid.
    void RemoveShownGridRows(const std::vector<int> &rows);
    static QString LocationDisplayText(const QString &location);
    // The code of an error text of an XLS table; nothing when it has none.
    static std::optional<int> ErrorTextToCode(const QString &text);

    // ---- Colour marks and table editing (app/MainformTable.cpp) ----
    // The context menu of both grids; its one item deletes the selected welds.
    QMenu *PopupMenu1 = nullptr;
    QAction *MenuItem2 = nullptr;
    // Double click on StringGridFiltr (or on Pulpit): opens the edit of the
    // selected column when it is the operator, location or reference; says
    // that only those can be edited otherwise.
    void StringGridFiltrDblClick();
    // Double click on the edit of `column` (3, 4, 5): opens it.
    void E1DblClick(int column);
    // A key pressed in the edit of `column`: the data count as modified;
    // Enter closes the edit and gives the focus back to the table.
    void E1KeyPress(int column, int key);
    // Closes the edit of `column` and writes its text into the selected row.
    void DisableEditWindow(int column);
    void MenuItem2Click();
    void Usuzaznaczonezgrzewy1Click();
    // Removes the selected rows of the shown grid once the user agrees.
    void DeleteSelectedWelds();
    // ---- end of weld details panel and filters ----

    // ---- Report and table files (app/MainformFiles.cpp) ----
    // The welder identification that status panel 1 shows and that saving
    // writes at the head of .dat and .xls files. A text report may empty the
    // panel; the identification stays for the files.
    QString WelderIdentification;
    // Sets WelderIdentification and shows it in status panel 1.
    void ShowWelderIdentification(const QString &text);
    // WelderIdentification, or the text of panel 1 while nothing has set it.
    QString IdentificationForFiles() const;
    // Loads a file by its name's extension: a .dat report file, an .xls
    // table file or a prepared protocol; a name of no known kind is reported.
    // True when the file took the screen (a damaged .dat whose complete welds
    // are shown counts); false when it was refused and the screen stayed.
    bool LoadReportFile(const QString &fileName);
    // The loader of text reports (.txt); true as LoadReportFile.
    std::function<bool(const QString &fileName)> LoadOtherReportFile;
    // Editor after it got the plain-text copy of the .dat file loaded last.
    // The loader keeps what makes the copy rather than the copy itself
    // (100,000 welds make a long text): whatever reads Editor's text for the
    // loaded file reaches it through here. A text written into Editor since
    // the load stays as it is.
    QTextEdit *EditorWithFileCopy();
    // What a save writes while the filtered copy is shown: its welds (Save as
    // itself), or every weld of the table (the save that answers the save
    // question before the table is replaced or the program closes).
    enum class SaveScope { Shown, WholeTable };
    // Writes the shown grid (Grid instead with SaveScope::WholeTable) to
    // `fileName`: the table-file format when the name ends in ".xls" (any
    // letter case), else the report-file format. Shows a failure; returns true
    // only when the file was written. DataModified is cleared when the file
    // holds every weld of the table; a filtered copy that left welds out
    // leaves the table unsaved.
    bool SaveTableFile(const QString &fileName, SaveScope scope = SaveScope::Shown);
    // ---- end of report and table files ----

    // ---- Text reports, the 80-column export and printing (reports/TextReportCommands.cpp) ----
    // The text report of the shown table into Editor: layout 1 simplified
    // (one line per weld and the error legend), 0 full (a block per weld).
    // Editor is left empty while no table is shown.
    void BuildTextReport(int layout);
    // The same report as lines (the welding protocol's weld lines), `goOn`
    // asked with the rows done after each piece of rows; nothing when it
    // said stop.
    std::optional<QStringList>
    TextReportLines(int layout, const std::function<bool(int done, int total)> &goOn = {});
    // Asks for a file name, builds the report, saves it as UTF-8 and offers
    // to open it. Does nothing while no table is shown.
    void SaveTextReport(int layout);
    // Proposes a file name in SaveDialog1, then runs SaveTextReport.
    void SuggestReportFileName(int layout);
    // The 80-column report of Grid (or the text view's lines while it is
    // shown) into `fileName`, ".txt" or ".htm" added where missing. 0 when the
    // file was written, 1 when nothing was written.
    int ExportTextReport(const QString &fileName);
    void Eksportujdoplikutekstowegojakoraportpeny1Click();
    void Eksportujdoplikutekstowegojakoraportuproszczony1Click();
    // Prints the text view's lines.
    void Drukuj1Click();
    // The printer set-up dialog.
    void Ustawieniadrukarki1Click();
    // Binds the commands above to their menu items and buttons.
    void ConnectTextReportCommands();
    // ---- end of text reports ----
    // ---- Welding protocol (reports/WeldingProtocolForm.cpp) ----
    // The protocol template and the prepared protocol the preview shows. The
    // template is configured in place by every build and kept for the run.
    ReportEngine *Report = nullptr;
    // Protocols being built or previewed, or waiting to be (see ProtocolRunGuard).
    int WeldingProtocolRuns = 0;
    // Creates Report from the protocol template and binds the protocol
    // commands (GenerujProtokZgrzewania, GenerujProtokolButton).
    void CreateWeldingProtocol();
    // The command: the protocol of the shown table, or of the text view.
    void GenerujProtokZgrzewaniaClick(QObject *sender = nullptr);
    // Builds the protocol from `settings` (AppSettings or the options
    // window's working copy) and the lines of `source`, and shows it; does
    // nothing while another protocol is being built or previewed.
    void BuildWeldingProtocol(const TSettings &settings, QTextEdit *source);
    // The same from `lines` (none: the weld view keeps what it holds).
    void BuildWeldingProtocol(const TSettings &settings, const QStringList &lines);
    // The options window's preview from its working copy `work`: the
    // protocol of the shown table's full text report, or of the sample lines
    // while no table is shown (the text view keeps what it holds). The
    // template is put back afterwards, so the working copy leaves nothing in it.
    void PreviewWeldingProtocol(const TSettings &work);
    // The preview's events: the texts in UiLanguage; the wait window closed.
    void ReportPreview(QObject *sender);
    void ReportClosePreview(QObject *sender);
    // Shows a prepared protocol file (.fp3). A file that can't be read, is
    // not one of this program's or is damaged is reported, and the screen
    // stays as it was.
    bool LoadPreparedProtocolFile(const QString &fileName);
    bool WeldingProtocolBusy() const;
    // ---- end of welding protocol ----

    // ---- Text-report stream, erase, recovery (app/MainformTransfers.cpp) and
    // ---- the file commands (app/MainformFileCommands.cpp) ----
    // Transfer tool bar buttons of the text reports, the erase and the recovery.
    QToolButton *SBPobierzRapUproszczony = nullptr, *SBPobierzRapPelny = nullptr,
                *SBUsunZgrzewy = nullptr, *SBOdzyskajZgrzewy = nullptr;
    // The welder's simplified ("C2") and full ("C1") text report into Pulpit.
    void SBPobierzRapUproszczonyClick();
    void SBPobierzRapPelnyClick();
    void DownloadTextReport(TextReportKind kind);
    // Before a transfer replaces what is shown: when it holds unsaved data,
    // the save question. False when the user chose to save and no file was
    // written (the transfer then does not start).
    bool OfferToSaveBeforeTransfer();
    // Before a file replaces what is shown (File > Open, an exported report
    // opened): when it holds unsaved data, "save changes?" with Cancel. False
    // when the user cancelled or chose to save and no file was written.
    bool OfferToSaveBeforeReplacing();
    // Run by USART when the link has input: the report lines that arrived
    // go into Pulpit.
    void USARTTimer();
    // Erases the welder's weld memory, after asking.
    void SBUsunZgrzewyClick();
    // Reads every memory slot, deleted welds included, into the table.
    void SBOdzyskajZgrzewyClick();
    // The text-report stream: what has come of a line not yet finished.
    TextStreamReceiver TextStream;
    // The welder is still sending: bytes of its stream came within the last
    // StreamQuietMs. A command that talks to the welder now would take the
    // stream's lines for its replies.
    bool WelderStillSending() const;
    // The text report asked for last is still coming in: its request or its
    // last bytes came within StreamQuietMs (within StreamStoppedMs before its
    // first bytes), or a line of it is unfinished. Not once its stream was
    // stopped (StopReportStream).
    bool ReportStreamRunning() const;
    // The report stops here, before its end: what came of an unfinished line
    // and the line that says so end the text view, and what the welder still
    // sends of it is dropped until the link has been quiet StreamStoppedMs.
    void StopReportStream();
    static constexpr int StreamQuietMs = 500;
    // A report whose unfinished line has waited this long for its end has stopped.
    static constexpr int StreamStoppedMs = 2000;
    // File > Open, Clear screen.
    void Otwrz1Click();
    void Wyczyekran1Click();
    // The text view loader of LoadReportFile (.txt, plain or rich text).
    // A file above TextViewMaxBytes is refused with its size named.
    bool LoadTextReportFile(const QString &fileName);
    static constexpr qint64 TextViewMaxBytes = 16 * 1024 * 1024;
    // Creates the buttons above and binds these commands (constructor).
    void ConnectTransferAndFileCommands();
    // ---- end of text-report stream, erase, recovery and file commands ----

    // What would be lost if the table or the text view were replaced now:
    // edits, welds that came from the welder and are in no file yet, text
    // typed into the text view.
    bool HoldsUnsavedData() const;
    // Welds that came from the welder now fill the table: they count as
    // unsaved until written to a file, and the window title names no file.
    void TakeWeldsFromWelder();
    // The welder left its last request unanswered (shown in status panel 0
    // until it answers again).
    void NoteWelderAnswered(bool answered);

    // Status panel texts (QStatusBar has no panels of its own).
    void setStatusText(int panel, const QString &text);
    QString statusText(int panel) const;
    // The colour of PanelConnection (red, or lime while a welder is connected).
    QColor PanelConnectionColor() const;

    // ---- Life cycle ----
    void FormCreate(); // run by the constructor
    void FormShow();   // run once, at the first show
    void FormCloseQuery(bool &CanClose);
    void TimerStatusPolaczeniaTimer();
    // What status panel 0 shows changed (the connection, the welder's
    // silence, the language, the protocol, the commands after an exchange):
    // TimerStatusPolaczenia shows it within its second.
    void ConnectionStatusChanged();
    // While one is held the connection status stays as it is (a transfer
    // reading the welder's register); a change meanwhile shows once the last
    // hold ends.
    class StatusHold {
    public:
        explicit StatusHold(TMForm &form);
        ~StatusHold();
        StatusHold(const StatusHold &) = delete;
        StatusHold &operator=(const StatusHold &) = delete;

    private:
        TMForm &form_;
    };

    // ---- Screen texts (app/MainformTexts.cpp) ----
    void ApplyLanguageTexts();
    QString LanguageUrlParameter() const; // "lang=PL" or "lang=EN"
    void SBPolskiClick();
    void SBAngielskiClick();

    // ---- Web platform page and help (online/PlatformBrowser.h, online/Help.h) ----
    // The platform page on TabSheet2: its tool bar, browser and panel. Made
    // when TabSheet2 is first shown or the login is asked for; null until then.
    TPlatformPage *PlatformPage = nullptr;
    TPlatformPage *platformPage();
    // Logs in to the platform with the stored credentials (also the options window's).
    void LoginClick();
    // Shows the help window (menu "Pomoc", and SBPomoc, which stays hidden).
    void Pomoc3Click();

    // ---- Map panel under the weld table (app/MainformMap.cpp, online/MapPanel.h) ----
    // The table area (the grids and the text views) and, below the splitter,
    // the map panel; the panel and its button are hidden.
    QWidget *PZgrzewy = nullptr;
    QSplitter *SplitterMap = nullptr;
    MapPanel *PanelMap = nullptr;
    QToolButton *SBShowMap = nullptr;
    // Whether a weld's position text is a position: no text is, yet.
    int IsValidGpsText(const QString &text) const;
    // Shows a position in the strip and loads its map page, or the state
    // without a position.
    void ShowWeldOnMap(const QString &latitude, const QString &longitude);
    void SBShowMapClick();
    void SBMapZoomInClick();
    void SBMapZoomOutClick();
    void WebBrowserMapDownloadBegin();
    void WebBrowserMapDownloadComplete();
    void TimerMapLoadingTimer();
    // The map panel's height as the map button sees it (also while hidden).
    int MapPanelHeight() const { return mapPanelHeight_; }

    // ---- Commands ----
    void Raportzgrzewania1Click();
    void HarvoquinONLINE1Click();
    void Oprogramie1Click();
    void Opcje1Click();
    void SBOpenDevManClick();
    void SBOpenCurrDirClick();
    void SBPanelSerwisowyClick();
    // Save as; true only when the data were saved (false when cancelled or
    // failed). The save question's Yes passes SaveScope::WholeTable.
    bool Zapiszjako1Click(SaveScope scope = SaveScope::Shown);

    // ---- Updates (online/UpdateCheck.cpp) ----
    // The HTTP client of the update check (manifest, package, signature).
    HttpClient *Download = nullptr;
    // Every 1000 ms while a download runs: blinks SBNowaWersja when the update
    // window is closed. Off at start.
    QTimer *DownloadPending = nullptr;
    // Set by the update window's cancel button, cleared when a transfer begins.
    bool DownloadAborted = false;
    // The next visibility of SBNowaWersja while it blinks.
    bool NewVersionBlinkState = true;
    // Creates Download and DownloadPending and binds the update commands.
    void ConnectUpdateCommands();
    // Binds the update window's requests to the update commands.
    void AttachUpdateWindow(TCheckUpdate &window);
    // Puts the update window on its checking page (without showing it) and has
    // CheckForUpdate run on the GUI thread.
    void StartUpdateCheck();
    // Menu item "Sprawdź aktualizacje": shows the update window and checks.
    void Sprawdaktualizaje1Click();
    // Shows the update window on its current page.
    void SBNowaWersjaClick();
    // Fetches the manifest; offers a newer version, or installs a downloaded
    // package that is complete and signed.
    void CheckForUpdate();
    // Downloads the package of UpdateManifest and its signature into the
    // working folder.
    void DownloadUpdateFile();
    // Installs the package with the program's modules: 0 done, 1 no 7z, 2 the
    // program file or a module can't be moved aside, 3 the package gave no
    // program (the old one stays), 4 an old file can't be put back, 5 the
    // package lacks modules (`missingModules` gets them; nothing changed).
    int InstallUpdatePackage(const QString &packageName, QStringList *missingModules = nullptr);
    // Work events of Download.
    void DownloadWorkBegin(qint64 expected);
    void DownloadWork(qint64 count);
    void DownloadWorkEnd();
    void DownloadDisconnected();
    void DownloadPendingTimer();
    // The maker's bundle maker: builds the update package with the maker's
    // script and writes its manifest. Does nothing in a build without it
    // (IsBundleMakerRequest, online/UpdateManifest.h, tells File > Open).
    void MakeZipBundleAndManifest();
    // ---- end of updates ----

signals:
    // The close went through: the settings are saved and the program ends.
    void mainWindowClosed();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // ---- State no other window reads ----
    // Scratch buffer for reads and drains of the welder link.
    std::array<unsigned char, 10000> ReceiveBuffer{};
    // Position texts of the selected weld, and the seconds counter of the
    // map's loading indicator.
    QString WeldLatitude, WeldLongitude;
    int MapLoadTicks = 0;
    int mapPanelHeight_ = 0;
    void CreateMapPanel();
    void SetMapPanelHeight(int height);
    // The filter SaveDialog1 last had (Clear screen shows the dialog with it).
    QString SaveDialogFilter;

    enum class EditAction { SelectAll, Cut, Copy, Paste, Find, Replace };

    void connectCommands();
    // The menu items and buttons whose use depends on what the weld-report
    // page shows (a table, the text view, nothing): run whenever that changes.
    void UpdateCommandStates();
    // The handler of a command bound to a control: while an exchange with
    // the welder runs or a report still comes in, the user is told to wait
    // instead (RefuseWhileTransferRuns).
    template <typename Handler> auto unlessExchanging(Handler handler)
    {
        return [this, handler] {
            if (!RefuseWhileTransferRuns())
                (this->*handler)();
        };
    }
    void setPanelConnectionColor(const QColor &color);
    // Captions of the seven top items of the menu bar in `language`.
    void setTopMenuTexts(int language);
    void editAction(EditAction action);
    // Puts what a connection attempt found into the window's state and status.
    void TakeWelderConnection(const WelderConnection &welder);
    // Creates the details panel below the grids and binds its events.
    void CreateWeldDetailsPanel();
    void MakeWeldDetailsPanel();
    // ParseWelderIdentification into WelderModel and WelderSerial; on success
    // panel 1 shows "model serial", on failure the event log says so.
    void TakeWelderIdentification(const QString &text);
    // The two loaders; true when the table now holds the file's welds.
    bool LoadDatReportFile(const QString &fileName);
    bool LoadXlsTableFile(const QString &fileName);
    // Colour marks on both grids; editing and deletion bound to their controls.
    void CreateColourMarks();
    void CreateTableEditing();
    // What the user typed into the open edit of `column`, into the selected row.
    void WriteWeldField(int column, const QString &text);
    void CloseWeldFieldEdits();
    // How a transfer's first exchange with the welder went.
    enum class WelderReply { Answered, NotAnswered };
    // One transfer with the welder: the commands that would start another
    // exchange are disabled, the weld report page shows, the stream receiver
    // is stopped (it and the status timer run again afterwards), the
    // configuration register is read, then `body` talks to the welder through
    // the session and shows its steps through the progress window. When the
    // welder did not answer, the no-reply display shows and the progress
    // window closes. A link error runs `afterLinkError` and a new search.
    // `stopQuestion` is what Exit asks meanwhile ("A download is running: N
    // of M welds so far. Stop it and exit?"); its Yes stops the transfer as
    // the progress window's cancel does, and the close goes on once it has
    // ended (ClosingAfterTransfer()).
    void runWelderExchange(const std::function<WelderReply(LinkSession &, WindowProgress &)> &body,
                           const std::function<void()> &afterLinkError,
                           const std::function<QString()> &stopQuestion);
    // Exit was asked for while a transfer ran, and the transfer was stopped
    // for it: its end tells nothing of its own (the save question that
    // follows names what the table holds), and the window closes after it.
    bool ClosingAfterTransfer() const { return closeAfterTransfer_; }
    // Exit while the welder is sending: a transfer that can be stopped is
    // asked about (Yes stops it, and the close follows its end), the report
    // stream likewise (Yes stops it at once); any other exchange makes the
    // user wait. True when the close may go on now.
    bool StopTransferBeforeClosing();
    // A command that would replace, empty or save what the window shows, or
    // talk to the welder, while an exchange runs or a report is still coming
    // in: the user is told to wait, and true.
    bool RefuseWhileTransferRuns();
    // A download or recovery that ended early: what the table holds of the
    // transfer and why ("N of M ..."). The save question names it, and a save
    // of the table writes it to the event log. Empty once the table is
    // replaced.
    void NotePartialTable(const QString &note);
    // The save question `question`, after what is partial of the table when
    // the table is what it asks about.
    QString SaveQuestionText(const QString &question) const;
    // A file was saved from the table: a partial one is named so in the event log.
    void LogPartialTableSaved(const QString &fileName) const;
    // Tells the user to wait when the welder is still sending, or what the
    // service panel has it send and how that ends; true then.
    bool WaitForWelderToFinish();
    // The service panel's part of it: true (with the message) while the
    // panel has the welder send on its own (a remote weld, ...).
    bool PanelKeepsWelderSending();
    // A text report's lines come after its exchange, through the stream
    // receiver; while the service panel is shown its monitor reads the link
    // and would take them into the panel's log. True (with the message
    // naming the panel) then.
    bool PanelWouldTakeTheReport();
    QString selectedServiceWeld_;
    // The welder went silent while connected (NoteWelderAnswered).
    bool welderSilent_ = false;
    // StatusHold: how many are held, and whether the status changed meanwhile.
    int statusHolds_ = 0;
    bool statusChangedWhileHeld_ = false;
    // A report that stops with a line unfinished: the line is shown, and a
    // last line says the report stopped before its end.
    void EndStoppedStream();
    // When the stream receiver last took bytes (Clock::source() ticks).
    std::optional<quint64> streamBytesAt_;
    // The text report asked for last: when, how many welds the welder said it
    // holds, and whether its stream was stopped.
    enum class ReportStream { None, Running, Stopped };
    ReportStream reportStream_ = ReportStream::None;
    quint64 reportRequestedAt_ = 0;
    int reportWeldCount_ = 0;
    // Asks whether to stop the report that still comes in and exit; true
    // when the close may go on (stopped, or ended meanwhile).
    bool StopReportStreamBeforeClosing();
    // The stop question of the transfer running now (null when none is).
    std::function<QString()> transferStopQuestion_;
    bool closeAfterTransfer_ = false;
    QString partialTableNote_;
    // Something else was written into Editor: the loaded file's copy is not wanted.
    void DropPendingEditorCopy();

    // What makes Editor's copy of the .dat file loaded last; null once the
    // copy is made, or once something else was written into Editor.
    ReportFilePlainCopy pendingEditorCopy_;
    bool fillingEditor_ = false;

    std::unique_ptr<Ui::TMForm> ui;
    bool formShown_ = false;
    ExchangeLock exchangeLock_;
    SerialPortControl *welderPort_ = nullptr;
    WelderLink *welderLink_ = nullptr;
};

// The main window, set when it is created.
extern TMForm *MForm;
