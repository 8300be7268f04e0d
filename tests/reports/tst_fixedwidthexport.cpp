// The 80-column text report: a whole file compared byte for byte, the
// English template set, the error column of a table file, and the names the
// report is written under.

#include "Fixtures.h"
#include "reports/FixedWidthExport.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// A DAT weld: the cells the report reads, as a welder writes them.
QStringList weld(const char *number, const char *date, const char *time, const char *op,
                 const char *ref, const char *setting, const char *maker, const char *type,
                 const char *uSet, const char *uAvg, const char *tSet, const char *tDone,
                 const char *cSet, const char *cDone, const char *res, const char *amb,
                 const char *error)
{
    // Every weld row has 41 cells, as wide as the grids built around it; a cell not named in the
    // table below stays empty, among them 13, 14 and 21.
    QStringList c(41);
    // Pairs of column and text. Columns 4, 9 and 10 get the same text in every weld. The error
    // code goes in column 22 and the reference in column 5, and the report splits its blocks by
    // that reference.
    const std::pair<int, const char *> cells[] = {
        {0, number}, {1, date},  {2, time},   {3, op},     {4, "01 Plac"}, {5, ref},   {6, setting},
        {7, maker},  {8, type},  {9, "110"},  {10, "063"}, {11, uSet},     {12, uAvg}, {15, tSet},
        {16, tDone}, {17, cSet}, {18, cDone}, {19, res},   {20, amb},      {22, error}};
    for (const auto &[col, text] : cells)
        c[col] = QString::fromUtf8(text);
    return c;
}

// Four welds in grid rows 1 to 4: three under BUD-A, then one under BUD-B. The operator padded
// with spaces, the short date 7-3-2019, the values with leading spaces and the long name Kazimierz
// test how the report trims, right-justifies and widens its fields. The expected lines in
// polishTableReportByteForByte show each result.
GridData sampleTable()
{
    return gridOf(
        41, {
                weld("   1", "05-03-2019", "14:07", "Jan                 ", "BUD-A", "A", "0011",
                     "95", "39.5", "39.3", "  80", "  80", "06", "06", "1.20", " 23", "00"),
                weld("   2", "06-03-2019", "09:15", "Ewa", "BUD-A", "M", "0012", "92", "40.0",
                     "39.9", " 120", " 101", "15", "09", "0.95", " -3", "03"),
                weld("  10", "7-3-2019", "10:00", "Ola", "BUD-A", "A", "0011", "95", "39.5", "39.5",
                     "  80", "  80", "06", "06", "1.21", "  5", "00"),
                weld("1234", "08-03-2019", "11:30", "Kazimierz", "BUD-B", "A", "0013", "97", "39.5",
                     "39.4", "  60", "  60", "05", "05", "2.10", " 21", "16"),
            });
}

// Blocks that begin and end at every place a piece of rows could: a weld
// without a reference before the first block, an empty row inside a block,
// blocks of one weld and a block key that comes back later.
GridData awkwardTable()
{
    // The four sample welds are the only source of every non-empty row built here.
    const GridData sample = sampleTable();
    const char *keys[] = {"",      "BUD-A", "BUD-A", nullptr, "BUD-A", "BUD-B",
                          "BUD-C", "BUD-C", "BUD-A", "",      "BUD-D"};
    // 41 columns and twelve rows: row 0, which no weld uses, and one row per key, so key i lands
    // in row i + 1.
    GridData grid(41, 1 + int(std::size(keys)));
    for (int r = 1; r < grid.rowCount(); ++r) {
        // A null key leaves its row with no cells set, which makes it the empty row inside a
        // block.
        if (!keys[r - 1])
            continue; // an empty row
        // Cycles through the sample's welds by r % 4. For example, r = 1 copies weld row 2, r = 3
        // copies row 4 and r = 8 wraps to row 1 (1 + 8 % 4).
        grid.copyRow(r, sample, 1 + (r % 4));
        // Overwrites the copied reference in column 5 with this row's key, so the blocks follow
        // the key list and not the sample's own references.
        grid.setCell(5, r, QString::fromLatin1(keys[r - 1]));
    }
    return grid;
}

// Ends every line, the last one included, with CR LF, the line end the report writes.
QByteArray crlf(const QList<QByteArray> &lines)
{
    QByteArray out;
    for (const QByteArray &l : lines)
        out += l + "\r\n";
    return out;
}

} // namespace

class TestFixedWidthExport : public QObject {
    Q_OBJECT
private slots:
    // Checks the whole Polish report against an expectation built by hand: the title block, one
    // block per reference with its head, the welds in report order, and the framed legend.
    void polishTableReportByteForByte()
    {
        const GridData grid = sampleTable();
        FixedWidthExport::TableReport r;
        r.grid = &grid;
        r.dataKind = QStringLiteral("DAT");
        r.templateSet = FixedWidthExport::Polish;
        // The leading spaces must be gone from the identification in the third output line.
        r.identification = QStringLiteral("  YJ90BSC 0123");
        // The Polish letters are expected as one byte each in the fourth line, not as multi-byte
        // UTF-8.
        r.headerText1 = QStringLiteral("Budowa Łódź");

        const QByteArray dashes(80, '-');
        const QByteArray underscores(80, '_');
        // The legend's frame: 78 dashes between two bars, 80 bytes like the other rules.
        const QByteArray frame = "|" + QByteArray(78, '-') + "|";
        // Each block starts with this head: an underscore rule, three column-heading lines and a
        // dash rule.
        const QList<QByteArray> blockHead = {
            underscores,
            "|   DATA   |GODZ.|NR| NR |A|PROD|   TYP    |Uzad|Uwyk|Czz|Czw|Sz|Sw|To |REZ |OC|",
            "| ZGRZEWU  |ZGRZ.|OP|ZGRZ|M|KSZT|KSZTALTKI |[V] |[V] |sek|sek|mi|mi|stC|omy |EN|",
            "|          |     |  |    | |    |          |    |    |   |   |  |  |   |    |  |",
            dashes,
        };
        // Title, blank line, identification, header text, two blank lines, then the first block's
        // reference line.
        QList<QByteArray> expected = {
            "                         WYKAZ ZGRZEWOW",
            "",
            "YJ90BSC 0123",
            "Budowa \xA3\xF3"
            "d\x9F",
            "",
            "",
            "Numer budowy:BUD-A",
        };
        expected << blockHead;
        // Fields come in report order, not grid order: ambient (To) comes before resistance (REZ).
        // A dash rule closes BUD-A before BUD-B's reference line.
        expected
            << "|05-03-2019|14:07|Jan|   1|A|0011|        95|39.5|39.3| 80| 80|06|06| 23|1.20|00|"
            << "|06-03-2019|09:15|Ewa|   2|M|0012|        92|40.0|39.9|120|101|15|09| -3|0.95|03|"
            << "|  7-3-2019|10:00|Ola|  10|A|0011|        95|39.5|39.5| 80| 80|06|06|  5|1.21|00|"
            << dashes << "Numer budowy:BUD-B";
        expected << blockHead;
        // The last block's welds run straight into the legend frame with no dash rule. Kazimierz
        // is written whole rather than cut to the operator column's width.
        expected
            << "|08-03-2019|11:30|Kazimierz|1234|A|0013|        97|39.5|39.4| 60| 60|05|05| "
               "21|2.10|16|"
            << frame
            << "|LEGENDA                                                                       |"
            << frame
            << "|  +  - zgrzew prawidlowy zaakceptowany klawiszem TAK.                         |"
            << "|  -  - brak akceptacji zgrzewu klawiszem.                                     |"
            << "|Nr 1 - brak zasilania lub wylaczenie zgrzewarki                               |"
            << "|Nr 2 - brak styku w obwodzie grzania.                                         |"
            << "|Nr 3 - przerwanie grzania kl. STOP.                                           |"
            << "|                                                                              |"
            << "|NR/OP - Numer operatora                                                       |"
            << "|NR/ZGRZ. - Numer kolejny zgrzewu                                              |"
            << "|A/R - Rodzaj nastawy: A-automatyczna(skaner), R-reczna                        |"
            << "|PROD/KSZT - Nazwa producenta elektrozlaczki.                                  |"
            << "|Uzad - Napiecie zadane przez operatora lub za pomoca skanera.                 |"
            << "|Uwyk - Wartosc srednia napiecia podczas zgrzewania.                           |"
            << "|Czz  - Wartosc czasu zgrzewania zadanego podczas nastawy.                     |"
            << "|Czw  - Rzeczywisty czas (w sekundach) zgrzewania.                             |"
            << "|Sz - Wartosc czasu studzenia zadanego podczas nastawy.  [min]                 |"
            << "|Sw   - Rzeczywisty czas (w minutach) studzenia.                               |"
            << "|To/stC - Temperatura otoczenia w momencie nastawy zgrzewania.                 |"
            << "|REZ/omy - Wartosc rezystancji elektrozlaczki. [W Ohmach]                      |"
            << "|OC/EN - Ocena zgrzewu przez operatora lub numer bledu.                        |"
            << frame;
        QCOMPARE(FixedWidthExport::tableReportBytes(r), crlf(expected));
    }

    // The English set changes the title, the reference label, the column headings and the legend,
    // while the line positions stay as in the Polish report.
    void englishTemplateSet()
    {
        const GridData grid = sampleTable();
        FixedWidthExport::TableReport r;
        r.grid = &grid;
        r.dataKind = QStringLiteral("DAT");
        r.templateSet = FixedWidthExport::English;
        r.identification = QStringLiteral("YJ90BSC 0123");
        // Splitting on LF leaves each line's CR at its end and an empty last element after the
        // final CR LF.
        const QList<QByteArray> lines = FixedWidthExport::tableReportBytes(r).split('\n');
        QCOMPARE(lines[0], QByteArray("                         FUSION REPORT\r"));
        QCOMPARE(lines[6], QByteArray("Construction site ID:BUD-A\r"));
        QCOMPARE(lines[8], QByteArray("| FUSION   |FUSIO|OP|FUS.|A|PROD|ELECTROFIT|Uset|Uavr|Ts "
                                      "|Te |Cs|Ce|Ta | RES|EV|\r"));
        QCOMPARE(lines[9], QByteArray("|  DATE    |TIME |ER|NR  |M|UCER|-TING TYPE|[V] |[V] "
                                      "|sec|sec|mi|mi|o^C|ohm |AL|\r"));
        // Finds the legend title by its full 80-byte line, trailing CR included.
        const int legendTitle = static_cast<int>(lines.indexOf(
            "|LEGEND                                                                        |\r"));
        QVERIFY(legendTitle > 0);
        // Title line and frame, 18 lines, the closing frame and the end of the file.
        QCOMPARE(lines.size() - legendTitle, 1 + 1 + 18 + 1 + 1);
        // legendTitle + 1 is the frame, so + 2 is the first of the 18 English legend lines.
        QCOMPARE(lines[legendTitle + 2], QByteArray("|  +  - Fusion correct,  accepted by pressing "
                                                    "the OK key.                      |\r"));
    }

    // A table without welds gives the title block and the legend, no block
    // and no blank weld line.
    void tableWithoutWelds()
    {
        // Only row 0 and one empty row, so there is no weld and no reference.
        const GridData grid(41, 2);
        FixedWidthExport::TableReport r;
        r.grid = &grid;
        r.dataKind = QStringLiteral("DAT");
        const QByteArray bytes = FixedWidthExport::tableReportBytes(r);
        QVERIFY(!bytes.contains("Numer budowy:"));
        // This is also how the third column-heading line starts, so its absence shows that no
        // block head was written either.
        QVERIFY(!bytes.contains("|          |     |"));
        // Six title-block lines, then frame, title and frame, the 19 legend body lines counted in
        // the Polish expectation above, and the closing frame: 29 line ends.
        QCOMPARE(bytes.count("\r\n"), 6 + 3 + 19 + 1);
    }

    // Welds without a reference before the first block get no block head;
    // the block that follows begins with a rule.
    void weldsBeforeTheFirstBlock()
    {
        GridData grid = sampleTable();
        // Clears the first weld's reference, leaving it outside any block.
        grid.setCell(5, 1, QString());
        FixedWidthExport::TableReport r;
        r.grid = &grid;
        r.dataKind = QStringLiteral("DAT");
        const QList<QByteArray> lines = FixedWidthExport::tableReportBytes(r).split('\n');
        QVERIFY(lines[6].startsWith("|05-03-2019|14:07|Jan|   1|"));
        QCOMPARE(lines[7], QByteArray(80, '-') + "\r");
        QCOMPARE(lines[8], QByteArray("Numer budowy:BUD-A\r"));
        // Only BUD-A and BUD-B get heads; the weld with no reference adds none.
        QCOMPARE(lines.count(QByteArray(80, '_') + "\r"), 2);
    }

    // Written a piece of rows at a time, the report is the whole one byte for
    // byte, whatever rows the pieces end at.
    void piecesMakeTheWholeReport_data()
    {
        QTest::addColumn<int>("rowsPerPiece");
        // 1 writes one row at a time and 1000 writes all 11 rows at once; 2, 3, 4 and 7 end pieces
        // at different places among the awkward rows.
        for (const int n : {1, 2, 3, 4, 7, 1000})
            QTest::addRow("%d rows a piece", n) << n;
    }
    void piecesMakeTheWholeReport()
    {
        QFETCH(int, rowsPerPiece);
        const GridData grid = awkwardTable();
        FixedWidthExport::TableReport r;
        r.grid = &grid;
        r.dataKind = QStringLiteral("DAT");
        r.identification = QStringLiteral("  YJ90");
        // The report made in one call is what the file written in pieces must match.
        const QByteArray whole = FixedWidthExport::tableReportBytes(r);
        // Six reference lines come out of the eleven keys, which fixes how blocks split before the
        // pieces are compared.
        QCOMPARE(whole.count("Numer budowy:"), 6);

        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("r.txt"));
        QList<int> done;
        FixedWidthExport::TableReportWriter writer(r);
        // The callback gets the rows written so far and the total, and returning false stops the
        // write. Here it goes on as long as the total is the 11 weld rows.
        const ReportFileResult result =
            writeReportFile(name, writer, rowsPerPiece, [&](int rows, int total) {
                done << rows;
                return total == grid.rowCount() - 1;
            });
        QVERIFY(result.ok());
        QCOMPARE(fileBytes(name), whole);
        // One callback per piece, ceil(11 / n) in all. For example, n = 3 gives pieces ending at
        // 3, 6, 9 and 11, so four calls.
        QCOMPARE(done.size(), (grid.rowCount() - 1 + rowsPerPiece - 1) / rowsPerPiece);
        // The last call reports all 11 rows.
        QCOMPARE(done.last(), grid.rowCount() - 1);
    }

    // A stop between pieces, or a file that can't be made, leaves the old
    // file as it was and no other file beside it.
    void stoppedOrFailedWriteLeavesTheOldFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("stopAfter"); // pieces; -1 never
        QTest::addColumn<bool>("cancelled");
        QTest::newRow("stopped after the first piece") << "r.txt" << 1 << true;
        // With 3 rows a piece, the 11 rows take four pieces. This stop comes after the last piece
        // is written, and the old file must still be kept.
        QTest::newRow("stopped after the last piece") << "r.txt" << 4 << true;
        // stopAfter -1 never equals the piece count, which starts at 1, so this case fails only
        // because the folder is missing.
        QTest::newRow("no such folder") << "no/r.txt" << -1 << false;
    }
    void stoppedOrFailedWriteLeavesTheOldFile()
    {
        QFETCH(QString, name);
        QFETCH(int, stopAfter);
        QFETCH(bool, cancelled);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        // The old report is at dir/r.txt in every case. In the missing-folder case the target is
        // elsewhere, yet this file must stay as it was too.
        QFile old(dir.filePath(QStringLiteral("r.txt")));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        const GridData grid = awkwardTable();
        FixedWidthExport::TableReport r;
        r.grid = &grid;
        FixedWidthExport::TableReportWriter writer(r);
        int pieces = 0;
        const ReportFileResult result =
            writeReportFile(path, writer, 3, [&](int, int) { return ++pieces != stopAfter; });
        QVERIFY(!result.ok());
        QCOMPARE(result.cancelled, cancelled);
        // A stop is not a file failure: saved is fine when the write was cancelled and fails only
        // when the file could not be made.
        QCOMPARE(result.saved.ok(), cancelled);
        QCOMPARE(fileBytes(dir.filePath(QStringLiteral("r.txt"))), QByteArray("old"));
        // No temporary or partial file may remain beside the old one.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("r.txt")});
    }

    // A table file holds the error as a text; the report writes its code.
    void xlsErrorColumn_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("field");
        QTest::newRow("code text") << "16.Zgrzewarka przegrzana"
                                   << "16";
        QTest::newRow("correct weld") << "Zgrzew prawidlowy"
                                      << " 0";
        QTest::newRow("no number") << "Welding correct"
                                   << "??";
    }
    void xlsErrorColumn()
    {
        QFETCH(QString, cell);
        QFETCH(QString, field);
        QStringList row = sampleTable().rowCells(1);
        // Removing cell 21 shifts the later DAT cells one column left. The error text written into
        // 21 then sits where a table file keeps it, one column before the DAT position 22.
        row.removeAt(21);
        row[21] = cell;
        const GridData grid = gridOf(41, {row});
        // Reads row 1 as an XLS row; values[15] is the field this test checks as the error code.
        const auto values = FixedWidthExport::rowValues(grid, 1, QStringLiteral("XLS"));
        QCOMPARE(values[15].rightJustified(2), field);
    }

    void fileNames_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<bool>("html");
        QTest::addColumn<QString>("written");
        // A .txt name is kept in any letter case; any other extension, or none, gets .txt
        // appended.
        QTest::newRow("no extension") << "/tmp/report" << false << "/tmp/report.txt";
        QTest::newRow(".txt") << "/tmp/report.txt" << false << "/tmp/report.txt";
        QTest::newRow(".TXT") << "/tmp/report.TXT" << false << "/tmp/report.TXT";
        QTest::newRow("other extension") << "/tmp/report.dat" << false << "/tmp/report.dat.txt";
        // Only the last path component's extension counts; a folder whose name ends in .txt or
        // .htm does not.
        QTest::newRow("folder named .txt")
            << "/tmp/a.txt.d/report" << false << "/tmp/a.txt.d/report.txt";
        // .htm and .html mark an HTML request and are kept as given.
        QTest::newRow(".htm") << "/tmp/report.htm" << true << "/tmp/report.htm";
        QTest::newRow(".html") << "/tmp/report.html" << true << "/tmp/report.html";
        // .xhtm counts as an HTML request here, yet the written name gets .htm appended.
        QTest::newRow(".xhtm") << "/tmp/report.xhtm" << true << "/tmp/report.xhtm.htm";
        QTest::newRow("folder named .htm")
            << "/tmp/a.htm/report" << false << "/tmp/a.htm/report.txt";
        // A drive-relative name with no slash still gets .txt.
        QTest::newRow("drive letter") << "C:report" << false << "C:report.txt";
    }
    void fileNames()
    {
        QFETCH(QString, given);
        QFETCH(bool, html);
        QFETCH(QString, written);
        QCOMPARE(FixedWidthExport::isHtmlRequest(given), html);
        QCOMPARE(FixedWidthExport::targetFileName(given), written);
    }

    // Each line is written with one trailing space and CR LF, and an empty line as just the space.
    // The Polish word comes out as four single bytes.
    void textViewLinesEachWithABlank()
    {
        QCOMPARE(FixedWidthExport::textViewBytes(
                     {QStringLiteral("Raport"), QStringLiteral("Łódź"), QString()}),
                 QByteArray("Raport \r\n\xA3\xF3"
                            "d\x9F \r\n \r\n"));
    }
};

// Runs the tests with a core application, so no display is needed.
QTEST_GUILESS_MAIN(TestFixedWidthExport)
#include "tst_fixedwidthexport.moc"
