/*
 * Drives the main window's weld table, details panel and filter tab as a user would, then checks
 * what they show. loadTable fills Grid with a header row and three welds. Panel finds controls by
 * object name and aborts the run if a name is missing. The tests select cells, switch the
 * language, tick filter boxes, choose list entries, use the date dialog and reset the filters.
 * They then check the panel's texts and colours and the filtered copy StringGridFiltr. They also
 * check FilteredSourceRows, which maps each row of the copy to its Grid row, and that edits made
 * through the copy reach the right Grid row.
 */
#include "PaintCounter.h"
#include "ScriptedPrompts.h"
#include "app/Mainform.h"
#include "dialogs/Kalendarz.h"
#include "platform/Paths.h"
#include "records/PanelZgrzewu.h"
#include "records/StringGrid.h"
#include "records/WeldTable.h"
#include "texts/Tekstyekranowe.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

namespace {

// The same text goes into column 24 of every weld.
const QString Coupler = QStringLiteral("950000001108991503090239");

// A table of three welds (DAT unless told) in the main window's Grid.
void loadTable(TMForm &form, const QString &kind = QStringLiteral("DAT"))
{
    // ResetWeldTable comes first: it sets the kind and also empties the filter lists, so the lists
    // hold only what AddRowToFilterLists adds below.
    form.ResetWeldTable(kind);
    GridData &g = form.Grid->cellsData();
    // Four rows: row 0 is the header and rows 1 to 3 are the welds.
    g.setRowCount(4);
    // Weld 3's date falls in April, which lets the date test in dateRangeFromTheDialog leave it
    // out.
    const char *dates[] = {"05-03-2019", "31-03-2019", "01-04-2019"};
    const char *ops[] = {"Jan", "Ewa", "Jan"};
    for (int r = 1; r <= 3; ++r) {
        g.setCell(0, r, QString::number(r));
        g.setCell(1, r, QString::fromLatin1(dates[r - 1]));
        g.setCell(3, r, QString::fromLatin1(ops[r - 1]));
        g.setCell(4, r, QStringLiteral("01 Budowa"));
        g.setCell(6, r, QStringLiteral("A"));
        g.setCell(8, r, QStringLiteral("95"));
        g.setCell(14, r, QStringLiteral("12"));
        // Only weld 2 carries a fault (code 16); the tests expect red marks and "Błąd!" for it
        // alone.
        g.setCell(22, r, r == 2 ? QStringLiteral("16") : QStringLiteral("0"));
        g.setCell(23, r, QStringLiteral("5"));
        g.setCell(24, r, Coupler);
        // The filter lists are fed row by row. Operators "Jan", "Ewa", "Jan" leave two entries in
        // ComboOperator.
        form.AddRowToFilterLists(r);
    }
    form.Grid->refresh();
    form.PanelZgrzewu->show();
}

// The panel's controls by name, as the screen texts reach them.
struct Panel {
    TMForm &form;
    template <class T> T *get(const char *name) const
    {
        // Controls are found by object name anywhere under the window, not only in the panel.
        T *w = form.findChild<T *>(QLatin1String(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    QLabel *label(const char *n) const { return get<QLabel>(n); }
    QLineEdit *edit(const char *n) const { return get<QLineEdit>(n); }
    QComboBox *combo(const char *n) const { return get<QComboBox>(n); }
    QCheckBox *check(const char *n) const { return get<QCheckBox>(n); }
};

// Chooses an operator in the filter list, as the user does.
void chooseOperator(const Panel &ui, const QString &name)
{
    QComboBox *list = ui.combo("ComboOperator");
    // Setting the text alone runs no filter. Emitting activated stands in for the user's choice,
    // and that is what starts a filter run.
    list->setCurrentText(name);
    emit list->activated(list->currentIndex());
}

QTabBar *tabBarOf(QTabWidget *pages)
{
    // Only a direct child is taken, so the tab bar of a tab widget nested inside this one is never
    // picked.
    return pages->findChild<QTabBar *>(QString(), Qt::FindDirectChildrenOnly);
}

bool isRed(QWidget *w)
{
    // Red is judged by the WindowText palette colour alone.
    return w->palette().color(QPalette::WindowText) == QColor(Qt::red);
}

} // namespace

class TestDetailsPanel : public QObject {
    Q_OBJECT
private slots:
    // Every window starts from no settings (in Polish).
    void init() { QFile::remove(Paths::settingsFile()); }
    void selectingACellFillsThePanel()
    {
        TMForm form;
        loadTable(form);
        const Panel ui{form};
        // Column 3, row 2 is weld 2, operator "Ewa", code 16. The status bar reports the column
        // first.
        form.Grid->selectCell(3, 2);
        QCOMPARE(form.SelectedColumn, 3);
        QCOMPARE(form.SelectedRow, 2);
        QCOMPARE(form.statusText(2), QStringLiteral("Kolumna: 3  Wiersz: 2"));
        QCOMPARE(ui.edit("Edit1")->text(), QStringLiteral("2"));
        QCOMPARE(ui.edit("E1")->text(), QStringLiteral("Ewa"));
        QCOMPARE(ui.label("L5")->text(), QStringLiteral("Mufa"));
        QCOMPARE(ui.label("L16")->text(), QStringLiteral("16.Zgrzewarka przegrzana"));
        QVERIFY(isRed(ui.label("L16")));
        QCOMPARE(ui.combo("ComboStatus")->count(), 2);
        // Weld 2's code 16 makes the status list show its error entry, one of two.
        QCOMPARE(ui.combo("ComboStatus")->currentText(), QStringLiteral("Błąd!"));
        QVERIFY(isRed(ui.label("LStatus")));
        // These texts are pinned exactly, including the two decimals and the leading blank.
        QCOMPARE(ui.label("LDopuszczalnyPradZgrzewania")->text(),
                 QStringLiteral("23.94 < 26.33 < 29.26"));
        QCOMPARE(ui.label("LRezystancja")->text(),
                 QStringLiteral(" Rmin=1.35 Rnom=1.50 Rmax=1.65 R[%]=10"));
        QVERIFY(isRed(ui.label("Imin")));
        QVERIFY(!ui.label("ButtonSkaner")->pixmap().isNull());
        QCOMPARE(form.Memo1->toPlainText().split(QLatin1Char('\n')).size(), 6);

        // The language button shows the selected weld again in its language.
        form.SBAngielskiClick();
        // trimmed() is used because the English text may carry padding, while the Polish one is
        // compared as it stands.
        QCOMPARE(ui.label("L16")->text().trimmed(), QStringLiteral("16.Welder too hot."));
        QCOMPARE(form.statusText(2), QStringLiteral("Column: 3  Row: 2"));
        form.Grid->selectCell(0, 1);
        QCOMPARE(form.statusText(2), QStringLiteral("Column: 0  Row: 1"));
        // Weld 1 (code 0) shows the correct text with its two trailing blanks, and the label is
        // not red.
        QCOMPARE(ui.label("L16")->text(), QStringLiteral("Welding correct  "));
        QVERIFY(!isRed(ui.label("L16")));
        QCOMPARE(ui.label("L5")->text(), QStringLiteral("Coupler"));
    }

    void hiddenTablesChangeOnlyTheSelection()
    {
        TMForm form;
        loadTable(form);
        form.Grid->selectCell(0, 1);
        form.Grid->hide();
        // With Grid hidden, a selection moves SelectedRow only. The panel and the status bar still
        // show weld 1.
        form.GridSelectCell(5, 3);
        QCOMPARE(form.SelectedRow, 3);
        QCOMPARE(Panel{form}.edit("Edit1")->text(), QStringLiteral("1"));
        QCOMPARE(form.statusText(2), QStringLiteral("Kolumna: 0  Wiersz: 1"));
    }

    void filterShowsTheCopyWithItsSourceRows()
    {
        TMForm form;
        loadTable(form);
        const Panel ui{form};
        // The cell holds "01 Budowa", yet the list entry is "Budowa".
        QCOMPARE(ui.combo("ComboLokalizacja")->itemText(0), QStringLiteral("Budowa"));
        QCOMPARE(ui.combo("ComboOperator")->count(), 2);

        ui.check("CheckBoxFiltrOperator")
            ->setChecked(true); // no effect until a list or box is used
        QVERIFY(form.StringGridFiltr->isHidden());
        ui.combo("ComboOperator")->setCurrentIndex(0);
        emit ui.combo("ComboOperator")->activated(0);
        // The first entry is "Jan", so the copy holds the header and welds 1 and 3. In
        // FilteredSourceRows, entry i is the Grid row of copy row i, and the header maps to 0.
        QVERIFY(form.Grid->isHidden());
        QVERIFY(!form.StringGridFiltr->isHidden());
        QCOMPARE(form.StringGridFiltr->rowCount(), 3);
        QCOMPARE(form.StringGridFiltr->cell(0, 2), QStringLiteral("3"));
        QCOMPARE(form.FilteredSourceRows, (std::vector<int>{0, 1, 3}));
        // The copy brings its own header row: column 3's caption is "Operator".
        QCOMPARE(form.StringGridFiltr->cell(3, 0), QStringLiteral("Operator"));

        // Selecting in the copy reads the copy's row.
        form.StringGridFiltr->selectCell(0, 2);
        // Copy row 2 maps to Grid row 3, so the panel shows weld 3.
        QCOMPARE(ui.edit("Edit1")->text(), QStringLiteral("3"));

        ui.check("CheckBoxFiltrLokalizacja")->setChecked(true);
        ui.combo("ComboLokalizacja")->setCurrentIndex(0);
        // Jan's welds both have code 0, so adding this code filter and the place filter keeps the
        // same rows.
        ui.check("CheckBoxFiltrKodBledu")->click();
        ui.combo("ComboKodBledu")->setCurrentText(QStringLiteral("0"));
        emit ui.combo("ComboKodBledu")->activated(0);
        QCOMPARE(form.FilteredSourceRows, (std::vector<int>{0, 1, 3}));
        ui.combo("ComboOperator")->setCurrentText(QStringLiteral("Nobody"));
        emit ui.combo("ComboOperator")->activated(0);
        // When nothing passes, the copy still has two rows: the header and one blank row.
        QCOMPARE(form.StringGridFiltr->rowCount(), 2);
        QVERIFY(form.StringGridFiltr->cell(0, 1).isEmpty());
    }

    // A filter run makes the shown table anew: the selection and the panel
    // follow it (onto the selected weld when it passes, else the first), and
    // an edit writes to the weld the panel shows, never to another.
    void editAfterAFilterWritesTheWeldShown_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("editedRow"); // of Grid
        // Weld 2 belongs to Ewa, so the "Jan" filter drops it and the panel moves to the first
        // weld that passes, Grid row 1. Weld 3 passes and stays selected.
        QTest::newRow("selected weld filtered out") << 2 << 1;
        QTest::newRow("selected weld passes") << 3 << 3;
    }
    void editAfterAFilterWritesTheWeldShown()
    {
        QFETCH(int, selected);
        QFETCH(int, editedRow);
        TMForm form;
        loadTable(form);
        const Panel ui{form};
        form.Grid->selectCell(3, selected);
        ui.check("CheckBoxFiltrOperator")->setChecked(true);
        ui.combo("ComboOperator")->setCurrentText(QStringLiteral("Jan"));
        emit ui.combo("ComboOperator")->activated(0);
        QVERIFY(!form.StringGridFiltr->isHidden());
        QCOMPARE(ui.edit("Edit1")->text(), QString::number(editedRow));
        // SelectedGridRow gives the Grid row behind the selection, not the row in the copy.
        QCOMPARE(form.SelectedGridRow(), editedRow);

        // The edit carries a column and a text; only the Grid row the panel shows may change.
        emit form.DetailsPanel->weldFieldEdited(3, QStringLiteral("Zofia"));
        for (int row = 1; row <= 3; ++row)
            QCOMPARE(form.Grid->cell(3, row) == QStringLiteral("Zofia"), row == editedRow);

        // A filter that lets nothing pass leaves nothing to edit.
        ui.combo("ComboOperator")->setCurrentText(QStringLiteral("Nobody"));
        emit ui.combo("ComboOperator")->activated(0);
        // An empty result clears the selection to row 0, so the next edit writes nowhere, not even
        // into the copy's blank row.
        QCOMPARE(form.SelectedRow, 0);
        emit form.DetailsPanel->weldFieldEdited(3, QStringLiteral("Ghost"));
        QVERIFY(form.StringGridFiltr->cell(3, 1).isEmpty());
    }

    // Filtering on, again and off, then a language switch: the filtered copy
    // is the table shown, with the header row and the window's captions in
    // the window's language.
    void filterShowsTheCopyInTheWindowsLanguage_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("language");
        QTest::newRow("DAT, Polish") << "DAT" << 0;
        QTest::newRow("DAT, English") << "DAT" << 1;
        QTest::newRow("XLS, Polish") << "XLS" << 0;
        QTest::newRow("XLS, English") << "XLS" << 1;
    }
    void filterShowsTheCopyInTheWindowsLanguage()
    {
        QFETCH(QString, kind);
        QFETCH(int, language);
        TMForm form;
        loadTable(form, kind);
        const Panel ui{form};
        const auto switchTo = [&form](int lang) {
            // Language 0 is Polish and 1 is English, matching the data rows.
            lang == 0 ? form.SBPolskiClick() : form.SBAngielskiClick();
        };
        const auto copyShownIn = [&](int lang, int rows) {
            QVERIFY(form.Grid->isHidden());
            QVERIFY(!form.StringGridFiltr->isHidden());
            QCOMPARE(form.StringGridFiltr->rowCount(), rows);
            // The header of the copy must equal WeldTable's header row for this kind and language,
            // column by column.
            const QStringList headers = WeldTable::headerRow(kind, lang);
            for (int c = 0; c < WeldTable::ColumnCount; ++c)
                QCOMPARE(form.StringGridFiltr->cell(c, 0), headers[c]);
            for (int page : {0, 1})
                QCOMPARE(form.MainPageControl->tabText(page),
                         MenuOknoTexts[size_t(page)].text(lang));
            QCOMPARE(ui.get<QTabWidget>("PageControl1")->tabText(3),
                     lang == 0 ? QStringLiteral("Filtrowanie danych")
                               : QStringLiteral("Data filtering"));
            QCOMPARE(ui.check("CheckBoxFiltrKodBledu")->text(),
                     lang == 0 ? QStringLiteral("Kod błędu") : QStringLiteral("Error code"));
            // While the copy is shown, saving stays enabled and clearing the screen is disabled.
            QVERIFY(form.Zapiszjako1->isEnabled());
            QVERIFY(!form.Wyczyekran1->isEnabled());
        };
        switchTo(language);

        ui.check("CheckBoxFiltrOperator")->setChecked(true);
        chooseOperator(ui, QStringLiteral("Jan"));
        copyShownIn(language, 3);
        chooseOperator(ui, QStringLiteral("Jan")); // the same filter again
        copyShownIn(language, 3);
        ui.check("CheckBoxFiltrOperator")->setChecked(false);
        chooseOperator(ui, QStringLiteral("Jan")); // no box ticked: every weld
        // With no box ticked every weld passes: the header plus three welds makes 4 rows.
        copyShownIn(language, 4);

        const int other = 1 - language;
        switchTo(other);
        // A language switch while the copy is shown rewrites its header in the new language.
        copyShownIn(other, 4);
        ui.check("CheckBoxFiltrOperator")->setChecked(true);
        chooseOperator(ui, QStringLiteral("Ewa"));
        copyShownIn(other, 2);
        // Only weld 2 is Ewa's, so copy row 1 holds weld 2.
        QCOMPARE(form.StringGridFiltr->cell(0, 1), QStringLiteral("2"));
    }

    // Another filter run over the shown copy repaints the copy, not the
    // window's tab bars; a language switch repaints them.
    void filterRepaintsTheCopyOnly()
    {
        TMForm form;
        loadTable(form);
        const Panel ui{form};
        form.resize(1000, 700);
        form.show();
        // The window has to be shown and exposed for any paint event to reach the counters.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto *details = ui.get<QTabWidget>("PageControl1");
        details->setCurrentWidget(ui.get<QWidget>("TabSheet6"));
        ui.check("CheckBoxFiltrOperator")->setChecked(true);
        chooseOperator(ui, QStringLiteral("Jan"));
        // Whatever the first showing still has to paint is painted first (a
        // slow build may take a while), within a bound.
        for (int tries = 0; tries < 50; ++tries) {
            // The counters are made anew on each try; the loop stops after a 100 ms spell with no
            // tab bar paint, at most 50 tries (about 5 s).
            const PaintCounter windowTabs(tabBarOf(form.MainPageControl));
            const PaintCounter detailsTabs(tabBarOf(details));
            QTest::qWait(100);
            if (windowTabs.paints == 0 && detailsTabs.paints == 0)
                break;
        }

        // All three counters start before the second filter run, so they count only what that run
        // and the language switch cause.
        const PaintCounter table(form.StringGridFiltr->viewport());
        const PaintCounter windowTabs(tabBarOf(form.MainPageControl));
        const PaintCounter detailsTabs(tabBarOf(details));
        chooseOperator(ui, QStringLiteral("Ewa"));
        QTest::qWait(50);
        QCOMPARE(form.StringGridFiltr->rowCount(), 2);
        QVERIFY(table.paints > 0);
        QCOMPARE(windowTabs.paints, 0);
        // A filter run repaints the copy's viewport and neither tab bar.
        QCOMPARE(detailsTabs.paints, 0);

        // This switches to whichever language is not current, so the tab captions must change and
        // repaint.
        form.UiLanguage == 0 ? form.SBAngielskiClick() : form.SBPolskiClick();
        QTest::qWait(50);
        QVERIFY(windowTabs.paints > 0);
        QVERIFY(detailsTabs.paints > 0);
    }

    void changesInTheCopyReachGrid()
    {
        TMForm form;
        loadTable(form);
        const Panel ui{form};
        ui.check("CheckBoxFiltrOperator")->setChecked(true);
        ui.combo("ComboOperator")->setCurrentText(QStringLiteral("Jan"));
        emit ui.combo("ComboOperator")->activated(0);
        QCOMPARE(form.FilteredSourceRows, (std::vector<int>{0, 1, 3}));
        // Copy row 2 maps to Grid row 3, so the write lands there.
        form.SetShownGridCell(5, 2, QStringLiteral("REF-9"));
        QCOMPARE(form.Grid->cell(5, 3), QStringLiteral("REF-9"));
        // The next run rebuilds the copy from Grid, so the edit shows up again only if Grid holds
        // it.
        emit ui.combo("ComboOperator")->activated(0); // the next filter run keeps the edit
        QCOMPARE(form.StringGridFiltr->cell(5, 2), QStringLiteral("REF-9"));
        // Removing copy row 1 removes Grid row 1 (weld 1). Weld 2 moves up to row 1 and weld 3 to
        // Grid row 2, so the map becomes {0, 2}.
        form.RemoveShownGridRows({1});
        QCOMPARE(form.Grid->rowCount(), 3);
        QCOMPARE(form.Grid->cell(0, 1), QStringLiteral("2"));
        QCOMPARE(form.StringGridFiltr->cell(0, 1), QStringLiteral("3"));
        QCOMPARE(form.FilteredSourceRows, (std::vector<int>{0, 2}));
    }

    void dateRangeFromTheDialog()
    {
        TMForm form;
        loadTable(form);
        const Panel ui{form};
        // The dialog is created and kept through the global FormCalendar, which the window's
        // button opens.
        FormCalendar = new TFormCalendar(&form);
        FormCalendar->CCalendar1->setSelectedDate(QDate(2019, 3, 1));
        FormCalendar->CCalendar2->setSelectedDate(QDate(2019, 3, 31));
        ui.check("CheckBoxFiltrOd")->setChecked(true);
        ui.check("CheckBoxFiltrDo")->setChecked(true);

        // Closing the dialog applies nothing.
        QTimer::singleShot(0, FormCalendar, &QWidget::close);
        // The dialog is run from inside this call; the zero-delay timer closes it once its loop is
        // running. No date is taken, and no filter runs.
        form.SBTimePeriodClick();
        QCOMPARE(ui.label("LOd")->text(), QStringLiteral("00-00-0000"));
        QVERIFY(form.StringGridFiltr->isHidden());

        // This time the accept button is clicked from inside the dialog's loop, and the window's
        // button is clicked instead of calling the slot.
        QTimer::singleShot(0, FormCalendar->SBAkceptuj, &QPushButton::click);
        ui.get<QToolButton>("SBTimePeriod")->click();
        QCOMPARE(ui.label("LOd")->text(), QStringLiteral("01-03-2019"));
        QCOMPARE(ui.label("LDo")->text(), QStringLiteral("31-03-2019"));
        QVERIFY(!form.StringGridFiltr->isHidden());
        // From 1 March to 31 March: welds 1 (5 March) and 2 (31 March) pass, so the end date
        // counts. Weld 3 (1 April) does not.
        QCOMPARE(form.FilteredSourceRows, (std::vector<int>{0, 1, 2}));
        delete FormCalendar;
        // Deleting the dialog must also set the global pointer back to null.
        QVERIFY(!FormCalendar);
    }

    void resetFilters()
    {
        TMForm form;
        loadTable(form);
        const Panel ui{form};
        ui.check("CheckBoxFiltrOperator")->setChecked(true);
        ui.check("CheckBoxFiltrDo")->setChecked(true);
        // A shown Grid is what counts as a table just opened.
        form.Grid->show();
        form.ResetFilters();
        QVERIFY(!ui.check("CheckBoxFiltrOperator")->isChecked());
        QVERIFY(!ui.check("CheckBoxFiltrDo")->isChecked());
        // A table just opened keeps its own values in the lists ...
        QCOMPARE(ui.combo("ComboOperator")->count(), 2);
        // ... anything else leaves them empty.
        form.Grid->hide();
        // With Grid hidden, ResetFilters empties the lists.
        form.ResetFilters();
        QCOMPARE(ui.combo("ComboOperator")->count(), 0);
        loadTable(form);
        // Loading again refills the lists; ResetWeldTable must then empty every list.
        form.ResetWeldTable(QStringLiteral("DAT")); // the table reset empties the lists too
        QCOMPARE(ui.combo("ComboNrRef")->count(), 0);
        QCOMPARE(ui.combo("ComboKodBledu")->count(), 0);
    }
};

QTEST_MAIN(TestDetailsPanel)
#include "tst_detailspanel.moc"
