#include "app/Mainform.h"

#include "BuildSettings.h"
#include "dialogs/DeviceList.h"
#include "dialogs/FindReplace.h"
#include "platform/Paths.h"
#include "platform/Prompts.h"
#include "platform/Shell.h"
#include "records/StringGrid.h"
#include "settings/Settings.h"
#include "texts/Tekstyekranowe.h"
#include "util/EventLog.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

TMForm *MForm = nullptr;

QString WindowTitleText()
{
    return QStringLiteral("%1 (wer.%2.%3) ")
        .arg(QLatin1String(BuildSettings::ProgramName))
        .arg(BuildSettings::VersionMajor)
        .arg(BuildSettings::VersionMinor);
}

namespace {

QAction *menuItem(QMenu *menu, const char *name)
{
    auto *a = menu->addAction(QString());
    a->setObjectName(QLatin1String(name));
    return a;
}

QMenu *topMenu(QMenuBar *bar, const char *name)
{
    auto *m = new QMenu(bar);
    m->setObjectName(QLatin1String(name));
    m->menuAction()->setObjectName(QLatin1String(name));
    bar->addMenu(m);
    return m;
}

QToolButton *button(QWidget *parent, const char *name, QStyle::StandardPixmap icon)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setIcon(parent->style()->standardIcon(icon));
    b->setAutoRaise(true);
    b->setIconSize(QSize(24, 24));
    return b;
}

} // namespace

TMForm::TMForm(QWidget *parent) : QMainWindow(parent)
{
    MForm = this;
    setObjectName(QStringLiteral("MForm"));
    buildMenus();
    buildToolBars();
    buildPages();

    StatusBar = statusBar();
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    const int widths[3] = {200, 500, 100};
    for (int i = 0; i < 3; ++i) {
        StatusPanels[i] = new QLabel(StatusBar);
        StatusPanels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        StatusPanels[i]->setMinimumWidth(widths[i]);
        StatusPanels[i]->setFrameShape(QFrame::StyledPanel);
        StatusBar->addWidget(StatusPanels[i], i == 2 ? 1 : 0);
    }

    USART = new QTimer(this);
    USART->setObjectName(QStringLiteral("USART"));
    USART->setInterval(1);
    TimerStatusPolaczenia = new QTimer(this);
    TimerStatusPolaczenia->setObjectName(QStringLiteral("TimerStatusPolaczenia"));
    TimerStatusPolaczenia->setInterval(1000);
    connect(TimerStatusPolaczenia, &QTimer::timeout, this, &TMForm::TimerStatusPolaczeniaTimer);
    TimerStatusPolaczenia->start();

    CreateWeldDetailsPanel();
    FormCreate();
}

TMForm::~TMForm()
{
    if (MForm == this)
        MForm = nullptr;
}

void TMForm::buildMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu"));

    Plik1 = topMenu(bar, "Plik1");
    Wyczyekran1 = menuItem(Plik1, "Wyczyekran1");
    Otwrz1 = menuItem(Plik1, "Otwrz1");
    Zapiszjako1 = menuItem(Plik1, "Zapiszjako1");
    Plik1->addSeparator();
    GenerujProtokZgrzewania = menuItem(Plik1, "GenerujProtokZgrzewania");
    Plik1->addSeparator();
    Eksportujdoplikutekstowegojakoraportpeny1 =
        menuItem(Plik1, "Eksportujdoplikutekstowegojakoraportpeny1");
    Eksportujdoplikutekstowegojakoraportuproszczony1 =
        menuItem(Plik1, "Eksportujdoplikutekstowegojakoraportuproszczony1");
    Plik1->addSeparator();
    Ustawieniadrukarki1 = menuItem(Plik1, "Ustawieniadrukarki1");
    Drukuj1 = menuItem(Plik1, "Drukuj1");
    Plik1->addSeparator();
    Wyjcie1 = menuItem(Plik1, "Wyjcie1");
    Wyczyekran1->setEnabled(false);
    Zapiszjako1->setEnabled(false);
    GenerujProtokZgrzewania->setEnabled(false);
    Drukuj1->setEnabled(false);

    Edycja1 = topMenu(bar, "Edycja1");
    SelectAll1 = menuItem(Edycja1, "SelectAll1");
    Edycja1->addSeparator();
    Cut1 = menuItem(Edycja1, "Cut1");
    Kopiuj1 = menuItem(Edycja1, "Kopiuj1");
    Wklej1 = menuItem(Edycja1, "Wklej1");
    Edycja1->addSeparator();
    Znajd1 = menuItem(Edycja1, "Znajd1");
    Zastp1 = menuItem(Edycja1, "Zastp1");
    Edycja1->addSeparator();
    Usuzaznaczonezgrzewy1 = menuItem(Edycja1, "Usuzaznaczonezgrzewy1");
    Usuzaznaczonezgrzewy1->setEnabled(false);
    SelectAll1->setShortcut(QKeySequence::SelectAll);
    Cut1->setShortcut(QKeySequence::Cut);
    Kopiuj1->setShortcut(QKeySequence::Copy);
    Wklej1->setShortcut(QKeySequence::Paste);
    for (QAction *a : {SelectAll1, Cut1, Kopiuj1, Wklej1})
        a->setShortcutContext(Qt::WidgetShortcut); // the text controls keep their own keys

    Poczzezgrzewark1 = bar->addAction(QString());
    Poczzezgrzewark1->setObjectName(QStringLiteral("Poczzezgrzewark1"));

    Narzdzia1 = topMenu(bar, "Narzdzia1");
    // These items exist in Polish only.
    Pobierzraportpeny1 = menuItem(Narzdzia1, "Pobierzraportpeny1");
    Pobierzraportpeny1->setText(QStringLiteral("Pobierz raport pełny"));
    Pobierzraportuproszczony1 = menuItem(Narzdzia1, "Pobierzraportuproszczony1");
    Pobierzraportuproszczony1->setText(QStringLiteral("Pobierz raport uproszczony"));
    Pobierzzgrzewydotabeli1 = menuItem(Narzdzia1, "Pobierzzgrzewydotabeli1");
    Pobierzzgrzewydotabeli1->setText(QStringLiteral("Pobierz zgrzewy do tabeli"));
    Narzdzia1->addSeparator();
    Wyczypamiczgrzewarki1 = menuItem(Narzdzia1, "Wyczypamiczgrzewarki1");
    Wyczypamiczgrzewarki1->setText(QStringLiteral("Wyczyść pamięć zgrzewarki"));
    Narzdzia1->addSeparator();
    N5 = menuItem(Narzdzia1, "N5");
    N5->setText(QStringLiteral("Odzyskaj skasowane zgrzewy"));
    Narzdzia1->addSeparator();
    Konfigurujzgrzewark1 = menuItem(Narzdzia1, "Konfigurujzgrzewark1");
    Konfigurujzgrzewark1->setText(QStringLiteral("Konfiguruj zgrzewarkę"));
    Narzdzia1->menuAction()->setEnabled(false);

    Opcje1 = bar->addAction(QString());
    Opcje1->setObjectName(QStringLiteral("Opcje1"));

    Okno1 = topMenu(bar, "Okno1");
    Raportzgrzewania1 = menuItem(Okno1, "Raportzgrzewania1");
    HarvoquinONLINE1 = menuItem(Okno1, "HarvoquinONLINE1");

    Pomoc2 = topMenu(bar, "Pomoc2");
    Pomoc3 = menuItem(Pomoc2, "Pomoc3");
    Sprawdaktualizaje1 = menuItem(Pomoc2, "Sprawdaktualizaje1");
    Oprogramie1 = menuItem(Pomoc2, "Oprogramie1");

    // Polish captions until the first show puts in the chosen language.
    const int lang = 0;
    const std::array<QMenu *, 5> menus{Plik1, Edycja1, Narzdzia1, Okno1, Pomoc2};
    const std::array<int, 5> menuIndex{0, 1, 3, 5, 6};
    for (std::size_t i = 0; i < menus.size(); ++i)
        menus[i]->setTitle(MenuMainTexts[menuIndex[i]].text(lang));
    Poczzezgrzewark1->setText(MenuMainTexts[2].text(lang));
    Opcje1->setText(MenuMainTexts[4].text(lang));

    connect(Wyjcie1, &QAction::triggered, this, &QWidget::close);
    connect(SelectAll1, &QAction::triggered, this, [this] { editAction(0); });
    connect(Cut1, &QAction::triggered, this, [this] { editAction(1); });
    connect(Kopiuj1, &QAction::triggered, this, [this] { editAction(2); });
    connect(Wklej1, &QAction::triggered, this, [this] { editAction(3); });
    connect(Znajd1, &QAction::triggered, this, [this] { editAction(4); });
    connect(Zastp1, &QAction::triggered, this, [this] { editAction(5); });
    connect(Konfigurujzgrzewark1, &QAction::triggered, this, &TMForm::SBPanelSerwisowyClick);
    connect(Opcje1, &QAction::triggered, this, &TMForm::Opcje1Click);
    connect(Raportzgrzewania1, &QAction::triggered, this, &TMForm::Raportzgrzewania1Click);
    connect(HarvoquinONLINE1, &QAction::triggered, this, &TMForm::HarvoquinONLINE1Click);
    connect(Oprogramie1, &QAction::triggered, this, &TMForm::Oprogramie1Click);
}

void TMForm::buildToolBars()
{
    ToolBarPlik = new QToolBar(this);
    ToolBarPlik->setObjectName(QStringLiteral("ToolBarPlik"));
    ToolBarPlik->setMovable(false);
    addToolBar(Qt::TopToolBarArea, ToolBarPlik);
    ButtonOtworzplik = button(ToolBarPlik, "ButtonOtworzplik", QStyle::SP_DialogOpenButton);
    ButtonZapiszPlik = button(ToolBarPlik, "ButtonZapiszPlik", QStyle::SP_DialogSaveButton);
    GenerujProtokolButton =
        button(ToolBarPlik, "GenerujProtokolButton", QStyle::SP_FileDialogDetailedView);
    GenerujProtokolButton->setEnabled(false);
    PrintDialog = button(ToolBarPlik, "PrintDialog", QStyle::SP_FileDialogListView);
    SettingsButton = button(ToolBarPlik, "SettingsButton", QStyle::SP_FileDialogContentsView);
    for (QToolButton *b :
         {ButtonOtworzplik, ButtonZapiszPlik, GenerujProtokolButton, PrintDialog, SettingsButton})
        ToolBarPlik->addWidget(b);
    connect(SettingsButton, &QToolButton::clicked, this, &TMForm::Opcje1Click);
}

void TMForm::buildPages()
{
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("CentralWidget"));
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    // Top panel: connection colour and the command buttons.
    PanelConnection = new QFrame(central);
    PanelConnection->setObjectName(QStringLiteral("PanelConnection"));
    PanelConnection->setAutoFillBackground(true);
    PanelConnection->setFrameShape(QFrame::StyledPanel);
    auto *top = new QHBoxLayout(PanelConnection);
    top->setContentsMargins(4, 2, 4, 2);
    SBWyszukajZgrzewarke =
        button(PanelConnection, "SBWyszukajZgrzewarke", QStyle::SP_BrowserReload);
    SBPanelSerwisowy = button(PanelConnection, "SBPanelSerwisowy", QStyle::SP_ComputerIcon);
    SBOpenDevMan = button(PanelConnection, "SBOpenDevMan", QStyle::SP_DriveNetIcon);
    SBOpenCurrDir = button(PanelConnection, "SBOpenCurrDir", QStyle::SP_DirOpenIcon);
    SBNowaWersja = button(PanelConnection, "SBNowaWersja", QStyle::SP_ArrowUp);
    SBPomoc = button(PanelConnection, "SBPomoc", QStyle::SP_DialogHelpButton);
    SBPolski = new QToolButton(PanelConnection);
    SBPolski->setObjectName(QStringLiteral("SBPolski"));
    SBPolski->setText(QStringLiteral("PL"));
    SBAngielski = new QToolButton(PanelConnection);
    SBAngielski->setObjectName(QStringLiteral("SBAngielski"));
    SBAngielski->setText(QStringLiteral("EN"));
    for (QToolButton *b : {SBWyszukajZgrzewarke, SBPanelSerwisowy, SBOpenDevMan, SBOpenCurrDir,
                           SBNowaWersja, SBPomoc})
        top->addWidget(b);

    ToolBarPobieranieDanych = new QWidget(PanelConnection);
    ToolBarPobieranieDanych->setObjectName(QStringLiteral("ToolBarPobieranieDanych"));
    auto *transfers = new QHBoxLayout(ToolBarPobieranieDanych);
    transfers->setContentsMargins(8, 0, 8, 0);
    ToolBarPobieranieDanych->hide();
    top->addWidget(ToolBarPobieranieDanych);
    top->addStretch(1);
    top->addWidget(SBPolski);
    top->addWidget(SBAngielski);
    layout->addWidget(PanelConnection);

    connect(SBPanelSerwisowy, &QToolButton::clicked, this, &TMForm::SBPanelSerwisowyClick);
    connect(SBOpenDevMan, &QToolButton::clicked, this, &TMForm::SBOpenDevManClick);
    connect(SBOpenCurrDir, &QToolButton::clicked, this, &TMForm::SBOpenCurrDirClick);
    connect(SBPolski, &QToolButton::clicked, this, &TMForm::SBPolskiClick);
    connect(SBAngielski, &QToolButton::clicked, this, &TMForm::SBAngielskiClick);

    MainPageControl = new QTabWidget(central);
    MainPageControl->setObjectName(QStringLiteral("MainPageControl"));
    layout->addWidget(MainPageControl, 1);

    // Page 0: the weld report.
    TabSheet1 = new QWidget(MainPageControl);
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    auto *page0 = new QVBoxLayout(TabSheet1);
    page0->setContentsMargins(2, 2, 2, 2);
    PanelFiltry = new QWidget(TabSheet1);
    PanelFiltry->setObjectName(QStringLiteral("PanelFiltry"));
    auto *filters = new QHBoxLayout(PanelFiltry);
    filters->setContentsMargins(0, 0, 0, 0);
    page0->addWidget(PanelFiltry);
    ToolBarEdycjaPlikuTekstowego = new QToolBar(TabSheet1);
    ToolBarEdycjaPlikuTekstowego->setObjectName(QStringLiteral("ToolBarEdycjaPlikuTekstowego"));
    ToolBarEdycjaPlikuTekstowego->hide();
    page0->addWidget(ToolBarEdycjaPlikuTekstowego);
    Grid = new StringGrid(TabSheet1);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setFixedFirstColumn(true);
    Grid->hide();
    StringGridFiltr = new StringGrid(TabSheet1);
    StringGridFiltr->setObjectName(QStringLiteral("StringGridFiltr"));
    StringGridFiltr->setDefaultColWidth(60);
    StringGridFiltr->hide();
    page0->addWidget(Grid, 1);
    page0->addWidget(StringGridFiltr, 1);
    Pulpit = new QTextEdit(TabSheet1);
    Pulpit->setObjectName(QStringLiteral("Pulpit"));
    Pulpit->hide();
    page0->addWidget(Pulpit, 1);
    Memo1 = new QPlainTextEdit(TabSheet1);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->hide();
    page0->addWidget(Memo1);
    page0->addStretch(0);
    PanelZgrzewu = new QWidget(TabSheet1);
    PanelZgrzewu->setObjectName(QStringLiteral("PanelZgrzewu"));
    auto *details = new QVBoxLayout(PanelZgrzewu);
    details->setContentsMargins(0, 0, 0, 0);
    PanelZgrzewu->hide();
    page0->addWidget(PanelZgrzewu);
    MainPageControl->addTab(TabSheet1, QString());

    // Page 1: the platform browser.
    TabSheet2 = new QWidget(MainPageControl);
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    new QVBoxLayout(TabSheet2);
    MainPageControl->addTab(TabSheet2, QString());

    // Page 2: the hidden work text.
    TabTextPreview = new QWidget(MainPageControl);
    TabTextPreview->setObjectName(QStringLiteral("TabTextPreview"));
    auto *page2 = new QVBoxLayout(TabTextPreview);
    Editor = new QTextEdit(TabTextPreview);
    Editor->setObjectName(QStringLiteral("Editor"));
    Editor->hide();
    page2->addWidget(Editor);
    MainPageControl->addTab(TabTextPreview, QStringLiteral("TabTextPreview"));

    TabSheet3 = new QWidget(MainPageControl);
    TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
    new QVBoxLayout(TabSheet3);
    MainPageControl->addTab(TabSheet3, QStringLiteral("TabSheet3"));

    ProgressBar = new QProgressBar(central);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->hide();
    layout->addWidget(ProgressBar);
    setCentralWidget(central);
}

void TMForm::setStatusText(int panel, const QString &text)
{
    if (panel >= 0 && panel < 3)
        StatusPanels[panel]->setText(text);
}

QString TMForm::statusText(int panel) const
{
    return panel >= 0 && panel < 3 ? StatusPanels[panel]->text() : QString();
}

void TMForm::setPanelConnectionColor(const QColor &color)
{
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
    MapZoomLevel = 18;
    if (AppSettings->Load()) {
        // Values that can't be used count as missing.
        if (const std::optional<int> lang = StoredUiLanguage(*AppSettings))
            UiLanguage = *lang;
        if (AppSettings->HasValue(QStringLiteral("LoadMeasurements"))) {
            const auto v =
                SettingsTextToInt(AppSettings->ReadValue(QStringLiteral("LoadMeasurements")));
            MeasurementsWanted = v && *v != 0;
        }
        if (AppSettings->HasValue(QStringLiteral("MapZoom"))) {
            if (const auto v = SettingsTextToInt(AppSettings->ReadValue(QStringLiteral("MapZoom"))))
                MapZoomLevel = std::clamp(*v, 1, 19);
        }
    }
    TechnicianMode = false;
    MainPageControl->setTabVisible(2, false);
    MainPageControl->setTabVisible(3, false);
    for (const char *name : {"LDopuszczalnyPradZgrzewania", "LRezystancja"})
        if (auto *w = qobject_cast<QWidget *>(FindControl(this, QLatin1String(name))))
            w->hide();
}

void TMForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    FormShow();
}

void TMForm::FormShow()
{
    if (formShown_)
        return;
    formShown_ = true;

    UiLanguage = ChooseUiLanguage(*AppSettings, SystemDefaultLanguageId());
    ApplyLanguageTexts();

    const QString key = QStringLiteral("Autoupdate");
    if (!AppSettings->HasValue(key)) {
        AppSettings->WriteValue(key, QStringLiteral("0"));
        return;
    }
    const std::optional<bool> on = SettingsTextToBool(AppSettings->ReadValue(key));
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
    if (DataModified) {
        const Prompt::Button answer =
            askQuestion(this, uiText(TxtSaveChanges), Prompt::Yes | Prompt::No | Prompt::Cancel);
        if (answer == Prompt::Cancel) {
            CanClose = false;
            return;
        }
        // The program closes only when the data were saved: a cancelled or
        // failed Save as keeps it open, with the data.
        if (answer == Prompt::Yes && !Zapiszjako1Click()) {
            CanClose = false;
            return;
        }
    }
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
    bool canClose = true;
    FormCloseQuery(canClose);
    if (!canClose) {
        event->ignore();
        return;
    }
    event->accept();
    TimerStatusPolaczenia->stop();
    emit mainWindowClosed();
}

void TMForm::TimerStatusPolaczeniaTimer()
{
    if (WelderConnected) {
        setStatusText(0, TxtWelderConnected.text(UiLanguage));
        setPanelConnectionColor(QColor(0x00, 0xFF, 0x00));
        Wyczyekran1->setEnabled(true);
        if (NewerProtocol)
            ToolBarPobieranieDanych->show();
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
    MainPageControl->setCurrentIndex(1);
}

namespace {
void showModal(const char *name)
{
    QWidget *w = FindWindow(QLatin1String(name));
    if (!w)
        return;
    if (auto *d = qobject_cast<QDialog *>(w)) {
        d->exec();
    } else {
        w->setWindowModality(Qt::ApplicationModal);
        w->show();
    }
}
} // namespace

void TMForm::Oprogramie1Click()
{
    showModal("AboutBox");
}

void TMForm::Opcje1Click()
{
    showModal("FormOpcje");
}

void TMForm::SBOpenDevManClick()
{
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
        folder = sep > 0 ? name.left(sep) : (sep == 0 ? QStringLiteral("/") : QString());
    }
    Shell::openFolder(folder);
}

void TMForm::SBPanelSerwisowyClick()
{
    QWidget *panel = FindWindow(QStringLiteral("PanelSerwisowy"));
    if (!panel)
        return; // the service panel is not part of this build yet
    if (auto *memo = qobject_cast<QWidget *>(FindControl(panel, QStringLiteral("Memo1"))))
        memo->setVisible(TechnicianMode);
    if (auto *pages =
            qobject_cast<QTabWidget *>(FindControl(panel, QStringLiteral("PageControl1"))))
        for (int page : {0, 1, 2, 5, 6, 7, 8, 9, 10})
            if (page < pages->count())
                pages->setTabVisible(page, TechnicianMode);
    if (!TechnicianMode)
        panel->setWindowState(Qt::WindowNoState);
    if (auto *bar = qobject_cast<QWidget *>(FindControl(panel, QStringLiteral("ToolBar1"))))
        bar->setVisible(TechnicianMode);
    USART->stop();
    panel->show();
    panel->raise();
}

void TMForm::editAction(int which)
{
    QWidget *w = QApplication::focusWidget();
    if (which >= 4) {
        if (!qobject_cast<QTextEdit *>(w) && !qobject_cast<QPlainTextEdit *>(w))
            return;
        auto *dialog = findChild<TFindReplace *>(QString(), Qt::FindDirectChildrenOnly);
        if (!dialog) {
            dialog = new TFindReplace(this);
            dialog->setWindowFlag(Qt::Window);
        }
        dialog->Open(w, which == 5);
        return;
    }
    if (auto *t = qobject_cast<QTextEdit *>(w)) {
        switch (which) {
        case 0:
            t->selectAll();
            break;
        case 1:
            t->cut();
            break;
        case 2:
            t->copy();
            break;
        case 3:
            t->paste();
            break;
        }
    } else if (auto *p = qobject_cast<QPlainTextEdit *>(w)) {
        switch (which) {
        case 0:
            p->selectAll();
            break;
        case 1:
            p->cut();
            break;
        case 2:
            p->copy();
            break;
        case 3:
            p->paste();
            break;
        }
    } else if (auto *e = qobject_cast<QLineEdit *>(w)) {
        switch (which) {
        case 0:
            e->selectAll();
            break;
        case 1:
            e->cut();
            break;
        case 2:
            e->copy();
            break;
        case 3:
            e->paste();
            break;
        }
    }
}
