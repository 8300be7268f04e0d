/*
 * Builds the main window. It takes the designer's widgets into named members and adds the file
 * tool buttons, the transfer buttons, three status panels, the link receiver and the one-shot
 * connection-status timer, then wires the commands. Commands that talk to the welder or change the
 * table are registered with exchangeLock_ so they stay disabled during an exchange; its release
 * reapplies the language texts. FormCreate loads settings during construction, and FormShow runs
 * once on the first show to choose the language and maybe start an update check. Closing stops a
 * running transfer, asks about unsaved data and saves settings.
 */
#include "app/Mainform.h"

#include "BuildSettings.h"
#include "app/AboutBox.h"
#include "app/CommandIcons.h"
#include "app/FirstStepsHint.h"
#include "dialogs/DeviceList.h"
#include "dialogs/FindReplace.h"
#include "link/CommPort.h"
#include "link/LinkInputWatch.h"
#include "online/Help.h"
#include "online/PlatformBrowser.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/Prompts.h"
#include "platform/Shell.h"
#include "records/StringGrid.h"
#include "reports/Opcje.h"
#include "service/PanelSerwis.h"
#include "settings/Settings.h"
#include "texts/ControlTexts.h"
#include "texts/Tekstyekranowe.h"
#include "util/EventLog.h"

#include "ui_Mainform.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <utility>

TMForm *MForm = nullptr;

// The program name comes first, then the version: major 3 and minor 14 give "<name> (wer.3.14) ",
// with a trailing space.
QString WindowTitleText()
{
    return QStringLiteral("%1 (wer.%2.%3) ")
        .arg(QLatin1String(BuildSettings::ProgramName))
        .arg(BuildSettings::VersionMajor)
        .arg(BuildSettings::VersionMinor);
}

namespace {

// Makes an auto-raised 24x24 tool button with the command's icon and appends it to the bar, which
// is also its parent.
QToolButton *fileButton(QToolBar *bar, const char *name, const char *icon)
{
    auto *b = new QToolButton(bar);
    b->setObjectName(QLatin1String(name));
    b->setIcon(CommandIcon(icon));
    b->setAutoRaise(true);
    b->setIconSize(QSize(24, 24));
    bar->addWidget(b);
    return b;
}

} // namespace

TMForm::TMForm(QWidget *parent) : QMainWindow(parent), ui(std::make_unique<Ui::TMForm>())
{
    // MForm points at this window until it is destroyed; the language source is the UiLanguage
    // member, released again in the destructor.
    MForm = this;
    SetUiLanguageSource(&UiLanguage);
    ui->setupUi(this);
    // The generated ui's widgets are copied into named members, which the rest of the class uses.
    Grid = ui->Grid;
    StringGridFiltr = ui->StringGridFiltr;
    Pulpit = ui->Pulpit;
    Editor = ui->Editor;
    Memo1 = ui->Memo1;
    StatusBar = ui->StatusBar;
    PanelConnection = ui->PanelConnection;
    ToolBarPobieranieDanych = ui->ToolBarPobieranieDanych;
    ToolBarEdycjaPlikuTekstowego = ui->ToolBarEdycjaPlikuTekstowego;
    MainPageControl = ui->MainPageControl;
    TabSheet1 = ui->TabSheet1;
    TabSheet2 = ui->TabSheet2;
    TabTextPreview = ui->TabTextPreview;
    TabSheet3 = ui->TabSheet3;
    PanelZgrzewu = ui->PanelZgrzewu;
    PanelFiltry = ui->PanelFiltry;
    ProgressBar = ui->ProgressBar;
    Plik1 = ui->Plik1;
    Wyczyekran1 = ui->Wyczyekran1;
    Otwrz1 = ui->Otwrz1;
    Zapiszjako1 = ui->Zapiszjako1;
    GenerujProtokZgrzewania = ui->GenerujProtokZgrzewania;
    Eksportujdoplikutekstowegojakoraportpeny1 = ui->Eksportujdoplikutekstowegojakoraportpeny1;
    Eksportujdoplikutekstowegojakoraportuproszczony1 =
        ui->Eksportujdoplikutekstowegojakoraportuproszczony1;
    Ustawieniadrukarki1 = ui->Ustawieniadrukarki1;
    Drukuj1 = ui->Drukuj1;
    Wyjcie1 = ui->Wyjcie1;
    Edycja1 = ui->Edycja1;
    SelectAll1 = ui->SelectAll1;
    Cut1 = ui->Cut1;
    Kopiuj1 = ui->Kopiuj1;
    Wklej1 = ui->Wklej1;
    Znajd1 = ui->Znajd1;
    Zastp1 = ui->Zastp1;
    Usuzaznaczonezgrzewy1 = ui->Usuzaznaczonezgrzewy1;
    Poczzezgrzewark1 = ui->Poczzezgrzewark1;
    Narzdzia1 = ui->Narzdzia1;
    Pobierzraportpeny1 = ui->Pobierzraportpeny1;
    Pobierzraportuproszczony1 = ui->Pobierzraportuproszczony1;
    Pobierzzgrzewydotabeli1 = ui->Pobierzzgrzewydotabeli1;
    Wyczypamiczgrzewarki1 = ui->Wyczypamiczgrzewarki1;
    N5 = ui->N5;
    Konfigurujzgrzewark1 = ui->Konfigurujzgrzewark1;
    Opcje1 = ui->Opcje1;
    Okno1 = ui->Okno1;
    Raportzgrzewania1 = ui->Raportzgrzewania1;
    HarvoquinONLINE1 = ui->HarvoquinONLINE1;
    Pomoc2 = ui->Pomoc2;
    Pomoc3 = ui->Pomoc3;
    Sprawdaktualizaje1 = ui->Sprawdaktualizaje1;
    Oprogramie1 = ui->Oprogramie1;
    ToolBarPlik = ui->ToolBarPlik;
    SBWyszukajZgrzewarke = ui->SBWyszukajZgrzewarke;
    SBPanelSerwisowy = ui->SBPanelSerwisowy;
    SBOpenDevMan = ui->SBOpenDevMan;
    SBOpenCurrDir = ui->SBOpenCurrDir;
    SBNowaWersja = ui->SBNowaWersja;
    SBPomoc = ui->SBPomoc;
    SBPolski = ui->SBPolski;
    SBAngielski = ui->SBAngielski;

    // The top items keep the names of their menus.
    for (QMenu *m : {Plik1, Edycja1, Narzdzia1, Okno1, Pomoc2})
        m->menuAction()->setObjectName(m->objectName());
    // The tools menu starts disabled; it is also one of the commands held by exchangeLock_.
    Narzdzia1->menuAction()->setEnabled(false);
    // Polish captions until the first show puts in the chosen language.
    setTopMenuTexts(0);

    ButtonOtworzplik = fileButton(ToolBarPlik, "ButtonOtworzplik", "document-open");
    ButtonZapiszPlik = fileButton(ToolBarPlik, "ButtonZapiszPlik", "document-save");
    GenerujProtokolButton = fileButton(ToolBarPlik, "GenerujProtokolButton", "x-office-document");
    GenerujProtokolButton->setEnabled(false);
    PrintDialog = fileButton(ToolBarPlik, "PrintDialog", "document-page-setup");
    SettingsButton = fileButton(ToolBarPlik, "SettingsButton", "preferences-system");

    // The designer's tool buttons get their icons here, each by freedesktop name with our drawing
    // as the fallback.
    const std::pair<QToolButton *, const char *> icons[] = {
        {SBWyszukajZgrzewarke, "network-wired"},
        {SBPanelSerwisowy, "applications-system"},
        {SBOpenDevMan, "computer"},
        {SBOpenCurrDir, "folder-open"},
        {SBNowaWersja, "software-update-available"},
        {SBPomoc, "help-contents"}};
    for (const auto &[b, icon] : icons)
        b->setIcon(CommandIcon(icon));

    // The download's button in the transfer tool bar (its hint comes with the window texts).
    SBPobierzZgrzewyDoTabeli = new QToolButton(ToolBarPobieranieDanych);
    SBPobierzZgrzewyDoTabeli->setObjectName(QStringLiteral("SBPobierzZgrzewyDoTabeli"));
    SBPobierzZgrzewyDoTabeli->setIcon(CommandIcon("go-down"));
    SBPobierzZgrzewyDoTabeli->setAutoRaise(true);
    SBPobierzZgrzewyDoTabeli->setAccessibleName(QStringLiteral("Pobierz zgrzewy do tabeli"));
    ToolBarPobieranieDanych->layout()->addWidget(SBPobierzZgrzewyDoTabeli);
    BPobierzRejKonfZgrzewarki = new QToolButton(ToolBarPobieranieDanych);
    BPobierzRejKonfZgrzewarki->setObjectName(QStringLiteral("BPobierzRejKonfZgrzewarki"));
    BPobierzRejKonfZgrzewarki->setAccessibleName(QStringLiteral("BPobierzRejKonfZgrzewarki"));
    BPobierzRejKonfZgrzewarki->setProperty("Tag", 1);
    BPobierzRejKonfZgrzewarki->hide();

    // Panels 0 and 1 keep their minimum widths; panel 2 gets stretch 1 and takes the remaining
    // width. Panel 0 shows the connection status.
    const int widths[3] = {200, 500, 100};
    for (int i = 0; i < 3; ++i) {
        StatusPanels[i] = new QLabel(StatusBar);
        StatusPanels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        StatusPanels[i]->setMinimumWidth(widths[i]);
        StatusPanels[i]->setFrameShape(QFrame::StyledPanel);
        // The welder's texts reach the status bar: never as markup.
        StatusPanels[i]->setTextFormat(Qt::PlainText);
        StatusBar->addWidget(StatusPanels[i], i == 2 ? 1 : 0);
    }
    Grid->setFixedFirstColumn(true);
    StringGridFiltr->setDefaultColWidth(60);
    MainPageControl->setTabText(2, QStringLiteral("TabTextPreview"));
    MainPageControl->setTabText(3, QStringLiteral("TabSheet3"));

    // USART watches WelderPort for the text stream; it is stopped when the service panel opens.
    USART = new LinkInputWatch(WelderPort, this);
    USART->setObjectName(QStringLiteral("USART"));
    TimerStatusPolaczenia = new QTimer(this);
    TimerStatusPolaczenia->setObjectName(QStringLiteral("TimerStatusPolaczenia"));
    // A status change shows at most one second after the first change; the start below shows the
    // initial state after that second.
    TimerStatusPolaczenia->setInterval(1000);
    // Once per change: an idle window has no timer running.
    TimerStatusPolaczenia->setSingleShot(true);
    connect(TimerStatusPolaczenia, &QTimer::timeout, this, &TMForm::TimerStatusPolaczeniaTimer);
    TimerStatusPolaczenia->start();

    // The open state comes from welderPort_ when one is set, else from the global WelderPort.
    WelderPortIsOpen = [this] {
        return welderPort_ ? welderPort_->PortOpened() : WelderPort.PortOpened();
    };
    // The text reports, erase and recovery with their buttons, the file
    // commands and the text-stream receiver.
    ConnectTransferAndFileCommands();
    // The commands that start an exchange with the welder, open a file or
    // change the table wait while an exchange runs.
    exchangeLock_.setCommands({Poczzezgrzewark1,
                               SBWyszukajZgrzewarke,
                               Narzdzia1,
                               Pobierzraportpeny1,
                               Pobierzraportuproszczony1,
                               Pobierzzgrzewydotabeli1,
                               Wyczypamiczgrzewarki1,
                               N5,
                               Konfigurujzgrzewark1,
                               SBPobierzZgrzewyDoTabeli,
                               SBPanelSerwisowy,
                               SBPobierzRapUproszczony,
                               SBPobierzRapPelny,
                               SBUsunZgrzewy,
                               SBOdzyskajZgrzewy,
                               Wyczyekran1,
                               Otwrz1,
                               ButtonOtworzplik,
                               Usuzaznaczonezgrzewy1,
                               GenerujProtokZgrzewania,
                               GenerujProtokolButton});
    // When an exchange ends and the lock releases its commands, ApplyLanguageTexts runs again.
    exchangeLock_.setOnRelease([this] { ApplyLanguageTexts(); });

    // The platform page fills TabSheet2 when that page is first shown; the
    // help button stays hidden.
    connect(MainPageControl, &QTabWidget::currentChanged, this, [this] {
        if (MainPageControl->currentWidget() == TabSheet2)
            platformPage();
    });
    SBPomoc->hide();

    connectCommands();
    CreateMapPanel();
    CreateWeldDetailsPanel();
    // The hint watches the grid, the filter grid and the text view, and goes right after Pulpit
    // with stretch 1; if the page's layout is not a box layout, the hint is not placed in it.
    FirstSteps = new FirstStepsHint({Grid, StringGridFiltr, Pulpit}, TabSheet1);
    if (auto *page = qobject_cast<QBoxLayout *>(TabSheet1->layout()))
        page->insertWidget(page->indexOf(Pulpit) + 1, FirstSteps, 1);
    ConnectTextReportCommands();
    CreateWeldingProtocol();
    ConnectUpdateCommands();
    FormCreate();
    // The commands follow what the page shows: a view shown or hidden, the
    // text view filled or emptied (a report from the welder, typing).
    connect(FirstSteps, &FirstStepsHint::shownViewsChanged, this, &TMForm::UpdateCommandStates);
    connect(Pulpit->document(), &QTextDocument::contentsChanged, this,
            &TMForm::UpdateCommandStates);
}

TMForm::~TMForm()
{
    DetailsPanel.setMaker(nullptr); // nothing is made for a window that goes
    if (MForm == this)
        MForm = nullptr;
    // The global language source is cleared only while it still points at this window's
    // UiLanguage, so a source set by another owner is left alone.
    if (UiLanguageSource() == &UiLanguage)
        SetUiLanguageSource(nullptr);
}

void TMForm::connectCommands()
{
    connect(Wyjcie1, &QAction::triggered, this, &QWidget::close);
    const std::pair<QAction *, EditAction> edits[] = {
        {SelectAll1, EditAction::SelectAll}, {Cut1, EditAction::Cut},
        {Kopiuj1, EditAction::Copy},         {Wklej1, EditAction::Paste},
        {Znajd1, EditAction::Find},          {Zastp1, EditAction::Replace}};
    // Each edit action goes to editAction, which works on whichever text control has the focus.
    for (const auto &[action, which] : edits)
        connect(action, &QAction::triggered, this, [this, which] { editAction(which); });
    // The search and the download are each wrapped once by unlessExchanging, and one wrapper
    // serves both the menu item and its tool button.
    const auto search = unlessExchanging(&TMForm::SBWyszukajZgrzewarkeClick);
    connect(Poczzezgrzewark1, &QAction::triggered, this, search);
    connect(SBWyszukajZgrzewarke, &QToolButton::clicked, this, search);
    const auto download = unlessExchanging(&TMForm::SBPobierzZgrzewyDoTabeliClick);
    connect(Pobierzzgrzewydotabeli1, &QAction::triggered, this, download);
    connect(SBPobierzZgrzewyDoTabeli, &QToolButton::clicked, this, download);
    // Configure welder in the menu runs the same handler as the service panel tool button.
    connect(Konfigurujzgrzewark1, &QAction::triggered, this, &TMForm::SBPanelSerwisowyClick);
    connect(Opcje1, &QAction::triggered, this, &TMForm::Opcje1Click);
    connect(Raportzgrzewania1, &QAction::triggered, this, &TMForm::Raportzgrzewania1Click);
    connect(HarvoquinONLINE1, &QAction::triggered, this, &TMForm::HarvoquinONLINE1Click);
    connect(Pomoc3, &QAction::triggered, this, &TMForm::Pomoc3Click);
    connect(SBPomoc, &QToolButton::clicked, this, &TMForm::Pomoc3Click);
    connect(Oprogramie1, &QAction::triggered, this, &TMForm::Oprogramie1Click);
    connect(SettingsButton, &QToolButton::clicked, this, &TMForm::Opcje1Click);
    connect(SBPanelSerwisowy, &QToolButton::clicked, this, &TMForm::SBPanelSerwisowyClick);
    connect(SBOpenDevMan, &QToolButton::clicked, this, &TMForm::SBOpenDevManClick);
    connect(SBOpenCurrDir, &QToolButton::clicked, this, &TMForm::SBOpenCurrDirClick);
    connect(SBPolski, &QToolButton::clicked, this, &TMForm::SBPolskiClick);
    connect(SBAngielski, &QToolButton::clicked, this, &TMForm::SBAngielskiClick);
}

void TMForm::setStatusText(int panel, const QString &text)
{
    // Panel indices outside 0..2 are ignored here, and statusText returns an empty string for
    // them.
    if (panel >= 0 && panel < 3)
        StatusPanels[panel]->setText(text);
}

QString TMForm::statusText(int panel) const
{
    return panel >= 0 && panel < 3 ? StatusPanels[panel]->text() : QString();
}

void TMForm::setPanelConnectionColor(const QColor &color)
{
    // The connection colour is kept in the Window role of the panel's palette, and
    // PanelConnectionColor reads it back from there.
    QPalette p = PanelConnection->palette();
    p.setColor(QPalette::Window, color);
    PanelConnection->setPalette(p);
}

QColor TMForm::PanelConnectionColor() const
{
    return PanelConnection->palette().color(QPalette::Window);
}

// ---------------------------------------------------------------------------
// Life cycle

void TMForm::FormCreate()
{
    DataKind = QStringLiteral("unknown");
    setWindowTitle(WindowTitleText());
    MainPageControl->setCurrentWidget(TabSheet1);

    AppSettings = std::make_unique<TSettings>(QLatin1String(BuildSettings::ProgramName));
    // The default zoom of 18 stays unless the settings load and hold a number. A stored zoom is
    // clamped to 1..19: 25 becomes 19 and 0 becomes 1.
    MapZoomLevel = 18;
    if (AppSettings->Load()) {
        // Values that can't be used count as missing.
        if (const std::optional<int> lang = StoredUiLanguage(*AppSettings))
            UiLanguage = *lang;
        if (AppSettings->HasValue(QStringLiteral("LoadMeasurements"))) {
            // A LoadMeasurements value that is not a number counts as off, as does 0; any other
            // number turns it on.
            const auto v =
                SettingsTextToInt(AppSettings->ReadValue(QStringLiteral("LoadMeasurements")));
            MeasurementsWanted = v && *v != 0;
        }
        if (AppSettings->HasValue(QStringLiteral("MapZoom"))) {
            if (const auto v = SettingsTextToInt(AppSettings->ReadValue(QStringLiteral("MapZoom"))))
                MapZoomLevel = std::clamp(*v, 1, 19);
        }
    }
    // Technician mode always starts off and is handed to the service panel each time it opens.
    TechnicianMode = false;
    // The hidden pages are out of reach: Ctrl+Tab and the wheel skip a
    // disabled tab, and any other way onto one (an accessibility tool's
    // press on its tab) goes back to the report page.
    for (int page : {2, 3}) {
        MainPageControl->setTabVisible(page, false);
        MainPageControl->setTabEnabled(page, false);
    }
    // This handler runs after the platform-page handler connected in the constructor. An index of
    // -1 (no current tab) is left alone.
    connect(MainPageControl, &QTabWidget::currentChanged, this, [this](int index) {
        if (index >= 0 && !MainPageControl->isTabVisible(index))
            MainPageControl->setCurrentWidget(TabSheet1);
    });
}

void TMForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // showEvent comes on every show; FormShow does its work only on the first.
    FormShow();
}

void TMForm::FormShow()
{
    if (formShown_)
        return;
    formShown_ = true;

    // The language is chosen again here from the settings and the system's default, replacing what
    // FormCreate read.
    UiLanguage = ChooseUiLanguage(*AppSettings, SystemDefaultLanguageId());
    ApplyLanguageTexts();

    const QString key = QStringLiteral("Autoupdate");
    // A missing Autoupdate key is written as "0", and no check runs on this start.
    if (!AppSettings->HasValue(key)) {
        AppSettings->WriteValue(key, QStringLiteral("0"));
        return;
    }
    const std::optional<bool> on = SettingsTextToBool(AppSettings->ReadValue(key));
    // A value that is not a boolean is logged and skipped; an exception from the update check is
    // logged the same way, and the window goes on.
    if (!on) {
        LogEvent(QStringLiteral("Autoupdate setting throws undefined"));
        return;
    }
    if (*on) {
        try {
            StartUpdateCheck();
        } catch (...) {
            LogEvent(QStringLiteral("Autoupdate setting throws undefined"));
        }
    }
}

void TMForm::FormCloseQuery(bool &CanClose)
{
    CanClose = true;
    // No closes without saving.
    if (HoldsUnsavedData()) {
        const Prompt::Button answer = askQuestion(this, SaveQuestionText(uiText(TxtSaveChanges)),
                                                  Prompt::Yes | Prompt::No | Prompt::Cancel);
        if (answer == Prompt::Cancel) {
            CanClose = false;
            return;
        }
        // The program closes only when the data were saved: a cancelled or
        // failed Save as keeps it open, with the data. A filtered table is
        // written whole: no weld stays only in memory.
        if (answer == Prompt::Yes && !Zapiszjako1Click(SaveScope::WholeTable)) {
            CanClose = false;
            return;
        }
    }
    // Settings are saved on every close that gets this far, even when the data were not saved; a
    // failing save shows an error but does not stop the close.
    if (AppSettings) {
        try {
            AppSettings->Save();
        } catch (const std::exception &) {
            showError(this, uiText(TxtCannotSaveSettings));
        }
    }
}

void TMForm::closeEvent(QCloseEvent *event)
{
    // A transfer still running is stopped first, or the close waits.
    if (!StopTransferBeforeClosing()) {
        event->ignore();
        return;
    }
    bool canClose = true;
    FormCloseQuery(canClose);
    if (!canClose) {
        event->ignore();
        return;
    }
    event->accept();
    // Once the close is accepted, the status timer stops so no status update runs on a closing
    // window, and mainWindowClosed tells listeners.
    TimerStatusPolaczenia->stop();
    emit mainWindowClosed();
}

bool TMForm::HoldsUnsavedData() const
{
    // The text view counts only while shown: a hidden Pulpit with a modified document is not
    // unsaved data.
    return DataModified || (!Pulpit->isHidden() && Pulpit->document()->isModified());
}

void TMForm::NoteWelderAnswered(bool answered)
{
    // The status is redrawn at once rather than through the timer.
    welderSilent_ = !answered;
    TimerStatusPolaczeniaTimer();
}

void TMForm::ConnectionStatusChanged()
{
    // While a StatusHold is alive, changes are only noted; the last hold to end reports one
    // change.
    if (statusHolds_ > 0) {
        statusChangedWhileHeld_ = true;
        return;
    }
    // A change soon after another shows with it, within the second of the first.
    if (!TimerStatusPolaczenia->isActive())
        TimerStatusPolaczenia->start();
}

TMForm::StatusHold::StatusHold(TMForm &form) : form_(form)
{
    ++form_.statusHolds_;
}

TMForm::StatusHold::~StatusHold()
{
    // The count always drops by one; only at zero is the flag taken and reset. Two nested holds
    // with one change between them report that change once, when the outer hold ends.
    if (--form_.statusHolds_ > 0 || !std::exchange(form_.statusChangedWhileHeld_, false))
        return;
    form_.ConnectionStatusChanged();
}

void TMForm::TimerStatusPolaczeniaTimer()
{
    // Three states: connected but silent (orange), connected (green) and disconnected (red). The
    // silent check comes first, so it wins over plain connected.
    if (WelderConnected && welderSilent_) {
        // Connected, but its last request went unanswered: the status says so
        // until it answers again.
        setStatusText(0, TxtWelderNotAnswering.text(UiLanguage));
        setPanelConnectionColor(QColor(0xFF, 0xA5, 0x00));
        exchangeLock_.reapply();
    } else if (WelderConnected) {
        setStatusText(0, TxtWelderConnected.text(UiLanguage));
        setPanelConnectionColor(QColor(0x00, 0xFF, 0x00));
        Wyczyekran1->setEnabled(true);
        // The transfer tool bar is shown only for a welder with the newer protocol.
        if (NewerProtocol)
            ToolBarPobieranieDanych->show();
        exchangeLock_.reapply(); // a running exchange keeps its commands disabled
    } else {
        setStatusText(0, TxtWelderDisconnected.text(UiLanguage));
        setPanelConnectionColor(QColor(0xFF, 0x00, 0x00));
    }
}

// ---------------------------------------------------------------------------
// Commands

void TMForm::Raportzgrzewania1Click()
{
    MainPageControl->setCurrentIndex(0);
}

void TMForm::HarvoquinONLINE1Click()
{
    // The resulting currentChanged builds the platform page if it is not made yet.
    MainPageControl->setCurrentIndex(1);
}

TPlatformPage *TMForm::platformPage()
{
    // The page is built on first use and then kept. It gets the settings as a getter, so it reads
    // AppSettings as it is when asked.
    if (!PlatformPage) {
        PlatformPage = new TPlatformPage([this] { return AppSettings.get(); }, TabSheet2);
        TabSheet2->layout()->addWidget(PlatformPage);
        // The page's hints, in the language of the moment.
        ApplyControlTexts(PlatformPage, MainToolBarTexts, UiLanguage);
    }
    return PlatformPage;
}

void TMForm::LoginClick()
{
    platformPage()->LoginClick();
}

void TMForm::Pomoc3Click()
{
    if (FormHelp) {
        FormHelp->show();
        FormHelp->raise();
        FormHelp->activateWindow();
    }
}

void TMForm::Oprogramie1Click()
{
    // Nothing happens when no About box has been created.
    if (AboutBox)
        AboutBox->exec();
}

void TMForm::Opcje1Click()
{
    if (FormOpcje)
        FormOpcje->exec();
}

void TMForm::SBOpenDevManClick()
{
    // One device list is reused: the first click makes it as a separate top-level window, and
    // later clicks refresh the existing one.
    auto *list = findChild<TDeviceList *>(QString(), Qt::FindDirectChildrenOnly);
    if (!list) {
        list = new TDeviceList(this);
        list->setWindowFlag(Qt::Window);
    } else {
        list->Refresh();
    }
    list->show();
    list->raise();
    list->activateWindow();
}

void TMForm::SBOpenCurrDirClick()
{
    // The folder of the file last chosen in the open dialog; before any, the
    // working folder.
    QString folder = Paths::workingFolder();
    const QString name = OpenDialog1.FileName;
    if (!name.isEmpty()) {
        const qsizetype sep = name.lastIndexOf(QLatin1Char('/'));
        // The folder is the part before the last slash: "/a/b/x.dat" gives "/a/b", "/x.dat" gives
        // "/", and a name with no slash gives an empty folder.
        folder = sep > 0 ? name.left(sep) : (sep == 0 ? QStringLiteral("/") : QString());
    }
    if (!Shell::openFolder(folder))
        showError(this, uiText(TxtCannotOpenFolder).arg(folder));
}

void TMForm::SBPanelSerwisowyClick()
{
    if (!PanelSerwisowy)
        return; // the service panel is not part of this build yet
    // Its monitor would take the rest of a report still streaming into the
    // text view: the panel opens once the report is whole. A panel shown
    // already stays, and lines the panel's own work brings are its own.
    const bool reportStreaming =
        streamBytesAt_ && Clock::source().ticks() - *streamBytesAt_ < quint64(StreamQuietMs);
    if (PanelSerwisowy->isHidden() && reportStreaming
        && PanelSerwisowy->welderActivity() == WelderActivity::None) {
        showWarning(this, uiText(TxtWelderStillSending));
        return;
    }
    PanelSerwisowy->setTechnicianMode(TechnicianMode);
    // The text-stream receiver is stopped when the panel opens.
    USART->stop();
    PanelSerwisowy->show();
    PanelSerwisowy->raise();
}

namespace {

// Select all, cut, copy, paste on a text control; the three text control
// classes share these names but no base class that has them.
template <typename TextControl, typename Action>
void applyStandardEdit(TextControl *control, Action which)
{
    // Find and Replace do nothing here; editAction handles them before calling this.
    switch (which) {
    case Action::SelectAll:
        control->selectAll();
        break;
    case Action::Cut:
        control->cut();
        break;
    case Action::Copy:
        control->copy();
        break;
    case Action::Paste:
        control->paste();
        break;
    case Action::Find:
    case Action::Replace:
        break;
    }
}

} // namespace

void TMForm::editAction(EditAction which)
{
    QWidget *w = QApplication::focusWidget();
    if (which == EditAction::Find || which == EditAction::Replace) {
        // Find and Replace work only on a focused QTextEdit or QPlainTextEdit; a line edit or no
        // focus does nothing.
        if (!qobject_cast<QTextEdit *>(w) && !qobject_cast<QPlainTextEdit *>(w))
            return;
        // One find dialog is kept as a direct child and reused, opened on the focused control in
        // find or replace mode.
        auto *dialog = findChild<TFindReplace *>(QString(), Qt::FindDirectChildrenOnly);
        if (!dialog) {
            dialog = new TFindReplace(this);
            dialog->setWindowFlag(Qt::Window);
        }
        dialog->Open(w, which == EditAction::Replace);
        return;
    }
    // The focused widget's class decides which version of the template runs; any other focus does
    // nothing.
    if (auto *t = qobject_cast<QTextEdit *>(w))
        applyStandardEdit(t, which);
    else if (auto *p = qobject_cast<QPlainTextEdit *>(w))
        applyStandardEdit(p, which);
    else if (auto *e = qobject_cast<QLineEdit *>(w))
        applyStandardEdit(e, which);
}
