#include "Fixtures.h"
#include "MainWindowBench.h"
#include "ScriptedPrompts.h"
#include "app/Mainform.h"
#include "records/StringGrid.h"
#include "records/TableFile.h"
#include "records/WeldTable.h"
#include "util/Cp1250.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>
#include <utility>

namespace {

QByteArray encoded(const GridData &grid, const QString &identification)
{
    QByteArray bytes;
    if (!EncodeTableFile(grid, identification, bytes).ok())
        qFatal("the table could not be encoded");
    return bytes;
}

// One weld as a welder gives it, in the XLS layout (column 40 carries text too).
QStringList sampleWeld()
{
    QStringList cells;
    for (int c = 0; c < TableFileColumns; ++c)
        cells << QStringLiteral("cell%1").arg(c);
    cells[0] = QStringLiteral("  12");
    cells[3] = QStringLiteral("Łukasz Żółć");
    cells[7] = QStringLiteral("ABCD");
    cells[9] = QStringLiteral(" 110");
    cells[10] = QStringLiteral("  90");
    cells[21] = QStringLiteral("0.Zgrzew poprawny");
    cells[23] = QStringLiteral("123456789012345678901234");
    cells[36] = QStringLiteral("1 2 3 4");
    return cells;
}

// The process's resident memory now and its peak since the last reset, in
// kB; nothing where the system does not tell or reset them.
std::optional<std::pair<qint64, qint64>> residentAndPeak()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return std::nullopt;
    qint64 rss = -1, peak = -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            rss = line.mid(6).trimmed().split(' ').value(0).toLongLong();
        else if (line.startsWith("VmHWM:"))
            peak = line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    if (rss < 0 || peak < 0)
        return std::nullopt;
    return std::make_pair(rss, peak);
}

bool resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

} // namespace

class TestTableFile : public QObject {
    Q_OBJECT
private slots:
    // A table written and read back gives the same cells; an empty cell comes
    // back as the format's single blank (four blanks in a padded column).
    void roundTrip()
    {
        QStringList weld = sampleWeld();
        QStringList sparse = sampleWeld();
        sparse[5] = QString();  // empty → " "
        sparse[15] = QString(); // empty padded column → "    "
        sparse[23] = QString(); // empty barcode stays empty
        sparse[40] = QString();
        const GridData grid = gridOf(TableFileColumns, {weld, sparse});

        const TableFileContents read = ReadTableFileData(encoded(grid, "YJ90BSC 0123"));
        QCOMPARE(read.error, RecordFileError::None);
        QCOMPARE(read.identification, QStringLiteral("YJ90BSC 0123"));
        QCOMPARE(read.weldCount, 2);
        QCOMPARE(read.grid.rowCount(), 3);
        QCOMPARE(read.headerFieldCount, 36);
        for (int c = 0; c < 36; ++c)
            QCOMPARE(read.grid.cell(c, 0), XlsHeaderLine().at(c));
        QCOMPARE(read.grid.rowCells(1), weld);
        sparse[5] = QStringLiteral(" ");
        sparse[15] = QStringLiteral("    ");
        sparse[40] = QStringLiteral(" ");
        QCOMPARE(read.grid.rowCells(2), sparse);
    }

    // The hand-made fixture: the writer gives it byte for byte, and reading it
    // pads the numeric columns and removes the barcode's apostrophe.
    void fixtureBytes()
    {
        QStringList weld(TableFileColumns);
        weld[0] = QStringLiteral("1");
        weld[3] = QStringLiteral("Kowalski");
        weld[7] = QString();               // padded: four blanks
        weld[8] = QStringLiteral("2");     // never padded
        weld[9] = QStringLiteral("90");    // padded: "  90"
        weld[11] = QStringLiteral("39.5"); // four characters: unchanged
        weld[13] = QStringLiteral("5");    // never padded
        weld[23] = QStringLiteral("000111222333444555666777");
        weld[24] = QStringLiteral("it's"); // an apostrophe outside the barcode stays
        const QByteArray file = fixture("table-one-weld.xls");
        QCOMPARE(encoded(gridOf(TableFileColumns, {weld}), "YJ90BSC 0123"), file);

        const TableFileContents read = ReadTableFileData(file);
        QCOMPARE(read.weldCount, 1);
        QCOMPARE(read.grid.cell(7, 1), QStringLiteral("    "));
        QCOMPARE(read.grid.cell(8, 1), QStringLiteral("2"));
        QCOMPARE(read.grid.cell(9, 1), QStringLiteral("  90"));
        QCOMPARE(read.grid.cell(11, 1), QStringLiteral("39.5"));
        QCOMPARE(read.grid.cell(13, 1), QStringLiteral("5"));
        QCOMPARE(read.grid.cell(14, 1), QStringLiteral(" "));
        QCOMPARE(read.grid.cell(23, 1), QStringLiteral("000111222333444555666777"));
        QCOMPARE(read.grid.cell(24, 1), QStringLiteral("it's"));
    }

    void reading_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("welds");
        QTest::addColumn<int>("headerFields");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("cell"); // of row 1

        QTest::newRow("LF line ends")
            << QByteArray("id\nNr\tData\n7\t01.02.2024\n") << 1 << 2 << 1 << "01.02.2024";
        QTest::newRow("CR only before LF")
            << QByteArray("id\r\nh\r\na\rb\r\n") << 1 << 1 << 0 << "a\rb";
        QTest::newRow("last line without end")
            << QByteArray("id\r\nh\r\nx\ty") << 1 << 1 << 1 << "y";
        QTest::newRow("blank line ends the table")
            << QByteArray("id\r\nh\r\n1\r\n2\r\n3\r\n\r\n4\r\n5\r\n") << 3 << 1 << 0 << "1";
        QTest::newRow("only identification and header")
            << QByteArray("id\r\nh1\th2\r\n") << 0 << 2 << 0 << "";
        QTest::newRow("only identification") << QByteArray("YJ 90\r\n") << 0 << 0 << 0 << "";
        QTest::newRow("empty file") << QByteArray() << 0 << 0 << 0 << "";
        QTest::newRow("20 fields: later cells empty") << QByteArray(
            "id\nh\n0\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12\t13\t14\t15\t16\t17\t18\t19\n")
                                                      << 1 << 1 << 21 << "";
        QTest::newRow("20 fields: padded column 20") << QByteArray(
            "id\nh\n0\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12\t13\t14\t15\t16\t17\t18\t19\n")
                                                     << 1 << 1 << 20 << "    ";
        QTest::newRow("two-digit diameter")
            << QByteArray("id\nh\n\t\t\t\t\t\t\t\t\t63\n") << 1 << 1 << 9 << "  63";
        QTest::newRow("long set voltage unchanged")
            << QByteArray("id\nh\n\t\t\t\t\t\t\t\t\t\t\t39.50\n") << 1 << 1 << 11 << "39.50";
        QTest::newRow("empty field is a blank")
            << QByteArray("id\nh\n\t\t\tx\n") << 1 << 1 << 2 << " ";
        QByteArray barcode = "id\nh\n" + QByteArray(23, '\t');
        QTest::newRow("barcode apostrophe removed") << barcode + "'123456789012345678901234\t\n"
                                                    << 1 << 1 << 23 << "123456789012345678901234";
        QTest::newRow("barcode cut to 24") << barcode + "123456789012345678901234567890\t\n"
                                           << 1 << 1 << 23 << "123456789012345678901234";
        QTest::newRow("inner apostrophe keeps the first digit") << barcode + "12'45\t\n"
                                                                << 1 << 1 << 23 << "12'45";
        QTest::newRow("42nd field ignored") << "id\nh\n" + QByteArray(40, '\t') + "forty\textra\n"
                                            << 1 << 1 << 40 << "forty";
        QTest::newRow("Windows-1250 letters")
            << QByteArray("id\nh\n\t\t\t\xA3\xF3\x64\x9F\n") << 1 << 1 << 3 << "Łódź";
    }
    void reading()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, welds);
        QFETCH(int, headerFields);
        QFETCH(int, column);
        QFETCH(QString, cell);
        const TableFileContents read = ReadTableFileData(file);
        QCOMPARE(read.error, RecordFileError::None);
        QCOMPARE(read.weldCount, welds);
        QCOMPARE(read.grid.rowCount(), std::max(2, welds + 1));
        QCOMPARE(read.grid.colCount(), TableFileColumns);
        QCOMPARE(read.headerFieldCount, headerFields);
        QCOMPARE(read.grid.cell(column, 1), cell);
    }

    // Blank lines after the table are never read, and the table grows with
    // the lines read, not with the line breaks of the file: 150,000 of them
    // once made room for 150,000 rows of 41 cells first.
    void blankLinesDoNotMakeRows()
    {
        const QByteArray bytes =
            "YJ 90\r\nNr\tData\r\n1\t01.02.2024\r\n" + QByteArray(150000, '\n');
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("blank.xls"));
        {
            QFile f(name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        if (!resetPeak() || !residentAndPeak())
            QSKIP("the peak memory of the process can't be measured here");
        const qint64 before = residentAndPeak()->first;
        const TableFileContents inMemory = ReadTableFileData(bytes);
        const TableFileContents fromFile = ReadTableFile(name);
        const qint64 grown = residentAndPeak()->second - before;
        QCOMPARE(inMemory.weldCount, 1);
        QCOMPARE(fromFile.weldCount, 1);
        QCOMPARE(fromFile.grid.rowCount(), 2);
        QVERIFY2(grown < 16 * 1024, qPrintable(QStringLiteral("peak grew by %1 kB").arg(grown)));
    }

    // A file read from disk a piece at a time gives what its bytes give read
    // at once, lines across the pieces included. A line longer than a table
    // line can be (here longer than a piece) is a damaged file: the lines
    // before it are kept, none after it is read.
    void readsAPieceAtATime()
    {
        QByteArray bytes = "YJ 90 1234\r\n" + XlsHeaderLine().join('\t').toLatin1() + "\r\n";
        QStringList weld = sampleWeld();
        for (int n = 0; n < 9000; ++n) {
            weld[0] = QString::number(n);
            weld[36] = QString(n % 700, QLatin1Char('7'));
            bytes += Cp1250::encode(weld.join('\t')) + (n % 3 ? "\r\n" : "\n");
        }
        weld[36] = QString();
        const qsizetype rest = Cp1250::encode(weld.join('\t')).size();
        weld[36] = QString(TableFileMaxLine - rest, QLatin1Char('M')); // the longest line
        bytes += Cp1250::encode(weld.join('\t')) + "\r\n";
        weld[36] = QString(3 << 20, QLatin1Char('L'));
        bytes += Cp1250::encode(weld.join('\t')) + "\r\n";
        bytes += "last\tline"; // no line end
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("big.xls"));
        {
            QFile f(name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        const TableFileContents atOnce = ReadTableFileData(bytes);
        const TableFileContents pieces = ReadTableFile(name);
        QCOMPARE(pieces.error, RecordFileError::Corrupted);
        QCOMPARE(atOnce.error, RecordFileError::Corrupted);
        QCOMPARE(pieces.weldCount, 9001);
        QCOMPARE(pieces.weldCount, atOnce.weldCount);
        QCOMPARE(pieces.identification, QStringLiteral("YJ 90 1234"));
        QCOMPARE(pieces.headerFieldCount, 36);
        for (int r = 0; r < atOnce.grid.rowCount(); ++r)
            QCOMPARE(pieces.grid.rowCells(r), atOnce.grid.rowCells(r));
        QCOMPARE(pieces.grid.cell(36, 9001).size(), TableFileMaxLine - rest);
    }

    // The writer makes no line the reader would refuse: a weld line (or an
    // identification) above the bound is named and nothing is written.
    void linesUpToTheBound_data()
    {
        QTest::addColumn<int>("over"); // bytes above the longest line
        QTest::addColumn<bool>("inIdentification");
        QTest::newRow("weld line at the bound") << 0 << false;
        QTest::newRow("weld line one byte over") << 1 << false;
        QTest::newRow("identification at the bound") << 0 << true;
        QTest::newRow("identification one byte over") << 1 << true;
    }
    void linesUpToTheBound()
    {
        QFETCH(int, over);
        QFETCH(bool, inIdentification);
        QStringList weld = sampleWeld();
        QString identification = QStringLiteral("YJ 90");
        if (inIdentification) {
            identification = QString(TableFileMaxLine + over, QLatin1Char('I'));
        } else {
            weld[36] = QString();
            // The cells, the apostrophe and a TAB after each cell.
            const qsizetype rest = Cp1250::encode(weld.join(QString())).size() + 1 + 41;
            weld[36] = QString(TableFileMaxLine + over - rest, QLatin1Char('M'));
        }
        const GridData grid = gridOf(TableFileColumns, {sampleWeld(), weld});
        QByteArray bytes = "earlier";
        const RecordFileWriteResult result = EncodeTableFile(grid, identification, bytes);
        if (over) {
            QCOMPARE(result.error, RecordFileError::RecordTooLong);
            QCOMPARE(result.row, inIdentification ? 0 : 2);
            QVERIFY(bytes.isEmpty());
            return;
        }
        QVERIFY(result.ok());
        const TableFileContents read = ReadTableFileData(bytes);
        QCOMPARE(read.error, RecordFileError::None);
        QCOMPARE(read.weldCount, 2);
        QCOMPARE(read.identification, identification);
        QCOMPARE(read.grid.rowCells(2), weld);
    }

    // TAB, CR and LF would split a cell or a line: they are written as blanks,
    // and every other cell keeps its column.
    void separatorsInCellsBecomeBlanks()
    {
        QStringList weld = sampleWeld();
        weld[3] = QStringLiteral("a\tb");
        weld[4] = QStringLiteral("x\r\ny");
        weld[23] = QStringLiteral("1\t2");
        const QByteArray bytes = encoded(gridOf(TableFileColumns, {weld}), "YJ\r\n90");
        QCOMPARE(bytes.count("\r\n"), 3);
        const TableFileContents read = ReadTableFileData(bytes);
        QCOMPARE(read.identification, QStringLiteral("YJ  90"));
        QCOMPARE(read.weldCount, 1);
        weld[3] = QStringLiteral("a b");
        weld[4] = QStringLiteral("x  y");
        weld[23] = QStringLiteral("1 2");
        QCOMPARE(read.grid.rowCells(1), weld);
    }

    // ---- The main window's loader ----

    // An XLS table saved and opened again: the file's names in row 0 (the
    // measurement columns keep the table's own), the welds, the identification
    // taken word by word without clean-up.
    void saveAndLoadThroughTheWindow()
    {
        ScriptedPrompts *asked = nullptr;
        auto guard = ScriptedPrompts::install(asked);
        QTemporaryDir dir;
        QVERIFY(QDir::setCurrent(dir.path()));
        const QString name = dir.filePath(QStringLiteral("welds.xls"));
        {
            TMForm source;
            source.ResetWeldTable(WeldTable::KindXls);
            source.Grid->setRowCount(3);
            source.Grid->cellsData().setRowCells(1, sampleWeld());
            source.Grid->cellsData().setRowCells(2, sampleWeld());
            source.ShowWelderIdentification(QStringLiteral("YJ 90 BSC"));
            source.DataModified = true;
            QVERIFY(source.SaveTableFile(name));
            QVERIFY(!source.DataModified);
        }
        TMForm form;
        form.DataModified = true;
        form.LoadReportFile(name);
        QVERIFY(asked->asked.isEmpty());
        QCOMPARE(form.DataKind, WeldTable::KindXls);
        QCOMPARE(form.Grid->rowCount(), 3);
        QCOMPARE(form.Grid->cellsData().rowCells(1), sampleWeld());
        QCOMPARE(form.Grid->cellsData().rowCells(2), sampleWeld());
        for (int c = 0; c < 36; ++c)
            QCOMPARE(form.Grid->cell(c, 0), XlsHeaderLine().at(c));
        QCOMPARE(form.Grid->cell(36, 0), WeldTable::columnHeader(WeldTable::KindXls, 36, 0));
        QCOMPARE(form.Grid->cell(40, 0), QString());
        QCOMPARE(form.WelderModel, QStringLiteral("YJ"));
        QCOMPARE(form.WelderSerial, QStringLiteral("90"));
        QCOMPARE(form.statusText(1), QStringLiteral("YJ 90"));
        QCOMPARE(form.LoadedFileName, name);
        QVERIFY(!form.DataModified);
        QVERIFY(!form.Kopiuj1->isEnabled());
        QVERIFY(form.Usuzaznaczonezgrzewy1->isEnabled());
        const auto *codes = form.findChild<QComboBox *>(QStringLiteral("ComboKodBledu"));
        QVERIFY(codes);
        QCOMPARE(codes->count(), 1);
        QCOMPARE(codes->itemText(0), sampleWeld().at(21)); // column 21 in an XLS table
        // An XLS table has no measurement series page.
        const auto *measurements = form.findChild<QWidget *>(QStringLiteral("TabPomiary"));
        QVERIFY(measurements);
        const auto *pages =
            qobject_cast<QTabWidget *>(measurements->parentWidget()->parentWidget());
        QVERIFY(pages);
        QVERIFY(!pages->isTabVisible(pages->indexOf(measurements)));
        QCOMPARE(form.MainPageControl->currentWidget(), form.TabSheet1);
    }

    // After an .xls is loaded the details panel shows its first weld, not
    // the weld of the table shown before.
    void loadShowsTheFirstWeld()
    {
        MainWindowBench bench;
        ScriptedPrompts *asked = bench.asked;
        const QTemporaryDir &dir = bench.dir;
        const QString name = dir.filePath(QStringLiteral("welds.xls"));
        QStringList weld = sampleWeld();
        weld[0] = QStringLiteral("  77");
        QVERIFY(WriteTableFile(name, gridOf(TableFileColumns, {weld}), "YJ 90").ok());

        TMForm &form = *bench.window;
        form.ResetWeldTable(WeldTable::KindDat);
        form.Grid->cellsData().setRowCells(
            1, QStringList{QStringLiteral("   5"), QStringLiteral("01.02.2024")});
        form.PanelZgrzewu->show();
        form.GridSelectCell(0, 1);
        const auto *weldNumber = form.findChild<QLineEdit *>(QStringLiteral("Edit1"));
        QVERIFY(weldNumber);
        QCOMPARE(weldNumber->text().trimmed(), QStringLiteral("5"));

        form.LoadReportFile(name);
        QVERIFY(asked->asked.isEmpty());
        QCOMPARE(form.SelectedRow, 1);
        QCOMPARE(form.SelectedColumn, 0);
        QCOMPARE(weldNumber->text().trimmed(), QStringLiteral("77"));
    }

    void cannotOpenKeepsTable()
    {
        MainWindowBench bench;
        ScriptedPrompts *asked = bench.asked;
        TMForm &form = *bench.window;
        form.ResetWeldTable(WeldTable::KindDat);
        form.Grid->setCell(0, 1, QStringLiteral("earlier"));
        form.LoadReportFile(QStringLiteral("/nonexistent/table.xls"));
        QCOMPARE(asked->asked.size(), 1);
        QCOMPARE(asked->asked[0].kind, Prompt::Kind::Error);
        QCOMPARE(asked->asked[0].text, QStringLiteral("Nie można otworzyć pliku!"));
        QCOMPARE(form.DataKind, WeldTable::KindDat);
        QCOMPARE(form.Grid->cell(0, 1), QStringLiteral("earlier"));
    }

    void missingFileCannotBeOpened()
    {
        QCOMPARE(ReadTableFile(QStringLiteral("/nonexistent/table.xls")).error,
                 RecordFileError::CannotOpen);
    }

    // A file whose reading fails part way is not taken for a table that
    // ends there (reading the process's own memory from its start fails).
    void failedReadIsNoTable()
    {
        QFile memory(QStringLiteral("/proc/self/mem"));
        if (!memory.open(QIODevice::ReadOnly))
            QSKIP("no /proc/self/mem here");
        char byte;
        if (memory.read(&byte, 1) >= 0)
            QSKIP("/proc/self/mem reads here");
        QCOMPARE(ReadTableFile(memory.fileName()).error, RecordFileError::CannotOpen);
    }

    void writeFileAndReadIt()
    {
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("t.xls"));
        const GridData grid = gridOf(TableFileColumns, {sampleWeld()});
        QVERIFY(WriteTableFile(name, grid, "YJ 1").ok());
        const TableFileContents read = ReadTableFile(name);
        QCOMPARE(read.grid.rowCells(1), sampleWeld());
        const RecordFileWriteResult failed =
            WriteTableFile(dir.filePath(QStringLiteral("no/such/folder.xls")), grid, "YJ 1");
        QCOMPARE(failed.error, RecordFileError::CannotCreate);
        QVERIFY(!failed.detail.isEmpty());
    }
};

QTEST_MAIN(TestTableFile)
#include "tst_tablefile.moc"
