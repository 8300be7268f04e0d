/*
 * Checks the rule that gives each table cell its colour and icon. rule_data lists one case per
 * row: the table kind, the column, the row's error code text and status text, and the colour, icon
 * and icon offset expected. rule() turns the kind string into a kind with kindOf and passes it to
 * cellMark with the other three values. It then compares the resulting CellMark field by field.
 * columnsOfTheKinds pins which column each kind treats as its error column.
 */
#include "records/ColourMarks.h"

#include <QtTest>

using namespace ColourMarks;

// Colour must be a registered metatype before it can be a QTest column and be compared by QTEST.
Q_DECLARE_METATYPE(ColourMarks::Colour)

class TestColourMarks : public QObject {
    Q_OBJECT
private slots:
    void rule_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("status");
        QTest::addColumn<Colour>("colour");
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("iconLeft");

        // Colour::Table means no colour of the rule's own: the table draws the cell as it would
        // anyway.
        const Colour red = Colour::Red, green = Colour::Green, table = Colour::Table;
        // The error column of a DAT table: each code's icon and place.
        QTest::newRow("dat 0") << "DAT" << 22 << "0"
                               << "0" << green << 0 << 0;
        QTest::newRow("dat 1") << "DAT" << 22 << "1"
                               << "0" << red << 1 << 0;
        QTest::newRow("dat 3") << "DAT" << 22 << "3"
                               << "0" << red << 3 << 0;
        // The icon does not follow the code's number. Code 4 gives icon 5, code 5 gives icon 6,
        // and code 7 gives icon 4.
        QTest::newRow("dat 4") << "DAT" << 22 << "4"
                               << "0" << red << 5 << 0;
        QTest::newRow("dat 5") << "DAT" << 22 << "5"
                               << "0" << red << 6 << 0;
        QTest::newRow("dat 7") << "DAT" << 22 << "7"
                               << "0" << red << 4 << 0;
        // Code 2, code 16 and any negative code share icon 2, and that icon alone is drawn 20 to
        // the right.
        QTest::newRow("dat 2 sits at 20") << "DAT" << 22 << "2"
                                          << "0" << red << 2 << 20;
        QTest::newRow("dat 16 sits at 20") << "DAT" << 22 << "16"
                                           << "0" << red << 2 << 20;
        QTest::newRow("dat negative") << "DAT" << 22 << "-1"
                                      << "0" << red << 2 << 20;
        // Blanks around the code are ignored, so " 7 " marks the cell just as "7" does.
        QTest::newRow("dat padded code") << "DAT" << 22 << " 7 "
                                         << "0" << red << 4 << 0;
        // Other data cells: colour only.
        QTest::newRow("dat data cell, correct") << "DAT" << 5 << "0"
                                                << "4" << green << -1 << 0;
        // Away from the error and status columns, the code sets only the colour: "0" gives green
        // and "9" gives red, with no icon.
        QTest::newRow("dat data cell, faulty") << "DAT" << 40 << "9"
                                               << "" << red << -1 << 0;
        // The status column.
        QTest::newRow("status 4") << "DAT" << 23 << "0"
                                  << "4" << green << 2 << 40;
        // Among these rows only status "4" earns an icon (icon 2 at offset 40). The colour still
        // follows the error code, even when the status is empty or not a number.
        QTest::newRow("status 0") << "DAT" << 23 << "2"
                                  << "0" << red << -1 << 0;
        QTest::newRow("status empty") << "DAT" << 23 << "0"
                                      << "" << green << -1 << 0;
        QTest::newRow("status not a number") << "DAT" << 23 << "1"
                                             << "x4" << red << -1 << 0;
        // A row whose code can't be read keeps the table's own drawing, icons and all.
        QTest::newRow("empty error, data cell") << "DAT" << 3 << ""
                                                << "4" << table << -1 << 0;
        // An error code that is empty or not wholly a number, as in "7a", gives Colour::Table in
        // every column, the error and status columns included.
        QTest::newRow("empty error, error cell") << "DAT" << 22 << ""
                                                 << "4" << table << -1 << 0;
        QTest::newRow("empty error, status cell") << "DAT" << 23 << ""
                                                  << "4" << table << -1 << 0;
        QTest::newRow("error not a number") << "DAT" << 22 << "7a"
                                            << "0" << table << -1 << 0;
        // Column 0 is the table's.
        QTest::newRow("column 0") << "DAT" << 0 << "5"
                                  << "4" << table << -1 << 0;
        // XLS tables: the error text's code, colours only.
        QTest::newRow("xls faulty") << "XLS" << 21 << "3.Zgrzewanie przerwane  "
                                    << "" << red << -1 << 0;
        // The Polish correct text gives green although no number leads it. The code is otherwise
        // read from the number before the first dot.
        QTest::newRow("xls correct") << "XLS" << 4 << "Zgrzew prawidlowy"
                                     << "" << green << -1 << 0;
        // For XLS the error text decides the colour in any column, whatever the status text holds.
        QTest::newRow("xls status text") << "XLS" << 22 << "16.Zgrzewarka przegrzana"
                                         << "Błąd pomiaru" << red << -1 << 0;
        // The English correct text is not recognised, so the cell keeps the table's own colour.
        QTest::newRow("xls english correct text has no code") << "XLS" << 21 << "Welding correct  "
                                                              << "" << table << -1 << 0;
        // Any other kind counts every weld correct.
        QTest::newRow("unknown kind") << "unknown" << 22 << "5"
                                      << "4" << green << -1 << 0;
        // An unrecognised kind paints every cell green, even with an empty code.
        QTest::newRow("txt kind") << "TXT" << 3 << ""
                                  << "" << green << -1 << 0;
    }
    void rule()
    {
        QFETCH(QString, kind);
        QFETCH(int, column);
        QFETCH(QString, error);
        QFETCH(QString, status);
        // kindOf turns the kind string into a kind first; an unrecognised string still yields a
        // kind, one that counts every weld correct.
        const CellMark mark = cellMark(kindOf(kind), column, error, status);
        QTEST(mark.colour, "colour");
        QTEST(mark.icon, "icon");
        QTEST(mark.iconLeft, "iconLeft");
    }

    void columnsOfTheKinds()
    {
        QCOMPARE(errorColumn(kindOf(QStringLiteral("DAT"))), 22);
        QCOMPARE(errorColumn(kindOf(QStringLiteral("XLS"))), 21);
        // An unrecognised kind uses column 22, the same column as DAT.
        QCOMPARE(errorColumn(kindOf(QStringLiteral("unknown"))), 22);
    }
};

QTEST_MAIN(TestColourMarks)
#include "tst_colourmarks.moc"
