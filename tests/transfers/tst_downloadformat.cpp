/*
 * Checks the weld download parsers and formatters against hand-built inputs: the weld count line,
 * a signed decimal register value, and 258-byte measurement blocks turned into 7-character fields
 * or grid columns. blockWith places one raw sample in an otherwise zero block, so each case checks
 * that sample's field and its zero neighbours together. Each _data table feeds the slot of the
 * same name.
 */
#include "records/GridData.h"
#include "transfers/WeldDownloadFormat.h"

#include <QtTest>

using namespace WeldDownload;

namespace {
// Builds a zeroed 258-byte block with one raw sample stored low byte first, at 64 bytes per series
// and 2 per sample; for series 1, sample 5 that is bytes 74 and 75.
QByteArray blockWith(int series, int sample, quint16 value)
{
    QByteArray b(258, '\0');
    b[64 * series + 2 * sample] = static_cast<char>(value & 0xFF);
    b[64 * series + 2 * sample + 1] = static_cast<char>(value >> 8);
    return b;
}
} // namespace

class TestDownloadFormat : public QObject {
    Q_OBJECT
private slots:
    void weldCount_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("count"); // -1: no answer
        QTest::newRow("plain") << QByteArray("36") << 36;
        QTest::newRow("zero") << QByteArray("0") << 0;
        QTest::newRow("leading zeros and blanks") << QByteArray(" 0012 ") << 12;
        QTest::newRow("largest") << QByteArray("9999") << 9999;
        // Accepted counts stop at 9999, so a five-digit value is refused even though it fits an
        // int.
        QTest::newRow("too large") << QByteArray("10000") << -1;
        QTest::newRow("negative") << QByteArray("-3") << -1;
        QTest::newRow("plus sign") << QByteArray("+3") << -1;
        QTest::newRow("letters") << QByteArray("ABC") << -1;
        QTest::newRow("digits and letters") << QByteArray("12a") << -1;
        QTest::newRow("empty") << QByteArray() << -1;
        // A value wider than any integer must give no answer instead of a wrapped number.
        QTest::newRow("huge") << QByteArray("99999999999999999999") << -1;
    }
    void weldCount()
    {
        QFETCH(QByteArray, line);
        QFETCH(int, count);
        const auto n = parseWeldCount(line);
        QCOMPARE(n.value_or(-1), count);
    }

    void configRegister()
    {
        QCOMPARE(parseDecimal("4711").value_or(0), 4711);
        QCOMPARE(parseDecimal("-5").value_or(0), -5);
        QVERIFY(!parseDecimal("0x10"));
        // 3000000000 is plain decimal but exceeds the signed 32-bit range, so it is refused.
        QVERIFY(!parseDecimal("3000000000"));
        QVERIFY(!parseDecimal(""));
    }

    void measurementSamples_data()
    {
        QTest::addColumn<int>("series");
        QTest::addColumn<int>("raw");
        QTest::addColumn<QString>("field");
        QTest::newRow("voltage tenths") << 0 << 2305 << "230,5  ";
        QTest::newRow("current below one") << 1 << 7 << "0,7    ";
        QTest::newRow("largest tenths") << 1 << 32767 << "3276,7 ";
        QTest::newRow("supply whole") << 2 << 231 << "231    ";
        QTest::newRow("frequency whole") << 3 << 32767 << "32767  ";
        // Raw values from 0x8000 upward count as negative and show as question marks, whatever the
        // series.
        QTest::newRow("negative") << 0 << 0xFFFF << "???    ";
        QTest::newRow("negative whole") << 3 << 0x8000 << "???    ";
    }
    void measurementSamples()
    {
        QFETCH(int, series);
        QFETCH(int, raw);
        QFETCH(QString, field);
        const QString text =
            formatMeasurementSeries(blockWith(series, 5, static_cast<quint16>(raw)), series, ",");
        // 224 characters are 32 fields of 7, one per sample in a series' 64 bytes, so sample 5
        // starts at character 35.
        QCOMPARE(text.size(), 224);
        QCOMPARE(text.mid(5 * 7, 7), field);
        // The samples on either side stay zero; series 0 and 1 are written in tenths, series 2 and
        // 3 as whole numbers.
        const QString zero = series < 2 ? "0,0    " : "0      ";
        QCOMPARE(text.mid(4 * 7, 7), zero);
        QCOMPARE(text.mid(6 * 7, 7), zero);
    }

    void seriesGoToColumns37To40()
    {
        QByteArray block(258, '\0');
        // The first sample of series i is 10+i: 10 and 11 in tenths read 1.0 and 1.1, while 12 and
        // 13 stay whole.
        for (int i = 0; i < 4; ++i)
            block[64 * i] = static_cast<char>(10 + i);
        GridData grid;
        // Grid row 1 gets the four series in columns 37 to 40, and each cell starts with the
        // series' first 7-character field.
        fillMeasurementColumns(grid, 1, block, ".");
        QCOMPARE(grid.cell(37, 1).left(7), QString("1.0    "));
        QCOMPARE(grid.cell(38, 1).left(7), QString("1.1    "));
        QCOMPARE(grid.cell(39, 1).left(7), QString("12     "));
        QCOMPARE(grid.cell(40, 1).left(7), QString("13     "));
    }
};

// Nothing here creates widgets, so no application object is needed.
QTEST_APPLESS_MAIN(TestDownloadFormat)
#include "tst_downloadformat.moc"
