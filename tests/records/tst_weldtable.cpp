/*
 * Checks the weld table widgets and their helpers: StringGrid with its GridModel, the WeldTable
 * column layout and headers, ColumnWidthTracker, and the TMForm window that owns the two grids
 * Grid and StringGridFiltr. Widget tests show windows and pump events, and a PaintCounter's
 * painted region and paints count tell what a viewport repainted. Row 0 of the cells is the header
 * row: model row r shows cells row r+1, and ResetWeldTable and SetGridHeaders write their headers
 * into that row.
 */
#include "PaintCounter.h"
#include "app/Mainform.h"
#include "records/ColumnWidths.h"
#include "records/GridData.h"
#include "records/StringGrid.h"
#include "records/WeldTable.h"

#include <QAccessible>
#include <QBoxLayout>
#include <QComboBox>
#include <QHeaderView>
#include <QtTest>
#include <array>
#include <optional>

using namespace WeldTable;

class TestWeldTable : public QObject {
    Q_OBJECT
private slots:
    // A tool walking the accessibility tree reads the cells of the table
    // shown, and none of the one hidden behind it (nor of a page not shown);
    // they swap when the tables do.
    void hiddenTableStaysOutOfTheAccessibilityTree()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *shown = new StringGrid(&window, 5);
        auto *hidden = new StringGrid(&window, 5);
        for (StringGrid *g : {shown, hidden}) {
            g->setRowCount(400);
            layout->addWidget(g);
        }
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const auto cells = [](StringGrid *g) {
            return QAccessible::queryAccessibleInterface(g)->childCount();
        };
        // More children than the 400 rows shows that each cell of a visible grid is exposed.
        QVERIFY(cells(hidden) > 400);
        hidden->hide();
        // Hiding the grid empties its accessible children at once, with no event pumping.
        QCOMPARE(cells(hidden), 0);
        QVERIFY(cells(shown) > 400);

        shown->hide();
        hidden->show();
        QCOMPARE(cells(shown), 0);
        QVERIFY(cells(hidden) > 400);
        QAccessibleInterface *top = QAccessible::queryAccessibleInterface(&window);
        // After the swap the newly shown grid keeps its place as the window's second child, so
        // showing and hiding does not reorder the tree.
        QCOMPARE(top->indexOfChild(QAccessible::queryAccessibleInterface(hidden)), 1);

        window.hide(); // the window itself hidden: its tables keep their cells
        QVERIFY(cells(hidden) > 400);
    }

    // A transfer fills the table row by row: each batch shows every row
    // added, in order, and paints only the rows new on screen (none once they
    // are below it) and the cells changed, never the whole table; a table
    // read anew is painted whole.
    void addedRowsPaintOnlyWhatIsNewOnScreen()
    {
        StringGrid grid(nullptr, 5);
        grid.resize(500, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        GridModel &model = grid.gridModel();
        QWidget *rows = grid.viewport();
        // Three rounds let queued updates, and the paints they post, run before anything is
        // measured.
        const auto settle = [] {
            for (int i = 0; i < 3; ++i)
                QCoreApplication::processEvents();
        };
        const auto cellsShown = [&] {
            QStringList shown;
            for (int r = 0; r < model.rowCount(); ++r)
                shown << model.data(model.index(r, 0), Qt::DisplayRole).toString();
            return shown;
        };
        // The first four rows must fit on screen so the early batches are painted.
        const int onScreen = rows->height() / grid.rowHeight(0);
        QVERIFY(onScreen > 4);
        QStringList expected;
        int next = 1;
        // Cells row next shows as model row next-1, so expected lists what model rows 0, 1, ...
        // show, and the spare row ends the list as an empty string.
        const auto addRows = [&](int n) {
            for (int i = 0; i < n; ++i, ++next) {
                // As a download does: the spare row filled, a new spare row.
                model.cells().setCell(0, next, QString::number(next));
                model.refreshRow(next);
                model.setGridRowCount(model.gridRowCount() + 1);
                expected << QString::number(next);
            }
        };
        {
            // Changes are held until flushUpdates. The scope ends before row counts are compared
            // and the full refresh is done.
            const GridModel::BatchedUpdates batch(model);
            addRows(2);
            model.flushUpdates();
            settle();
            // Made after the first batch has settled, so it sees only the second batch.
            PaintCounter painted(rows);
            addRows(2);
            model.flushUpdates();
            settle();
            QCOMPARE(cellsShown(), expected + QStringList{QString()});
            // After two rows the spare row was model row 2. The second batch filled it, so its
            // whole width must be repainted, while model row 0, unchanged, must not be.
            const QRect third =
                grid.visualRect(model.index(2, 0)).united(grid.visualRect(model.index(2, 4)));
            QVERIFY(painted.painted.contains(third));
            QVERIFY(!painted.painted.intersects(grid.visualRect(model.index(0, 0))));

            // Filling more rows than fit pushes the spare row below the viewport, so the next
            // twenty rows are off screen.
            addRows(onScreen + 3); // past the bottom edge
            model.flushUpdates();
            settle();
            PaintCounter below(rows);
            addRows(20);
            model.flushUpdates();
            settle();
            QCOMPARE(below.paints, 0);
            QCOMPARE(cellsShown(), expected + QStringList{QString()});

            // Changed cells on screen: those cells only.
            PaintCounter changed(rows);
            // Cells rows 1 and 2 are model rows 0 and 1. The repaint must cover the changed cell
            // at model (1,3) and stay away from model row 5.
            for (const int r : {1, 2}) {
                model.cells().setCell(3, r, QStringLiteral("x"));
                model.refreshRow(r);
            }
            model.flushUpdates();
            settle();
            QVERIFY(changed.paints > 0);
            QVERIFY(changed.painted.contains(grid.visualRect(model.index(1, 3))));
            QVERIFY(!changed.painted.intersects(grid.visualRect(model.index(5, 0))));
        }
        // Cells rows 1 to next-1 plus the spare row make next model rows.
        QCOMPARE(model.rowCount(), next);

        PaintCounter whole(rows);
        // A full refresh repaints the whole viewport.
        model.refresh();
        settle();
        QVERIFY(whole.painted.contains(rows->rect()));
    }

    // The style hook colours what a view paints: a view asks for all the
    // roles of a cell at once and the hook answers them in one call; the
    // cell's own text comes with them.
    void styleHookAnswersTheRolesOfACell()
    {
        StringGrid grid;
        grid.setRowCount(3);
        grid.setCell(3, 2, QStringLiteral("Jan"));
        int calls = 0;
        // The hook gets cells coordinates, so model index (1,3) reaches it as column 3, row 2, the
        // cell holding "Jan".
        grid.setStyleHook([&calls](int col, int row) -> std::optional<StringGrid::CellStyle> {
            ++calls;
            if (row != 2)
                return std::nullopt;
            StringGrid::CellStyle style;
            style.background = QColor(Qt::red);
            if (col == 3)
                style.foreground = QColor(Qt::white);
            return style;
        });
        const QModelIndex jan = grid.model()->index(1, 3);
        std::array<QModelRoleData, 5> roles{
            QModelRoleData(Qt::DisplayRole), QModelRoleData(Qt::BackgroundRole),
            QModelRoleData(Qt::ForegroundRole), QModelRoleData(Qt::DecorationRole),
            QModelRoleData(Qt::FontRole)};
        // All five roles come from one hook call.
        grid.model()->multiData(jan, roles);
        QCOMPARE(calls, 1);
        QCOMPARE(roles[0].data().toString(), QStringLiteral("Jan"));
        QCOMPARE(roles[1].data().value<QColor>(), QColor(Qt::red));
        QCOMPARE(roles[2].data().value<QColor>(), QColor(Qt::white));
        // The hook sets neither decoration nor font, so those roles stay invalid.
        QVERIFY(!roles[3].data().isValid());
        QVERIFY(!roles[4].data().isValid());
        // One role at a time, the same answers.
        QCOMPARE(jan.data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
        // Model row 0 is cells row 1, where the hook returns nullopt, so there is no background.
        QVERIFY(!grid.model()->index(0, 3).data(Qt::BackgroundRole).isValid());

        // The fixed first column keeps its colour where the hook gives none.
        grid.setFixedFirstColumn(true);
        grid.model()->multiData(grid.model()->index(0, 0), roles);
        QCOMPARE(roles[1].data().value<QColor>(), grid.palette().color(QPalette::Button));

        // A role hook set on the model afterwards answers the views too.
        grid.gridModel().setRoleHook([](int, int, int role) {
            return role == Qt::ToolTipRole ? QVariant(QStringLiteral("tip")) : QVariant();
        });
        std::array<QModelRoleData, 2> tip{QModelRoleData(Qt::DisplayRole),
                                          QModelRoleData(Qt::ToolTipRole)};
        grid.model()->multiData(jan, tip);
        QCOMPARE(tip[1].data().toString(), QStringLiteral("tip"));
    }

    void headers_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("polish");
        QTest::addColumn<QString>("english");
        QTest::newRow("dat 0") << "DAT" << 0 << "Nr zgrzewu"
                               << "Weld No";
        QTest::newRow("dat 21") << "DAT" << 21 << "Ocena zgrzewu"
                                << "Weld Evaluation";
        QTest::newRow("dat 22") << "DAT" << 22 << QStringLiteral("Kod Błędu") << "Error code";
        QTest::newRow("dat 37") << "DAT" << 37 << QStringLiteral("Napięcie zgrzewania")
                                << "Fusion voltage [V]";
        QTest::newRow("dat 40") << "DAT" << 40 << QStringLiteral("Częstotliwość zasilania [Hz]")
                                << "Supply Freq [Hz]";
        // Any kind other than XLS uses the DAT headers.
        QTest::newRow("unknown kind is dat") << "unknown" << 0 << "Nr zgrzewu"
                                             << "Weld No";
        QTest::newRow("xls 0") << "XLS" << 0 << "Nr"
                               << "Weld No";
        QTest::newRow("xls 20") << "XLS" << 20 << "Temp.Ot. [C]"
                                << "Ambient Temp. [C]";
        QTest::newRow("xls 21") << "XLS" << 21 << QStringLiteral("Kod Błędu") << "Error code";
        QTest::newRow("xls 39") << "XLS" << 39 << QStringLiteral("Częstotliwość zasilania [Hz]")
                                << "Supply Freq [Hz]";
        // XLS has one column fewer, so column 40 has no header.
        QTest::newRow("xls 40") << "XLS" << 40 << ""
                                << "";
    }
    void headers()
    {
        QFETCH(QString, kind);
        QFETCH(int, column);
        QFETCH(QString, polish);
        QFETCH(QString, english);
        QCOMPARE(columnHeader(kind, column, 0), polish);
        QCOMPARE(columnHeader(kind, column, 1), english);
    }

    void xlsLayoutIsDatWithoutEvaluation()
    {
        // Starts at column 1 because the Polish header of column 0 differs between the kinds ("Nr"
        // against "Nr zgrzewu"). xlsColumn maps a DAT column to its XLS place and gives -1 for 21,
        // which XLS lacks.
        for (int lang = 0; lang < 2; ++lang)
            for (int c = 1; c < ColumnCount; ++c) {
                const int x = xlsColumn(c);
                if (c == 21) {
                    QCOMPARE(x, -1);
                    continue;
                }
                QCOMPARE(columnHeader("XLS", x, lang), columnHeader("DAT", c, lang));
            }
        QCOMPARE(errorCodeColumn("XLS"), 21);
        QCOMPARE(errorCodeColumn("DAT"), 22);
    }

    void resetLeavesNothingOfTheEarlierTable()
    {
        GridData grid(41, 51);
        for (int r = 0; r < 51; ++r)
            for (int c = 0; c < 41; ++c)
                grid.setCell(c, r, QString("x%1").arg(r));
        // Language 1 gives English headers. A grid full of "x<row>" text checks that no old cell
        // survives.
        resetTable(grid, "XLS", 1);
        QCOMPARE(grid.rowCount(), 2);
        QCOMPARE(grid.colCount(), 41);
        QCOMPARE(grid.cell(0, 0), QString("Weld No"));
        QCOMPARE(grid.cell(21, 0), QString("Error code"));
        // After a reset there is one empty spare row under the header.
        QCOMPARE(grid.rowCells(1), QStringList(41, QString()));
        // Rows added after the reset are empty too, so the old rows are gone from storage and not
        // merely hidden.
        grid.setRowCount(5);
        QCOMPARE(grid.rowCells(4), QStringList(41, QString()));
    }

    // The header row is drawn like the cells: from the left edge, clipped on
    // the right, never centred and cut at both ends.
    void headerRowStartsAtTheLeftEdge()
    {
        StringGrid grid;
        QVERIFY(grid.horizontalHeader()->defaultAlignment() & Qt::AlignLeft);
        QCOMPARE(grid.horizontalHeader()->textElideMode(), Qt::ElideNone);
    }

    void resetClearsTheColumnWidths()
    {
        TMForm form;
        form.ColumnMaxWidth.fill(77);
        // Only the first AutoWidthColumns entries are zeroed.
        form.ResetWeldTable("XLS");
        for (int c = 0; c < AutoWidthColumns; ++c)
            QCOMPARE(form.ColumnMaxWidth[c], 0);
        QCOMPARE(form.ColumnMaxWidth[17], 77); // entries past 16 are never used
    }

    void widestCellDecidesWidthOfColumnsUpTo16()
    {
        TMForm form;
        form.ResetWeldTable("DAT");
        GridData &g = form.Grid->cellsData();
        g.setRowCount(4);
        const QString wide = QString(40, 'W');
        // Column 16 holds cells of different widths. The widest, forty W's, must win whatever its
        // row, while the same text in column 17 must be ignored.
        g.setCell(16, 1, "12");
        g.setCell(16, 2, wide);
        g.setCell(16, 3, "3");
        g.setCell(17, 3, wide);
        // An empty cell in column 0 leaves its maximum at 0.
        g.setCell(0, 1, QString());
        ColumnWidthTracker tracker(form.Grid->font(), form.ColumnMaxWidth);
        for (int r = 1; r < 4; ++r)
            tracker.trackRow(g, r);
        QCOMPARE(form.ColumnMaxWidth[16], form.Grid->textWidth(wide));
        QCOMPARE(form.ColumnMaxWidth[0], 0);
        const int col17 = form.Grid->colWidth(17);
        // Each tracked column gets its widest text plus 5 pixels, in both grids; column 17 keeps
        // the width it had.
        form.ApplyColumnMaxWidths();
        QCOMPARE(form.Grid->colWidth(16), form.Grid->textWidth(wide) + 5);
        QCOMPARE(form.StringGridFiltr->colWidth(16), form.Grid->textWidth(wide) + 5);
        QCOMPARE(form.Grid->colWidth(17), col17);
    }

    // Which grid counts as shown, and what a header refresh does to it.
    void headersGoToTheShownGridOnly_data()
    {
        QTest::addColumn<bool>("gridVisible");
        QTest::addColumn<bool>("filtrVisible");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("gridHeader21");
        QTest::addColumn<QString>("filtrHeader21");
        QTest::newRow("grid, dat") << true << false << "DAT"
                                   << "Weld Evaluation"
                                   << "old";
        QTest::newRow("grid, xls") << true << false << "XLS"
                                   << "Error code"
                                   << "old";
        QTest::newRow("filter, dat") << false << true << "DAT"
                                     << "old"
                                     << "Weld Evaluation";
        QTest::newRow("both") << true << true << "DAT"
                              << "old"
                              << "old";
        QTest::newRow("neither") << false << false << "DAT"
                                 << "old"
                                 << "old";
    }
    void headersGoToTheShownGridOnly()
    {
        QFETCH(bool, gridVisible);
        QFETCH(bool, filtrVisible);
        QFETCH(QString, kind);
        QFETCH(QString, gridHeader21);
        QFETCH(QString, filtrHeader21);
        TMForm form;
        // English headers, so the expected texts can be compared in one language.
        form.UiLanguage = 1;
        form.Grid->setCell(21, 0, "old");
        form.Grid->setCell(40, 0, "old40");
        form.StringGridFiltr->setCell(21, 0, "old");
        form.Grid->setVisible(gridVisible);
        form.StringGridFiltr->setVisible(filtrVisible);
        form.DataKind = kind;
        form.SetGridHeaders();
        QCOMPARE(form.Grid->cell(21, 0), gridHeader21);
        QCOMPARE(form.StringGridFiltr->cell(21, 0), filtrHeader21);
        // Column 40 is cleared for XLS, which has no such column, and gets its DAT header
        // otherwise.
        if (gridVisible && !filtrVisible)
            QCOMPARE(form.Grid->cell(40, 0),
                     kind == "XLS" ? QString() : QString("Supply Freq [Hz]"));
        // The model's horizontal header mirrors cells row 0.
        QCOMPARE(form.Grid->model()->headerData(21, Qt::Horizontal).toString(), gridHeader21);
    }

    void mainWindowResetShowsOnlyGridAndClearsFilterLists()
    {
        TMForm form;
        QVERIFY(form.DetailsPanel); // made at its first use
        auto *codes = form.findChild<QComboBox *>("ComboKodBledu");
        QVERIFY(codes);
        codes->addItems({"00", "07"});
        form.Grid->hide();
        form.StringGridFiltr->show();
        form.Grid->setRowCount(30);
        form.Grid->setCell(3, 29, "Jan");
        // The reset brings back Grid and hides the filter grid. It leaves the header plus one
        // spare row, writes the Polish DAT headers and empties the error-code list.
        form.ResetWeldTable("DAT");
        QCOMPARE(form.DataKind, QString("DAT"));
        QVERIFY(!form.Grid->isHidden());
        QVERIFY(form.StringGridFiltr->isHidden());
        QCOMPARE(form.ShownGrid(), form.Grid);
        QCOMPARE(form.Grid->rowCount(), 2);
        QCOMPARE(form.Grid->model()->rowCount(), 1);
        QCOMPARE(form.Grid->cell(0, 0), QString("Nr zgrzewu"));
        QCOMPARE(codes->count(), 0);
    }
};

// Widgets are shown here, so the test needs a full application.
QTEST_MAIN(TestWeldTable)
#include "tst_weldtable.moc"
