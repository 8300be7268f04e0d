/*
 * Drives the program's main window, TMForm, through its start, language switching, menus, pages,
 * connection status and closing, and checks what it leaves in the settings file, the event log and
 * the prompts it raises. init gives each test no settings file, no event log and a Polish system
 * language; a test that needs a stored setting writes the file before creating the form.
 * ScriptedPrompts, taken from MainWindowBench or installed directly, records each prompt's kind,
 * text and buttons and answers from its queued answers, so closing and error paths run without a
 * real dialog. Form methods such as ApplyLanguageTexts and the status timer's slot are often
 * called directly, to check their effect at once.
 */
#include "MainWindowBench.h"
#include "ScriptedPrompts.h"
#include "app/Application.h"
#include "app/FirstStepsHint.h"
#include "app/Mainform.h"
#include "app/ServicePanelHost.h"
#include "link/LinkInputWatch.h"
#include "platform/Paths.h"
#include "platform/Shell.h"
#include "records/StringGrid.h"
#include "service/PanelSerwis.h"
#include "settings/Settings.h"
#include "texts/Tekstyekranowe.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QWheelEvent>
#include <QtTest>

namespace {

// Every test reads and writes the same file the form uses, so what the form saved can be checked
// byte for byte.
QString iniPath()
{
    return Paths::settingsFile();
}

void writeIni(const QByteArray &bytes)
{
    // The settings folder may not exist yet in a fresh working folder.
    QDir().mkpath(Paths::settingsFolder());
    QFile f(iniPath());
    // QVERIFY in a helper only returns from the helper on failure; the calling test still sees the
    // failure recorded.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray readIni()
{
    QFile f(iniPath());
    // A missing file reads as empty, so contains() checks on it simply fail.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// "name" for items, "-" for separators.
QStringList itemNames(const QList<QAction *> &actions)
{
    QStringList names;
    for (QAction *a : actions)
        names << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    return names;
}

// Like itemNames but with the shown captions, so the texts of the current language can be
// compared.
QStringList itemTexts(const QList<QAction *> &actions)
{
    QStringList texts;
    for (QAction *a : actions)
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return texts;
}

// Throws ESettingsError out of event delivery on a User event, for escapingExceptionIsShown.
class Thrower : public QObject {
public:
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User)
            throw ESettingsError(QStringLiteral("test"));
        return QObject::event(e);
    }
};

} // namespace

class TestMainForm : public QObject {
    Q_OBJECT

private slots:
    // Relative names such as "Events.log" below depend on this working folder; if entering it
    // fails, no test runs.
    void initTestCase() { QVERIFY(Paths::enterWorkingFolder()); }
    void init()
    {
        // QFile::remove leaves a folder in place, so tests that put a folder at the settings path
        // remove it themselves.
        QFile::remove(iniPath());
        QFile::remove(QStringLiteral("Events.log"));
        // The row names in firstShow_data treat 1045 as a Polish system and 1033 as another one.
        SetSystemDefaultLanguageIdForTesting(1045);
    }
    void cleanup() { SetSystemDefaultLanguageIdForTesting(std::nullopt); }

    void windowLayout()
    {
        TMForm form;
        // Constructing the form sets the global MForm to it.
        QCOMPARE(MForm, &form);
        QCOMPARE(form.windowTitle(), QStringLiteral("SolvarenkoX (wer.2.2) "));
        QCOMPARE(WindowTitleText(), QStringLiteral("SolvarenkoX (wer.2.2) "));
        QCOMPARE(form.DataKind, QStringLiteral("unknown"));

        QCOMPARE(itemNames(form.menuBar()->actions()),
                 QStringList({"Plik1", "Edycja1", "Poczzezgrzewark1", "Narzdzia1", "Opcje1",
                              "Okno1", "Pomoc2"}));
        QCOMPARE(
            itemNames(form.Plik1->actions()),
            QStringList({"Wyczyekran1", "Otwrz1", "Zapiszjako1", "-", "GenerujProtokZgrzewania",
                         "-", "Eksportujdoplikutekstowegojakoraportpeny1",
                         "Eksportujdoplikutekstowegojakoraportuproszczony1", "-",
                         "Ustawieniadrukarki1", "Drukuj1", "-", "Wyjcie1"}));
        QCOMPARE(itemNames(form.Edycja1->actions()),
                 QStringList({"SelectAll1", "-", "Cut1", "Kopiuj1", "Wklej1", "-", "Znajd1",
                              "Zastp1", "-", "Usuzaznaczonezgrzewy1"}));
        QCOMPARE(itemNames(form.Narzdzia1->actions()),
                 QStringList({"Pobierzraportpeny1", "Pobierzraportuproszczony1",
                              "Pobierzzgrzewydotabeli1", "-", "Wyczypamiczgrzewarki1", "-", "N5",
                              "-", "Konfigurujzgrzewark1"}));
        QCOMPARE(itemNames(form.Okno1->actions()),
                 QStringList({"Raportzgrzewania1", "HarvoquinONLINE1"}));
        QCOMPARE(itemNames(form.Pomoc2->actions()),
                 QStringList({"Pomoc3", "Sprawdaktualizaje1", "Oprogramie1"}));

        // Collects every disabled, non-separator item across the five menus, to check the state
        // straight after construction.
        QStringList disabled;
        for (QMenu *m : {form.Plik1, form.Edycja1, form.Narzdzia1, form.Okno1, form.Pomoc2})
            for (QAction *a : m->actions())
                if (!a->isSeparator() && !a->isEnabled())
                    disabled << a->objectName();
        QCOMPARE(disabled, QStringList({"Wyczyekran1", "Zapiszjako1", "GenerujProtokZgrzewania",
                                        "Drukuj1", "Usuzaznaczonezgrzewy1"}));
        // The transfer menu as a whole is disabled until a welder is connected with its port open,
        // as menuStateFollowsWhatIsShown shows.
        QVERIFY(!form.Narzdzia1->menuAction()->isEnabled());

        // Four pages exist, but only the first two have visible tabs; hiddenPagesAreOutOfReach
        // checks that the other two can't be reached.
        QCOMPARE(form.MainPageControl->count(), 4);
        QCOMPARE(form.MainPageControl->currentIndex(), 0);
        QVERIFY(form.MainPageControl->isTabVisible(0));
        QVERIFY(form.MainPageControl->isTabVisible(1));
        QVERIFY(!form.MainPageControl->isTabVisible(2));
        QVERIFY(!form.MainPageControl->isTabVisible(3));
        QVERIFY(form.ToolBarPobieranieDanych->isHidden());
        QVERIFY(form.ProgressBar->isHidden());
        // The connection status is polled every 1000 ms from construction, before the window is
        // shown.
        QVERIFY(form.TimerStatusPolaczenia->isActive());
        QCOMPARE(form.TimerStatusPolaczenia->interval(), 1000);
        for (const char *name :
             {"SBPolski", "SBAngielski", "SBOpenDevMan", "SBOpenCurrDir", "SBPanelSerwisowy",
              "SettingsButton", "PanelConnection", "PanelZgrzewu", "PanelFiltry", "Grid",
              "StringGridFiltr", "Pulpit"})
            QVERIFY2(form.findChild<QWidget *>(QLatin1String(name)), name);
    }

    void storedValuesAtCreation_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("measurements");
        QTest::addColumn<int>("zoom");
        // Defaults with nothing stored: language 0, no measurements, map zoom 18.
        QTest::newRow("no file") << QByteArray() << 0 << false << 18;
        // Values are read only from the [Settings] section; MapZoom under [X] is ignored.
        QTest::newRow("no section") << QByteArray("[X]\r\nMapZoom=3\r\n") << 0 << false << 18;
        QTest::newRow("values") << QByteArray(
            "[Settings]\r\nLanguage=1\r\nLoadMeasurements=1\r\nMapZoom=7\r\n")
                                << 1 << true << 7;
        // Each unusable value falls back to its own default: Language=2, LoadMeasurements=tak and
        // MapZoom=x give 0, false and 18.
        QTest::newRow("unusable") << QByteArray(
            "[Settings]\r\nLanguage=2\r\nLoadMeasurements=tak\r\nMapZoom=x\r\n")
                                  << 0 << false << 18;
        // The zoom is clamped to 1..19: 40 becomes 19 and 0 becomes 1.
        QTest::newRow("zoom too big")
            << QByteArray("[Settings]\r\nMapZoom=40\r\n") << 0 << false << 19;
        QTest::newRow("zoom too small")
            << QByteArray("[Settings]\r\nMapZoom=0\r\n") << 0 << false << 1;
        QTest::newRow("measurements off")
            << QByteArray("[Settings]\r\nLoadMeasurements=0\r\n") << 0 << false << 18;
    }
    // Checks only what the constructor reads; showing the window may decide the language again
    // (see firstShow).
    void storedValuesAtCreation()
    {
        QFETCH(QByteArray, ini);
        QFETCH(int, language);
        QFETCH(bool, measurements);
        QFETCH(int, zoom);
        if (!ini.isEmpty())
            writeIni(ini);
        TMForm form;
        QCOMPARE(form.UiLanguage, language);
        QCOMPARE(form.MeasurementsWanted, measurements);
        QCOMPARE(form.MapZoomLevel, zoom);
        // Technician mode is never switched on by the settings file at creation.
        QVERIFY(!form.TechnicianMode);
        // No register read yet: no bit of it counts as set.
        QCOMPARE(form.WelderConfigRegister, 0);
    }

    void firstShow_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<int>("system");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("fileMenu");
        // With no stored language, the first show picks from the system: 1045 gives 0 (Polish),
        // 1033 gives 1 (English).
        QTest::newRow("first start, Polish system") << QByteArray() << 1045 << 0 << "Plik";
        QTest::newRow("first start, other system") << QByteArray() << 1033 << 1 << "File";
        QTest::newRow("English stored, Polish system")
            << QByteArray("[Settings]\r\nLanguage=1\r\n") << 1045 << 1 << "File";
        QTest::newRow("Polish stored")
            << QByteArray("[Settings]\r\nLanguage=0\r\n") << 1033 << 0 << "Plik";
        // An unusable stored value is treated as absent, so the system language decides; at
        // construction the same file had given 0.
        QTest::newRow("unusable stored")
            << QByteArray("[Settings]\r\nLanguage=abc\r\n") << 1033 << 1 << "File";
    }
    void firstShow()
    {
        QFETCH(QByteArray, ini);
        QFETCH(int, system);
        QFETCH(int, language);
        QFETCH(QString, fileMenu);
        if (!ini.isEmpty())
            writeIni(ini);
        // Set after init's value, so the show below sees this row's system language.
        SetSystemDefaultLanguageIdForTesting(system);
        TMForm form;
        form.show();
        QCOMPARE(form.UiLanguage, language);
        QCOMPARE(form.Plik1->title(), fileMenu);
        // Not connected at start, so the connection panel shows red.
        QCOMPARE(form.PanelConnectionColor(), QColor(Qt::red));
        // No update check at a start without the key; the key is written at close.
        QCOMPARE(form.AppSettings->ReadValue("Autoupdate"), QStringLiteral("0"));
        QVERIFY(form.close());
        QVERIFY(readIni().contains("Autoupdate=0\r\n"));
    }

    void showWorksOnce()
    {
        TMForm form;
        form.show();
        QCOMPARE(form.UiLanguage, 0);
        form.UiLanguage = 1;
        form.hide();
        // A second show keeps the language set in between, so the first-show setup runs only once.
        form.show();
        QCOMPARE(form.UiLanguage, 1);
        // Cleared so the form ends the test with no unsaved data, as in closeQuestion.
        form.DataModified = false;
    }

    void badAutoupdateIsLogged()
    {
        writeIni("[Settings]\r\nAutoupdate=maybe\r\n");
        TMForm form;
        // Called directly instead of through show(), to run the start-up steps that read
        // Autoupdate.
        form.FormShow();
        QFile log(QStringLiteral("Events.log"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        // The log line's timestamp prefix varies, so only its end is compared.
        QVERIFY(log.readAll().endsWith("] Autoupdate setting throws undefined\r\n"));
        // The bad value is only logged; the stored text stays as it was.
        QCOMPARE(form.AppSettings->ReadValue("Autoupdate"), QStringLiteral("maybe"));
    }

    void closeQuestion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        // Yes runs Save as; the program closes only when that saved the data
        // (here nothing is saved: the save dialog is cancelled).
        QTest::newRow("Yes, save cancelled") << int(Prompt::Yes) << false;
        QTest::newRow("No") << int(Prompt::No) << true;
        QTest::newRow("Cancel") << int(Prompt::Cancel) << false;
    }
    void closeQuestion()
    {
        QFETCH(int, answer);
        QFETCH(bool, closes);
        // The bench supplies the window and the prompt recorder wired to it.
        MainWindowBench bench;
        ScriptedPrompts *p = bench.asked;
        // One queued answer is consumed by the save question that close raises.
        p->answers.push_back(static_cast<Prompt::Button>(answer));
        TMForm &form = *bench.window;
        form.show();
        // Set after show so that the close below asks about unsaved changes.
        form.DataModified = true;
        QSignalSpy closed(&form, &TMForm::mainWindowClosed);
        QCOMPARE(form.close(), closes);
        QVERIFY(!p->asked.isEmpty());
        QCOMPARE(p->asked.first().text, QStringLiteral("Chcesz zapisać wprowadzone zmiany??"));
        QCOMPARE(p->asked.first().buttons, Prompt::Yes | Prompt::No | Prompt::Cancel);
        // mainWindowClosed is emitted only when the close goes through.
        QCOMPARE(closed.count(), closes ? 1 : 0);
        // The settings file is written only on a close that goes through; init removed it
        // beforehand.
        QCOMPARE(QFile::exists(iniPath()), closes);
        // Closing never clears the flag itself, even after No; it is cleared here by hand.
        QVERIFY(form.DataModified);
        form.DataModified = false;
    }

    void closeWithoutChangesAsksNothing()
    {
        MainWindowBench bench;
        ScriptedPrompts *p = bench.asked;
        TMForm &form = *bench.window;
        QVERIFY(form.close());
        QVERIFY(p->asked.isEmpty());
        // Even a close with nothing to ask still writes the settings.
        QVERIFY(QFile::exists(iniPath()));
    }

    void failedSettingsSaveStillCloses()
    {
        ScriptedPrompts *p = nullptr;
        // install fills in p; the guard is held for the whole test.
        auto guard = ScriptedPrompts::install(p);
        // A folder at the file's path makes the save at close fail.
        QDir().mkpath(iniPath()); // a folder in the way of the file
        TMForm form;
        form.UiLanguage = 1;
        // The failed save is reported as one error prompt, in English since UiLanguage is 1, and
        // the close still goes through.
        QVERIFY(form.close());
        QCOMPARE(p->asked.size(), 1);
        QCOMPARE(p->asked.first().kind, Prompt::Kind::Error);
        QCOMPARE(
            p->asked.first().text,
            QStringLiteral(
                "Cannot save configuration. Restart program in administrator mode and try again!"));
        // Removed here because init's QFile::remove would leave the folder and break the following
        // tests.
        QDir(iniPath()).removeRecursively();
    }

    void languageButtons()
    {
        TMForm form;
        form.show();
        QCOMPARE(form.UiLanguage, 0);
        form.SBAngielski->click();
        QCOMPARE(form.UiLanguage, 1);
        // The switch writes the settings file at once, not only at close.
        QVERIFY(readIni().contains("Language=1\r\n")); // saved at once
        QCOMPARE(itemTexts(form.Plik1->actions()),
                 QStringList({"Clear screen", "Open", "Save as...", "-", "Generate welding report",
                              "-", "Export welds to text file as full welding report",
                              "Export welds to text file as basic welding report", "-",
                              "Printer settings...", "Print...", "-", "Exit"}));
        QCOMPARE(form.Narzdzia1->title(), QStringLiteral("Data transfer"));
        QCOMPARE(form.MainPageControl->tabText(0), QStringLiteral("Welding report"));
        QCOMPARE(form.SBOpenCurrDir->toolTip(), QStringLiteral("Open working directory"));
        QCOMPARE(form.SBOpenCurrDir->accessibleName(), QStringLiteral("Open working directory"));
        // The language also decides the URL parameter, "lang=EN" here and "lang=PL" below.
        QCOMPARE(form.LanguageUrlParameter(), QStringLiteral("lang=EN"));

        // Switching back retranslates menus, tabs and tool tips in place, with no restart.
        form.SBPolski->click();
        QCOMPARE(form.UiLanguage, 0);
        QVERIFY(readIni().contains("Language=0\r\n"));
        QStringList top;
        for (QAction *a : form.menuBar()->actions())
            top << a->text();
        QCOMPARE(top, QStringList({"Plik", "Edycja", "Połącz ze zgrzewarką", "Transisja dnaych",
                                   "Opcje", "Okno", "Pomoc"}));
        QCOMPARE(itemTexts(form.Edycja1->actions()),
                 QStringList({"Zaznacz wszystko", "-", "Wytnij", "Kopiuj", "Wklej", "-",
                              "Szukaj...", "Zastąp", "-", "Usuń zaznaczone zgrzewy"}));
        QCOMPARE(itemTexts(form.Pomoc2->actions()),
                 QStringList({"Pomoc", "Sprawdź aktualizacje", "O Programie..."}));
        QCOMPARE(form.MainPageControl->tabText(1), QStringLiteral("Harvoquin ON-LINE"));
        QCOMPARE(form.SBPolski->toolTip(), QStringLiteral("Interfejs polski"));
        QCOMPARE(form.LanguageUrlParameter(), QStringLiteral("lang=PL"));
    }

    void languageButtonSaveFailureReachesTheErrorDisplay()
    {
        MainWindowBench bench;
        ScriptedPrompts *p = bench.asked;
        TMForm &form = *bench.window;
        QDir().mkpath(iniPath());
        // Queued so the click runs from the event loop, where the save failure it causes reaches
        // the error display.
        QMetaObject::invokeMethod(form.SBAngielski, "click", Qt::QueuedConnection);
        // QTRY_COMPARE keeps processing events until the prompt arrives or the wait times out.
        QTRY_COMPARE(p->asked.size(), 1);
        // In the language just switched to, with the reason.
        QVERIFY2(p->asked.first().text.startsWith(QStringLiteral("Cannot save configuration: ")),
                 qPrintable(p->asked.first().text));
        // A failed save does not undo the switch.
        QCOMPARE(form.UiLanguage, 1); // the language stays switched
        QDir(iniPath()).removeRecursively();
    }

    // Qt's own texts (here the standard buttons) follow the language buttons.
    void qtTextsFollowTheLanguage()
    {
        // The standard button texts can only turn Polish when Qt's Polish translation file is
        // installed.
        if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_pl.qm"))
            QSKIP("Qt's Polish translations (qt6-translations-l10n) are not installed");
        MainWindowBench bench;
        TMForm &form = *bench.window;
        QDialogButtonBox box(QDialogButtonBox::Yes | QDialogButtonBox::Cancel);
        // Called directly, with no click, so only the language change itself is checked.
        form.SBPolskiClick();
        // Lets the language-change event reach the button box so it retranslates before the texts
        // are read.
        QCoreApplication::processEvents();
        QCOMPARE(box.button(QDialogButtonBox::Yes)->text(), QStringLiteral("&Tak"));
        QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Anuluj"));
        form.SBAngielskiClick();
        QCoreApplication::processEvents();
        QCOMPARE(box.button(QDialogButtonBox::Yes)->text(), QStringLiteral("&Yes"));
        QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancel"));
    }

    void menuStateFollowsWhatIsShown()
    {
        TMForm form;
        form.setStatusText(0, QStringLiteral("Zgrzewarka niepodłączona"));
        // Besides the texts, ApplyLanguageTexts recomputes which menu items are enabled from what
        // is shown.
        form.ApplyLanguageTexts();
        QVERIFY(!form.Zapiszjako1->isEnabled());
        QVERIFY(form.Wyczyekran1->isEnabled());
        QVERIFY(!form.Drukuj1->isEnabled());
        // With the serial port closed, the first status field is emptied.
        QCOMPARE(form.statusText(0), QString()); // serial port closed

        // An empty text view allows printing but not saving; saving needs at least one line, as
        // the next step shows.
        form.Pulpit->show();
        form.ApplyLanguageTexts();
        QVERIFY(form.Drukuj1->isEnabled());
        QVERIFY(!form.Zapiszjako1->isEnabled());
        form.Pulpit->setPlainText(QStringLiteral("line"));
        form.ApplyLanguageTexts();
        QVERIFY(form.Zapiszjako1->isEnabled());

        // With the table shown, clearing and printing are off and the table's own actions are on.
        form.Pulpit->hide();
        form.Grid->show();
        form.ApplyLanguageTexts();
        QVERIFY(!form.Wyczyekran1->isEnabled());
        QVERIFY(!form.Drukuj1->isEnabled());
        for (QAction *a :
             {form.Zapiszjako1, form.Usuzaznaczonezgrzewy1, form.GenerujProtokZgrzewania,
              form.Eksportujdoplikutekstowegojakoraportpeny1})
            QVERIFY(a->isEnabled());
        QVERIFY(form.GenerujProtokolButton->isEnabled());

        // WelderPortIsOpen is replaced by a function that reports the port open, so no real serial
        // port is needed.
        form.WelderConnected = true;
        form.WelderPortIsOpen = [] { return true; };
        form.setStatusText(0, QStringLiteral("kept"));
        form.ApplyLanguageTexts();
        QCOMPARE(form.statusText(0), QStringLiteral("kept"));
        // The transfer menu needs both a connected welder and an open port.
        QVERIFY(form.Narzdzia1->menuAction()->isEnabled());
        // The transfer tool bar belongs to the newer protocol only.
        QVERIFY(form.ToolBarPobieranieDanych->isHidden());
        form.NewerProtocol = true;
        form.ApplyLanguageTexts();
        QVERIFY(!form.ToolBarPobieranieDanych->isHidden());
        // Connected shows as green in the connection panel.
        QCOMPARE(form.PanelConnectionColor(), QColor(Qt::green));
    }

    // The empty page says what to do next, in the window's language and with
    // the captions the menus show, for as long as no table and no text is
    // shown: connect or open a file; once connected, download or open a file.
    void emptyPageSaysWhatToDo()
    {
        TMForm form;
        form.UiLanguage = 1;
        form.ApplyLanguageTexts();
        QVERIFY(!form.FirstSteps->isHidden());
        QCOMPARE(form.FirstSteps->text(),
                 QStringLiteral("Connect to a welder (the plug button) or open a file "
                                "(File > Open)."));
        form.WelderConnected = true;
        form.ApplyLanguageTexts();
        QCOMPARE(form.FirstSteps->text(),
                 QStringLiteral("Welder connected: download its welds into the table (Data "
                                "transfer > Pobierz zgrzewy do tabeli) or open a file (File > "
                                "Open)."));
        // The accessible name matches the shown hint, so screen readers get the same guidance.
        QCOMPARE(form.FirstSteps->accessibleName(), form.FirstSteps->text());
        form.WelderConnected = false;
        // The language button alone updates the hint, with no further ApplyLanguageTexts call.
        form.SBPolskiClick();
        QCOMPARE(form.FirstSteps->text(),
                 QStringLiteral("Połącz się ze zgrzewarką (przycisk z wtyczką) albo otwórz plik "
                                "(Plik > Otwórz)."));
        // Showing any one of the table, the filter table or the text view hides the hint, and
        // hiding it brings the hint back, with no further call.
        for (QWidget *view : QList<QWidget *>{form.Grid, form.StringGridFiltr, form.Pulpit}) {
            view->show();
            QVERIFY(form.FirstSteps->isHidden());
            view->hide();
            QVERIFY(!form.FirstSteps->isHidden());
        }
    }

    void connectionStatusTimer()
    {
        TMForm form;
        form.UiLanguage = 1;
        // The timer's slot is called directly instead of waiting for the 1000 ms tick.
        form.TimerStatusPolaczeniaTimer();
        QCOMPARE(form.statusText(0), QStringLiteral("Welder disconnected"));
        QCOMPARE(form.PanelConnectionColor(), QColor(Qt::red));
        QVERIFY(!form.Wyczyekran1->isEnabled());

        form.WelderConnected = true;
        form.UiLanguage = 0;
        form.TimerStatusPolaczeniaTimer();
        QCOMPARE(form.statusText(0), QStringLiteral("Zgrzewarka podłączona"));
        // QColor(0, 255, 0) is the same colour as Qt::green.
        QCOMPARE(form.PanelConnectionColor(), QColor(0, 255, 0));
        QVERIFY(form.Wyczyekran1->isEnabled());
        QVERIFY(form.ToolBarPobieranieDanych->isHidden());
        form.NewerProtocol = true;
        form.TimerStatusPolaczeniaTimer();
        QVERIFY(!form.ToolBarPobieranieDanych->isHidden());

        // Losing the welder changes the status only.
        form.WelderConnected = false;
        form.TimerStatusPolaczeniaTimer();
        QCOMPARE(form.statusText(0), QStringLiteral("Zgrzewarka niepodłączona"));
        QVERIFY(form.Wyczyekran1->isEnabled());
        QVERIFY(!form.ToolBarPobieranieDanych->isHidden());
    }

    void openCurrentFolder()
    {
        MainWindowBench bench;
        ScriptedPrompts *prompts = bench.asked;
        QList<QUrl> opened;
        bool openerWorks = true;
        // The opener records each URL and reports openerWorks; the previous opener is kept to
        // restore.
        const Shell::Opener previous = Shell::setOpener([&](const QUrl &u) {
            opened << u;
            return openerWorks;
        });
        TMForm &form = *bench.window;
        // With no file chosen yet, the working folder is opened.
        form.SBOpenCurrDir->click();
        const QString chosen = QDir::current().filePath(QStringLiteral("reports"));
        QDir().mkpath(chosen);
        form.OpenDialog1.FileName = chosen + QStringLiteral("/welds.dat");
        // Once a file is chosen, its folder is opened instead.
        form.SBOpenCurrDir->click();
        QVERIFY(prompts->asked.isEmpty());
        // A folder that is gone, or no program to show folders: the user is told.
        form.OpenDialog1.FileName = QStringLiteral("/no/such/folder/welds.dat");
        form.SBOpenCurrDir->click();
        openerWorks = false;
        form.OpenDialog1.FileName = chosen + QStringLiteral("/welds.dat");
        form.SBOpenCurrDir->click();
        // Restored before the checks, since the opener captures this test's locals by reference.
        Shell::setOpener(previous);
        // Four clicks give three opens: the missing folder is reported without calling the opener.
        QCOMPARE(opened, QList<QUrl>({QUrl::fromLocalFile(Paths::workingFolder()),
                                      QUrl::fromLocalFile(chosen), QUrl::fromLocalFile(chosen)}));
        // Two errors: one names the missing folder, the other the folder the opener failed to
        // show.
        QCOMPARE(prompts->asked.size(), 2);
        QCOMPARE(prompts->asked[0].kind, Prompt::Kind::Error);
        QVERIFY(prompts->asked[0].text.endsWith(QStringLiteral("/no/such/folder")));
        QVERIFY(prompts->asked[1].text.endsWith(chosen));
    }

    void pagesFromTheWindowMenu()
    {
        TMForm form;
        form.HarvoquinONLINE1->trigger();
        QCOMPARE(form.MainPageControl->currentIndex(), 1);
        form.Raportzgrzewania1->trigger();
        QCOMPARE(form.MainPageControl->currentIndex(), 0);
    }

    // The two hidden pages can't be reached: not by Ctrl+Tab, the wheel over
    // the tab bar or an accessibility tool's press on their tabs.
    void hiddenPagesAreOutOfReach()
    {
        TMForm form;
        QTabWidget *pages = form.MainPageControl;
        QTabBar *bar = pages->tabBar();
        QList<int> reached;
        const auto note = [&] { reached << pages->currentIndex(); };
        // Each round tries Ctrl+Tab, Ctrl+Shift+Tab and a wheel step each way, recording the
        // current page after every attempt.
        for (int k = 0; k < 4; ++k) {
            QTest::keyClick(pages, Qt::Key_Tab, Qt::ControlModifier);
            note();
            QTest::keyClick(pages, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
            note();
            for (int delta : {-120, 120}) {
                // The wheel is sent at the tab bar's centre, where the tab bar receives it.
                const QPoint at(bar->width() / 2, bar->height() / 2);
                QWheelEvent wheel(at, bar->mapToGlobal(at), {}, QPoint(0, delta), Qt::NoButton,
                                  Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(bar, &wheel);
                note();
            }
        }
        QAccessibleInterface *tabs = QAccessible::queryAccessibleInterface(bar);
        QVERIFY(tabs);
        // Each tab exposing an action interface gets a press, including the hidden ones if
        // present.
        for (int k = 0; k < tabs->childCount(); ++k)
            if (QAccessibleInterface *tab = tabs->child(k); tab && tab->actionInterface()) {
                tab->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
                note();
            }
        for (int page : reached)
            QVERIFY2(page == 0 || page == 1, qPrintable(QString::number(page)));
        // Page 1 must appear, so navigation works at all and the check above is not met by never
        // moving.
        QVERIFY(reached.contains(1)); // the visible pages still are
    }

    void servicePanelShowsOnlyItsUserPages()
    {
        TMForm form;
        // The panel reaches the main window only through the host object it owns.
        TPanelSerwisowy panel(std::make_unique<MainWindowPanelHost>(form));
        // Started so that opening the service panel can be seen to stop it.
        form.USART->start();
        form.SBPanelSerwisowy->click();
        QVERIFY(panel.isVisible());
        QVERIFY(!form.USART->isActive());
        // Service-only parts of the panel are hidden in this user mode.
        QVERIFY(panel.Memo1->isHidden());
        QVERIFY(panel.ToolBar1->isHidden());
        QList<int> shown;
        for (int i = 0; i < panel.PageControl1->count(); ++i)
            if (panel.PageControl1->isTabVisible(i))
                shown << i;
        // Only the identification and owner pages stay visible.
        QCOMPARE(shown,
                 QList<int>({int(ServicePage::IdentificationData), int(ServicePage::OwnerData)}));
        QVERIFY(form.Memo1->isHidden()); // the main window's own Memo1 is untouched
    }

    void escapingExceptionIsShown()
    {
        ScriptedPrompts *p = nullptr;
        auto guard = ScriptedPrompts::install(p);
        Thrower t;
        // Posted, not sent, so the exception escapes from the event loop's delivery during
        // processEvents.
        QCoreApplication::postEvent(&t, new QEvent(QEvent::User));
        QCoreApplication::processEvents();
        QCOMPARE(p->asked.size(), 1);
        QCOMPARE(p->asked.first().kind, Prompt::Kind::Error);
        // One error prompt shows the exception's text after the "Nie udało się zapisać
        // konfiguracji: " prefix.
        QCOMPARE(p->asked.first().text, QStringLiteral("Nie udało się zapisać konfiguracji: test"));
    }
};

int main(int argc, char *argv[])
{
    // Runs the tests under the program's own application class instead of QTEST_MAIN's, so the
    // event delivery escapingExceptionIsShown relies on is TApplication's.
    TApplication app(argc, argv);
    TestMainForm test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_mainform.moc"
