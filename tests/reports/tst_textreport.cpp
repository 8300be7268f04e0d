// The simplified and the full text report of a table: their head, one line or
// block per weld, the legend of the error codes that occur, and the file name
// the export proposes.

#include "Fixtures.h"
#include "reports/TextReport.h"
#include "reports/WeldLineLayout.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// A DAT weld with the given error code and operator.
QStringList datWeld(const QString &error, const QString &op = QStringLiteral("Jan"))
{
    // Each of the 41 cells starts empty, and only the cells read by these tests are filled: column
    // 3 holds the operator and column 22 the error code.
    QStringList c(41);
    c[0] = QStringLiteral("   1");
    c[1] = QStringLiteral("05-03-2019");
    c[2] = QStringLiteral("14:07");
    c[3] = op;
    c[4] = QStringLiteral("01 Plac");
    c[5] = QStringLiteral("R-1");
    c[6] = QStringLiteral("A");
    c[8] = QStringLiteral("95");
    c[22] = error;
    // Columns 25 to 28 get a marker text carrying their index, for example "TRACE25", so
    // fullReport can tell from the output whether these columns were written at all.
    for (int t = 25; t <= 28; ++t)
        c[t] = QStringLiteral("TRACE%1").arg(t);
    return c;
}

// Language 0 gives the Polish texts and 1 the English ones, as simplifiedHead shows. `reg` is the
// configuration register that sets the width of the full report.
QStringList build(const GridData &grid, int layout, int language = 0, int reg = 0,
                  const QString &kind = QStringLiteral("DAT"),
                  TextReport::ErrorCodeFlags *flags = nullptr)
{
    TextReport::Builder b({&grid, kind, language, reg, QStringLiteral("YJ90BSC 0123")});
    QStringList lines = b.build(layout);
    // ErrorCodeUsed is read only after build() has written the rows, so the flags hold the codes
    // of this build.
    if (flags)
        *flags = b.ErrorCodeUsed;
    return lines;
}

// For example, rule('_', 179) is the underscore line as wide as the simplified report.
QString rule(char c, int n)
{
    return QString(n, QLatin1Char(c));
}

} // namespace

class TestTextReport : public QObject {
    Q_OBJECT
private slots:
    void simplifiedHead()
    {
        // Row 0 of the table is its header, so the single weld is row 1. WeldLineLayout is called
        // with that row number below.
        const GridData grid = gridOf(41, {datWeld(QStringLiteral("00"))});
        // The head is five lines: the welder identification, an underscore rule, two column-title
        // lines and a dash rule. The first weld line is therefore at index 5.
        const QStringList pl = build(grid, TextReport::Simplified, 0);
        QCOMPARE(
            pl.mid(0, 5),
            QStringList({
                QStringLiteral("Zgrzewarka elektrooporowa: YJ90BSC 0123"),
                rule('_', 179),
                QStringLiteral("|   Data   |Godz.|Nr.|A|Prod|     Typ      |Uzad|Czas zgrzew.|Czas "
                               "zgrzew.|Czas studz.|Temperat.|Rezystancja |Nr   |Nazwa operatora   "
                               "  |Lokalizacja zgrzewu |Numer budowy        |"),
                QStringLiteral("| zgrzewu  |zgrz.|   |M|kszt|  ksztaltki   |[V] |wymagany "
                               "[s]|wykonany [s]|wykonany[m]|otocz.[C]|kszt. [Ohm] |Bledu|         "
                               "           |                    |                    |"),
                rule('-', 179),
            }));
        const QStringList en = build(grid, TextReport::Simplified, 1);
        QCOMPARE(en[0], QStringLiteral("Electrofusion welder: YJ90BSC 0123"));
        QCOMPARE(en[2], QStringLiteral(
                            "|   Date   |Time |Nr.|A|Manu|   Fitting    |Uset|Welding "
                            "time|Weld.time   |Cooling    |Ambient  |Fitt.resis- |Error|Operator "
                            "name       |Job location        |Job reference       |"));
        QCOMPARE(en[3],
                 QStringLiteral("|          |     |   |M|fact|     type     |[V] |set.     "
                                "[s]|elapsed  [s]|elapsed [m]|temper[C]|tance [Ohm] |     |        "
                                "            |                    |                    |"));
        // The weld line in the report is the same text WeldLineLayout produces for row 1, in the
        // chosen language.
        QCOMPARE(en[5], WeldLineLayout::weldLine(grid, 1, QStringLiteral("DAT"), 1));
    }

    // The legend lists each code that occurs once, in ascending order, and
    // closes with underscores only when it wrote a line.
    void legend_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("legend"); // after the legend title
        const QString closing = rule('_', 179);
        // A repeated "03" gives one legend line. Codes are written without a leading zero, so "00"
        // appears as "0".
        QTest::newRow("0, 3, 3") << QStringList{"00", "03", "03"} << 0
                                 << QStringList{"0 - Zgrzew prawidlowy.",
                                                "3 - Przerwanie zgrzewania klawiszem STOP.",
                                                closing};
        // The codes are given as 22, 16, 01 and listed ascending. A one-digit code is followed by
        // " - " and a two-digit code by "-" alone, which keeps the texts lined up.
        QTest::newRow("22, 16, 1 in English")
            << QStringList{"22", "16", "01"} << 1
            << QStringList{"1 - Fitting open circuit (no fitting)", "16- Welder too hot.",
                           "22- Welder measurement unit fail.", closing};
        // These codes are valid but have no legend text. No line is written, so the underscore
        // closing is left out as well.
        QTest::newRow("codes without a legend line")
            << QStringList{"12", "21"} << 0 << QStringList{};
        // Out of range, negative, non-numeric and empty codes each add nothing to the legend.
        QTest::newRow("out of range or no number")
            << QStringList{"23", "60", "-1", "ab", ""} << 0 << QStringList{};
        // The legend keeps Polish letters, unlike the weld line of the simplified report (see
        // characters).
        QTest::newRow("diacritics kept")
            << QStringList{"08"} << 0
            << QStringList{"8 - Zwarcie uzwojeń elektrozłączki.", closing};
    }
    void legend()
    {
        QFETCH(QStringList, codes);
        QFETCH(int, language);
        QFETCH(QStringList, legend);
        QList<QStringList> welds;
        for (const QString &c : codes)
            welds << datWeld(c);
        const GridData grid = gridOf(41, welds);
        const QStringList lines = build(grid, TextReport::Simplified, language);
        const int head = 5;
        // Expected size: head, one line per weld, a dash rule, the title, then the legend. For "0,
        // 3, 3" that is 5 + 3 + 2 + 3 = 13.
        QCOMPARE(lines.size(), head + codes.size() + 2 + legend.size());
        QCOMPARE(lines[head + codes.size()], rule('-', 179));
        QCOMPARE(lines[head + codes.size() + 1],
                 language ? QStringLiteral("LEGEND") : QStringLiteral("LEGENDA"));
        QCOMPARE(lines.mid(head + codes.size() + 2), legend);
    }

    void errorCodeFlags()
    {
        TextReport::ErrorCodeFlags flags;
        // Only 00 and 16 count: 60 is out of range and "x" is not a number. The duplicates and
        // failures give count() == 2.
        const GridData dat =
            gridOf(41, {datWeld("00"), datWeld("16"), datWeld("60"), datWeld("x")});
        build(dat, TextReport::Full, 0, 0, QStringLiteral("DAT"), &flags);
        QCOMPARE(flags.count(), size_t(2));
        QVERIFY(flags.test(0) && flags.test(16));

        // The XLS row has one column fewer. Removing column 21 moves the error cell (empty here)
        // from 22 to 21, where the lines below put the error text.
        QStringList xls = datWeld(QString());
        xls.removeAt(21);
        QStringList a = xls, b = xls, c = xls;
        // In XLS data the error cell holds text. Both the Polish and the English "correct" texts
        // map to code 0, and a leading "12." gives code 12.
        a[21] = QStringLiteral("Zgrzew prawidlowy");
        b[21] = QStringLiteral("12.Cokolwiek");
        c[21] = QStringLiteral("Welding correct");
        build(gridOf(41, {a, b, c}), TextReport::Simplified, 0, 0, QStringLiteral("XLS"), &flags);
        // The count is 2 again and 16 is not among them, so each build replaces the flags rather
        // than adding to them.
        QCOMPARE(flags.count(), size_t(2));
        QVERIFY(flags.test(0) && flags.test(12));
    }

    // A table without welds (its one empty row) writes no weld line.
    void tableWithoutWelds()
    {
        // Two rows: the header and one empty row that is not a weld.
        const GridData empty(41, 2);
        // Seven lines: the five-line head, the dash rule closing the welds, the title, and no
        // legend lines or underscore closing.
        QCOMPARE(
            build(empty, TextReport::Simplified),
            QStringList({QStringLiteral("Zgrzewarka elektrooporowa: YJ90BSC 0123"), rule('_', 179),
                         TextReport::simplifiedHeader(0)[0], TextReport::simplifiedHeader(0)[1],
                         rule('-', 179), rule('-', 179), QStringLiteral("LEGENDA")}));
        const QStringList full = build(empty, TextReport::Full);
        // The full report has no legend, only the identification, the six-line head, and a final
        // rule 98 wide because register 0 lacks bit 0x02.
        QCOMPARE(full.size(), 7);
        QCOMPARE(full.last(), rule('-', 98));
    }

    // The full report: a head of the block header cut to the width, then
    // four lines and a rule per weld; 125 wide with traceability codes.
    void fullReport_data()
    {
        QTest::addColumn<int>("configRegister");
        QTest::addColumn<int>("width");
        // The width depends only on bit 0x02. 0x05 lacks it and gives 98; 0x02 and 0xFF have it
        // and give 125.
        QTest::newRow("bit 0x02 clear") << 0x05 << 98;
        QTest::newRow("bit 0x02 set") << 0x02 << 125;
        QTest::newRow("all bits") << 0xFF << 125;
    }
    void fullReport()
    {
        QFETCH(int, configRegister);
        QFETCH(int, width);
        const GridData grid = gridOf(41, {datWeld("00"), datWeld("03")});
        const QStringList lines = build(grid, TextReport::Full, 1, configRegister);
        // 17 lines: the identification, a six-line head (rule, four header lines, rule), and four
        // lines plus a rule for each of the two welds.
        QCOMPARE(lines.size(), 1 + 6 + 2 * 5);
        QCOMPARE(lines[1], rule('-', width));
        for (int i = 0; i < 4; ++i)
            QCOMPARE(lines[2 + i],
                     FullReportBlockHeader[static_cast<size_t>(i)].text(1).left(width));
        QCOMPARE(lines[6], rule('-', width));
        for (int w = 0; w < 2; ++w) {
            const auto block =
                WeldLineLayout::weldBlock(grid, w + 1, QStringLiteral("DAT"), 1, width);
            for (int i = 0; i < 4; ++i)
                QCOMPARE(lines[7 + 5 * w + i], block[static_cast<size_t>(i)]);
            QCOMPARE(lines[7 + 5 * w + 4], rule('-', width));
        }
        // Every line after the identification is padded or cut to exactly the width.
        for (const QString &l : lines.mid(1))
            QCOMPARE(l.size(), width);
        // The TRACE marker columns appear only in the 125-wide layout.
        QCOMPARE(lines.join(QString()).contains(QLatin1String("TRACE")), width == 125);
    }

    // The simplified report keeps printable ASCII only: a letter with a
    // diacritic becomes a blank. The full report keeps the letters of the
    // code page. A character outside the code page is a "?" in both, and a
    // control character never breaks a line.
    void characters()
    {
        // The operator name mixes Polish letters, a Cyrillic letter and a tab, to test the three
        // character rules at once.
        const QString op = QStringLiteral("Łukasz Żółć Жan\tX");
        const GridData grid = gridOf(41, {datWeld("00", op)});
        const QString line = build(grid, TextReport::Simplified)[5];
        // The operator field starts at column 116 and is 20 wide. Ł and each of Żółć become
        // blanks, Ж becomes "?", the tab becomes a blank, and three blanks pad the field: 6 + 1 +
        // 4 + 1 + 3 + 1 + 1 + 3 = 20.
        QCOMPARE(line.mid(116, 20), QStringLiteral(" ukasz      ?an X   "));
        const QString block = build(grid, TextReport::Full)[7];
        // Index 7 is the first weld line of the full report. Its operator field starts at column
        // 26 and keeps the Polish letters.
        QCOMPARE(block.mid(26, 20), QStringLiteral("Łukasz Żółć ?an X   "));
    }

    void suggestedFileName_data()
    {
        QTest::addColumn<QString>("loaded");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("name");
        // Only a final .dat or .xls(x) suffix, in any case, is replaced by .txt. The folder part
        // of the path is kept as it is.
        QTest::newRow(".dat") << "/home/u/welds.dat"
                              << ""
                              << ""
                              << "/home/u/welds.txt";
        QTest::newRow(".DAT") << "/home/u/WELDS.DAT"
                              << ""
                              << ""
                              << "/home/u/WELDS.txt";
        QTest::newRow(".xls") << "/home/u/t.xls"
                              << ""
                              << ""
                              << "/home/u/t.txt";
        QTest::newRow(".xlsx") << "/home/u/t.xlsx"
                               << ""
                               << ""
                               << "/home/u/t.txt";
        // A ".dat" inside a folder name is not an extension. A name with no extension, or one that
        // is already .txt, is left unchanged.
        QTest::newRow("folder named .dat") << "/data/x.dat.d/report.xls"
                                           << ""
                                           << ""
                                           << "/data/x.dat.d/report.txt";
        QTest::newRow("folder named .dat, no extension") << "/data/x.dat.d/report"
                                                         << ""
                                                         << ""
                                                         << "/data/x.dat.d/report";
        QTest::newRow("text file") << "/home/u/r.txt"
                                   << ""
                                   << ""
                                   << "/home/u/r.txt";
        // With no loaded file the name is the trimmed model, "_", and the number from the serial.
        // The number is taken after an optional colon and before the final word; without that word
        // it is empty, as in "no N".
        QTest::newRow("model and serial") << ""
                                          << " YJ90BSC "
                                          << "Nr:0123 N"
                                          << "YJ90BSC_0123";
        QTest::newRow("label, number, word") << ""
                                             << "ZG3"
                                             << "Numer seryjny:4711 Nowa"
                                             << "ZG3_4711";
        QTest::newRow("no colon") << ""
                                  << "ZG3"
                                  << "4711 N"
                                  << "ZG3_4711";
        QTest::newRow("no N") << ""
                              << "ZG3"
                              << "SN:4711"
                              << "ZG3_";
        // Slashes, backslashes, blanks, "*" and "?" are dropped, but dots are kept. So "../12 3*?"
        // becomes "..123".
        QTest::newRow("unsafe characters") << ""
                                           << "YJ/90 \\x"
                                           << "SN:../12 3*? N"
                                           << "YJ90x_..123";
    }
    void suggestedFileName()
    {
        QFETCH(QString, loaded);
        QFETCH(QString, model);
        QFETCH(QString, serial);
        QFETCH(QString, name);
        QCOMPARE(TextReport::suggestedFileName(loaded, model, serial), name);
    }

    // Written a piece of rows at a time, each report is the whole one byte for
    // byte: the legend counts the codes of every piece, empty rows are left
    // out wherever they fall.
    void piecesMakeTheWholeReport_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("rowsPerPiece");
        // Piece sizes of 1, 2 and 3 rows split the table in several ways, and 100 is larger than
        // the table, so it is written in one piece.
        for (const int layout : {int(TextReport::Simplified), int(TextReport::Full)})
            for (const int n : {1, 2, 3, 100})
                QTest::addRow("%s, %d rows a piece", layout ? "simplified" : "full", n)
                    << layout << n;
    }
    void piecesMakeTheWholeReport()
    {
        QFETCH(int, layout);
        QFETCH(int, rowsPerPiece);
        // The empty rows fall in the middle of the table, between pieces for every size tried. The
        // "xx" code and the Polish name check the legend and the encoding across pieces.
        GridData grid = gridOf(41, {datWeld(QStringLiteral("03")),
                                    datWeld(QStringLiteral("00")),
                                    {},
                                    datWeld(QStringLiteral("16"), QStringLiteral("Łukasz")),
                                    datWeld(QStringLiteral("xx")),
                                    {},
                                    datWeld(QStringLiteral("01"))});
        // The reference is the in-memory report with the same language and register that the
        // writer is given below.
        const QByteArray whole = TextReport::fileBytes(build(grid, layout, 1, 0x02));
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("r.txt"));
        TextReport::FileWriter writer(
            {&grid, QStringLiteral("DAT"), 1, 0x02, QStringLiteral("YJ90BSC 0123")}, layout);
        QVERIFY(writeReportFile(name, writer, rowsPerPiece).ok());
        QCOMPARE(fileBytes(name), whole);
        if (layout == TextReport::Simplified)
            QCOMPARE(whole.count("\r\n"), 5 + 5 + 2 + 4 + 1); // legend: 0, 1, 3, 16
    }

    // A report small enough to stay in the file's buffer until the end:
    // a failing last write fails the save and leaves the old file.
    void failedLastWriteKeepsTheOldFile()
    {
        GridData grid = gridOf(41, {datWeld(QStringLiteral("03"))});
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("r.txt"));
        // The file already exists, so the test can check that a failed save leaves it untouched.
        QVERIFY(writeFileBytes(name, "old"));
        TextReport::FileWriter writer(
            {&grid, QStringLiteral("DAT"), 1, 0, QStringLiteral("YJ90BSC 0123")},
            TextReport::Simplified);
        ReportFileResult result;
        {
            // The limit lives only inside the braces, so it covers the write and not the checks
            // that read the file afterwards.
            const FileSizeLimit limit{100};
            result = writeReportFile(name, writer, 10);
        }
        QCOMPARE(result.saved.failure, SafeSaveResult::Failure::WriteFailed);
        QVERIFY(!result.saved.reason.isEmpty());
        QCOMPARE(fileBytes(name), QByteArray("old"));
        // No temporary or partial file is left beside the kept original.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList(QStringLiteral("r.txt")));
    }

    void fileBytesAreUtf8WithCrLf()
    {
        // Each line is UTF-8 (Ł is C5 81, ó is C3 B3, ź is C5 BA) ending in CR LF. The empty
        // string gives a bare CR LF, and the last line ends with one too.
        QCOMPARE(TextReport::fileBytes({QStringLiteral("Łódź"), QString(), QStringLiteral("x")}),
                 QByteArray("\xC5\x81\xC3\xB3"
                            "d\xC5\xBA\r\n\r\nx\r\n"));
    }
};

// The report code needs no widgets, so a GUI-less application is enough.
QTEST_GUILESS_MAIN(TestTextReport)
#include "tst_textreport.moc"
