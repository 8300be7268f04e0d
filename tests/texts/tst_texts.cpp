/*
 * Checks the language texts: which language is chosen from the stored Language key and the system
 * language id, the exact wording of the text tables, and how applying a language reaches controls
 * by their object names. ApplyLanguageTexts on the main window re-texts its own controls and other
 * named windows, while ApplyControlTexts applies one table to one window through FindControl,
 * whose search order decides which of several same-named controls gets the text. Each test starts
 * without a settings file.
 */
#include "app/Mainform.h"
#include "platform/Paths.h"
#include "reports/Opcje.h"
#include "reports/OptionsHost.h"
#include "settings/Settings.h"
#include "texts/ControlTexts.h"

#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <QtTest>

class TestTexts : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and each data row, so a Language key written by
    // one row never reaches the next.
    void init() { QFile::remove(Paths::settingsFile()); }

    void languageChoice_data()
    {
        QTest::addColumn<QString>("stored"); // "<none>" for no key
        QTest::addColumn<int>("system");
        QTest::addColumn<int>("language");
        QTest::newRow("none, Polish system") << "<none>" << 1045 << 0;
        QTest::newRow("none, English system") << "<none>" << 1033 << 1;
        QTest::newRow("none, other system") << "<none>" << 0 << 1;
        // Rows without a usable key follow the system id, where only 1045 gives 0; a stored 0 or 1
        // overrides the system, and any other stored text, e.g. "2" on 1033, falls back to the
        // system and gives 1.
        QTest::newRow("none, 1046 is not Polish") << "<none>" << 1046 << 1;
        QTest::newRow("1 on a Polish system") << "1" << 1045 << 1;
        QTest::newRow("0 on another system") << "0" << 1033 << 0;
        QTest::newRow("2 counts as missing") << "2" << 1033 << 1;
        QTest::newRow("-1 counts as missing") << "-1" << 1045 << 0;
        QTest::newRow("text counts as missing") << "English" << 1045 << 0;
        QTest::newRow("empty counts as missing") << "" << 1033 << 1;
    }
    void languageChoice()
    {
        QFETCH(QString, stored);
        QFETCH(int, system);
        QFETCH(int, language);
        TSettings s(QStringLiteral("SolvarenkoX"));
        if (stored != QLatin1String("<none>"))
            s.WriteValue(QStringLiteral("Language"), stored);
        QCOMPARE(ChooseUiLanguage(s, system), language);
    }

    void systemLanguageSeam()
    {
        SetSystemDefaultLanguageIdForTesting(1045);
        QCOMPARE(SystemDefaultLanguageId(), 1045);
        // Clearing the override returns to the real system locale, so this comparison holds on a
        // Polish machine and on any other.
        SetSystemDefaultLanguageIdForTesting(std::nullopt);
        QCOMPARE(SystemDefaultLanguageId() == 1045,
                 QLocale::system().language() == QLocale::Polish);
    }

    void textsAreExact()
    {
        // Texts are compared exactly as the tables hold them, punctuation, spacing and spelling
        // included, so any edit to a table text shows here.
        QCOMPARE(TxtSaveChanges.text(0), QStringLiteral("Chcesz zapisać wprowadzone zmiany??"));
        QCOMPARE(TxtFaultyOrEmptyRecords.text(1), QStringLiteral(" ,empty or faulty records: "));
        QCOMPARE(TxtLoadingWeldData.text(1), QStringLiteral("Loading welding data......"));
        // The doubled blank before "w sekcji" must appear exactly once.
        QCOMPARE(TxtPlatformLoginMissing.text(0).count(QStringLiteral("  w sekcji")), 1);
        QCOMPARE(MenuMainTexts[3].text(0), QStringLiteral("Transisja dnaych"));
        QCOMPARE(OptionsTreeTexts[0].text(0), QStringLiteral("Dane frmy"));
        QCOMPARE(OptionsTreeTexts[3].text(0), QStringLiteral("Aktalizacje"));
        // Both languages' protocol samples are six lines, each exactly 98 characters wide, the
        // first a rule of dashes.
        for (int lang : {0, 1}) {
            const QStringList lines = ProtocolSampleLines(lang);
            QCOMPARE(lines.size(), 6);
            for (const QString &l : lines)
                QCOMPARE(l.size(), 98);
            QCOMPARE(lines.first(), QString(98, QLatin1Char('-')));
        }
        // A pair follows the main window's language.
        QCOMPARE(uiText(TxtError), QStringLiteral("Błąd!"));
        // Before any main window exists uiText gives the first text of the pair; once a TMForm
        // exists, its UiLanguage picks the text.
        TMForm form;
        form.UiLanguage = 1;
        QCOMPARE(uiText(TxtError), QStringLiteral("Error!"));
    }

    void windowsTakeTheirTextsByName()
    {
        TMForm form;
        QVERIFY(form.DetailsPanel); // made at its first use

        // Controls of the details panel and its filter page.
        auto *details = form.findChild<QTabWidget *>(QStringLiteral("PageControl1"));
        auto *label = form.findChild<QLabel *>(QStringLiteral("LOperatorName"));
        auto *check = form.findChild<QCheckBox *>(QStringLiteral("CheckBoxFiltrKodBledu"));
        QVERIFY(details && label && check);
        auto *popup = form.findChild<QMenu *>(QStringLiteral("PopupMenu1"));
        QVERIFY(popup);

        // A separate window with a control of the same name keeps its own text.
        QWidget panel;
        // This panel is no child of the form, so its PageControl1 tab must keep its own text after
        // the switch.
        panel.setObjectName(QStringLiteral("PanelSerwisowy"));
        auto *panelPages = new QTabWidget(&panel);
        panelPages->setObjectName(QStringLiteral("PageControl1"));
        panelPages->addTab(new QWidget, QStringLiteral("Identyfikacja"));

        // The options and update windows.
        struct NoHost : OptionsHost {
            // A host offering no settings, enough to build the options window for its texts.
            TSettings *settings() override { return nullptr; }
            void previewProtocol(const TSettings &) override {}
            void login() override {}
        };
        TFormOpcje opcje(std::make_unique<NoHost>());
        auto *tree = opcje.findChild<QTreeWidget *>(QStringLiteral("Tree"));
        auto *box = opcje.findChild<QGroupBox *>(QStringLiteral("GBDaneFirmy"));
        auto *info = opcje.findChild<QTextEdit *>(QStringLiteral("REInfoAktualiz"));
        QVERIFY(tree && box && info);
        // A plain QDialog carrying only the window and button names receives the update window's
        // texts, so those texts are matched by names, not by class.
        QDialog update;
        update.setObjectName(QStringLiteral("CheckUpdate"));
        QList<QPushButton *> closers;
        for (const char *name : {"BZamknij", "BZamknij1", "BZamknij2", "BZamknij3", "BZamknij4"}) {
            closers << new QPushButton(&update);
            closers.last()->setObjectName(QLatin1String(name));
        }

        // One call on the main window also re-texts the options window and the update dialog,
        // though neither is its child.
        form.UiLanguage = 1;
        form.ApplyLanguageTexts();
        QCOMPARE(details->tabText(3), QStringLiteral("Data filtering"));
        QCOMPARE(label->text(), QStringLiteral("Opertor name"));
        QCOMPARE(check->text(), QStringLiteral("Error code"));
        QCOMPARE(popup->actions().first()->text(), QStringLiteral("Delete selected welds"));
        QCOMPARE(panelPages->tabText(0), QStringLiteral("Identyfikacja"));
        QCOMPARE(opcje.windowTitle(), QStringLiteral("Options"));
        QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("Contractor name"));
        QCOMPARE(tree->topLevelItem(3)->text(0), QStringLiteral("Updates"));
        QCOMPARE(box->title(), QStringLiteral("Contractor name"));
        QCOMPARE(info->toPlainText(),
                 QStringLiteral(
                     "Application updates keep your settings, files and personal data unchanged."));
        QCOMPARE(update.windowTitle(), QStringLiteral("Software update"));
        for (QPushButton *b : closers)
            QCOMPARE(b->text(), QStringLiteral("Close"));

        // Switching back to 0 restores the first language on the same controls, so applying works
        // in both directions.
        form.UiLanguage = 0;
        form.ApplyLanguageTexts();
        QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("Dane frmy"));
        QCOMPARE(tree->topLevelItem(3)->text(0), QStringLiteral("Aktalizacje"));
        QCOMPARE(update.windowTitle(), QStringLiteral("Aktualizacja oprogramowania"));
        for (QPushButton *b : closers)
            QCOMPARE(b->text(), QStringLiteral("Zamknij"));
        QCOMPARE(label->text(), QStringLiteral("Operator"));
    }

    void calendarTableForItsOwnWindow()
    {
        QDialog calendar;
        calendar.setObjectName(QStringLiteral("FormCalendar"));
        auto *start = new QLabel(&calendar);
        start->setObjectName(QStringLiteral("LMonthStart"));
        auto *end = new QLabel(&calendar);
        end->setObjectName(QStringLiteral("LMonthEnd"));
        // The window's own title comes from the table entry that carries the window's name.
        ApplyControlTexts(&calendar, CalendarTexts, 1);
        QCOMPARE(calendar.windowTitle(), QStringLiteral("Data filtering by time period"));
        QCOMPARE(start->text(), QStringLiteral("Month:"));
        QCOMPARE(end->text(), QStringLiteral("Month:"));
    }

    // A table's texts go to the controls a search by name finds: of two
    // controls of one name the nearer to the window (among equals the first),
    // one nested anywhere in the window, none in another window.
    void tableTextsGoWhereTheSearchFinds()
    {
        QDialog calendar;
        calendar.setObjectName(QStringLiteral("FormCalendar"));
        // Every label starts as "-", so a control that got no text still shows it.
        const auto label = [](QWidget *parent, const char *name) {
            auto *l = new QLabel(QStringLiteral("-"), parent);
            l->setObjectName(QLatin1String(name));
            return l;
        };
        auto *box = new QWidget(&calendar);
        auto *inner = new QWidget(box);
        QLabel *deepStart = label(inner, "LMonthStart");
        QLabel *start = label(&calendar, "LMonthStart");
        QLabel *secondStart = label(&calendar, "LMonthStart");
        QLabel *deepEnd = label(inner, "LMonthEnd");
        // Parented to the calendar yet a window of its own, so its labels lie outside the search.
        auto *other = new QDialog(&calendar); // a window of its own
        QLabel *otherYear = label(other, "LYearStart");
        QLabel *otherEnd = label(other, "LMonthEnd");
        auto *later = new QWidget(&calendar);
        QLabel *laterYear = label(later, "LYearStart");

        // start wins over deepStart, created earlier but nested deeper, and over secondStart, its
        // equal in depth but added later.
        QCOMPARE(FindControl(&calendar, QStringLiteral("LMonthStart")), start);
        // The only LMonthEnd outside the other window is found though it sits two levels down.
        QCOMPARE(FindControl(&calendar, QStringLiteral("LMonthEnd")), deepEnd);
        QCOMPARE(FindControl(&calendar, QStringLiteral("LYearStart")), laterYear);
        // The search includes the window itself.
        QCOMPARE(FindControl(&calendar, QStringLiteral("FormCalendar")), &calendar);

        ApplyControlTexts(&calendar, CalendarTexts, 1);
        QCOMPARE(calendar.windowTitle(), QStringLiteral("Data filtering by time period"));
        QCOMPARE(start->text(), QStringLiteral("Month:"));
        QCOMPARE(deepEnd->text(), QStringLiteral("Month:"));
        QCOMPARE(laterYear->text(), QStringLiteral("Year:"));
        for (QLabel *untouched : {deepStart, secondStart, otherYear, otherEnd})
            QCOMPARE(untouched->text(), QStringLiteral("-"));
    }
};

QTEST_MAIN(TestTexts)
#include "tst_texts.moc"
