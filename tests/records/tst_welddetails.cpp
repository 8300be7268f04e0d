/*
 * Checks WeldDetails::computeView, which turns one row of a GridData weld table into a View of
 * display strings, red flags and optional groups, and the helpers ErrorTextToCode and
 * cellPositionText. Each test builds a 41-column, two-row grid with tableWithRow, where row 1
 * holds "c<column>" in every cell, so a field that reads "c12" was taken from column 12. The kind
 * string picks the column layout: "XLS" rows sit one column left of "DAT" from the error-code
 * column onward. Any other kind gets neither the supply nor the codes group.
 */
#include "records/GridData.h"
#include "records/WeldDetails.h"

#include <QLocale>
#include <QtTest>

using WeldDetails::View;

namespace {

// A table of one weld whose cell c holds "c<c>" unless set otherwise.
GridData tableWithRow(const QList<QPair<int, QString>> &cells = {})
{
    // Row 0 stays empty and every test asks for row 1. Forty-one columns cover the highest column
    // read, 40, which feeds series[3] in DAT.
    GridData grid(41, 2);
    for (int c = 0; c < 41; ++c)
        grid.setCell(c, 1, QStringLiteral("c%1").arg(c));
    // Overrides are written after the defaults, so a listed column replaces its "c<c>" text; a
    // column listed twice keeps its last text.
    for (const auto &[col, text] : cells)
        grid.setCell(col, 1, text);
    return grid;
}

// The setting tests also cut it to 23 characters or change its last character, to get barcodes
// from which no current range is derived.
const QString Coupler = QStringLiteral("950000001108991503090239"); // 23.94 < 26.33 < 29.26 A

} // namespace

class TestWeldDetails : public QObject {
    Q_OBJECT
private slots:
    // Set once before any test, so number parsing and the "%1" formatting in expected ranges do
    // not follow the machine's locale.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void datRowFillsEveryField()
    {
        // The padding shows which fields are trimmed. operatorName loses only its leading
        // whitespace, fittingMaker and positionText are trimmed on both sides, and weldNumber
        // keeps its spaces while serviceWeldNumber gets the trimmed "17".
        const GridData grid = tableWithRow({{3, QStringLiteral("  \tJan ")},
                                            {7, QStringLiteral("  ACME  ")},
                                            {0, QStringLiteral(" 17 ")},
                                            {22, QStringLiteral("0")},
                                            {23, QStringLiteral("0")},
                                            {27, QStringLiteral("  52.1,21.0 ")}});
        const View v = WeldDetails::computeView(grid, 1, QStringLiteral("DAT"), 0);
        QCOMPARE(v.weldNumber, QStringLiteral(" 17 "));
        QCOMPARE(v.date, QStringLiteral("c1"));
        QCOMPARE(v.time, QStringLiteral("c2"));
        QCOMPARE(v.operatorName, QStringLiteral("Jan "));
        QCOMPARE(v.location, QStringLiteral("c4"));
        QCOMPARE(v.reference, QStringLiteral("c5"));
        QCOMPARE(v.fittingMaker, QStringLiteral("ACME"));
        QCOMPARE(v.diameter1, QStringLiteral("c9"));
        QCOMPARE(v.diameter2, QStringLiteral("c10"));
        QCOMPARE(v.voltageSet, QStringLiteral("c11"));
        QCOMPARE(v.voltageAverage, QStringLiteral("c12"));
        QCOMPARE(v.weldTimeSet, QStringLiteral("c15"));
        QCOMPARE(v.weldTimeDone, QStringLiteral("c16"));
        QCOMPARE(v.coolTimeSet, QStringLiteral("c17"));
        QCOMPARE(v.coolTimeDone, QStringLiteral("c18"));
        QCOMPARE(v.resistance, QStringLiteral("c19"));
        QCOMPARE(v.ambientTemperature, QStringLiteral("c20"));
        // supply and codes are optional groups, filled for DAT. In DAT the frequency columns 29 to
        // 31 come before the voltage columns 32 to 34.
        QVERIFY(v.supply);
        QCOMPARE(v.supply->voltageMin, QStringLiteral("c32"));
        QCOMPARE(v.supply->voltageMax, QStringLiteral("c33"));
        QCOMPARE(v.supply->voltageAverage, QStringLiteral("c34"));
        QCOMPARE(v.supply->freqMin, QStringLiteral("c29"));
        QCOMPARE(v.supply->freqMax, QStringLiteral("c30"));
        QCOMPARE(v.supply->freqAverage, QStringLiteral("c31"));
        // The weld voltage average repeats column 12, the same cell as voltageAverage.
        QCOMPARE(v.weldVoltageAverage, QStringLiteral("c12"));
        // "min" shows column 14 and "max" column 13, as the welders fill them.
        QCOMPARE(v.currentMinLabel, QStringLiteral("c14"));
        QCOMPARE(v.currentMaxLabel, QStringLiteral("c13"));
        QVERIFY(v.codes);
        QCOMPARE(v.codes->barcode, QStringLiteral("c24"));
        QCOMPARE(v.codes->traceability[0], QStringLiteral("c25"));
        QCOMPARE(v.codes->traceability[3], QStringLiteral("c28"));
        QCOMPARE(v.series[0], QStringLiteral("c37"));
        QCOMPARE(v.series[3], QStringLiteral("c40"));
        QCOMPARE(v.serviceWeldNumber, QStringLiteral("17"));
        QCOMPARE(v.positionText, QStringLiteral("52.1,21.0"));
        // Column 22 set to "0" is error code 0, shown in Polish for language 0 and not red. Column
        // 23 set to "0" is an empty status mask.
        QCOMPARE(v.errorText, QStringLiteral("Zgrzew prawidlowy"));
        QVERIFY(!v.errorRed);
        // Column 8 still holds "c8", which matches no fitting code or name, so there is no picture
        // (-1) and no name.
        QCOMPARE(v.fittingPicture, -1);
        QVERIFY(v.fittingName.isEmpty());
    }

    void xlsRowUsesShiftedColumns()
    {
        // In XLS the error column is 21 and holds the full text rather than a number. A text whose
        // leading code is not 0 is shown as it stands and turns red.
        const GridData grid = tableWithRow({{21, QStringLiteral("7.Przerwa zasilania.")}});
        const View v = WeldDetails::computeView(grid, 1, QStringLiteral("XLS"), 0);
        QCOMPARE(v.errorText, QStringLiteral("7.Przerwa zasilania."));
        QVERIFY(v.errorRed);
        QCOMPARE(v.supply->voltageMin, QStringLiteral("c31"));
        QCOMPARE(v.supply->voltageAverage, QStringLiteral("c33"));
        QCOMPARE(v.supply->freqMin, QStringLiteral("c28"));
        QCOMPARE(v.supply->freqAverage, QStringLiteral("c30"));
        QCOMPARE(v.codes->barcode, QStringLiteral("c23"));
        QCOMPARE(v.codes->traceability[0], QStringLiteral("c24"));
        QCOMPARE(v.codes->traceability[3], QStringLiteral("c27"));
        QCOMPARE(v.series[0], QStringLiteral("c36"));
        QCOMPARE(v.series[3], QStringLiteral("c39"));
        // In XLS the status cell, column 22, is split into items rather than decoded as a bit
        // mask, so "c22" becomes a single item.
        QCOMPARE(v.statusItems, QStringList{QStringLiteral("c22")});
        // The current labels sit before the shift and read column 14 in both layouts.
        QCOMPARE(v.currentMinLabel, QStringLiteral("c14"));
    }

    void otherKindsLeaveSupplyAndCodes()
    {
        // Column 22 still holds "c22", yet the expected text is code 0's, and no status is
        // decoded.
        const View v = WeldDetails::computeView(tableWithRow(), 1, QStringLiteral("unknown"), 0);
        QVERIFY(!v.supply);
        QVERIFY(!v.codes);
        QVERIFY(v.statusItems.isEmpty());
        QVERIFY(!v.statusRed);
        QCOMPARE(v.errorText, QStringLiteral("Zgrzew prawidlowy")); // any other kind: code 0
    }

    // Each row gives the text written to the error column, the UI language (0 Polish, 1 English),
    // and the text and red flag expected.
    void errorText_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("red");
        QTest::newRow("16") << "DAT"
                            << "16" << 0 << "16.Zgrzewarka przegrzana" << true;
        // Expected texts keep their trailing padding, so table entries come back unchanged, fixed
        // width included.
        QTest::newRow("16 en") << "DAT"
                               << "16" << 1 << "16.Welder too hot.      " << true;
        QTest::newRow("0") << "DAT"
                           << "0" << 0 << "Zgrzew prawidlowy" << false;
        QTest::newRow("0 en") << "DAT"
                              << "0" << 1 << "Welding correct  " << false;
        QTest::newRow("22") << "DAT"
                            << "22" << 0 << "22.Awaria zgrzewarki.   " << true;
        QTest::newRow("12 no row") << "DAT"
                                   << "12" << 0 << "??" << true;
        QTest::newRow("23") << "DAT"
                            << "23" << 0 << "??" << true;
        QTest::newRow("60") << "DAT"
                            << "60" << 0 << "??" << true;
        // Negative, non-numeric and empty cells are handled like unknown codes, not treated as
        // code 0.
        QTest::newRow("negative") << "DAT"
                                  << "-1" << 0 << "??" << true;
        QTest::newRow("not a number") << "DAT"
                                      << "x5" << 0 << "??" << true;
        QTest::newRow("empty") << "DAT"
                               << "" << 0 << "??" << true;
        // An XLS text with a leading number is passed through as it stands.
        QTest::newRow("xls code 3")
            << "XLS"
            << "3.Zgrzewanie przerwane  " << 0 << "3.Zgrzewanie przerwane  " << true;
        // An XLS text starting with "Z" counts as code 0 and is replaced by code 0's text in the
        // chosen language.
        QTest::newRow("xls Z") << "XLS"
                               << "Zgrzew OK" << 1 << "Welding correct  " << false;
        // The English code 0 text starts with neither a digit nor "Z", so it is not recognised,
        // even for language 1.
        QTest::newRow("xls english code 0") << "XLS"
                                            << "Welding correct  " << 1 << "??" << true;
        // "30." has a leading number, but 30 has no entry, so the text is not passed through.
        QTest::newRow("xls 30.") << "XLS"
                                 << "30.x" << 0 << "??" << true;
    }
    void errorText()
    {
        QFETCH(QString, kind);
        QFETCH(QString, cell);
        QFETCH(int, language);
        // One data table covers both kinds by writing the case to each kind's error column: 21 for
        // XLS, 22 for DAT.
        const int column = kind == QLatin1String("XLS") ? 21 : 22;
        const View v = WeldDetails::computeView(tableWithRow({{column, cell}}), 1, kind, language);
        QTEST(v.errorText, "text");
        QTEST(v.errorRed, "red");
    }

    // The code is the number before the first dot, or 0 for text that starts with "Z". Anything
    // else yields no value, which the test turns into -1.
    void errorTextToCode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("code"); // -1: no code
        QTest::newRow("16") << "16.Zgrzewarka przegrzana" << 16;
        QTest::newRow("english 3") << "3.Weld. stopped by user." << 3;
        QTest::newRow("Z") << "Zgrzew prawidlowy" << 0;
        QTest::newRow("english 0") << "Welding correct  " << -1;
        QTest::newRow("no number") << "abc.def" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void errorTextToCode()
    {
        QFETCH(QString, text);
        // value_or(-1) maps an empty optional to the -1 used in the data.
        QTEST(WeldDetails::ErrorTextToCode(text).value_or(-1), "code");
    }

    // In DAT the status cell is a decimal bit mask. Each set bit adds one message to items,
    // selected points at the first item, text is a summary and red says whether to colour it. Mask
    // 5 has two bits set and gives two messages; 32768 has one bit set.
    void welderStatus_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("red"); // -1 keeps the colour
        QTest::newRow("mask 0") << "DAT"
                                << "0" << 0 << QStringList{} << -1 << "OK" << 0;
        QTest::newRow("mask 5") << "DAT"
                                << "5" << 0
                                << QStringList{"Awaria czujnika temperatury otoczenia",
                                               "Zbyt niskie napięcie zgrzewania"}
                                << 0 << "Błąd!" << 1;
        QTest::newRow("mask 32768 en")
            << "DAT"
            << "32768" << 1 << QStringList{"Power supply interrupted."} << 0 << "Error!" << 1;
        QTest::newRow("not a number") << "DAT"
                                      << "5x" << 0 << QStringList{} << -1 << "???" << -1;
        QTest::newRow("empty") << "DAT"
                               << "" << 0 << QStringList{} << -1 << "" << -1;
        // XLS splits on "+", drops repeated and blank parts, so "A+B+A+ +" gives "A" and "B". The
        // text is the first item and the colour is left alone.
        QTest::newRow("xls parts") << "XLS"
                                   << "A+B+A+ +" << 0 << QStringList{"A", "B"} << 0 << "A" << -1;
        QTest::newRow("xls empty") << "XLS"
                                   << "" << 0 << QStringList{} << -1 << "" << -1;
    }
    void welderStatus()
    {
        QFETCH(QString, kind);
        QFETCH(QString, cell);
        QFETCH(int, language);
        QFETCH(int, red);
        // The status sits right after the error code: column 23 in DAT, 22 in XLS.
        const int column = kind == QLatin1String("XLS") ? 22 : 23;
        const View v = WeldDetails::computeView(tableWithRow({{column, cell}}), 1, kind, language);
        QTEST(v.statusItems, "items");
        QTEST(v.statusSelected, "selected");
        QTEST(v.statusText, "text");
        // statusRed is an optional; -1 in the data stands for no value.
        QCOMPARE(v.statusRed.has_value() ? int(*v.statusRed) : -1, red);
    }

    // Column 8 holds a numeric fitting code or an upper-case name. Names match exactly, so
    // mixed-case "Mufa" finds nothing. The English name matches only for language 1, while the
    // Polish upper-case name matches in both languages and yields the name in the chosen language.
    void fittingType_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("picture");
        QTest::newRow("code 95") << "95" << 0 << "Mufa" << 1;
        QTest::newRow("MUFA") << "MUFA" << 0 << "Mufa" << 1;
        QTest::newRow("Mufa matches nothing") << "Mufa" << 0 << "" << -1;
        QTest::newRow("MUFA in English") << "MUFA" << 1 << "Coupler" << 1;
        QTest::newRow("Coupler in English") << "Coupler" << 1 << "Coupler" << 1;
        QTest::newRow("Coupler in Polish") << "Coupler" << 0 << "" << -1;
        QTest::newRow("98 elbow") << "98" << 0 << "Kolano" << 0;
        QTest::newRow("tapping tee") << "TROJNIK GWINTOWANY" << 0 << "Trójn. z nawiert" << 2;
        QTest::newRow("92 saddle") << "92" << 0 << "Siodło" << 4;
        // Code 91 has no entry: empty name, picture -1.
        QTest::newRow("91") << "91" << 0 << "" << -1;
    }
    void fittingType()
    {
        QFETCH(QString, cell);
        QFETCH(int, language);
        const View v =
            WeldDetails::computeView(tableWithRow({{8, cell}}), 1, QStringLiteral("DAT"), language);
        QTEST(v.fittingName, "name");
        QTEST(v.fittingPicture, "picture");
    }

    // A done time below its set time turns red. Weld 119 of 120 is red and cool 9 of 10 is red;
    // equal times are not.
    void elapsedTimesTurnRed()
    {
        View v = WeldDetails::computeView(
            tableWithRow({{15, "120"}, {16, "120"}, {17, "10"}, {18, "9"}}), 1, "DAT", 0);
        QVERIFY(!v.weldTimeRed);
        QVERIFY(v.coolTimeRed);
        v = WeldDetails::computeView(
            tableWithRow({{15, "120"}, {16, "119"}, {17, "10"}, {18, "10"}}), 1, "DAT", 0);
        QVERIFY(v.weldTimeRed);
        QVERIFY(!v.coolTimeRed);
    }

    // Column 6 is the setting. "A", and in English also "Automatic" or "Automatyczna", give
    // picture 1 and let the barcode in column 24 produce the current and resistance ranges. Any
    // other text gives picture 0 and empty ranges.
    void settingAndBarcode_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("barcode");
        QTest::addColumn<QString>("current14");
        QTest::addColumn<int>("picture");
        QTest::addColumn<QString>("currentRange");
        QTest::addColumn<QString>("resistanceRange");
        QTest::addColumn<bool>("iminRed");
        const QString range = QStringLiteral("23.94 < 26.33 < 29.26");
        const QString res = QStringLiteral(" Rmin=1.35 Rnom=1.50 Rmax=1.65 R[%]=10");
        QTest::newRow("manual") << "M" << 0 << Coupler << "12" << 0 << ""
                                << "" << false;
        // The current in column 14 is checked against the lower bound 23.94: "12" is below it and
        // turns red, "24" does not, and "?" cannot be read and turns red.
        QTest::newRow("A, current below")
            << "A" << 0 << Coupler << "12" << 1 << range << res << true;
        QTest::newRow("A, current within")
            << "A" << 0 << Coupler << "24" << 1 << range << res << false;
        QTest::newRow("A, current not a number")
            << "A" << 0 << Coupler << "?" << 1 << range << res << true;
        // "23,95" is read as 23.95, which is at least 23.94, so a comma works as the decimal mark
        // even under the C locale.
        QTest::newRow("A, comma decimal")
            << "A" << 0 << Coupler << "23,95" << 1 << range << res << false;
        QTest::newRow("Automatyczna in English")
            << "Automatyczna" << 1 << Coupler << "24" << 1 << range << res << false;
        QTest::newRow("Automatic in English")
            << "Automatic" << 1 << Coupler << "24" << 1 << range << res << false;
        QTest::newRow("Automatic in Polish is manual")
            << "Automatic" << 0 << Coupler << "24" << 0 << ""
            << "" << false;
        // Cut to 23 characters, the barcode yields no range at all, not even "b/d".
        QTest::newRow("23 characters") << "A" << 0 << Coupler.left(23) << "12" << 1 << ""
                                       << "" << false;
        // A full-length barcode whose check digit fails, or one holding a non-digit, gives "b/d"
        // for resistance and no current range. With no range, the current is not marked red.
        QTest::newRow("wrong check digit")
            << "A" << 0 << QStringLiteral("950000001108991503090238") << "12" << 1 << ""
            << "b/d" << false;
        QTest::newRow("not digits")
            << "A" << 0 << QStringLiteral("95000000110899150309023X") << "12" << 1 << ""
            << "b/d" << false;
        // This barcode yields a resistance range but no current range, so a low current stays
        // unmarked.
        QTest::newRow("current controlled")
            << "A" << 0 << QStringLiteral("973666340505421231120321") << "12" << 1 << ""
            << " Rmin=11.56 Rnom=12.30 Rmax=13.04 R[%]=6" << false;
        QTest::newRow("zero resistance")
            << "A" << 0 << QStringLiteral("000000000000000000000000") << "12" << 1 << ""
            << " Rmin=0.00 Rnom=0.00 Rmax=0.00 R[%]=0" << false;
    }
    void settingAndBarcode()
    {
        QFETCH(QString, setting);
        QFETCH(int, language);
        QFETCH(QString, barcode);
        QFETCH(QString, current14);
        const View v = WeldDetails::computeView(
            tableWithRow({{6, setting}, {24, barcode}, {14, current14}}), 1, "DAT", language);
        QTEST(v.settingPicture, "picture");
        QTEST(v.currentRange, "currentRange");
        QTEST(v.resistanceRange, "resistanceRange");
        QTEST(v.currentMinRed, "iminRed");
    }

    void xlsBarcodeColumn()
    {
        // In XLS the barcode is read from column 23, one left of DAT, while setting (6) and
        // current (14) stay in place. The test expects six diagnostics lines.
        const View v = WeldDetails::computeView(tableWithRow({{6, "A"}, {23, Coupler}, {14, "25"}}),
                                                1, "XLS", 0);
        QCOMPARE(v.currentRange, QStringLiteral("23.94 < 26.33 < 29.26"));
        QCOMPARE(v.diagnostics.size(), 6);
    }

    void cellPosition()
    {
        // The label depends only on the language; the column and row are printed as given, with
        // two spaces between the parts.
        QCOMPARE(WeldDetails::cellPositionText(3, 7, 0), QStringLiteral("Kolumna: 3  Wiersz: 7"));
        QCOMPARE(WeldDetails::cellPositionText(0, 12, 1), QStringLiteral("Column: 0  Row: 12"));
    }
};

// Only data is computed here, so no application object is made.
QTEST_APPLESS_MAIN(TestWeldDetails)
#include "tst_welddetails.moc"
