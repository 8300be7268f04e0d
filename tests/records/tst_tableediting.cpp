/*
 * Qt Test cases for editing the weld table in the main window TMForm. They cover removing rows
 * from GridData, the colours and icons the grid model gives for marks, and editing operator,
 * location and reference through the panel's line edits from Grid or from the filtered copy
 * StringGridFiltr. They also cover refused separator characters and deleting selected welds after
 * a question. The anonymous-namespace helpers load five known welds, run the "Jan" operator
 * filter, and send mouse and focus events. ScriptedPrompts records every message asked and hands
 * out queued answers, so the tests check questions and warnings without real dialogs.
 */
#include "Fixtures.h"
#include "MainWindowBench.h"
#include "ScriptedPrompts.h"
#include "app/Mainform.h"
#include "records/ColourMarkStyle.h"
#include "records/PanelZgrzewu.h"
#include "records/StringGrid.h"
#include "records/TableEditing.h"
#include "records/WeldTable.h"
#include "texts/Tekstyekranowe.h"
#include "transfers/ExchangeGuard.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

namespace {

// Five welds of a DAT table: number, operator, error code and status.
struct Weld {
    // Weld 3's empty error code is the row that marksOnTheGrids expects to get neither a colour
    // nor an icon.
    const char *number, *op, *error, *status;
};
// Row r of a loaded table takes Welds[r - 1]. Operators alternate, so filtering by "Jan" keeps
// rows 1, 3 and 5.
constexpr Weld Welds[] = {{"1", "Jan", "0", "4"},
                          {"2", "Ewa", "2", "0"},
                          {"3", "Jan", "", "0"},
                          {"4", "Ewa", "7", "0"},
                          {"5", "Jan", "0", "0"}};

// Puts the form into a DAT table with welds + 1 rows, row 0 being the header, and fills columns 0,
// 1, 3, 4, 5, 22 and 23 of each weld. The loop indexes Welds, so welds must be at most 5. Each row
// is passed to AddRowToFilterLists, whose lists the filter combo boxes are checked against later.
void loadTable(TMForm &form, int welds = 5)
{
    form.ResetWeldTable(WeldTable::KindDat);
    GridData &g = form.Grid->cellsData();
    // For example, welds = 5 gives 6 rows: the header and rows 1 to 5.
    g.setRowCount(welds + 1);
    for (int r = 1; r <= welds; ++r) {
        const Weld &w = Welds[r - 1];
        g.setCell(0, r, QLatin1String(w.number));
        g.setCell(1, r, QStringLiteral("05-03-2019"));
        g.setCell(3, r, QLatin1String(w.op));
        g.setCell(4, r, QStringLiteral("01 Budowa"));
        // References run REF-1 to REF-5, so weld 3 carries REF-3, which editInTheFilteredTable
        // finds in row 2 of the filtered copy.
        g.setCell(5, r, QStringLiteral("REF-%1").arg(r));
        g.setCell(22, r, QLatin1String(w.error));
        g.setCell(23, r, QLatin1String(w.status));
        form.AddRowToFilterLists(r);
    }
    // The cells were written straight into cellsData, so the view is refreshed before the tests
    // read or paint it.
    form.Grid->refresh();
    form.PanelZgrzewu->show();
    form.ApplyLanguageTexts();
}

// Looks a child up by type and object name. A missing control ends the whole run through qFatal
// instead of letting a test dereference null.
template <class T> T *control(TMForm &form, const char *name)
{
    T *w = form.findChild<T *>(QLatin1String(name));
    if (!w)
        qFatal("no control %s", name);
    return w;
}

// Filters by operator "Jan": the copy shows welds 1, 3 and 5.
void filterJan(TMForm &form)
{
    control<QCheckBox>(form, "CheckBoxFiltrOperator")->setChecked(true);
    auto *operators = control<QComboBox>(form, "ComboOperator");
    operators->setCurrentText(QStringLiteral("Jan"));
    // setCurrentText does not emit activated, which Qt emits only for a user's choice, so the
    // signal is emitted by hand to run the filter. The index passed is 0 whatever item is current.
    emit operators->activated(0);
}

// Reads column 0 from row 1 on, skipping the header. A table left with one blank row gives {""},
// as the "every weld" cases expect.
QStringList weldNumbers(const StringGrid *grid)
{
    QStringList out;
    for (int r = 1; r < grid->rowCount(); ++r)
        out << grid->cell(0, r);
    return out;
}

// A double click as a mouse gives it: the first click selects the cell.
void doubleClickCell(StringGrid *grid, int col, int row)
{
    // Grid rows are 1-based with the header in row 0, while the model has no header row, hence row
    // - 1.
    const QRect cell = grid->visualRect(grid->gridModel().index(row - 1, col));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

// rows must not be empty, since first() is read. selectCell first makes the first row current,
// then the whole rows replace any earlier selection.
void selectRows(StringGrid *grid, const QList<int> &rows)
{
    grid->selectCell(0, rows.first());
    QItemSelection selection;
    for (int r : rows)
        selection.select(grid->gridModel().index(r - 1, 0),
                         grid->gridModel().index(r - 1, grid->colCount() - 1));
    grid->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

// Base is the edit's background: yellow while the edit is open for editing, white once it is
// closed again.
QColor baseOf(QLineEdit *edit)
{
    return edit->palette().color(QPalette::Base);
}

// Sends a FocusOut with the given reason without moving focus, so a test can choose between the
// reasons the panel tells apart.
void leave(QWidget *w, Qt::FocusReason reason)
{
    QFocusEvent out(QEvent::FocusOut, reason);
    QApplication::sendEvent(w, &out);
}

} // namespace

class TestTableEditing : public QObject {
    Q_OBJECT
private slots:
    // Row numbers are 1-based data rows; duplicates, 0 (the header) and numbers past the end are
    // expected to be ignored.
    void removeRows_data()
    {
        QTest::addColumn<std::vector<int>>("rows");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("rows 2 to 3") << std::vector<int>{2, 3} << QStringList{"1", "4", "5"};
        QTest::newRow("apart") << std::vector<int>{1, 3, 5} << QStringList{"2", "4"};
        // Of 5, 0, 1, 5, 9 only welds 1 and 5 go, 5 once, which leaves 2, 3 and 4.
        QTest::newRow("unsorted, twice, header, past the end")
            << std::vector<int>{5, 0, 1, 5, 9} << QStringList{"2", "3", "4"};
        // Removing every weld keeps one empty data row, so rowCount is 2.
        QTest::newRow("every weld leaves one empty row")
            << std::vector<int>{1, 2, 3, 4, 5} << QStringList{""};
        QTest::newRow("none") << std::vector<int>{} << QStringList{"1", "2", "3", "4", "5"};
    }
    void removeRows()
    {
        QFETCH(std::vector<int>, rows);
        QFETCH(QStringList, left);
        // Row 0 is overwritten with a marker so the test can show removal never touches the
        // header.
        GridData g = gridOf(41, {{"1", "a"}, {"2", "b"}, {"3", "c"}, {"4", "d"}, {"5", "e"}});
        g.setCell(0, 0, QStringLiteral("header"));
        TableEditing::removeRows(g, rows);
        // For example, left {"1", "4", "5"} means 4 rows.
        QCOMPARE(g.rowCount(), int(left.size()) + 1);
        QCOMPARE(g.cell(0, 0), QStringLiteral("header"));
        for (int r = 1; r < g.rowCount(); ++r) {
            QCOMPARE(g.cell(0, r), left[r - 1]);
            // Whole rows move: the second cell goes with the first.
            QCOMPARE(g.cell(1, r).isEmpty(), left[r - 1].isEmpty());
        }
    }

    // The grids answer the marks through their model: colours, icons and
    // where the icons go; rows without a readable code keep readable colours.
    void marksOnTheGrids()
    {
        TMForm form;
        loadTable(form);
        const GridModel &model = form.Grid->gridModel();
        // Takes a 1-based grid row, as used elsewhere in the tests, and maps it to the model row.
        auto role = [&](int col, int row, int r) { return model.index(row - 1, col).data(r); };
        const QColor red(0xFF, 0, 0), green(0, 0x80, 0);
        QCOMPARE(role(5, 1, Qt::ForegroundRole).value<QColor>(), green);
        QCOMPARE(role(5, 2, Qt::ForegroundRole).value<QColor>(), red);
        QVERIFY(!role(5, 3, Qt::ForegroundRole).isValid()); // empty error cell
        // The icon's x offset depends on the mark: code 7 in column 22 sits at 0, code 2 at 20,
        // and status 4 in column 23 at 40, all 3 pixels down.
        QCOMPARE(role(22, 4, StringGrid::IconPositionRole).toPoint(), QPoint(0, 3));
        QCOMPARE(role(22, 2, StringGrid::IconPositionRole).toPoint(), QPoint(20, 3));
        QCOMPARE(role(23, 1, StringGrid::IconPositionRole).toPoint(), QPoint(40, 3));
        // Weld 2's status 0 and weld 3's empty error give no icon at all.
        QVERIFY(!role(23, 2, Qt::DecorationRole).isValid());
        QVERIFY(!role(22, 3, Qt::DecorationRole).isValid());
        // Column 0 stays the fixed column.
        QCOMPARE(role(0, 2, Qt::ForegroundRole).value<QColor>(),
                 form.Grid->palette().color(QPalette::ButtonText));

        // The full table is black, its unmarked text light; the copy pale green.
        const QPalette full = form.Grid->palette();
        QCOMPARE(full.color(QPalette::Base), QColor(Qt::black));
        // Only asks for a light grey level, so the exact text colour may change.
        QVERIFY(qGray(full.color(QPalette::Text).rgb()) > 160);
        QCOMPARE(form.StringGridFiltr->palette().color(QPalette::Base), QColor(0xC0, 0xDC, 0xC0));

        // On screen: code 2's icon 20 pixels in, none at the cell's left edge.
        form.resize(1400, 900);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.Grid->setColWidth(22, 80);
        // Scrolling and processing events let the cell be painted before the viewport is grabbed.
        form.Grid->scrollTo(model.index(1, 22));
        QApplication::processEvents();
        const QImage shot = form.Grid->viewport()->grab().toImage();
        const QRect cell = form.Grid->visualRect(model.index(1, 22));
        const QImage icon = ColourMarks::icon(ColourMarks::IconOtherFault).pixmap(16).toImage();
        const QPoint inIcon(5, 12); // an opaque pixel of the warning triangle
        // One opaque icon pixel must match at offset 20 and differ at offset 0, which shows the
        // icon is drawn 20 pixels in and not at the cell's left edge.
        QCOMPARE(shot.pixelColor(cell.topLeft() + QPoint(20, 3) + inIcon), icon.pixelColor(inIcon));
        QVERIFY(shot.pixelColor(cell.topLeft() + QPoint(0, 3) + inIcon) != icon.pixelColor(inIcon));

        // An XLS table gets colours only.
        form.DataKind = WeldTable::KindXls;
        form.Grid->setCell(21, 2, QStringLiteral("16.Zgrzewarka przegrzana"));
        QCOMPARE(role(3, 2, Qt::ForegroundRole).value<QColor>(), red);
        QVERIFY(!role(21, 2, Qt::DecorationRole).isValid());
    }

    // Editing a reference in the filtered table: the copy, Grid, the next
    // filter run and a saved file all have it.
    void editInTheFilteredTable()
    {
        ScriptedPrompts *asked = nullptr;
        // The guard keeps the recorder installed for the whole test, and asked points at it.
        auto guard = ScriptedPrompts::install(asked);
        QTemporaryDir dir;
        // Saving writes into the temporary directory, which is removed when the test ends.
        QVERIFY(QDir::setCurrent(dir.path()));
        TMForm form;
        loadTable(form);
        form.show();
        // The window must be active for hasFocus checks on the edit and the grid to hold.
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        filterJan(form);
        QCOMPARE(weldNumbers(form.StringGridFiltr), (QStringList{"1", "3", "5"}));
        // Cleared so the check after the double click shows that the double click itself set the
        // flag.
        form.DataModified = false;
        auto *pages = control<QTabWidget>(form, "PageControl1");
        // Another page is shown first, so the switch to TabDaneZgrzewu can be seen.
        pages->setCurrentIndex(1);

        // Filtered row 2 is weld 3 and column 5 is its reference, so E3 opens holding REF-3.
        doubleClickCell(form.StringGridFiltr, 5, 2);
        QLineEdit *e3 = control<QLineEdit>(form, "E3");
        QVERIFY(form.DataModified);
        QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("TabDaneZgrzewu"));
        QVERIFY(!e3->isReadOnly());
        QCOMPARE(baseOf(e3), QColor(Qt::yellow));
        QVERIFY(e3->hasFocus());
        QCOMPARE(e3->text(), QStringLiteral("REF-3"));

        e3->selectAll();
        QTest::keyClicks(e3, QStringLiteral("REF-9"));
        // Return commits the edit: it becomes read-only and white, and focus goes back to the
        // filtered grid.
        QTest::keyClick(e3, Qt::Key_Return);
        QVERIFY(e3->isReadOnly());
        QCOMPARE(baseOf(e3), QColor(Qt::white));
        QVERIFY(form.StringGridFiltr->hasFocus());
        QCOMPARE(form.StringGridFiltr->cell(5, 2), QStringLiteral("REF-9"));
        // Filtered row 2 maps back to Grid row 3, weld 3's row.
        QCOMPARE(form.Grid->cell(5, 3), QStringLiteral("REF-9"));
        QVERIFY(asked->asked.isEmpty());
        // The new reference can be chosen in its filter list at once; what
        // was on the way to it never got there.
        auto *references = control<QComboBox>(form, "ComboNrRef");
        QVERIFY(references->findText(QStringLiteral("REF-9")) >= 0);
        // "REF-", typed on the way to "REF-9", must not have been added to the list.
        QCOMPARE(references->findText(QStringLiteral("REF-")), -1);

        // The next filter run keeps it; with every box cleared the copy holds all welds.
        filterJan(form);
        QCOMPARE(form.StringGridFiltr->cell(5, 2), QStringLiteral("REF-9"));
        control<QCheckBox>(form, "CheckBoxFiltrOperator")->setChecked(false);
        // With the box unchecked, emitting activated runs the filter again with no criteria.
        emit control<QComboBox>(form, "ComboOperator")->activated(0);
        QCOMPARE(weldNumbers(form.StringGridFiltr), (QStringList{"1", "2", "3", "4", "5"}));

        const QString name = dir.filePath(QStringLiteral("edited.dat"));
        QVERIFY(form.SaveTableFile(name));
        // A fresh form reads the saved file; 6 rows are the header and five welds, with only weld
        // 3 changed.
        TMForm reopened;
        reopened.LoadReportFile(name);
        QCOMPARE(reopened.Grid->rowCount(), 6);
        QCOMPARE(reopened.Grid->cell(5, 3), QStringLiteral("REF-9"));
        QCOMPARE(reopened.Grid->cell(5, 2), QStringLiteral("REF-2"));
    }

    void onlyOperatorLocationAndReference()
    {
        MainWindowBench bench;
        ScriptedPrompts *asked = bench.asked;
        TMForm &form = *bench.window;
        loadTable(form);
        filterJan(form);
        form.DataModified = false;
        // Column 1, the date, is not editable. The double click still sets DataModified but asks
        // one Ok-only information question instead.
        doubleClickCell(form.StringGridFiltr, 1, 2); // the date
        QVERIFY(form.DataModified);
        QCOMPARE(asked->asked.size(), 1);
        QCOMPARE(asked->asked[0].kind, Prompt::Kind::Information);
        QCOMPARE(asked->asked[0].buttons, int(Prompt::Ok));
        // The message is compared character for character, so any change to its wording must be
        // made here too.
        QCOMPARE(asked->asked[0].text,
                 QStringLiteral("Możesz edytować jednie dane operatora, lokalizację i numer "
                                "referencyny zgrzewu!"));
        for (const char *name : {"E1", "E2", "E3"})
            QVERIFY(control<QLineEdit>(form, name)->isReadOnly());
    }

    // The edits themselves: closed they change nothing; opened with a double
    // click they write the selected weld of Grid; a dialog or menu does not
    // close them, another control does.
    void editsOfThePanel()
    {
        TMForm form;
        loadTable(form);
        // Column 7 is not one of the edit columns; selecting it only makes row 2 (Ewa) the weld
        // the panel shows.
        form.Grid->selectCell(7, 2);
        form.DataModified = false;
        QLineEdit *e1 = control<QLineEdit>(form, "E1");
        QCOMPARE(e1->text(), QStringLiteral("Ewa"));

        // While closed, losing focus changes nothing, and a key press sets DataModified but leaves
        // both text and cell unchanged.
        leave(e1, Qt::MouseFocusReason);
        QVERIFY(!form.DataModified);
        QTest::keyClick(e1, Qt::Key_X);
        QVERIFY(form.DataModified);
        QCOMPARE(e1->text(), QStringLiteral("Ewa"));
        QCOMPARE(form.Grid->cell(3, 2), QStringLiteral("Ewa"));

        // A double click opens E1 and makes column 3, the operator, the selected column.
        QTest::mouseDClick(e1, Qt::LeftButton);
        QCOMPARE(form.SelectedColumn, 3);
        QVERIFY(!e1->isReadOnly());
        e1->setText(QString());
        QTest::keyClicks(e1, QStringLiteral("Olek"));
        // Each keystroke is written to the cell at once; no commit is needed.
        QCOMPARE(form.Grid->cell(3, 2), QStringLiteral("Olek")); // written as typed
        // Focus lost to another window or to a popup (a dialog or a menu) keeps the edit open; a
        // mouse move to another control closes it.
        leave(e1, Qt::ActiveWindowFocusReason);
        leave(e1, Qt::PopupFocusReason);
        QVERIFY(!e1->isReadOnly());
        leave(e1, Qt::MouseFocusReason);
        QVERIFY(e1->isReadOnly());
        QCOMPARE(form.Grid->cell(3, 2), QStringLiteral("Olek"));
        // Only the selected weld's row changes.
        QCOMPARE(form.Grid->cell(3, 1), QStringLiteral("Jan"));
    }

    // ";", TAB and line ends never reach a cell; one the cell held already may stay.
    void refusedCharacters_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("result");
        QTest::addColumn<bool>("refused");
        QTest::newRow("semicolon typed") << "Ewa"
                                         << ";"
                                         << ""
                                         << "Ewa" << true;
        QTest::newRow("tab pasted") << "Ewa"
                                    << ""
                                    << "a\tb"
                                    << "Ewa" << true;
        QTest::newRow("line break pasted") << "Ewa"
                                           << ""
                                           << "x\r\ny"
                                           << "Ewa" << true;
        QTest::newRow("plain text") << "Ewa"
                                    << "K"
                                    << ""
                                    << "EwaK" << false;
        QTest::newRow("the cell's own semicolon stays") << "a;b"
                                                        << "c"
                                                        << ""
                                                        << "a;bc" << false;
    }
    void refusedCharacters()
    {
        QFETCH(QString, cell);
        QFETCH(QString, typed);
        QFETCH(QString, pasted);
        QFETCH(QString, result);
        QFETCH(bool, refused);
        MainWindowBench bench;
        ScriptedPrompts *asked = bench.asked;
        TMForm &form = *bench.window;
        loadTable(form);
        form.Grid->setCell(3, 2, cell);
        form.Grid->selectCell(3, 2);
        QLineEdit *e1 = control<QLineEdit>(form, "E1");
        QTest::mouseDClick(e1, Qt::LeftButton);
        // Puts the cursor at the end without selecting, so typed text is appended: "Ewa" plus "K"
        // gives "EwaK".
        e1->end(false);
        if (!typed.isEmpty())
            QTest::keyClicks(e1, typed);
        // insert stands in for a paste, putting the whole string in at once.
        if (!pasted.isEmpty())
            e1->insert(pasted);
        QCOMPARE(e1->text(), result);
        QCOMPARE(form.Grid->cell(3, 2), result);
        // Each refusal gives exactly one warning; accepted text gives none.
        QCOMPARE(asked->asked.size(), refused ? 1 : 0);
        if (refused) {
            QCOMPARE(asked->asked[0].kind, Prompt::Kind::Warning);
            QCOMPARE(asked->asked[0].text, TxtRefusedCharacter.text(0));
            QVERIFY(!e1->isReadOnly()); // still open for the next try
        }
    }

    void deleteSelectedWelds_data()
    {
        QTest::addColumn<int>("welds");
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asks");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("rows 2 to 3")
            << 5 << QList<int>{2, 3} << int(Prompt::Yes) << true << QStringList{"1", "4", "5"};
        QTest::newRow("apart") << 5 << QList<int>{1, 3, 5} << int(Prompt::Yes) << true
                               << QStringList{"2", "4"};
        QTest::newRow("no") << 5 << QList<int>{2, 3} << int(Prompt::No) << true
                            << QStringList{"1", "2", "3", "4", "5"};
        QTest::newRow("every weld")
            << 5 << QList<int>{1, 2, 3, 4, 5} << int(Prompt::Yes) << true << QStringList{""};
        // With a single weld, nothing is asked and the weld stays.
        QTest::newRow("the last weld stays")
            << 1 << QList<int>{1} << int(Prompt::Yes) << false << QStringList{"1"};
    }
    void deleteSelectedWelds()
    {
        QFETCH(int, welds);
        QFETCH(QList<int>, selected);
        QFETCH(int, answer);
        MainWindowBench bench;
        ScriptedPrompts *asked = bench.asked;
        // The queued answer replies to the deletion question.
        asked->answers.push_back(Prompt::Button(answer));
        TMForm &form = *bench.window;
        loadTable(form, welds);
        form.DataModified = false;
        selectRows(form.Grid, selected);
        form.Usuzaznaczonezgrzewy1->trigger();
        // The flag is set even when the answer is No and nothing is removed.
        QVERIFY(form.DataModified);
        QTEST(!asked->asked.isEmpty(), "asks");
        if (!asked->asked.isEmpty()) {
            QCOMPARE(asked->asked[0].text, QStringLiteral("Usunąć zaznaczone zgrzewy?"));
            QCOMPARE(asked->asked[0].buttons, int(Prompt::Yes | Prompt::No));
        }
        QTEST(weldNumbers(form.Grid), "left");
        // The panel shows a weld of the table, not a removed one.
        QCOMPARE(control<QLineEdit>(form, "Edit1")->text(), form.Grid->cell(0, form.SelectedRow));
    }

    // The context menu deletes through the filtered copy; Grid loses the same weld.
    void deleteInTheFilteredTable()
    {
        MainWindowBench bench;
        ScriptedPrompts *asked = bench.asked;
        asked->answers.push_back(Prompt::Yes);
        TMForm &form = *bench.window;
        loadTable(form);
        filterJan(form);
        // The context menu's first action is MenuItem2, the deletion.
        QCOMPARE(form.PopupMenu1->actions().value(0), form.MenuItem2);
        // Filtered row 2 is weld 3.
        selectRows(form.StringGridFiltr, {2});
        form.MenuItem2->trigger();
        QCOMPARE(weldNumbers(form.StringGridFiltr), (QStringList{"1", "5"}));
        QCOMPARE(weldNumbers(form.Grid), (QStringList{"1", "2", "4", "5"}));
        // Maps each row of the copy, header included, to its Grid row: after weld 3 goes, Grid
        // holds 1, 2, 4, 5, so welds 1 and 5 sit in Grid rows 1 and 4.
        QCOMPARE(form.FilteredSourceRows, (std::vector<int>{0, 1, 4}));

        // English question and caption.
        form.UiLanguage = 1;
        form.ApplyLanguageTexts();
        QCOMPARE(form.MenuItem2->text(), QStringLiteral("Delete selected welds"));
        // Answered No, so only the question's text is checked.
        asked->answers.push_back(Prompt::No);
        form.DeleteSelectedWelds();
        QCOMPARE(asked->asked.last().text, QStringLiteral("Do you want to remove selected welds?"));

        // While an exchange with the welder runs, nothing is removed.
        const int asks = int(asked->asked.size());
        {
            // While the guard lives, the menu item is disabled and deletion returns without
            // asking; leaving the scope enables it again.
            ExchangeGuard exchange(form.exchangeLock());
            QVERIFY(!form.MenuItem2->isEnabled());
            form.DeleteSelectedWelds();
        }
        QCOMPARE(asked->asked.size(), asks);
        QVERIFY(form.MenuItem2->isEnabled());
    }

    void doubleClickOnTheTextView()
    {
        MainWindowBench bench;
        ScriptedPrompts *asked = bench.asked;
        TMForm &form = *bench.window;
        form.Pulpit->show();
        form.DataModified = false;
        // A double click on Pulpit sets DataModified without any question.
        QTest::mouseDClick(form.Pulpit->viewport(), Qt::LeftButton);
        QVERIFY(form.DataModified);
        QVERIFY(asked->asked.isEmpty());
    }
};

// Creates the application and runs every private slot; the .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestTableEditing)
#include "tst_tableediting.moc"
