#include "app/Mainform.h"
#include "records/GridData.h"
#include "records/RecordLine.h"
#include "records/StringGrid.h"
#include "records/WeldTable.h"

#include <QComboBox>
#include <QtTest>

namespace {

// A record line whose every field holds a different text, written out field
// by field (positions in the comments), so a shifted field shows in its cell.
QByteArray distinctLine()
{
    QByteArray l;
    l += "  12";                       // 1   weld number
    l += "03.04.2024";                 // 5   date
    l += "13:45";                      // 15  time
    l += "\xA3ukasz Kowalski     ";    // 20  operator (Windows-1250 Ł)
    l += "   Gda\xF1sk Port      ";    // 40  location with leading blanks
    l += "REF-0001/A          ";       // 60  reference
    l += "A";                          // 80  setting mode
    l += "MKR1";                       // 81  fitting maker
    l += "T2";                         // 85  fitting type
    l += "110";                        // 87  diameter 1
    l += "090";                        // 90  diameter 2
    l += "39.5";                       // 93  voltage set
    l += "39.4";                       // 97  voltage average
    l += "12.1";                       // 101 current min
    l += "14.9";                       // 105 current max
    l += "0120";                       // 109 weld time set
    l += "0119";                       // 113 weld time done
    l += "15";                         // 117 cooling set
    l += "16";                         // 119 cooling done
    l += "1.23";                       // 121 resistance
    l += "+21";                        // 125 ambient temperature
    l += "07";                         // 128 error code
    l += "00515";                      // 130 welder status
    l += "123456789012345678901234";   // 135 barcode
    l += "TRACE-ONE-abcdefghijklmnop"; // 159 traceability 1
    l += "TRACE-TWO-abcdefghijklmnop"; // 185 traceability 2
    l += "TRACE-THREE-bcdefghijklmno"; // 211 traceability 3
    l += "TRACE-FOUR-abcdefghijklmno"; // 237 traceability 4
    l += "49.91";                      // 263 frequency min
    l += "50.12";                      // 268 frequency max
    l += "50.01";                      // 273 frequency average
    l += "221";                        // 278 supply min
    l += "239";                        // 281 supply max
    l += "230";                        // 284 supply average
    l += "045";                        // 287 transformer temperature
    l += "E0A1F";                      // 290 event register
    return l;
}

const QStringList distinctCells = {"  12",
                                   "03.04.2024",
                                   "13:45",
                                   QStringLiteral("Łukasz Kowalski     "),
                                   QStringLiteral("   Gdańsk Port      "),
                                   "REF-0001/A          ",
                                   "A",
                                   "MKR1",
                                   "T2",
                                   "110",
                                   "090",
                                   "39.5",
                                   "39.4",
                                   "12.1",
                                   "14.9",
                                   "0120",
                                   "0119",
                                   "15",
                                   "16",
                                   "1.23",
                                   "+21",
                                   "(evaluation)",
                                   "07",
                                   "00515",
                                   "123456789012345678901234",
                                   "TRACE-ONE-abcdefghijklmnop",
                                   "TRACE-TWO-abcdefghijklmnop",
                                   "TRACE-THREE-bcdefghijklmno",
                                   "TRACE-FOUR-abcdefghijklmno",
                                   "49.91",
                                   "50.12",
                                   "50.01",
                                   "221",
                                   "239",
                                   "230",
                                   "045",
                                   "E0A1F"};

} // namespace

class TestRecordLine : public QObject {
    Q_OBJECT
private slots:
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
        const QByteArray line = distinctLine();
        QCOMPARE(line.size(), RecordLine::MinimumLength);
        GridData grid;
        grid.setRowCount(3);
        grid.setCell(21, 1, "(evaluation)");
        grid.setCell(37, 1, "series");
        RecordLine::parseInto(line + ending, grid, 1);
        for (int c = 0; c < distinctCells.size(); ++c)
            QVERIFY2(grid.cell(c, 1) == distinctCells[c],
                     qPrintable(QString("column %1: '%2'").arg(c).arg(grid.cell(c, 1))));
        QCOMPARE(grid.cell(37, 1), QString("series")); // measurement columns untouched
        QVERIFY(grid.rowCells(2).join(QString()).isEmpty());
        QVERIFY(!grid.cell(36, 1).contains('\r'));
    }

    // Junk on the line before a record can't pass for a weld; every way a
    // real welder writes its number, date and time does.
    void looksLikeWeld_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<bool>("weld");
        QTest::newRow("dotted date") << QByteArray("  1203.04.202413:45") << true;
        QTest::newRow("dashed date") << QByteArray("999903-04-2024 1:45") << true;
        QTest::newRow("slashes") << QByteArray("   12024/04/0313:45") << true;
        QTest::newRow("no clock") << QByteArray("  12               ") << true;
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
        RecordLine::parseInto(distinctLine().left(200), grid, 1);
        QCOMPARE(grid.cell(26, 1), QString("TRACE-TWO-abcdef")); // cut at the line's end
        QCOMPARE(grid.cell(25, 1), QString("TRACE-ONE-abcdefghijklmnop"));
        for (int c = 27; c <= 36; ++c)
            QCOMPARE(grid.cell(c, 1), QString());
    }

    void emptyAndTinyLines()
    {
        GridData grid;
        RecordLine::parseInto("\r", grid, 1);
        RecordLine::parseInto("\n", grid, 1);
        RecordLine::parseInto("7", grid, 1);
        QCOMPARE(grid.cell(0, 1), QString("7"));
        QCOMPARE(grid.cell(1, 1), QString());
    }

    void mainWindowParsesIntoGridAndCombos()
    {
        TMForm form;
        auto *ops = form.findChild<QComboBox *>("ComboOperator");
        auto *locs = form.findChild<QComboBox *>("ComboLokalizacja");
        QVERIFY(ops && locs);
        form.ResetWeldTable("DAT");
        form.Grid->setRowCount(3);
        form.ParseWeldRecordLine(1, distinctLine() + "\r");
        QByteArray second = distinctLine();
        second.replace(19, 6, "\xB3UKASZ"); // same operator, other letter case
        form.ParseWeldRecordLine(2, second);
        QCOMPARE(form.Grid->cell(3, 1), distinctCells[3]);
        QCOMPARE(form.Grid->model()->data(form.Grid->model()->index(0, 3)).toString(),
                 distinctCells[3]);
        QCOMPARE(ops->count(), 1);
        QCOMPARE(locs->itemText(0), QStringLiteral("Gdańsk Port      "));
        form.ResetWeldTable("DAT");
        QCOMPARE(ops->count(), 0);
    }
};

QTEST_MAIN(TestRecordLine)
#include "tst_recordline.moc"
