/*
 * Checks the weld filters against a seven-row table: fixture builds a 41-column grid of one header
 * row and six welds, and filteredRows runs Filters::applyFilter into a fresh two-row target and
 * returns the full-table row each copied weld came from. The data-driven cases tick one or more
 * criteria and list the rows expected to pass. Further slots cover the error column for XLS data,
 * a single-weld table, the target's header and size, sharing between the copy and the full table,
 * edits and deletions routed through the source map, matching of non-ASCII values, the location's
 * display text and the mask bits.
 */
#include "records/Filters.h"
#include "records/GridData.h"

#include <QtTest>

using Filters::Criteria;

namespace {

// One weld's texts, which fixture writes into column 1 (date, day-month-year), 3 (operator), 4
// (location), 5 (reference) and the error column.
struct Weld {
    const char *date, *op, *location, *reference, *error;
};

// Six welds around month and year ends; the last has no date.
const Weld Welds[] = {
    {"05-03-2019", "Jan", "01 Budowa A", "R1", "0"},
    {"31-03-2019", " Jan", "02 Budowa B", "R2", "16"},
    {"01-04-2019", "Adam", "   Budowa A", "R1", "0"},
    {"31-12-2019", "Jan", "01 Budowa A", "R1", "3"},
    {"01-01-2020", "Adam", "01 Budowa A", "R2", "0"},
    {"", "Jan", "03 Budowa C", "R1", "0"},
};

// Every cell first gets a text naming its row and column, such as "r3c40", so filteredRows can
// tell a copied row from any other; the weld fields then overwrite five of them. With errorColumn
// 21, column 22 holds only "rNc22" texts, which match no error code.
GridData fixture(int errorColumn = 22)
{
    GridData grid(41, 1 + int(std::size(Welds)));
    for (int c = 0; c < 41; ++c)
        grid.setCell(c, 0, QStringLiteral("h%1").arg(c));
    int r = 1;
    for (const Weld &w : Welds) {
        for (int c = 0; c < 41; ++c)
            grid.setCell(c, r, QStringLiteral("r%1c%2").arg(r).arg(c));
        grid.setCell(1, r, QString::fromUtf8(w.date));
        grid.setCell(3, r, QString::fromUtf8(w.op));
        grid.setCell(4, r, QString::fromUtf8(w.location));
        grid.setCell(5, r, QString::fromUtf8(w.reference));
        grid.setCell(errorColumn, r, QString::fromUtf8(w.error));
        ++r;
    }
    return grid;
}

// Returns the source rows of the copied welds, dropping source[0], the header's. It returns -1
// when applyFilter fails, -2 when the map and the target differ in length, and -3 when a copied
// row differs from its source. When no weld passes, the target keeps one emptied row mapped to 0,
// so the result is {0}.
std::vector<int> filteredRows(const GridData &grid, const Criteria &c)
{
    GridData target(41, 2);
    std::vector<int> source;
    if (!Filters::applyFilter(grid, c, target, source))
        return {-1};
    // source must map every target row, header included, so its length equals the target's row
    // count.
    if (int(source.size()) != target.rowCount())
        return {-2};
    // Each copied row holds all cells of its source row.
    for (int r = 1; r < target.rowCount(); ++r)
        if (source[size_t(r)] != 0 && target.row(r) != grid.row(source[size_t(r)]))
            return {-3};
    return {source.begin() + 1, source.end()};
}

} // namespace

// Q_DECLARE_METATYPE lets QTest columns and QFETCH carry these two types.
Q_DECLARE_METATYPE(Criteria)
Q_DECLARE_METATYPE(std::vector<int>)

class TestFilters : public QObject {
    Q_OBJECT
private slots:
    void filters_data()
    {
        QTest::addColumn<Criteria>("criteria");
        QTest::addColumn<std::vector<int>>("rows");
        using namespace Filters;
        // Every case starts from DAT data with both dates at "00-00-0000", the value an unchosen
        // date holds.
        auto with = [](int mask) {
            Criteria c;
            c.mask = mask;
            c.dataKind = QStringLiteral("DAT");
            c.fromDate = c.toDate = QStringLiteral("00-00-0000");
            return c;
        };
        Criteria c = with(0);
        c.operatorName = QStringLiteral("Jan"); // unticked: no effect
        QTest::newRow("no box ticked") << c << std::vector<int>{1, 2, 3, 4, 5, 6};
        c = with(ByOperator);
        c.operatorName = QStringLiteral("Jan");
        // Row 2's " Jan" has a leading blank and fails, so the operator must match exactly.
        QTest::newRow("operator, exact") << c << std::vector<int>{1, 4, 6};
        c = with(ByLocation);
        c.location = QStringLiteral("Budowa A");
        // Matched against the display text: "01 Budowa A" and "   Budowa A" both show "Budowa A",
        // while "02 Budowa B" and "03 Budowa C" do not.
        QTest::newRow("location display text") << c << std::vector<int>{1, 3, 4, 5};
        c = with(ByReference);
        c.reference = QStringLiteral("R1");
        QTest::newRow("reference") << c << std::vector<int>{1, 3, 4, 6};
        c = with(ByErrorCode);
        c.errorCode = QStringLiteral("0");
        // The codes "16" and "3" of rows 2 and 4 fail.
        QTest::newRow("error code") << c << std::vector<int>{1, 3, 5, 6};
        c = with(FromDate | ToDate);
        c.fromDate = QStringLiteral("01-03-2019");
        c.toDate = QStringLiteral("31-03-2019");
        // Both ends are inclusive: 05-03 and 31-03 pass, 01-04 fails, and undated row 6 fails.
        QTest::newRow("March, not 1 April") << c << std::vector<int>{1, 2};
        c.fromDate = QStringLiteral("06-03-2019");
        QTest::newRow("from 6 March") << c << std::vector<int>{2};
        c.fromDate = QStringLiteral("01-04-2019");
        c.toDate = QStringLiteral("31-12-2019");
        // Across the year end: 31-12-2019 passes and 01-01-2020 does not.
        QTest::newRow("to 31 December, not 1 January") << c << std::vector<int>{3, 4};
        c = with(FromDate);
        c.fromDate = QStringLiteral("01-01-2020");
        QTest::newRow("from 1 January") << c << std::vector<int>{5};
        c = with(FromDate);
        // An unset from date bounds nothing, yet undated row 6 still fails, leaving rows 1 to 5.
        QTest::newRow("from, never chosen") << c << std::vector<int>{1, 2, 3, 4, 5};
        c = with(ToDate);
        // An unset to date lets no row through.
        QTest::newRow("to, never chosen") << c << std::vector<int>{0};
        c = with(FromDate | ToDate);
        c.fromDate = QStringLiteral("31-12-2019");
        c.toDate = QStringLiteral("01-03-2019");
        QTest::newRow("start after end") << c << std::vector<int>{0};
        c = with(ByOperator | ByErrorCode | FromDate);
        c.operatorName = QStringLiteral("Jan");
        c.errorCode = QStringLiteral("0");
        c.fromDate = QStringLiteral("01-01-2019");
        // Traced: "Jan" gives rows 1, 4 and 6; error "0" leaves 1 and 6; the from date drops
        // undated row 6.
        QTest::newRow("combined") << c << std::vector<int>{1};
        c = with(ByOperator | ByLocation | ByReference | ByErrorCode | FromDate | ToDate);
        c.operatorName = QStringLiteral("Adam");
        c.location = QStringLiteral("Budowa A");
        c.reference = QStringLiteral("R2");
        c.errorCode = QStringLiteral("0");
        c.fromDate = QStringLiteral("31-12-2019");
        c.toDate = QStringLiteral("01-01-2020");
        // Row 3 is also Adam at Budowa A with code 0, but it fails on reference R1 and on its date
        // 01-04-2019.
        QTest::newRow("all six") << c << std::vector<int>{5};
        c = with(FromDate);
        c.fromDate = QStringLiteral("xx-01-2019");
        // A from date that does not parse passes no row.
        QTest::newRow("range not a date") << c << std::vector<int>{0};
    }
    void filters()
    {
        QFETCH(Criteria, criteria);
        QTEST(filteredRows(fixture(), criteria), "rows");
    }

    // With the code "16" in column 21, XLS data finds row 2. DAT data reads column 22, which holds
    // only "rNc22", and finds none.
    void xlsErrorColumn()
    {
        Criteria c;
        c.mask = Filters::ByErrorCode;
        c.errorCode = QStringLiteral("16");
        c.dataKind = QStringLiteral("XLS");
        QCOMPARE(filteredRows(fixture(21), c), (std::vector<int>{2}));
        c.dataKind = QStringLiteral("DAT");
        QCOMPARE(filteredRows(fixture(21), c), (std::vector<int>{0}));
    }

    // Day "5" lacks its leading zero, so row 1 fails even an unset from date. Rows 2 to 5 remain,
    // and undated row 6 fails.
    void rowWithBadDateDropsOnDateFilter()
    {
        GridData grid = fixture();
        grid.setCell(1, 1, QStringLiteral("5-03-2019"));
        Criteria c;
        c.mask = Filters::FromDate;
        c.fromDate = QStringLiteral("00-00-0000");
        QCOMPARE(filteredRows(grid, c), (std::vector<int>{2, 3, 4, 5}));
    }

    // A table of a header and one weld makes applyFilter return false, yet it still resets the
    // target to two rows with row 1 emptied and the map to {0, 0}.
    void tableOfOneWeldIsNotFiltered()
    {
        GridData grid(41, 2);
        grid.setCell(3, 1, QStringLiteral("Jan"));
        GridData target(41, 5);
        target.setCell(3, 1, QStringLiteral("old"));
        std::vector<int> source{7, 7, 7};
        QVERIFY(!Filters::applyFilter(grid, Criteria{}, target, source));
        QCOMPARE(target.rowCount(), 2);
        QVERIFY(target.cell(3, 1).isEmpty());
        QCOMPARE(source, (std::vector<int>{0, 0}));
    }

    // The target keeps its own header and takes the table's 41 columns. Its 200 rows shrink to the
    // header plus six welds, so row 150's text is gone.
    void headerRowLeftAndOldRowsDropped()
    {
        GridData target(30, 200);
        target.setCell(0, 0, QStringLiteral("header"));
        target.setCell(0, 150, QStringLiteral("stale"));
        std::vector<int> source;
        QVERIFY(Filters::applyFilter(fixture(), Criteria{}, target, source));
        QCOMPARE(target.colCount(), 41);
        QCOMPARE(target.rowCount(), 7);
        QCOMPARE(target.cell(0, 0), QStringLiteral("header"));
        QCOMPARE(target.cell(40, 6), QStringLiteral("r6c40"));
    }

    // A copy that every row passes shares the table's rows, under the
    // table's header row when it had none of its own; edits of either stay
    // their own.
    void copyOfEveryRowSharesTheTable()
    {
        GridData full = fixture();
        full.setCell(0, 0, QStringLiteral("Nr"));
        GridData copy(41, 2);
        std::vector<int> source;
        QVERIFY(Filters::applyFilter(full, Criteria{}, copy, source));
        QCOMPARE(copy.rowCount(), full.rowCount());
        QCOMPARE(copy.cell(0, 0), QStringLiteral("Nr"));
        // Equal byte pointers show that the copied row shares storage with the full table.
        QCOMPARE(copy.cellView(40, 6).cp1250(), full.cellView(40, 6).cp1250());
        // Copy row 2 maps to full row 2, so the edit lands there as well.
        Filters::writeThrough(full, copy, source, 4, 2, QStringLiteral("07 Plac"));
        QCOMPARE(full.cell(4, 2), QStringLiteral("07 Plac"));
        full.setCell(4, 3, QStringLiteral("full only"));
        QVERIFY(copy.cell(4, 3) != QStringLiteral("full only"));
    }

    void editsAndDeletionsReachTheFullTable()
    {
        GridData full = fixture();
        Criteria c;
        c.mask = Filters::ByOperator;
        c.operatorName = QStringLiteral("Jan");
        GridData copy(41, 2);
        std::vector<int> source;
        QVERIFY(Filters::applyFilter(full, c, copy, source));
        // The map sends target row 1 to full row 1, row 2 to full row 4 and row 3 to full row 6,
        // with the header at 0.
        QCOMPARE(source, (std::vector<int>{0, 1, 4, 6}));

        // An edit in the copy survives the next filter run.
        Filters::writeThrough(full, copy, source, 4, 2, QStringLiteral("07 Plac"));
        QCOMPARE(copy.cell(4, 2), QStringLiteral("07 Plac"));
        // writeThrough sets the copy cell and, through source[2] = 4, the same column of full row
        // 4.
        QCOMPARE(full.cell(4, 4), QStringLiteral("07 Plac"));
        QVERIFY(Filters::applyFilter(full, c, copy, source));
        // The rerun copies full row 4 again, which now holds the edit.
        QCOMPARE(copy.cell(4, 2), QStringLiteral("07 Plac"));

        // Deleting copy rows 1 and 3 removes full rows 1 and 6; the rest move up.
        Filters::removeRows(full, copy, source, {3, 1});
        QCOMPARE(full.rowCount(), 5);
        QCOMPARE(copy.rowCount(), 2);
        // Full row 4 moved up to row 3, so the remaining copy row maps to 3. Full row 1 now holds
        // what was row 2.
        QCOMPARE(source, (std::vector<int>{0, 3}));
        QCOMPARE(copy.row(1), full.row(3));
        QCOMPARE(full.cell(0, 1), QStringLiteral("r2c0"));

        // The last row of the copy is emptied, not removed.
        Filters::removeRows(full, copy, source, {1});
        QCOMPARE(copy.rowCount(), 2);
        QVERIFY(copy.cell(0, 1).isEmpty());
        // With the last weld gone the map is {0, 0}. Full loses its row 3 (once row 4), so the old
        // row 5 now sits at row 3.
        QCOMPARE(source, (std::vector<int>{0, 0}));
        QCOMPARE(full.rowCount(), 4);
        QCOMPARE(full.cell(0, 3), QStringLiteral("r5c0"));
        Filters::writeThrough(full, copy, source, 3, 1, QStringLiteral("x")); // no source row
        // Full row 1, once weld 2, keeps its operator " Jan", because the copy row mapped to 0
        // writes nothing there.
        QCOMPARE(full.cell(3, 1), QStringLiteral(" Jan"));
    }

    // The chosen values match the cells whether the row holds Windows-1250
    // bytes or UTF-16, and a value the code page has no bytes for matches no
    // byte cell (it would be written as "?").
    void valuesMatchWhateverTheRowHolds_data()
    {
        QTest::addColumn<QString>("operatorCell");
        QTest::addColumn<QString>("locationCell");
        QTest::addColumn<QString>("operatorName");
        QTest::addColumn<QString>("location");
        QTest::addColumn<bool>("passes");
        QTest::newRow("Polish letters") << "Łukasz Żółć"
                                        << "01 Gdańsk"
                                        << "Łukasz Żółć"
                                        << "Gdańsk" << true;
        QTest::newRow("Cyrillic row") << "Дмитрий"
                                      << "02 Москва"
                                      << "Дмитрий"
                                      << "Москва" << true;
        QTest::newRow("letter case counts") << "Дмитрий"
                                            << "02 Москва"
                                            << "дмитрий"
                                            << "Москва" << false;
        // Location "?" matches the display text of "03 ?", so only the operator decides, and Ω
        // must not match the cell's "?".
        QTest::newRow("? is no Ω") << "?"
                                   << "03 ?"
                                   << "Ω"
                                   << "?" << false;
        QTest::newRow("Ω in the cell") << "Ω"
                                       << "03 Plac"
                                       << "Ω"
                                       << "Plac" << true;
        // There is no prefix matching: "Jank" fails against row 2 and against every other row's
        // "Jan".
        QTest::newRow("one letter more") << "Jan"
                                         << "01 Plac"
                                         << "Jank"
                                         << "Plac" << false;
    }
    void valuesMatchWhateverTheRowHolds()
    {
        QFETCH(QString, operatorCell);
        QFETCH(QString, locationCell);
        QFETCH(QString, operatorName);
        QFETCH(QString, location);
        QFETCH(bool, passes);
        GridData grid = fixture();
        // Only row 2 gets these cells, and every other row's location is a Budowa, which none of
        // the chosen locations shows. So at most row 2 passes.
        grid.setCell(3, 2, operatorCell);
        grid.setCell(4, 2, locationCell);
        Criteria c;
        c.mask = Filters::ByOperator | Filters::ByLocation;
        c.operatorName = operatorName;
        c.location = location;
        c.dataKind = QStringLiteral("DAT");
        QCOMPARE(filteredRows(grid, c), passes ? std::vector<int>{2} : std::vector<int>{0});
    }

    void locationDisplayText_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("shown");
        QTest::newRow("number and blank") << "12 Budowa"
                                          << "Budowa";
        // Only the leading characters go; the trailing blank stays.
        QTest::newRow("three blanks") << "   Budowa "
                                      << "Budowa ";
        // Tabs, returns and blanks that follow the first three characters are dropped too.
        QTest::newRow("control characters") << "01 \t\r Plac"
                                            << "Plac";
        QTest::newRow("two characters") << "ab"
                                        << "";
        // The first three characters always go, so "abc" shows nothing and "abcd" shows "d".
        QTest::newRow("three characters") << "abc"
                                          << "";
        QTest::newRow("four characters") << "abcd"
                                         << "d";
    }
    void locationDisplayText()
    {
        QFETCH(QString, location);
        QTEST(Filters::LocationDisplayText(location), "shown");
    }

    void buildMask()
    {
        QCOMPARE(Filters::buildMask(false, false, false, false, false, false), 0);
        // The first three flags set bits 0 to 2 (0x07), and the last three set bits 4 to 6 (0x70).
        QCOMPARE(Filters::buildMask(true, true, true, false, false, false), 0x07);
        QCOMPARE(Filters::buildMask(false, false, false, true, true, true), 0x70);
    }
};

// QTEST_APPLESS_MAIN runs the slots without creating a QApplication.
QTEST_APPLESS_MAIN(TestFilters)
#include "tst_filters.moc"
