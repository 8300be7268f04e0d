// The weld line (179 characters) and the weld block (4 lines of 125 or 98
// characters) of a DAT and an XLS row, compared with texts laid out by hand.

#include "Fixtures.h"
#include "records/WeldDetails.h"
#include "reports/WeldLineLayout.h"

#include <QtTest>

namespace {

// Returns a run of n spaces; the hand-made layouts below use it so each field's width can be
// counted from the literal next to it.
QString blanks(int n)
{
    return QString(n, QLatin1Char(' '));
}

// A DAT row (41 columns) in which every field differs.
QStringList datRow()
{
    // Forty-one empty cells; index 21 stays empty here, and the DAT layout reads the error code
    // from 22, the 24-character code from 24 and the four trace codes from 25..28.
    QStringList c(41);
    c[0] = QStringLiteral("  42");
    c[1] = QStringLiteral("05-03-2019");
    c[2] = QStringLiteral("14:07");
    c[3] = QStringLiteral("Jan Kowalski        ");
    c[4] = QStringLiteral("01 Budowa Wschod    ");
    c[5] = QStringLiteral("REF-2019/77         ");
    c[6] = QStringLiteral("A");
    c[7] = QStringLiteral("0011");
    c[8] = QStringLiteral("92");
    c[9] = QStringLiteral("110");
    c[10] = QStringLiteral("063");
    c[11] = QStringLiteral("39.5");
    c[12] = QStringLiteral("39.3");
    c[13] = QStringLiteral(" 9.1");
    c[14] = QStringLiteral("10.2");
    c[15] = QStringLiteral(" 120");
    c[16] = QStringLiteral(" 118");
    c[17] = QStringLiteral("15");
    c[18] = QStringLiteral("14");
    c[19] = QStringLiteral("1.20");
    c[20] = QStringLiteral(" 23");
    c[22] = QStringLiteral("03");
    c[23] = QStringLiteral("00004");
    c[24] = QStringLiteral("920000051100899120312022");
    for (int t = 1; t <= 4; ++t)
        c[24 + t] = QStringLiteral("PE100 SDR11 LOT00100%1 T%1").arg(t);
    return c;
}

// An XLS row (40 columns): numbers padded with blanks as a table file has
// them, the error as a text, a coupler by its Polish name.
QStringList xlsRow()
{
    // Compared with the DAT row, the XLS cells from 21 on sit one index lower: the error text is
    // at 21, the 24-character code at 23 and the traces at 24..27.
    QStringList c(41);
    c[0] = QStringLiteral("1234");
    c[1] = QStringLiteral("12-11-2020");
    c[2] = QStringLiteral("08:30");
    c[3] = QStringLiteral("Ewa Nowak");
    c[4] = QStringLiteral("02 Plac");
    c[5] = QStringLiteral("R-9");
    c[6] = QStringLiteral("M");
    c[7] = QStringLiteral("0007");
    // The fitting type is given by its name in capitals; the fittings cases show that "Mufa" in
    // lower case is not recognised.
    c[8] = QStringLiteral("MUFA");
    c[9] = QStringLiteral("  90");
    // A coupler shows only its first dimension, so this second one appears in neither expected
    // text.
    c[10] = QStringLiteral("   0");
    c[11] = QStringLiteral("40.0");
    c[12] = QStringLiteral("39.8");
    c[15] = QStringLiteral(" 200");
    c[16] = QStringLiteral(" 199");
    c[17] = QStringLiteral("   5");
    c[18] = QStringLiteral("   6");
    c[19] = QStringLiteral("2.25");
    c[20] = QStringLiteral("  -4");
    // The error is a text with its code before the dot; the line shows only that code ("16 "), and
    // the English block replaces the wording with its English text.
    c[21] = QStringLiteral("16.Zgrzewarka przegrzana");
    c[22] = QStringLiteral("Przerwa zasilania.");
    c[23] = QStringLiteral("950000001108991503090239");
    for (int t = 1; t <= 4; ++t)
        c[23 + t] = QStringLiteral("X-TRACE-%1").arg(t);
    return c;
}

// Pads a trace code to the 26 characters of the last block column (98..123) and closes it with the
// separator at 124; every code used here has 24 characters or fewer.
QString trace(const QString &code)
{
    return code + blanks(26 - static_cast<int>(code.size())) + QLatin1Char('|');
}

// The DAT row laid out by hand; `fitting6` is the short name cut to 6,
// `fitting` the whole name (7 characters), `error` the 24-character text.
QString datLine(const QString &fitting6)
{
    // Read by position: separators at 0, 11, 17, 21, 23 and 28, the number "  42" shown as " 42"
    // at 18..20, the six-character fitting at 29..34 and both dimensions at 35..42; the trailing
    // comments give each padded field's first and last position. The line ends with three
    // 20-character fields at 116..135, 137..156 and 158..177, where the "01 " before the place is
    // dropped.
    return QStringLiteral("|05-03-2019|14:07| 42|A|0011|") + fitting6
           + QStringLiteral(" 110/063|39.5|") + blanks(8) + QStringLiteral(" 120|") // 49..61
           + blanks(8) + QStringLiteral(" 118|")                                    // 62..74
           + blanks(9) + QStringLiteral("14|")                                      // 75..86
           + blanks(6) + QStringLiteral("23 |")                                     // 87..96
           + blanks(8) + QStringLiteral("1.20|")                                    // 97..109
           + blanks(2) + QStringLiteral("03 |")                                     // 110..115
           + QStringLiteral("Jan Kowalski        |Budowa Wschod       |REF-2019/77         |");
}

QStringList datBlock(const QString &fitting, const QString &error)
{
    // Line by line the columns hold: number and letter, operator, voltage c[11] and minutes c[17];
    // date and time, place, voltage c[12] and minutes c[18]; fitting, dimensions and c[7] at
    // 20..23, reference, seconds c[15] and resistance c[19]; error, temperature c[20], seconds
    // c[16] and the 24-character code.
    return {
        QStringLiteral("| 42") + blanks(19) + QStringLiteral("A |Jan Kowalski         |")
            + blanks(18) + QStringLiteral("39.5 V|") + blanks(18) + QStringLiteral("15 min|")
            + trace(QStringLiteral("PE100 SDR11 LOT001001 T1")),
        QStringLiteral("|05-03-2019") + blanks(8) + QStringLiteral("14:07 |Budowa Wschod        |")
            + blanks(18) + QStringLiteral("39.3 V|") + blanks(18) + QStringLiteral("14 min|")
            + trace(QStringLiteral("PE100 SDR11 LOT001002 T2")),
        QStringLiteral("|") + fitting + QStringLiteral(" 110/063    0011 |REF-2019/77          |")
            + blanks(18) + QStringLiteral(" 120 s|") + blanks(16) + QStringLiteral("1.20 Ohm|")
            + trace(QStringLiteral("PE100 SDR11 LOT001003 T3")),
        QStringLiteral("|") + error + QStringLiteral("|") + blanks(16) + QStringLiteral("23  C|")
            + blanks(18) + QStringLiteral(" 118 s|") + QStringLiteral("920000051100899120312022|")
            + trace(QStringLiteral("PE100 SDR11 LOT001004 T4")),
    };
}

// The four-character number "1234" takes 18..21, covering the separator at 21, so the letter "M"
// follows directly at 22; the coupler writes only " 90" after its name, and padded cells such as "
// 6" and "  -4" appear trimmed.
QString xlsLine(const QString &fitting6)
{
    return QStringLiteral("|12-11-2020|08:30|1234M|0007|") + fitting6
           + QStringLiteral(" 90     |40.0|") + blanks(8) + QStringLiteral(" 200|") // 49..61
           + blanks(8) + QStringLiteral(" 199|")                                    // 62..74
           + blanks(9) + QStringLiteral("6 |")                                      // 75..86
           + blanks(6) + QStringLiteral("-4 |")                                     // 87..96
           + blanks(8) + QStringLiteral("2.25|")                                    // 97..109
           + blanks(2) + QStringLiteral("16 |")                                     // 110..115
           + QStringLiteral("Ewa Nowak           |Plac                |R-9                 |");
}

// The coupler writes " 90 " and eight blanks where the DAT saddle writes " 110/063    ", so c[7]
// still lands at 20..23; a padded cell such as "   5" shows as " 5".
QStringList xlsBlock(const QString &fitting, const QString &error)
{
    return {
        QStringLiteral("|1234") + blanks(18) + QStringLiteral("M |Ewa Nowak            |")
            + blanks(18) + QStringLiteral("40.0 V|") + blanks(18) + QStringLiteral(" 5 min|")
            + trace(QStringLiteral("X-TRACE-1")),
        QStringLiteral("|12-11-2020") + blanks(8) + QStringLiteral("08:30 |Plac                 |")
            + blanks(18) + QStringLiteral("39.8 V|") + blanks(18) + QStringLiteral(" 6 min|")
            + trace(QStringLiteral("X-TRACE-2")),
        QStringLiteral("|") + fitting + QStringLiteral(" 90 ") + blanks(8)
            + QStringLiteral("0007 |R-9                  |") + blanks(18)
            + QStringLiteral(" 200 s|") + blanks(16) + QStringLiteral("2.25 Ohm|")
            + trace(QStringLiteral("X-TRACE-3")),
        QStringLiteral("|") + error + QStringLiteral("|") + blanks(16) + QStringLiteral("-4  C|")
            + blanks(18) + QStringLiteral(" 199 s|") + QStringLiteral("950000001108991503090239|")
            + trace(QStringLiteral("X-TRACE-4")),
    };
}

// The separators of the line template and of the block template.
const QList<int> LineSeparators = {0,  11, 17, 21,  23,  28,  43,  48, 61,
                                   74, 86, 96, 109, 115, 136, 157, 178};
// LineSeparators has 17 positions ending at 178, the last character of a 179-character line;
// BlockSeparators ends at 124, and its 97 is the last character kept by the 98-wide block.
const QList<int> BlockSeparators = {0, 25, 47, 72, 97, 124};

} // namespace

// Each case builds a one-row grid, lays it out and compares whole texts or fixed positions with
// hand-made expectations.
class TestWeldLineLayout : public QObject {
    Q_OBJECT
private slots:
    // Both row kinds run with language 0 (Polish) and 1 (English); the line's short name is the
    // block's seven-character name cut to six, so "Coupler" becomes "Couple" and "Siod.+." becomes
    // "Siod.+".
    void goldenRows_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("row");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("block");
        // The DAT code "03" becomes "3." followed by the wording in the chosen language, padded to
        // 24 characters.
        QTest::newRow("DAT Polish") << "DAT" << datRow() << 0 << datLine("Siod.+")
                                    << datBlock("Siod.+.", "3.Zgrzewanie przerwane  ");
        QTest::newRow("DAT English") << "DAT" << datRow() << 1 << datLine("Saddle")
                                     << datBlock("Saddle ", "3.Weld. stopped by user.");
        // The XLS cell holds the Polish text; for English the same code 16 gets its English
        // wording.
        QTest::newRow("XLS Polish") << "XLS" << xlsRow() << 0 << xlsLine("Mufa I")
                                    << xlsBlock("Mufa I ", "16.Zgrzewarka przegrzana");
        QTest::newRow("XLS English") << "XLS" << xlsRow() << 1 << xlsLine("Couple")
                                     << xlsBlock("Coupler", "16.Welder too hot.      ");
    }
    void goldenRows()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, row);
        QFETCH(int, language);
        QFETCH(QString, line);
        QFETCH(QStringList, block);
        // The hand-made lengths are checked first, so a miscounted expectation fails here rather
        // than as a puzzling difference from the layout.
        QCOMPARE(line.size(), 179); // the hand-made texts themselves
        for (const QString &l : block)
            QCOMPARE(l.size(), 125);

        // A grid of 41 columns holding the single row; every test reads it as row 1.
        const GridData grid = gridOf(41, {row});
        QCOMPARE(WeldLineLayout::weldLine(grid, 1, kind, language), line);

        const auto wide = WeldLineLayout::weldBlock(grid, 1, kind, language, 125);
        const auto narrow = WeldLineLayout::weldBlock(grid, 1, kind, language, 98);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(wide[i], block[i]);
            // The narrow block is the wide one cut after 98 characters: the trace column is
            // dropped and each line ends on the separator at 97, which the next check confirms.
            QCOMPARE(narrow[i], block[i].left(98));
            QVERIFY(narrow[i].endsWith(QLatin1Char('|')));
        }
    }

    // A weld number of 1000 or more keeps its digits; smaller ones lose the
    // leading blank or zero of their four characters.
    void weldNumbers_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("inLine");  // positions 18..21
        QTest::addColumn<QString>("inBlock"); // positions 1..4
        // "  42" loses one leading blank, leaving " 42" before the separator at 21.
        QTest::newRow("DAT blank-padded") << "DAT"
                                          << "  42"
                                          << " 42|"
                                          << " 42 ";
        // Only the first zero goes: "0042" shows as "042".
        QTest::newRow("DAT zero-padded") << "DAT"
                                         << "0042"
                                         << "042|"
                                         << "042 ";
        // Four digits fill 18..21, so no separator appears at 21 in the line.
        QTest::newRow("DAT 4 digits") << "DAT"
                                      << "1234"
                                      << "1234"
                                      << "1234";
        QTest::newRow("DAT 9999") << "DAT"
                                  << "9999"
                                  << "9999"
                                  << "9999";
        // A cell shorter than four characters is left-aligned and padded with blanks, in the line
        // up to the separator and in the block to four characters.
        QTest::newRow("XLS short") << "XLS"
                                   << "7"
                                   << "7  |"
                                   << "7   ";
        QTest::newRow("XLS 4 digits") << "XLS"
                                      << "1000"
                                      << "1000"
                                      << "1000";
        QTest::newRow("XLS padded") << "XLS"
                                    << "  12"
                                    << " 12|"
                                    << " 12 ";
    }
    void weldNumbers()
    {
        QFETCH(QString, kind);
        QFETCH(QString, cell);
        QFETCH(QString, inLine);
        QFETCH(QString, inBlock);
        // Only the number cell changes; every other cell keeps the golden row's value.
        QStringList row = kind == QLatin1String("DAT") ? datRow() : xlsRow();
        row[0] = cell;
        const GridData grid = gridOf(41, {row});
        // Positions 18..21 are the number field plus the separator it may cover.
        QCOMPARE(WeldLineLayout::weldLine(grid, 1, kind, 0).mid(18, 4), inLine);
        QCOMPARE(WeldLineLayout::weldBlock(grid, 1, kind, 0, 125)[0].mid(1, 4), inBlock);
    }

    // The error text of the block and the code of the line: a code without
    // a text, out of range or no number at all shows "??", never the text
    // of a correct weld.
    void errorTexts_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("lineCode"); // positions 112..114
        QTest::addColumn<QString>("text");     // block line 4, positions 1..24
        // Code 0 shows the wording of a correct weld with no number before it; other codes show
        // "number.wording".
        QTest::newRow("DAT 0") << "DAT"
                               << "00"
                               << "00 "
                               << "Zgrzew prawidlowy       ";
        QTest::newRow("DAT 16") << "DAT"
                                << "16"
                                << "16 "
                                << "16.Zgrzewarka przegrzana";
        QTest::newRow("DAT 12 without text") << "DAT"
                                             << "12"
                                             << "12 "
                                             << "??                      ";
        QTest::newRow("DAT 60 out of range") << "DAT"
                                             << "60"
                                             << "60 "
                                             << "??                      ";
        QTest::newRow("DAT no number") << "DAT"
                                       << "x1"
                                       << "?? "
                                       << "??                      ";
        // The Polish wording of a correct weld, carrying no number, counts as code 0 and shows as
        // "0" left-aligned in the three-character code field.
        QTest::newRow("XLS correct") << "XLS"
                                     << "Zgrzew prawidlowy"
                                     << "0  "
                                     << "Zgrzew prawidlowy       ";
        QTest::newRow("XLS code text") << "XLS"
                                       << "3.Zgrzewanie przerwane"
                                       << "3  "
                                       << "3.Zgrzewanie przerwane  ";
        QTest::newRow("XLS English text, no number") << "XLS"
                                                     << "Welding correct"
                                                     << "?? "
                                                     << "??                      ";
        QTest::newRow("XLS empty") << "XLS"
                                   << ""
                                   << "?? "
                                   << "??                      ";
    }
    void errorTexts()
    {
        QFETCH(QString, kind);
        QFETCH(QString, cell);
        QFETCH(QString, lineCode);
        QFETCH(QString, text);
        QStringList row = kind == QLatin1String("DAT") ? datRow() : xlsRow();
        // DAT keeps its error code at 22, XLS its error text at 21.
        row[kind == QLatin1String("DAT") ? 22 : 21] = cell;
        const GridData grid = gridOf(41, {row});
        // Positions 112..114 lie within the code field 110..115 of the line.
        QCOMPARE(WeldLineLayout::weldLine(grid, 1, kind, 0).mid(112, 3), lineCode);
        QCOMPARE(WeldLineLayout::weldBlock(grid, 1, kind, 0, 125)[3].mid(1, 24), text);
    }

    // Fittings: a saddle shows both dimensions, a coupler only the first; a
    // type the layouts don't know writes no name, and the line still writes
    // the first dimension.
    void fittings_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("lineFitting"); // positions 29..42
        QTest::addColumn<QString>("blockStart");  // block line 3, positions 1..19
        // In these cases DAT types are two-character codes (92 saddle, 95 coupler, 97 tee, 98
        // elbow), while an XLS type is a Polish name in capitals.
        QTest::newRow("DAT saddle") << "DAT"
                                    << "92"
                                    << "Siod.+ 110/063"
                                    << "Siod.+. 110/063    ";
        QTest::newRow("DAT coupler") << "DAT"
                                     << "95"
                                     << "Mufa I 110    "
                                     << "Mufa I  110        ";
        // The elbow's name "Kol C" has five characters: the line pads it to six before " 110", the
        // block puts " 110" right after it.
        QTest::newRow("DAT elbow") << "DAT"
                                   << "98"
                                   << "Kol C  110    "
                                   << "Kol C 110          ";
        QTest::newRow("DAT tee") << "DAT"
                                 << "97"
                                 << "Troj T 110/063"
                                 << "Troj T 110/063     ";
        // An unknown code such as "9x" leaves the whole block field blank, while the line still
        // writes " 110".
        QTest::newRow("DAT unknown") << "DAT"
                                     << "9x"
                                     << "       110    "
                                     << "                   ";
        QTest::newRow("XLS reducer") << "XLS"
                                     << "REDUKCJA"
                                     << "Red Y  110/063"
                                     << "Red Y   110/063    ";
        // Names match case by case: "MUFA" is a coupler, "Mufa" is unknown.
        QTest::newRow("XLS lower case") << "XLS"
                                        << "Mufa"
                                        << "       110    "
                                        << "                   ";
    }
    void fittings()
    {
        QFETCH(QString, kind);
        QFETCH(QString, type);
        QFETCH(QString, lineFitting);
        QFETCH(QString, blockStart);
        // Both kinds start from the DAT golden row, so only the type and the column shift differ
        // between cases.
        QStringList row = datRow();
        row[8] = type;
        // Removing index 21 moves every later DAT cell down by one, onto the XLS positions of the
        // error text, the code and the traces.
        if (kind == QLatin1String("XLS"))
            row.removeAt(21); // the XLS layout has no evaluation column
        const GridData grid = gridOf(41, {row});
        // Positions 29..42 hold the six-character name and the dimensions, before the separator at
        // 43.
        QCOMPARE(WeldLineLayout::weldLine(grid, 1, kind, 0).mid(29, 14), lineFitting);
        QCOMPARE(WeldLineLayout::weldBlock(grid, 1, kind, 0, 125)[2].mid(1, 19), blockStart);
    }

    // Cells longer than their fields (a table file decides cell lengths) are
    // cut to the field: every separator stays and nothing goes past the line.
    void longCellsStayInTheirFields()
    {
        // Forty cells of forty copies of one letter; no letter is "|", so every separator found
        // must come from the layout.
        QStringList row(41);
        for (int c = 0; c < 40; ++c)
            row[c] = QString(40, QLatin1Char('A' + c % 26));
        // A known type, so the name of a fitting is written too.
        row[8] = QStringLiteral("TROJNIK");
        // A four-digit number and a long tail, wider than both the three-character code field and
        // the 24-character text field.
        row[21] = QStringLiteral("4444.long error text that goes on and on");
        // Thirty-six characters with blanks at both ends, far wider than the temperature field.
        row[20] = QStringLiteral("   ") + QString(30, QLatin1Char('7')) + QStringLiteral("   ");
        // Nine digits, of which the line keeps the first four.
        row[0] = QStringLiteral("123456789");
        const GridData grid = gridOf(41, {row});
        for (int lang : {0, 1}) {
            const QString line = WeldLineLayout::weldLine(grid, 1, QStringLiteral("XLS"), lang);
            QCOMPARE(line.size(), 179);
            // A weld number of four characters covers the separator at 21, no more.
            QCOMPARE(line.mid(17, 6), QStringLiteral("|1234G"));
            // Each "|" must sit at a listed separator and each listed separator must be "|",
            // except position 21, which the number covers.
            for (int i = 0; i < line.size(); ++i)
                if (i != 21)
                    QCOMPARE(line.at(i) == QLatin1Char('|'), LineSeparators.contains(i));
            // Each width keeps its length and exactly those separators that fall inside it, so 124
            // only counts for 125.
            for (int width : {125, 98}) {
                const auto block =
                    WeldLineLayout::weldBlock(grid, 1, QStringLiteral("XLS"), lang, width);
                for (const QString &l : block) {
                    QCOMPARE(l.size(), width);
                    for (int i = 0; i < l.size(); ++i)
                        QCOMPARE(l.at(i) == QLatin1Char('|'), BlockSeparators.contains(i));
                }
                // The temperature keeps its unit.
                QCOMPARE(block[3].at(46), QLatin1Char('C'));
            }
        }
    }

    // The ambient temperature of the block starts at 45 less the length of
    // its cell, its unit at 46.
    void blockTemperature_data()
    {
        // The cells appear without their leading blanks, ending at 43 for " 23" and " -5" but at
        // 44 for "7" and "-12"; the unit stays at 46 even when the cell is empty.
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("shown"); // positions 40..46
        QTest::newRow("blank and two digits") << " 23"
                                              << "  23  C";
        QTest::newRow("negative") << " -5"
                                  << "  -5  C";
        QTest::newRow("one digit cell") << "7"
                                        << "    7 C";
        QTest::newRow("three digits") << "-12"
                                      << "  -12 C";
        QTest::newRow("empty") << ""
                               << "      C";
    }
    void blockTemperature()
    {
        QFETCH(QString, cell);
        QFETCH(QString, shown);
        QStringList row = datRow();
        row[20] = cell;
        // The narrow width 98 is enough, as the temperature column 26..46 lies inside both widths.
        const GridData grid = gridOf(41, {row});
        QCOMPARE(WeldLineLayout::weldBlock(grid, 1, QStringLiteral("DAT"), 0, 98)[3].mid(40, 7),
                 shown);
    }

    // Shared tables: each header pair has both texts 125 characters long, like block lines, and
    // the templates match the line and block widths.
    void tables()
    {
        for (const TextPair &h : FullReportBlockHeader) {
            QCOMPARE(h.text(0).size(), 125);
            QCOMPARE(h.text(1).size(), 125);
        }
        int legendRows = 0;
        // Counts the codes from 0 below the size of WeldErrorCodes that have a Polish legend text;
        // exactly 13 must.
        for (int code = 0; code < int(WeldErrorCodes.size()); ++code)
            legendRows += WeldDetails::errorLegendText(code, 0).has_value();
        QCOMPARE(legendRows, 13);
        QCOMPARE(WeldLineLayout::lineTemplate().size(), 179);
        QCOMPARE(WeldLineLayout::blockTemplate().size(), 125);
    }
};

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestWeldLineLayout)
#include "tst_weldlinelayout.moc"
