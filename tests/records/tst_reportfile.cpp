/*
 * Tests for the weld report file, and for the main window code that loads and saves it. A file is
 * the 13-byte ReportFileSignature, a big-endian 16-bit length, the welder identification and CR
 * LF. Then each weld follows as a 16-bit length, its record enciphered with CryptWithProtocolKey,
 * and CR LF; a record is the row's cells, each followed by ';'. EncodeReportFile and
 * WriteReportFile turn a grid into these bytes. ReadReportFileData and ReadReportFile turn bytes
 * back into a grid with a header row, an error kind and an optional plain-text copy. The window
 * tests drive TMForm while ScriptedPrompts records each message the window asks.
 */
#include "Fixtures.h"
#include "MainWindowBench.h"
#include "ScriptedPrompts.h"
#include "app/Mainform.h"
#include "link/CommandFrame.h"
#include "records/ReportFile.h"
#include "records/StringGrid.h"
#include "records/WeldTable.h"
#include "records/WelderIdentification.h"
#include "reports/WaitInfoWindow.h"
#include "util/Cp1250.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

namespace {

// Every length in the file is two bytes, high byte first: 300 gives 0x01 0x2C.
QByteArray be16(int n)
{
    return QByteArray(1, char((n >> 8) & 0xFF)) + QByteArray(1, char(n & 0xFF));
}

// A report file put together by hand: signature, identification, and records
// whose plaintexts are given (enciphered here under the build's key).
QByteArray reportFile(const QByteArray &identification, const QList<QByteArray> &plaintexts)
{
    // The identification is written as it is; only record bytes are enciphered. Each length counts
    // the bytes before the CR LF, not the CR LF itself.
    QByteArray out = QByteArray(ReportFileSignature.data(), ReportFileSignature.size())
                     + be16(int(identification.size())) + identification + "\r\n";
    // p is taken by value, so enciphering in place leaves the caller's plaintexts unchanged.
    for (QByteArray p : plaintexts) {
        CryptWithProtocolKey(p.data(), p.size());
        out += be16(int(p.size())) + p + "\r\n";
    }
    return out;
}

// fields(3) gives "f0;f1;f2;". With 41 fields the last cell, column 40, is "f40".
QByteArray fields(int n, const char *prefix = "f")
{
    QByteArray out;
    for (int i = 0; i < n; ++i)
        out += prefix + QByteArray::number(i) + ';';
    return out;
}

// The one weld of the fixture report-one-weld.dat.
QStringList fixtureWeld()
{
    // Every column starts empty; only the cells set below differ from a blank row.
    QStringList cells(ReportFileColumns);
    cells[0] = QStringLiteral("  12");
    cells[1] = QStringLiteral("05.03.2024");
    cells[2] = QStringLiteral("14:07");
    cells[3] = QStringLiteral("Łukasz");
    cells[4] = QStringLiteral("Gdańsk");
    cells[5] = QStringLiteral("REF-7");
    cells[6] = QStringLiteral("A");
    cells[9] = QStringLiteral("110");
    cells[21] = QStringLiteral("OK");
    cells[22] = QStringLiteral("0");
    cells[23] = QStringLiteral("0");
    cells[24] = QStringLiteral("123456789012345678901234");
    return cells;
}

} // namespace

class TestReportFile : public QObject {
    Q_OBJECT
private slots:
    // The hand-made fixture (enciphered with the default build key): the
    // writer gives it byte for byte and the reader gives back the weld and
    // the identification.
    void fixtureBytes()
    {
        const QByteArray file = fixture("report-one-weld.dat");
        const QByteArray identification = "YJ 90 BSC Numer seryjny: 0123";
        // The offset adds 13 signature bytes, 2 length bytes, the 29-byte identification, 2 for CR
        // LF and 2 for the record's own length, which is 48. The 109 bytes after that are the
        // record.
        QByteArray record = file.mid(15 + identification.size() + 2 + 2, 109);
        // Enciphering the record again gives its plaintext back, so the same call deciphers it. A
        // build with another key shows up here as a wrong start, and the test is skipped.
        CryptWithProtocolKey(record.data(), record.size());
        if (!record.startsWith("  12;05.03.2024;"))
            QSKIP("this build has another ProtocolKey than the fixture");

        QByteArray written;
        QVERIFY(
            EncodeReportFile(gridOf(ReportFileColumns, {fixtureWeld()}), identification, written)
                .ok());
        QCOMPARE(written, file);

        const ReportFileContents read = ReadReportFileData(file, PlainCopy::With);
        QCOMPARE(read.error, RecordFileError::None);
        QCOMPARE(read.identification, QString::fromLatin1(identification));
        // The cleaned form joins the model words and drops the serial label, which leaves two
        // blanks before the serial.
        QCOMPARE(read.cleanedIdentification, QStringLiteral("YJ90BSC  0123"));
        QCOMPARE(read.recordCount, 1);
        // Row 0 of the read grid is the header, so one record gives two rows.
        QCOMPARE(read.grid.rowCount(), 2);
        QCOMPARE(read.grid.rowCells(1), fixtureWeld());
        const QStringList copy = read.plainCopy.split(QLatin1Char('\n'));
        // Splitting on '\n' gives the identification line, the record line, and an empty piece
        // after the copy's final newline.
        QCOMPARE(copy.size(), 3);
        QCOMPARE(copy[0], QStringLiteral("YJ90BSC  0123"));
        // The record line is the cells joined with ';', plus the ';' that ends the last cell.
        QCOMPARE(copy[1], fixtureWeld().join(QLatin1Char(';')) + QLatin1Char(';'));
    }

    // Three welds written and read back: same cells, RowCount 4; a row whose
    // cells hold 100 characters in all makes a record of 141 bytes.
    void roundTrip()
    {
        QStringList a = fixtureWeld();
        QStringList b(ReportFileColumns);
        // 100 characters plus one ';' for each of the 41 columns make the 141-byte record checked
        // below.
        b[0] = QString(100, QLatin1Char('x'));
        QStringList c = fixtureWeld();
        // A cell holding Polish letters and a CR LF still comes back whole, because records are
        // read by their length and not line by line.
        c[40] = QStringLiteral("ąćęłńóśźż ĄĆĘŁŃÓŚŹŻ\r\n");
        QByteArray bytes;
        QVERIFY(EncodeReportFile(gridOf(ReportFileColumns, {a, b, c}), "YJ90 0001", bytes).ok());
        // 13 + 2 + 9 + 2 = 26 bytes lead to the first record's length. Adding its 2 bytes, the
        // record and its CR LF reaches the second record's length.
        const qsizetype second =
            15 + 9 + 2 + 2 + (bytes[15 + 9 + 2] << 8 | uchar(bytes[15 + 9 + 3])) + 2;
        QCOMPARE(uchar(bytes[second]) << 8 | uchar(bytes[second + 1]), 141);

        const ReportFileContents read = ReadReportFileData(bytes);
        QCOMPARE(read.error, RecordFileError::None);
        QCOMPARE(read.recordCount, 3);
        // Three records plus the header row.
        QCOMPARE(read.grid.rowCount(), 4);
        QCOMPARE(read.grid.rowCells(1), a);
        QCOMPARE(read.grid.rowCells(2), b);
        QCOMPARE(read.grid.rowCells(3), c);
        QCOMPARE(read.identification, QStringLiteral("YJ90 0001"));
    }

    // A ";" in a cell would move the following cells one column on reading:
    // it is written as a blank.
    void semicolonInCellBecomesBlank()
    {
        QStringList weld = fixtureWeld();
        weld[3] = QStringLiteral("Nowak;Jan");
        QByteArray bytes;
        QVERIFY(EncodeReportFile(gridOf(ReportFileColumns, {weld}), "YJ 1", bytes).ok());
        const ReportFileContents read = ReadReportFileData(bytes);
        weld[3] = QStringLiteral("Nowak Jan");
        QCOMPARE(read.grid.rowCells(1), weld);
    }

    void reading_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<RecordFileError>("error");
        QTest::addColumn<int>("records");
        QTest::addColumn<QString>("identification");
        QTest::addColumn<QString>("lastCell"); // column 40 of the last record read

        // Each row gives the bytes, the error expected, the records kept, the identification read,
        // and column 40 of the last record kept.
        const QByteArray sig(ReportFileSignature.data(), ReportFileSignature.size());
        const QByteArray good = fields(41);
        QTest::newRow("text file renamed .dat")
            << QByteArray("Raport zgrzewania\r\nNr 1 01.02.2024\r\n")
            << RecordFileError::NotAReportFile << 0 << ""
            << "";
        QTest::newRow("12 bytes of the signature")
            << sig.left(12) << RecordFileError::NotAReportFile << 0 << ""
            << "";
        QTest::newRow("empty file") << QByteArray() << RecordFileError::NotAReportFile << 0 << ""
                                    << "";
        // The signature alone is a complete file with no identification and no records; one byte
        // less is not a report file.
        QTest::newRow("exactly 13 bytes") << sig << RecordFileError::None << 0 << ""
                                          << "";
        QTest::newRow("no welds") << reportFile("YJ 90", {}) << RecordFileError::None << 0
                                  << "YJ 90"
                                  << "";
        // Identification bytes outside printable ASCII are dropped, and reading stops at the LF.
        // So "YJ", a non-ASCII byte, "90", a control byte, " 7", LF and "rest" read as "YJ90 7".
        QTest::newRow("identification: printable ASCII up to LF")
            << reportFile("YJ\xA3"
                          "90\x01 7\nrest",
                          {good})
            << RecordFileError::None << 1 << "YJ90 7"
            << "f40";
        // A length of 29999 is above the block bound, so the file is Corrupted even though all the
        // bytes are present.
        QTest::newRow("identification length above the bound")
            << sig + be16(29999) + QByteArray(29999, 'a') << RecordFileError::Corrupted << 0 << ""
            << "";
        // A length above the bound after a good record keeps that record, so one record is
        // counted.
        QTest::newRow("record length above the bound")
            << reportFile("YJ", {good}) + be16(0xFFFF) + QByteArray(100, 'x')
            << RecordFileError::Corrupted << 1 << "YJ"
            << "f40";
        // Cutting 20 bytes ends the file inside the second record: the first record stays, and the
        // error is Truncated.
        QTest::newRow("ends inside a record")
            << reportFile("YJ", {good, good}).chopped(20) << RecordFileError::Truncated << 1 << "YJ"
            << "f40";
        // Only the final LF is missing, so the second record is complete and counted, yet the file
        // is still reported Truncated.
        QTest::newRow("ends before the last line end")
            << reportFile("YJ", {good, fields(41, "g")}).chopped(1) << RecordFileError::Truncated
            << 2 << "YJ"
            << "g40";
        // A single byte stands where a two-byte length should start.
        QTest::newRow("one length byte left") << reportFile("YJ", {good}) + QByteArray(1, '\0')
                                              << RecordFileError::Truncated << 1 << "YJ"
                                              << "f40";
        // Fields past column 40 are dropped. So is text after the last ';', which never makes a
        // full field. An empty record still counts as a record.
        QTest::newRow("42 fields: the 42nd dropped")
            << reportFile("YJ", {fields(42)}) << RecordFileError::None << 1 << "YJ"
            << "f40";
        QTest::newRow("text after the last ; dropped")
            << reportFile("YJ", {fields(40) + "a;tail"}) << RecordFileError::None << 1 << "YJ"
            << "a";
        QTest::newRow("empty record")
            << reportFile("YJ", {QByteArray()}) << RecordFileError::None << 1 << "YJ"
            << "";
    }
    void reading()
    {
        QFETCH(QByteArray, file);
        QFETCH(RecordFileError, error);
        QFETCH(int, records);
        QFETCH(QString, identification);
        QFETCH(QString, lastCell);
        const ReportFileContents read = ReadReportFileData(file);
        QCOMPARE(read.error, error);
        QCOMPARE(read.recordCount, records);
        // The grid always holds the header row and at least one more, even with no records: with 0
        // records, max(2, 0 + 1) is 2.
        QCOMPARE(read.grid.rowCount(), std::max(2, records + 1));
        QCOMPARE(read.grid.colCount(), ReportFileColumns);
        QCOMPARE(read.identification, identification);
        // The last record's row, or row 1 when there are none.
        QCOMPARE(read.grid.cell(40, std::max(1, records)), lastCell);
    }

    // The writer refuses what a reader would not take back, and leaves the
    // file it would have replaced as it was.
    void tooLongIsRefused()
    {
        // A good file is written first, so the refusals below can be checked against its bytes.
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("old.dat"));
        QVERIFY(WriteReportFile(name, gridOf(ReportFileColumns, {fixtureWeld()}), "YJ 1").ok());
        const QByteArray before = fileBytes(name);
        QVERIFY(!before.isEmpty());

        QStringList longest(ReportFileColumns);
        // Cell 0 of ReportFileMaxBlock - ReportFileColumns characters, plus one ';' per column,
        // makes a record of exactly ReportFileMaxBlock bytes. That is still written and read back.
        longest[0] = QString(ReportFileMaxBlock - ReportFileColumns, QLatin1Char('x'));
        QByteArray bytes;
        QVERIFY(EncodeReportFile(gridOf(ReportFileColumns, {fixtureWeld(), longest}), "YJ", bytes)
                    .ok());
        QCOMPARE(ReadReportFileData(bytes).grid.cell(0, 2), longest[0]);

        // One more character passes the bound. The result names grid row 2, the row that is too
        // long.
        longest[0] += QLatin1Char('x');
        RecordFileWriteResult r =
            WriteReportFile(name, gridOf(ReportFileColumns, {fixtureWeld(), longest}), "YJ");
        QCOMPARE(r.error, RecordFileError::RecordTooLong);
        QCOMPARE(r.row, 2);
        // An identification above the bound is reported as row 0.
        r = WriteReportFile(name, gridOf(ReportFileColumns, {fixtureWeld()}),
                            QString(ReportFileMaxBlock + 1, 'a'));
        QCOMPARE(r.error, RecordFileError::RecordTooLong);
        QCOMPARE(r.row, 0);
        // Neither refusal touched the file on disk.
        QCOMPARE(fileBytes(name), before);
    }

    // A save that fails while writing (here: the file size limit of the
    // process) reports it and leaves the previous file whole.
    void failedSaveKeepsOldFile()
    {
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("old.dat"));
        QVERIFY(WriteReportFile(name, gridOf(ReportFileColumns, {fixtureWeld()}), "YJ 1").ok());
        const QByteArray before = fileBytes(name);
        QVERIFY(!before.isEmpty());

        // 200 copies of the weld come to more than 4096 bytes, so the write fails part way
        // through.
        QList<QStringList> many(200, fixtureWeld());
        RecordFileWriteResult r;
        {
            // The limit holds only inside this block; the file checks after it run without it.
            const FileSizeLimit limit{4096};
            r = WriteReportFile(name, gridOf(ReportFileColumns, many), "YJ 1");
        }

        QCOMPARE(r.error, RecordFileError::WriteFailed);
        QVERIFY(!r.detail.isEmpty());
        QCOMPARE(fileBytes(name), before);
        // No partial or temporary file is left beside the old one.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("old.dat")});
    }

    // The plain-text copy made later from the rows read is the copy made
    // while reading: the identification, then each record's plaintext as it
    // stood in the file, whatever its fields.
    void plainCopy_data()
    {
        // The rows give records that do not fit the 41 columns, have no ';', are empty, or hold
        // Windows-1250 bytes and control bytes. The copy must still hold each plaintext unchanged,
        // decoded as Windows-1250.
        QTest::addColumn<QList<QByteArray>>("plaintexts");
        QTest::newRow("41 fields") << QList<QByteArray>{fields(41), fields(41, "g")};
        QTest::newRow("42 fields") << QList<QByteArray>{fields(42)};
        QTest::newRow("text after the last ;") << QList<QByteArray>{fields(40) + "a;tail"};
        QTest::newRow("fewer fields") << QList<QByteArray>{fields(3), fields(41)};
        QTest::newRow("no ; at all") << QList<QByteArray>{QByteArray("just text")};
        QTest::newRow("empty record") << QList<QByteArray>{QByteArray(), fields(41)};
        QTest::newRow("Windows-1250 letters and controls")
            << QList<QByteArray>{"\xA3\xF3\x64\x9F\t\x01;" + fields(40)};
        QTest::newRow("no records") << QList<QByteArray>{};
    }
    void plainCopy()
    {
        QFETCH(QList<QByteArray>, plaintexts);
        const QByteArray file = reportFile("YJ 90 BSC Numer seryjny: 7", plaintexts);
        // The cleaned form of the identification passed to reportFile below, followed by its
        // newline.
        QString expected = QStringLiteral("YJ90BSC  7\n");
        for (const QByteArray &p : plaintexts)
            expected += Cp1250::decode(p) + QLatin1Char('\n');
        QCOMPARE(ReadReportFileData(file, PlainCopy::With).plainCopy, expected);
        // OnDemand leaves plainCopy empty and keeps plainCopySource, so the copy can be built
        // later.
        ReportFileContents later = ReadReportFileData(file, PlainCopy::OnDemand);
        QVERIFY(later.plainCopy.isEmpty());
        // The table the file went into, its header row written, lends the
        // copy its rows; cells changed after that do not change the copy,
        // nor does a table whose rows are no longer those read.
        later.grid.setCell(0, 0, QStringLiteral("Nr"));
        later.plainCopySource.shareRowsWith(later.grid);
        QCOMPARE(later.plainCopySource.text(), expected);
        later.grid.setCell(0, 1, QStringLiteral("changed"));
        QCOMPARE(later.plainCopySource.text(), expected);
        // The grid's rows now differ from those read, yet sharing them again still gives the text
        // as read.
        later.plainCopySource.shareRowsWith(later.grid);
        QCOMPARE(later.plainCopySource.text(), expected);
        // Without a PlainCopy argument, no source is kept.
        QVERIFY(ReadReportFileData(file).plainCopySource.isNull());
    }

    // A file read from disk a piece at a time gives what the same bytes give
    // read at once, records across the pieces and damaged ends included.
    void readsAPieceAtATime_data()
    {
        QTest::addColumn<int>("chop");
        QTest::addColumn<QByteArray>("tail");
        QTest::newRow("whole") << 0 << QByteArray();
        QTest::newRow("line end missing") << 1 << QByteArray();
        QTest::newRow("inside the last record") << 40 << QByteArray();
        QTest::newRow("half a length") << 0 << QByteArray(1, '\x01');
        QTest::newRow("length above the bound") << 0 << be16(40000) + QByteArray(10, 'x');
    }
    void readsAPieceAtATime()
    {
        QFETCH(int, chop);
        QFETCH(QByteArray, tail);
        QList<QByteArray> records;
        // Records of many lengths, two prefixes, and one record close to ReportFileMaxBlock add up
        // to more than 3 MiB. Reading from disk must then carry records across many piece
        // boundaries.
        for (int n = 0; n < 6000; ++n)
            records << fields(41, n % 2 ? "Żółw" : "weld") + QByteArray(n % 500, 'x') + ';';
        records << fields(41) + QByteArray(ReportFileMaxBlock - 300, 'L');
        // chop and tail damage the end in the same way for both reads.
        const QByteArray bytes = reportFile("YJ 90 1234", records).chopped(chop) + tail;
        QVERIFY(bytes.size() > 3 * (1 << 20));
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("big.dat"));
        {
            QFile f(name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        const ReportFileContents atOnce = ReadReportFileData(bytes, PlainCopy::With);
        const ReportFileContents pieces = ReadReportFile(name, PlainCopy::With);
        // The read from disk must match the read of the same bytes at once in error, count, rows
        // and copy.
        QCOMPARE(pieces.error, atOnce.error);
        QCOMPARE(pieces.recordCount, atOnce.recordCount);
        QCOMPARE(pieces.identification, QStringLiteral("YJ 90 1234"));
        QCOMPARE(pieces.grid.rowCount(), atOnce.grid.rowCount());
        for (int r = 1; r < atOnce.grid.rowCount(); ++r)
            QCOMPARE(pieces.grid.rowCells(r), atOnce.grid.rowCells(r));
        QCOMPARE(pieces.plainCopy, atOnce.plainCopy);
    }

    void cannotOpen()
    {
        // A path that can't be opened gives CannotOpen, not NotAReportFile.
        QCOMPARE(ReadReportFile(QStringLiteral("/nonexistent/x.dat")).error,
                 RecordFileError::CannotOpen);
    }

    // ---- The main window's loader and Save ----

    // A table saved and opened again: the same welds, the identification
    // split into model and serial, the window set up for the new table.
    void saveAndLoadThroughTheWindow()
    {
        ScriptedPrompts *asked = nullptr;
        // asked is set to the prompt recorder, and guard keeps it installed for the test.
        auto guard = ScriptedPrompts::install(asked);
        QTemporaryDir dir;
        // Files the window makes under relative names stay inside the temporary directory.
        QVERIFY(QDir::setCurrent(dir.path()));
        const QString name = dir.filePath(QStringLiteral("welds.dat"));
        {
            TMForm source;
            source.ResetWeldTable(WeldTable::KindDat);
            source.Grid->setRowCount(3);
            source.Grid->cellsData().setRowCells(1, fixtureWeld());
            QStringList second = fixtureWeld();
            second[0] = QStringLiteral("  13");
            second[3] = QStringLiteral("Nowak");
            source.Grid->cellsData().setRowCells(2, second);
            // The identification is shown and then the status panel is emptied, so the status seen
            // after loading comes from the file.
            source.ShowWelderIdentification(QStringLiteral("YJ 90 BSC Numer seryjny: 0123"));
            source.setStatusText(1, QString()); // a text report empties the panel
            source.DataModified = true;
            // A successful save clears DataModified.
            QVERIFY(source.SaveTableFile(name));
            QVERIFY(!source.DataModified);
        }

        TMForm form;
        // The load starts from a changed table; even so, no message is recorded.
        form.DataModified = true;
        form.LoadReportFile(name);
        QVERIFY(asked->asked.isEmpty());
        QCOMPARE(form.DataKind, WeldTable::KindDat);
        QVERIFY(form.Grid->isVisibleTo(&form));
        QCOMPARE(form.Grid->rowCount(), 3);
        QCOMPARE(form.Grid->cellsData().rowCells(1), fixtureWeld());
        QCOMPARE(form.Grid->cell(3, 2), QStringLiteral("Nowak"));
        // The header row comes from WeldTable::headerRow, not from the file.
        QCOMPARE(form.Grid->cellsData().rowCells(0), WeldTable::headerRow(WeldTable::KindDat, 0));
        QCOMPARE(form.WelderModel, QStringLiteral("YJ90BSC"));
        QCOMPARE(form.WelderSerial, QStringLiteral("0123"));
        // The status joins model and serial with a single blank.
        QCOMPARE(form.statusText(1), QStringLiteral("YJ90BSC 0123"));
        QCOMPARE(form.LoadedFileName, name);
        QVERIFY(form.windowTitle().endsWith(name));
        QVERIFY(!form.DataModified);
        QVERIFY(form.PanelZgrzewu->isVisibleTo(&form));
        // Editor gets its copy of the file when something reads it.
        QVERIFY(form.Editor->toPlainText().isEmpty());
        // The identification and the two records make three lines; the editor text has no empty
        // piece after them.
        QCOMPARE(form.EditorWithFileCopy()->toPlainText().split(QLatin1Char('\n')).size(), 3);
        QCOMPARE(form.Editor->toPlainText().section(QLatin1Char('\n'), 0, 0),
                 QStringLiteral("YJ90BSC  0123"));
        // The wait window is hidden, and its animation stopped, once the load ends.
        QVERIFY(FormLoading && !FormLoading->isVisible() && !FormLoading->animationRunning());
        // The filter lists are built from the loaded welds.
        const auto *operators = form.findChild<QComboBox *>(QStringLiteral("ComboOperator"));
        // Two welds with different operators give two entries, the second being "Nowak".
        QVERIFY(operators);
        QCOMPARE(operators->count(), 2);
        QCOMPARE(operators->itemText(1), QStringLiteral("Nowak"));
        // The first weld is selected after loading.
        QCOMPARE(form.SelectedRow, 1);
    }

    void loadFailures_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // empty: no file at all
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("tableKept");
        const QByteArray sig(ReportFileSignature.data(), ReportFileSignature.size());
        // The first three rows fail before any record is read, so the earlier table must remain.
        // The last row shows the error but still replaces the table.
        QTest::newRow("missing file")
            << QByteArray() << int(Prompt::Kind::Error) << "Nie można otworzyć pliku!" << true;
        QTest::newRow("text file renamed .dat")
            << QByteArray("Raport\r\nNr 1\r\n") << int(Prompt::Kind::Error)
            << "To nie jest plik raportów zgrzewania!" << true;
        QTest::newRow("identification above the bound")
            << sig + be16(40000) << int(Prompt::Kind::Error)
            << "Błąd odczytu danych. Zawartość pliku niepoprawna!" << true;
        QTest::newRow("ends inside the second record")
            << reportFile("YJ 1", {fields(41), fields(41)}).chopped(30) << int(Prompt::Kind::Error)
            << "Błąd odczytu danych. Zawartość pliku niepoprawna!" << false;
    }
    void loadFailures()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, kind);
        QFETCH(QString, message);
        QFETCH(bool, tableKept);
        MainWindowBench bench;
        ScriptedPrompts *asked = bench.asked;
        const QTemporaryDir &dir = bench.dir;
        const QString name = dir.filePath(QStringLiteral("bad.dat"));
        // Empty bytes mean no file is written, which gives the missing-file case.
        if (!bytes.isEmpty()) {
            QFile f(name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        TMForm &form = *bench.window;
        // An XLS table with one marked cell is what was open before the load.
        form.ResetWeldTable(WeldTable::KindXls);
        form.Grid->setCell(0, 1, QStringLiteral("earlier"));
        form.LoadReportFile(name);
        // Each failure gives exactly one message.
        QCOMPARE(asked->asked.size(), 1);
        QCOMPARE(int(asked->asked[0].kind), kind);
        QCOMPARE(asked->asked[0].text, message);
        if (tableKept) {
            QCOMPARE(form.DataKind, WeldTable::KindXls);
            QCOMPARE(form.Grid->cell(0, 1), QStringLiteral("earlier"));
        } else {
            // The complete record is shown, the partial one dropped.
            QCOMPARE(form.DataKind, WeldTable::KindDat);
            QCOMPARE(form.Grid->rowCount(), 2);
            QCOMPARE(form.Grid->cell(40, 1), QStringLiteral("f40"));
        }
        // FormLoading may never have been created when the load stopped before showing it.
        QVERIFY(!FormLoading || !FormLoading->isVisible());
    }

    // Editor gets the loaded file's copy only when something reads it, and
    // never over a text written into it since, nor after a load that failed.
    void editorCopyOnlyWhenRead()
    {
        MainWindowBench bench;
        ScriptedPrompts *asked = bench.asked;
        const QTemporaryDir &dir = bench.dir;
        const QString good = dir.filePath(QStringLiteral("good.dat"));
        const QString bad = dir.filePath(QStringLiteral("bad.dat"));
        for (const auto &[name, bytes] :
             {std::pair{good, reportFile("ZG 5", {fields(41), fields(41, "g")})},
              std::pair{bad, reportFile("ZG 5", {}) + be16(40000)}}) {
            QFile f(name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        // "ZG 5" comes through cleaning unchanged, and the editor copy has no final newline.
        const QString copy = QStringLiteral("ZG 5\n") + QString::fromLatin1(fields(41)) + '\n'
                             + QString::fromLatin1(fields(41, "g"));
        TMForm &form = *bench.window;
        form.LoadReportFile(good);
        QVERIFY(form.Editor->toPlainText().isEmpty());
        QCOMPARE(form.EditorWithFileCopy()->toPlainText(), copy);
        // A second read gives the same text; the copy is not added again.
        QCOMPARE(form.EditorWithFileCopy()->toPlainText(), copy); // made once

        form.LoadReportFile(good);
        // Text written into the editor after a load takes precedence over the file's copy.
        form.Editor->setPlainText(QStringLiteral("a report built since"));
        QCOMPARE(form.EditorWithFileCopy()->toPlainText(), QStringLiteral("a report built since"));

        form.LoadReportFile(good);
        // The failed load leaves no copy from the good load before it.
        form.LoadReportFile(bad);
        QCOMPARE(asked->asked.size(), 1);
        QVERIFY(form.EditorWithFileCopy()->toPlainText().isEmpty());
    }

    // The wait window shows once the file is known to be a report file and
    // is gone however the load ends.
    void waitWindowWhileReading_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // empty: no file at all
        QTest::addColumn<bool>("shown");
        const QByteArray sig(ReportFileSignature.data(), ReportFileSignature.size());
        QTest::newRow("missing file") << QByteArray() << false;
        QTest::newRow("not a report file") << QByteArray("Raport\r\n") << false;
        QTest::newRow("identification above the bound") << sig + be16(40000) << true;
        QTest::newRow("first record above the bound")
            << reportFile("YJ 1", {}) + be16(40000) << true;
        QTest::newRow("ends inside the second record")
            << reportFile("YJ 1", {fields(41), fields(41)}).chopped(30) << true;
        QTest::newRow("good") << reportFile("YJ 1", {fields(41)}) << true;
    }
    void waitWindowWhileReading()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, shown);
        MainWindowBench bench;
        const QTemporaryDir &dir = bench.dir;
        const QString name = dir.filePath(QStringLiteral("w.dat"));
        if (!bytes.isEmpty()) {
            QFile f(name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        TMForm &form = *bench.window;
        TFormLoading &wait = formLoading();
        // Counts Show events on the wait window; returning false lets each event go on as usual.
        struct ShowCounter : QObject {
            int shows = 0;
            bool eventFilter(QObject *, QEvent *e) override
            {
                if (e->type() == QEvent::Show)
                    ++shows;
                return false;
            }
        } counter;
        wait.installEventFilter(&counter);
        form.LoadReportFile(name);
        wait.removeEventFilter(&counter);
        // The window shows only for bytes that start with the signature, never for a missing file
        // or other bytes.
        QCOMPARE(counter.shows > 0, shown);
        QVERIFY(!wait.isVisible());
        QVERIFY(!wait.animationRunning());
    }

    // A file of the 13 signature bytes alone: an empty table, no message, and
    // the event log tells that the identification gave nothing.
    void signatureOnly()
    {
        MainWindowBench bench;
        ScriptedPrompts *asked = bench.asked;
        const QTemporaryDir &dir = bench.dir;
        const QString name = dir.filePath(QStringLiteral("sig.dat"));
        QFile f(name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(ReportFileSignature.data(), ReportFileSignature.size());
        f.close();
        TMForm &form = *bench.window;
        // These values are set before the load. WelderModel must survive an identification that
        // gives nothing, and the 50 rows must shrink to the header plus one empty row.
        form.WelderModel = QStringLiteral("YJ");
        form.Grid->setRowCount(50);
        form.Grid->setCell(3, 20, QStringLiteral("old"));
        form.LoadReportFile(name);
        QVERIFY(asked->asked.isEmpty());
        QCOMPARE(form.DataKind, WeldTable::KindDat);
        QCOMPARE(form.Grid->rowCount(), 2);
        QCOMPARE(form.Grid->cellsData().rowCells(1), QStringList(ReportFileColumns));
        QCOMPARE(form.WelderModel, QStringLiteral("YJ"));
        // The event log is written into the bench directory.
        QVERIFY(fileBytes(dir.filePath(QStringLiteral("Events.log")))
                    .contains("ParseWelderIdentification: fail!"));
    }

    // A save that can't be done says so, keeps DataModified, and leaves the
    // file it would have replaced as it was.
    void failedSaveKeepsDataModified()
    {
        MainWindowBench bench;
        ScriptedPrompts *asked = bench.asked;
        const QTemporaryDir &dir = bench.dir;
        TMForm &form = *bench.window;
        form.ResetWeldTable(WeldTable::KindDat);
        form.Grid->cellsData().setRowCells(1, fixtureWeld());
        form.DataModified = true;
        // A path in a missing folder can't be opened: one message is shown, and DataModified stays
        // set.
        QVERIFY(!form.SaveTableFile(dir.filePath(QStringLiteral("no/folder/x.dat"))));
        QCOMPARE(asked->asked.size(), 1);
        QCOMPARE(
            asked->asked[0].text,
            QStringLiteral("Nie można otworzyć pliku do zapisu! Spróbuj wybrań inną nazwę pliku."));
        QVERIFY(form.DataModified);

        const QString name = dir.filePath(QStringLiteral("x.dat"));
        QVERIFY(form.SaveTableFile(name));
        const QByteArray before = fileBytes(name);
        QVERIFY(!before.isEmpty());
        // A cell of ReportFileMaxBlock characters pushes row 1 past the bound on its own. The
        // message names row 1, and the file saved just before stays as it was.
        form.Grid->setCell(5, 1, QString(ReportFileMaxBlock, QLatin1Char('r')));
        form.DataModified = true;
        QVERIFY(!form.SaveTableFile(name));
        QCOMPARE(asked->asked.size(), 2);
        QVERIFY(asked->asked[1].text.contains(QLatin1String("wierszu 1")));
        QVERIFY(form.DataModified);
        QCOMPARE(fileBytes(name), before);
    }

    void fileKinds_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("kind");
        // Extensions match in all lower or all upper case only, as ".Dat" shows. Only the last
        // path part counts, so a dot in a folder name gives Unknown.
        QTest::newRow(".dat") << "a.dat" << int(RecordFileKind::Dat);
        QTest::newRow(".DAT") << "A.DAT" << int(RecordFileKind::Dat);
        QTest::newRow(".Dat") << "a.Dat" << int(RecordFileKind::Unknown);
        QTest::newRow(".xlsx") << "a.xlsx" << int(RecordFileKind::Xls);
        QTest::newRow(".fp3") << "p.fp3" << int(RecordFileKind::PreparedProtocol);
        QTest::newRow(".TXT") << "r.TXT" << int(RecordFileKind::Text);
        QTest::newRow("dot in a folder") << "/x.dat/report" << int(RecordFileKind::Unknown);
        QTest::newRow("no extension") << "report" << int(RecordFileKind::Unknown);
    }
    void fileKinds()
    {
        QFETCH(QString, name);
        QFETCH(int, kind);
        QCOMPARE(int(RecordFileKindOf(name)), kind);
    }

    void unknownKindIsReported()
    {
        MainWindowBench bench;
        ScriptedPrompts *asked = bench.asked;
        TMForm &form = *bench.window;
        // UiLanguage 1 picks the English text of the messages.
        form.UiLanguage = 1;
        // The kind is checked before the file is opened: this name has no file, yet the message is
        // about the format.
        form.LoadReportFile(QStringLiteral("a.Dat"));
        QCOMPARE(asked->asked.size(), 1);
        QCOMPARE(asked->asked[0].text, QStringLiteral("File format unknown!"));
        QCOMPARE(asked->asked[0].kind, Prompt::Kind::Error);
    }

    void identificationCleanUp_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cleaned");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("serial");
        // "YJ 90 BSC" is joined to "YJ90BSC", and removing "Numer seryjny:" leaves the blanks on
        // both sides of it. Splitting into words then gives "YJ90BSC" and "0123".
        QTest::newRow("model words and serial label") << "YJ 90 BSC Numer seryjny: 0123"
                                                      << "YJ90BSC  0123"
                                                      << "YJ90BSC"
                                                      << "0123";
        QTest::newRow("ADV") << "YJ 160 ADV 77"
                             << "YJ160ADV 77"
                             << "YJ160ADV"
                             << "77";
        // Only the first label is removed, so the remaining words become the model and the serial.
        QTest::newRow("only the first label goes") << "Numer seryjny: Numer seryjny: 5"
                                                   << " Numer seryjny: 5"
                                                   << "Numer"
                                                   << "seryjny:";
        // Of the two blanks after "YJ", one goes; the result is not cleaned a second time.
        QTest::newRow("replacements do not run again") << "YJ  5"
                                                       << "YJ 5"
                                                       << "YJ"
                                                       << "5";
        QTest::newRow("one word") << "  ZGRZ  "
                                  << "  ZGRZ  "
                                  << "ZGRZ"
                                  << "";
        // With no word to split, ParseWelderIdentification returns -1 and leaves model and serial
        // as they were.
        QTest::newRow("blanks only") << "   "
                                     << "   "
                                     << "keep"
                                     << "this";
        QTest::newRow("empty") << ""
                               << ""
                               << "keep"
                               << "this";
    }
    void identificationCleanUp()
    {
        QFETCH(QString, text);
        QFETCH(QString, cleaned);
        QFETCH(QString, model);
        QFETCH(QString, serial);
        QCOMPARE(CleanWelderIdentification(text), cleaned);
        QString m = QStringLiteral("keep"), s = QStringLiteral("this");
        const int result = ParseWelderIdentification(cleaned, m, s);
        // -1 is expected exactly in the rows whose model stays "keep"; every other row expects 0.
        QCOMPARE(result, model == QLatin1String("keep") ? -1 : 0);
        QCOMPARE(m, model);
        QCOMPARE(s, serial);
    }
};

QTEST_MAIN(TestReportFile)
#include "tst_reportfile.moc"
