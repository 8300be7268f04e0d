// The weld table's cell storage: one block per row, in Windows-1250 bytes or
// UTF-16, shared between copies; the model that tells the views of changes.
#include "records/GridData.h"
#include "records/GridModel.h"

#include <QSignalSpy>
#include <QtTest>
#include <functional>

namespace {

// The cells as QStrings, whatever the storage.
QStringList cellsOf(const GridData &g, int row)
{
    return g.rowCells(row);
}

QStringList row41(std::initializer_list<std::pair<int, QString>> cells)
{
    QStringList out(41);
    for (const auto &[c, text] : cells)
        out[c] = text;
    return out;
}

// A measurement series: 32 fields of 7 characters, from `field(k)`.
QString series(const std::function<QString(int)> &field)
{
    QString out;
    for (int k = 0; k < 32; ++k)
        out += field(k);
    return out;
}

} // namespace

class TestGridData : public QObject {
    Q_OBJECT
private slots:
    // Whatever a row holds comes back as it was put in, read whole, cell by
    // cell or through a view.
    void cellsComeBackAsWritten_data()
    {
        QTest::addColumn<QStringList>("cells");
        QTest::newRow("empty row") << QStringList(41);
        QTest::newRow("ASCII") << row41({{0, "  12"}, {3, "Jan"}, {40, "last"}});
        QTest::newRow("Polish letters (Windows-1250)")
            << row41({{3, "Łukasz Żółć"}, {4, "01 Gdańsk"}, {5, "€ „x”"}});
        QTest::newRow("outside the code page (UTF-16 row)")
            << row41({{3, "Дмитрий"}, {4, "Łódź"}, {23, "😀 ok"}});
        QTest::newRow("control characters and ; kept")
            << row41({{1, QString("a;b\tc\r\n")}, {2, QString(1, QChar(0))}});
        QTest::newRow("texts past 65535 characters")
            << row41({{0, QString(40000, 'a')}, {20, QString(30000, 'b')}, {40, "end"}});
        QTest::newRow("wide and long") << row41({{0, QString(70000, QChar(0x0416))}, {1, "x"}});
        QTest::newRow("only the first cell") << row41({{0, "x"}});
        // A weld's row: many short cells, together past several multiples
        // of 256 characters.
        QStringList weld(41);
        for (int c = 0; c < 41; ++c)
            weld[c] = QStringLiteral("c%1 ").arg(c).repeated(c % 7 + 1);
        QTest::newRow("short cells, the row past 256 characters") << weld;
        QTest::newRow("cells of 255 and 256 characters")
            << row41({{0, QString(255, 'a')}, {1, QString(256, 'b')}, {2, "c"}, {40, "x"}});
        QTest::newRow("cells ending on multiples of 256") << row41({{0, QString(255, 'a')},
                                                                    {1, "b"},
                                                                    {2, QString(255, 'c')},
                                                                    {3, "d"},
                                                                    {4, QString(256, 'e')},
                                                                    {9, QString(255, 'f')},
                                                                    {40, "x"}});
        QStringList wideWeld(weld);
        wideWeld[3] = QString(200, QChar(0x0414)); // Д
        QTest::newRow("short cells of a UTF-16 row") << wideWeld;
        // Measurement series are held as their numbers: every form comes
        // back as it was, and texts that only look like one stay texts.
        const QString downloaded = series([](int k) {
            return (k == 5 ? QStringLiteral("???") : QString::number(k * 37.3, 'f', 1))
                .leftJustified(7);
        });
        const QString wholeNumbers =
            series([](int k) { return QString::number(k * 1000).rightJustified(7); });
        const QString comma = series([](int k) {
            return QString::number(k * 102.5 + 0.2, 'f', 1).replace('.', ',').leftJustified(7);
        });
        QTest::newRow("measurement series")
            << row41({{3, "Jan"}, {37, downloaded}, {38, comma}, {39, wholeNumbers}, {40, "x"}});
        const QString small = series([](int k) {
            return (k % 9 == 0 ? QStringLiteral("???") : QString::number(k * 12.7, 'f', 1))
                .leftJustified(7);
        });
        const QString largest = series([](int k) {
            return QString::number(k < 16 ? 409.4 : 409.5, 'f', 1).rightJustified(7);
        });
        QTest::newRow("small measurement values")
            << row41({{37, small}, {38, largest}, {39, QString(small).replace('.', ',')}});
        QTest::newRow("series in a UTF-16 row") << row41({{3, "Дмитрий"}, {37, downloaded}});
        const auto changed = [&downloaded](int at, const QString &text) {
            return QString(downloaded).replace(at, text.size(), text);
        };
        QTest::newRow("texts that only look like series")
            << row41({{30, changed(0, "0012.5 ")},    // leading zeros
                      {31, changed(7, "  1.5  ")},    // blanks on both sides
                      {32, changed(14, "  99999")},   // too large, and aligned otherwise
                      {33, changed(21, "1.25   ")},   // two decimals
                      {34, changed(28, "12     ")},   // whole among tenths
                      {35, changed(35, "1,5    ")},   // comma among points
                      {36, downloaded.left(223)},     // one short
                      {37, changed(42, "-1.0   ")},   // a sign
                      {38, QString(224, ' ')},        // blanks only
                      {39, changed(49, "3.ä    ")}}); // a character past ASCII
    }
    void cellsComeBackAsWritten()
    {
        QFETCH(QStringList, cells);
        GridData g(41, 3);
        g.setRowCells(1, cells);
        QCOMPARE(cellsOf(g, 1), cells);
        for (int c = 0; c < 41; ++c) {
            QCOMPARE(g.cell(c, 1), cells[c]);
            QVERIFY(g.cellView(c, 1) == cells[c]);
            QCOMPARE(g.cellView(c, 1).toString(), cells[c]);
        }
        // Written one cell at a time, from the right, the same row.
        for (int c = 40; c >= 0; --c)
            g.setCell(c, 2, cells[c]);
        QCOMPARE(cellsOf(g, 2), cells);
        QCOMPARE(g.row(2), std::vector<QString>(cells.begin(), cells.end()));
        QCOMPARE(g.isRowEmpty(2), cells == QStringList(41));
    }

    // A cell set to a text outside the code page turns its row to UTF-16, and
    // setting it back turns it to bytes again; the other cells never change.
    void rowChangesItsStorageWithItsTexts()
    {
        GridData g(41, 2);
        g.setRowCells(1, row41({{3, "Żółw"}, {40, "x"}}));
        QVERIFY(g.cellView(3, 1).cp1250());
        g.setCell(5, 1, QStringLiteral("Ωmega"));
        QVERIFY(g.cellView(3, 1).utf16());
        QCOMPARE(cellsOf(g, 1), row41({{3, "Żółw"}, {5, "Ωmega"}, {40, "x"}}));
        g.setCell(5, 1, QStringLiteral("Omega"));
        QVERIFY(g.cellView(3, 1).cp1250());
        QCOMPARE(cellsOf(g, 1), row41({{3, "Żółw"}, {5, "Omega"}, {40, "x"}}));
        g.setCell(40, 1, QString());
        g.setCell(3, 1, QString());
        g.setCell(5, 1, QString());
        QVERIFY(g.isRowEmpty(1));
    }

    // Out of range: reads are empty, writes change nothing.
    void outOfRange()
    {
        GridData g(3, 2);
        g.setCell(3, 1, QStringLiteral("x"));
        g.setCell(0, 2, QStringLiteral("x"));
        g.setCell(-1, 0, QStringLiteral("x"));
        for (int r = 0; r < 2; ++r)
            QVERIFY(g.isRowEmpty(r));
        QVERIFY(g.cell(5, 0).isEmpty());
        QVERIFY(g.cellView(0, 9).isEmpty());
        QVERIFY(g.rowCells(7).isEmpty());
    }

    // A copied row is shared until either side changes it; a change on one
    // side never shows on the other.
    void copiedRowsAreIndependent()
    {
        GridData full(41, 3);
        full.setRowCells(1, row41({{3, "Jan"}, {40, "s"}}));
        full.setRowCells(2, row41({{3, "Ewa"}}));
        GridData copy(41, 3);
        copy.copyRow(1, full, 2);
        copy.copyRow(2, full, 1);
        QCOMPARE(copy.cellView(3, 1).cp1250(), full.cellView(3, 2).cp1250()); // shared
        copy.setCell(3, 1, QStringLiteral("Adam"));
        QCOMPARE(full.cell(3, 2), QStringLiteral("Ewa"));
        full.setCell(40, 1, QStringLiteral("changed"));
        QCOMPARE(copy.cell(40, 2), QStringLiteral("s"));
        copy.copyRow(2, full, 99); // no such row: emptied
        QVERIFY(copy.isRowEmpty(2));

        // Into a narrower grid, the cells past its width are dropped.
        GridData narrow(4, 2);
        narrow.copyRow(1, full, 1);
        QCOMPARE(narrow.rowCells(1), (QStringList{"", "", "", "Jan"}));
        narrow.setColCount(41);
        QVERIFY(narrow.cell(40, 1).isEmpty());
    }

    // A copy of the whole grid (the loaded file's copy, a table kept aside)
    // and the grid it came from: whatever changes one, the other keeps its
    // rows, row count and cells.
    void wholeCopiesAreIndependent_data()
    {
        QTest::addColumn<std::function<void(GridData &)>>("change");
        QTest::addColumn<bool>("changeTheCopy");
        const QList<std::pair<const char *, std::function<void(GridData &)>>> changes{
            {"setCell", [](GridData &g) { g.setCell(3, 2, QStringLiteral("Adam")); }},
            {"setRowCells",
             [](GridData &g) {
                 g.setRowCells(1, row41({{0, "new"}}));
             }},
            {"copyRow", [](GridData &g) { g.copyRow(1, g, 3); }},
            {"more rows", [](GridData &g) { g.setRowCount(10); }},
            {"fewer rows", [](GridData &g) { g.setRowCount(2); }},
            {"removeRow", [](GridData &g) { g.removeRow(1); }},
            {"removeRows",
             [](GridData &g) {
                 g.removeRows({1, 3});
             }},
            {"clearCells", [](GridData &g) { g.clearCells(); }},
            {"fewer columns", [](GridData &g) { g.setColCount(3); }},
            {"reserveRows", [](GridData &g) { g.reserveRows(1000); }},
            {"assigned", [](GridData &g) { g = GridData(41, 5); }},
        };
        for (const auto &[name, change] : changes) {
            QTest::addRow("%s of the copy", name) << change << true;
            QTest::addRow("%s of the grid", name) << change << false;
        }
    }
    void wholeCopiesAreIndependent()
    {
        QFETCH(std::function<void(GridData &)>, change);
        QFETCH(bool, changeTheCopy);
        GridData grid(41, 4);
        grid.setRowCells(0, row41({{0, "Nr"}, {3, "Operator"}}));
        grid.setRowCells(1, row41({{3, "Jan"}, {40, "s"}}));
        grid.setRowCells(2, row41({{3, "Ewa"}}));
        grid.setRowCells(3, row41({{3, "Dmitrij"}, {4, "Дмитрий"}}));
        std::vector<QStringList> before;
        for (int r = 0; r < grid.rowCount(); ++r)
            before.push_back(grid.rowCells(r));
        GridData copy(grid);
        QCOMPARE(copy.cellView(3, 1).cp1250(), grid.cellView(3, 1).cp1250()); // shared
        change(changeTheCopy ? copy : grid);
        const GridData &kept = changeTheCopy ? grid : copy;
        QCOMPARE(kept.rowCount(), 4);
        QCOMPARE(kept.colCount(), 41);
        for (int r = 0; r < kept.rowCount(); ++r)
            QCOMPARE(kept.rowCells(r), before[size_t(r)]);
        // What was changed takes rows of its own again.
        GridData &changed = changeTheCopy ? copy : grid;
        changed.setRowCount(4);
        changed.setCell(0, 1, QStringLiteral("again"));
        QCOMPARE(changed.cell(0, 1), QStringLiteral("again"));
        QCOMPARE(kept.rowCells(1), before[1]);
    }

    void columnCountChanges()
    {
        GridData g(41, 2);
        g.setRowCells(1, row41({{0, "a"}, {10, "b"}, {40, "c"}}));
        g.setColCount(11);
        QCOMPARE(g.rowCells(1).size(), 11);
        QCOMPARE(g.cell(10, 1), QStringLiteral("b"));
        g.setColCount(41); // what was dropped does not come back
        QCOMPARE(g.rowCells(1), row41({{0, "a"}, {10, "b"}}));
    }

    // Rows removed in one pass leave what removing them one by one leaves.
    void removeRowsAtOnce_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<std::vector<int>>("remove");
        QTest::newRow("some") << 6 << std::vector<int>{4, 1, 4, 2};
        QTest::newRow("all welds") << 5 << std::vector<int>{1, 2, 3, 4};
        QTest::newRow("header and weld of two") << 2 << std::vector<int>{0, 1};
        QTest::newRow("header") << 4 << std::vector<int>{0};
        QTest::newRow("out of range") << 3 << std::vector<int>{-1, 3, 7};
        QTest::newRow("none") << 3 << std::vector<int>{};
    }
    void removeRowsAtOnce()
    {
        QFETCH(int, rows);
        QFETCH(std::vector<int>, remove);
        GridData once(41, rows), oneByOne(41, rows);
        for (int r = 0; r < rows; ++r) {
            once.setCell(0, r, QString::number(r));
            oneByOne.setCell(0, r, QString::number(r));
        }
        once.removeRows(remove);
        std::vector<int> sorted = remove;
        std::sort(sorted.begin(), sorted.end(), std::greater<>());
        sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
        for (int r : sorted)
            oneByOne.removeRow(r);
        QCOMPARE(once.rowCount(), oneByOne.rowCount());
        for (int r = 0; r < once.rowCount(); ++r)
            QCOMPARE(once.cell(0, r), oneByOne.cell(0, r));
    }

    // Rows changed over and over (their old blocks are left behind and
    // packed away now and then) keep their texts, and so do the copies taken
    // of the grid on the way.
    void manyChangesKeepEveryText()
    {
        constexpr int Rows = 500;
        GridData g(41, Rows + 1);
        std::vector<QStringList> expected(Rows + 1, QStringList(41));
        for (int r = 1; r <= Rows; ++r) {
            expected[r][40] = QString(1000, QLatin1Char('a' + r % 26));
            g.setRowCells(r, expected[r]);
        }
        GridData before = g;
        const std::vector<QStringList> expectedBefore = expected;
        GridData assigned(3, 2);
        for (int n = 0; n < 40000; ++n) {
            const int r = 1 + n * 7919 % Rows;
            const int c = n % 41;
            const QString text =
                n % 5 ? QStringLiteral("v%1").arg(n) : QStringLiteral("Ω%1").arg(n);
            g.setCell(c, r, text);
            expected[r][c] = text;
            if (n == 20000)
                assigned = g;
        }
        for (int r = 1; r <= Rows; ++r) {
            QCOMPARE(g.rowCells(r), expected[r]);
            QCOMPARE(before.rowCells(r), expectedBefore[r]);
        }
        QCOMPARE(assigned.colCount(), 41);
        assigned.setCell(0, 1, QStringLiteral("own"));
        QCOMPARE(assigned.cell(0, 1), QStringLiteral("own"));
        QVERIFY(g.cell(0, 1) != QStringLiteral("own"));

        GridData moved = std::move(g);
        QCOMPARE(moved.rowCells(Rows), expected[Rows]);
        moved.setRowCount(GridData::MinRowCount);
        moved.clearCells();
        QVERIFY(moved.isRowEmpty(1));
        QCOMPARE(before.rowCells(Rows), expectedBefore[Rows]);
    }

    // Rows of any number of short cells, in tables of as many columns,
    // come back whole (the offsets of short cells are held in less room
    // from 9 to 64 cells).
    void shortCellsInTablesOfAnyWidth_data()
    {
        QTest::addColumn<int>("columns");
        for (const int columns : {1, 8, 9, 63, 64, 65, 100})
            QTest::addRow("%d columns", columns) << columns;
    }
    void shortCellsInTablesOfAnyWidth()
    {
        QFETCH(int, columns);
        QStringList cells;
        for (int c = 0; c < columns; ++c)
            cells << (c % 5 == 4 ? QString() : QString(c * 37 % 256, QChar('a' + c % 26)));
        cells.last() = QStringLiteral("end");
        GridData g(columns, 2);
        g.setRowCells(1, cells);
        QCOMPARE(g.rowCells(1), cells);
        for (int c = 0; c < columns; ++c)
            QVERIFY2(g.cellView(c, 1) == cells[c], qPrintable(QString::number(c)));
        // A copy shares the row; a change of one cell leaves the copy as it was.
        GridData copy(g);
        g.setCell(columns - 1, 1, QString(300, 'z'));
        QCOMPARE(copy.rowCells(1), cells);
        cells.last() = QString(300, 'z');
        QCOMPARE(g.rowCells(1), cells);
    }

    // The builder readers use gives the rows setRowCells gives, and starts
    // each row afresh.
    void builderRows()
    {
        GridData g(41, 3);
        GridData::RowBuilder b(41);
        b.addCp1250("\xA3\xF3\x64\x9F", 4); // Łódź
        b.addEmpty();
        b.addCp1250("63", 2, 2);
        b.addText(QStringLiteral("Ω"));
        b.addCp1250("ok", 2);
        g.setRow(1, b);
        QCOMPARE(g.rowCells(1).mid(0, 6), (QStringList{"Łódź", "", "  63", "Ω", "ok", ""}));
        b.addText(QStringLiteral("next"));
        g.setRow(2, b);
        QCOMPARE(g.rowCells(2), row41({{0, "next"}}));
        QVERIFY(g.cellView(0, 2).cp1250());
    }

    // Rows a transfer adds one by one reach the views in batches: the model
    // tells of the rows added and changed since the last batch together, and
    // of the rest when the batching ends; taking rows away tells of what was
    // held first.
    void modelTellsOfAddedRowsInBatches()
    {
        GridModel model;
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        {
            const GridModel::BatchedUpdates batch(model);
            for (int r = 1; r <= 50; ++r) {
                model.cells().setCell(0, r, QString::number(r));
                model.refreshRow(r);
                model.setGridRowCount(model.gridRowCount() + 1);
            }
            QCOMPARE(model.rowCount(), 1); // the views know the first spare row only
            QCOMPARE(inserted.count() + changed.count(), 0);
            model.flushUpdates();
            QCOMPARE(model.rowCount(), 51);
            QCOMPARE(inserted.count(), 1);
            QCOMPARE(inserted[0][1].toInt(), 1);
            QCOMPARE(inserted[0][2].toInt(), 50);
            QCOMPARE(changed.count(), 1);
            QCOMPARE(changed[0][0].toModelIndex().row(), 0);
            QCOMPARE(changed[0][1].toModelIndex().row(), 49);

            model.setGridRowCount(model.gridRowCount() + 5);
            QCOMPARE(model.rowCount(), 51);
            QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
            model.setGridRowCount(model.gridRowCount() - 2);
            QCOMPARE(inserted.count(), 2);
            QCOMPARE(removed.count(), 1);
            QCOMPARE(model.rowCount(), 54);
            model.setGridRowCount(model.gridRowCount() + 1);
        }
        QCOMPARE(inserted.count(), 3);
        QCOMPARE(model.rowCount(), model.gridRowCount() - 1);
        QCOMPARE(model.data(model.index(49, 0), Qt::DisplayRole).toString(), QStringLiteral("50"));
        // Without a batch, each change is told at once.
        model.setGridRowCount(model.gridRowCount() + 1);
        QCOMPARE(inserted.count(), 4);
    }
};

QTEST_GUILESS_MAIN(TestGridData)
#include "tst_griddata.moc"
