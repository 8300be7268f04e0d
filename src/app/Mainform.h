#pragma once
// The main window: its life cycle, menus, status display and the state that
// the other windows read and set directly.

#include <QMainWindow>
#include <QString>
#include <array>
#include <memory>

class QLabel;
class QMenu;
class QAction;
class QComboBox;
class QTabWidget;
class QTextEdit;
class QPlainTextEdit;
class QTimer;
class QFrame;
class QProgressBar;
class QStatusBar;
class QToolBar;
class StringGrid;
class TSettings;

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
    std::array<unsigned char, 10000> ReceiveBuffer{};
    bool DataModified = false;
    bool GridEditMode = false;
    QString ExportHeaderText1, ExportHeaderText2;
    bool TextStreamActive = false;
    int WeldSlotCount = 0;
    int SelectedColumn = 0, SelectedRow = 0;
    QString WeldLatitude, WeldLongitude;
    int MapZoomLevel = 0;
    int MapLoadTicks = 0;

    // ---- Components several parts of the program use ----
    StringGrid *Grid = nullptr;
    StringGrid *StringGridFiltr = nullptr;
    QTextEdit *Pulpit = nullptr;
    QTextEdit *Editor = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QStatusBar *StatusBar = nullptr;
    std::array<QLabel *, 3> StatusPanels{}; // status panels 0..2
    QFrame *PanelConnection = nullptr;
    QWidget *ToolBarPobieranieDanych = nullptr;
    QToolBar *ToolBarEdycjaPlikuTekstowego = nullptr;
    QTabWidget *MainPageControl = nullptr;
    QWidget *PanelZgrzewu = nullptr;
    QProgressBar *ProgressBar = nullptr;
    QTimer *USART = nullptr;
    QTimer *TimerStatusPolaczenia = nullptr;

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
    // A filter combo box by name (ComboOperator, ComboLokalizacja, ComboNrRef,
    // ComboKodBledu); null while the filter panel doesn't exist.
    QComboBox *FilterCombo(const char *name) const;
    void ClearFilterCombos();
    // Writes a weld record line into row `row` of Grid and adds its values to
    // the filter lists.
    void ParseWeldRecordLine(int row, const QByteArray &line);

    // ---- Welder search and connection (link/WyszukiwanieZgrzewarki.cpp) ----
    // The search over COM1..COM50; also the reconnect after a link error.
    void SBWyszukajZgrzewarkeClick(QObject *sender);
    // One connection attempt on the open WelderPort.
    void ConnectWelder(const QString &portName);
    // One reply line into LastReplyLine (empty when none came).
    void ReadReplyLine();
    // ApplyLanguageTexts, keeping the exchange commands disabled while one runs.
    void RefreshWindowTexts();

    // ---- Weld download (transfers/WeldDownload.cpp) ----
    void SBPobierzZgrzewyDoTabeliClick(QObject *sender);
    // Reads WelderConfigRegister; 0 read, 1 no reply or no number (also the
    // Tag of BPobierzRejKonfZgrzewarki).
    int ReadWelderConfigRegister(QObject *sender = nullptr);
    // Binds the search and download commands to their menu items and buttons.
    void ConnectWelderCommands();
    // ---- end of weld table, search and download ----

    // Status panel texts (QStatusBar has no panels of its own).
    void setStatusText(int panel, const QString &text);
    QString statusText(int panel) const;
};

// The main window, set when it is created.
extern TMForm *MForm;
