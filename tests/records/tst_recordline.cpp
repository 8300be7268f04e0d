/*
 * Tests for turning one fixed-width weld record line into grid cells. RecordLine::parseInto fills
 * one grid row from the line's bytes. RecordLine::looksLikeWeld judges whether a line's head reads
 * as a weld number, date and time. The main window's ParseWeldRecordLine also fills the grid, and
 * it feeds the operator and location filter combos as well. Each data-driven slot reads its rows
 * from the matching _data slot, as QtTest requires.
 */
#include "RecordLineFixture.h"
#include "app/Mainform.h"
#include "records/GridData.h"
#include "records/RecordLine.h"
#include "records/StringGrid.h"
#include "records/WeldTable.h"

#include <QComboBox>
#include <QtTest>

class TestRecordLine : public QObject {
    Q_OBJECT
private slots:
    // Each row adds one kind of line ending to the same record, so a bare CR, a CR LF and no
    // ending at all must parse alike.
    void everyFieldLandsInItsColumn_data()
    {
        QTest::addColumn<QByteArray>("ending");
        QTest::newRow("bare") << QByteArray();
        QTest::newRow("CR") << QByteArray("\r");
        QTest::newRow("CR LF") << QByteArray("\r\n");
    }
    void everyFieldLandsInItsColumn()
    {
        QFETCH(QByteArray, ending);
        const QByteArray line = DistinctRecordLine();
        // The fixture line is exactly MinimumLength bytes before any ending is added.
        QCOMPARE(line.size(), RecordLine::MinimumLength);
        GridData grid;
        grid.setRowCount(3);
        // Column 21 is filled beforehand, and the expected cells are built with the same text, so
        // that column must still hold it after parsing. Column 37 lies past the parsed fields and
        // must survive.
        grid.setCell(21, 1, "(evaluation)");
        grid.setCell(37, 1, "series");
        RecordLine::parseInto(line + ending, grid, 1);
        const QStringList cells = DistinctRecordCells("(evaluation)");
        for (int c = 0; c < cells.size(); ++c)
            QVERIFY2(grid.cell(c, 1) == cells[c],
                     qPrintable(QString("column %1: '%2'").arg(c).arg(grid.cell(c, 1))));
        QCOMPARE(grid.cell(37, 1), QString("series")); // measurement columns untouched
        // Only row 1 is written, so the row below stays blank.
        QVERIFY(grid.rowCells(2).join(QString()).isEmpty());
        // Column 36 sits at the very end of the line, where a CR left over from the ending would
        // show.
        QVERIFY(!grid.cell(36, 1).contains('\r'));
    }

    // Junk on the line before a record can't pass for a weld; every way a
    // real welder writes its number, date and time does.
    void looksLikeWeld_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<bool>("weld");
        // Each head is 19 bytes, and the test pads it to full length with 275 'x' bytes. The date
        // may use dots, dashes or slashes, and the clock may be blank.
        QTest::newRow("dotted date") << QByteArray("  1203.04.202413:45") << true;
        QTest::newRow("dashed date") << QByteArray("999903-04-2024 1:45") << true;
        QTest::newRow("slashes") << QByteArray("   12024/04/0313:45") << true;
        QTest::newRow("no clock") << QByteArray("  12               ") << true;
        // A stray sign, letter or colon in the number or date turns the head down. So does a
        // 9-byte head, because the 'x' padding then falls inside the date and time.
        QTest::newRow("junk in the number") << QByteArray("+FgI03.04.202413:45") << false;
        QTest::newRow("letter in the date") << QByteArray("  1203.O4.202413:45") << false;
        QTest::newRow("colon in the number") << QByteArray(" 1:203.04.202413:45") << false;
        QTest::newRow("too short") << QByteArray("  1203.04") << false;
    }
    void looksLikeWeld()
    {
        QFETCH(QByteArray, head);
        QFETCH(bool, weld);
        QCOMPARE(RecordLine::looksLikeWeld(head + QByteArray(275, 'x')), weld);
    }

    void shortLineLeavesLaterFieldsEmpty()
    {
        GridData grid;
        grid.setCell(35, 1, "old");
        // Cutting the line at byte 200 ends it inside field 26, which keeps only what is there.
        // Fields 27 to 36 come out empty, and that includes the "old" text put in column 35.
        RecordLine::parseInto(DistinctRecordLine().left(200), grid, 1);
        QCOMPARE(grid.cell(26, 1), QString("TRACE-TWO-abcdef")); // cut at the line's end
        QCOMPARE(grid.cell(25, 1), QString("TRACE-ONE-abcdefghijklmnop"));
        for (int c = 27; c <= 36; ++c)
            QCOMPARE(grid.cell(c, 1), QString());
    }

    void emptyAndTinyLines()
    {
        GridData grid;
        // A lone CR or LF is taken without failing. A one-byte line puts its byte in column 0 and
        // leaves column 1 empty.
        RecordLine::parseInto("\r", grid, 1);
        RecordLine::parseInto("\n", grid, 1);
        RecordLine::parseInto("7", grid, 1);
        QCOMPARE(grid.cell(0, 1), QString("7"));
        QCOMPARE(grid.cell(1, 1), QString());
    }

    void mainWindowParsesIntoGridAndCombos()
    {
        TMForm form;
        QVERIFY(form.DetailsPanel); // made at its first use
        auto *ops = form.findChild<QComboBox *>("ComboOperator");
        auto *locs = form.findChild<QComboBox *>("ComboLokalizacja");
        QVERIFY(ops && locs);
        // Resetting empties the table and the filter combos; records then go to grid rows 1 and 2.
        form.ResetWeldTable("DAT");
        form.Grid->setRowCount(3);
        form.ParseWeldRecordLine(1, DistinctRecordLine() + "\r");
        QByteArray second = DistinctRecordLine();
        // Bytes 19 to 24 are replaced so the second record names the first record's operator in
        // another letter case; the combo must still list that operator once.
        second.replace(19, 6, "\xB3UKASZ"); // same operator, other letter case
        form.ParseWeldRecordLine(2, second);
        // Grid row 1 appears as row 0 of the view's model, so both reads give the same cell.
        QCOMPARE(form.Grid->cell(3, 1), DistinctRecordCells("(evaluation)")[3]);
        QCOMPARE(form.Grid->model()->data(form.Grid->model()->index(0, 3)).toString(),
                 DistinctRecordCells("(evaluation)")[3]);
        QCOMPARE(ops->count(), 1);
        // The location keeps the trailing blanks of its fixed-width field.
        QCOMPARE(locs->itemText(0), QStringLiteral("Gdańsk Port      "));
        // A second reset empties the operator combo again.
        form.ResetWeldTable("DAT");
        QCOMPARE(ops->count(), 0);
    }
};

QTEST_MAIN(TestRecordLine)
#include "tst_recordline.moc"
