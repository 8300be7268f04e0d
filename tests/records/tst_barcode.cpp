/*
 * Checks DecodeFittingBarcode, which turns the 24 digits of a fitting's barcode into the fields of
 * FittingBarcodeData, appends text lines describing the code and, given the ambient temperature,
 * sets a corrected fusion time. Codes enter as text through Barcode::DigitsFromText. A return of 0
 * means decoded; 1 means a wrong check digit, with data and lines left as they were. The C locale
 * is set first because the expected lines use a decimal point, which Barcode::FixedTwo takes from
 * the default locale.
 */
#include "records/BarcodeDecoder.h"

#include <QLocale>
#include <QtTest>

namespace {

// A code that DigitsFromText rejects ends the whole run through qFatal, since then the data row
// itself is wrong.
FittingBarcodeData fromText(const QString &code)
{
    FittingBarcodeData data;
    if (!Barcode::DigitsFromText(code, data.Digits))
        qFatal("bad test code");
    return data;
}

// Expected lines shared by several rows; lines are compared exactly, so their wording and
// punctuation must match the decoder's to the character.
const QString Ctrl1 = QStringLiteral("SPRAWDZENIE 3 znaku: U lub I sterowane przez delta t");
const QString Ctrl2 =
    QStringLiteral("SPRAWDZENIE 3 znaku: U lub I sterowane przez delta t lub CTRL energii!");
const QString Ctrl3 = QStringLiteral("SPRAWDZENIE 3 znaku: U lub I sterowane przez delta t!");
const QString Cycle1 = QStringLiteral("SPRAWDZENIE 5 znaku: cykl równomierny!");
const QString Cycle2 = QStringLiteral("SPRAWDZENIE 5 znaku: cykl sekwencyjny!");
const QString Cycle3 = QStringLiteral("SPRAWDZENIE 5 znaku: cykl temperaturowy!");

} // namespace

class TestBarcode : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void decodesFields_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("dim1");
        QTest::addColumn<int>("dim2");
        QTest::addColumn<int>("voltWhole");
        QTest::addColumn<int>("voltTenths");
        QTest::addColumn<int>("resWhole");
        QTest::addColumn<int>("resHundredths");
        QTest::addColumn<int>("tolerance");
        QTest::addColumn<int>("fusionTime");
        QTest::addColumn<QStringList>("lines");

        // Even a code of all zeros passes the check digit. Where a current line appears, both
        // voltage fields read 255 and no resistance, current or power lines follow.
        QTest::newRow("24 zeros") << QStringLiteral("000000000000000000000000") << 94 << 0 << 0
                                  << 255 << 255 << 0 << 0 << 0 << 0
                                  << QStringList{
                                         Ctrl1, Cycle1,
                                         QStringLiteral("NAK 12: Sterowanie prądem: 0 [A]!"),
                                         QStringLiteral("TolerancjaRezystancji: 0%")};
        // 39.5 V and 1.50 ohm with 10% give resistance 1.35 to 1.65. Current is 39.5/1.65 = 23.94,
        // 39.5/1.5 = 26.33, 39.5/1.35 = 29.26. Power is 39.5²/1.35 = 1155.74, /1.5 = 1040.17,
        // /1.65 = 945.61, so the power bounds follow the resistance bounds and fall left to right.
        QTest::newRow("coupler 39.5 V")
            << QStringLiteral("950000001108991503090239") << 95 << 110 << 0 << 39 << 5 << 1 << 50
            << 10 << 90
            << QStringList{Ctrl1,
                           Cycle1,
                           QStringLiteral("TolerancjaRezystancji: 10%"),
                           QStringLiteral("Rezystanca dopuszczalna: 1.35< 1.50 < 1.65"),
                           QStringLiteral("Prad zgrzewania [A]    : 23.94< 26.33 < 29.26"),
                           QStringLiteral("Wymagana moc    [W]    : 1155.74< 1040.17 < 945.61")};
        // Shared by the reducer and tee rows at 40.0 V and 1.50 ohm: 40/1.65 = 24.24 A, 40/1.5 =
        // 26.67, 40/1.35 = 29.63.
        const QStringList reducerLines{
            Ctrl1,
            Cycle1,
            QStringLiteral("TolerancjaRezystancji: 10%"),
            QStringLiteral("Rezystanca dopuszczalna: 1.35< 1.50 < 1.65"),
            QStringLiteral("Prad zgrzewania [A]    : 24.24< 26.67 < 29.63"),
            QStringLiteral("Wymagana moc    [W]    : 1185.19< 1066.67 < 969.70")};
        QTest::newRow("reducer 100 = 31*3+7")
            << QStringLiteral("930000001008401503090236") << 93 << 40 << 90 << 40 << 0 << 1 << 50
            << 10 << 90 << reducerLines;
        // A value with no entry leaves both dimensions at 0 without failing the decode.
        QTest::newRow("reducer 17 has no index")
            << QStringLiteral("930000000178401503090237") << 93 << 0 << 0 << 40 << 0 << 1 << 50
            << 10 << 90 << reducerLines;
        QTest::newRow("tapping tee 190 = 31*6+4")
            << QStringLiteral("940000001908401503090236") << 94 << 75 << 50 << 40 << 0 << 1 << 50
            << 10 << 90 << reducerLines;
        QTest::newRow("current controlled")
            << QStringLiteral("973666340505421231120321") << 97 << 50 << 0 << 255 << 255 << 12 << 30
            << 6 << 120
            << QStringList{Ctrl2, Cycle3, QStringLiteral("NAK 12: Sterowanie prądem: 42 [A]!"),
                           QStringLiteral("TolerancjaRezystancji: 6%")};
        // Zero tolerance makes all three bounds equal: 40/300 = 0.13 A and 40²/300 = 5.33 W; this
        // code gives no control or cycle line.
        QTest::newRow("pair classes, 300 ohm whole, tolerance 0")
            << QStringLiteral("429590500501403009915119") << 95 << 50 << 0 << 40 << 0 << 300 << 0
            << 0 << 900
            << QStringList{QStringLiteral("TolerancjaRezystancji: 0%"),
                           QStringLiteral("Rezystanca dopuszczalna: 300.00< 300.00 < 300.00"),
                           QStringLiteral("Prad zgrzewania [A]    : 0.13< 0.13 < 0.13"),
                           QStringLiteral("Wymagana moc    [W]    : 5.33< 5.33 < 5.33")};
        QTest::newRow("one decimal resistance")
            << QStringLiteral("950000001102401239120323") << 95 << 110 << 0 << 40 << 0 << 12 << 30
            << 0 << 120
            << QStringList{Ctrl1,
                           Cycle1,
                           QStringLiteral("TolerancjaRezystancji: 0%"),
                           QStringLiteral("Rezystanca dopuszczalna: 12.30< 12.30 < 12.30"),
                           QStringLiteral("Prad zgrzewania [A]    : 3.25< 3.25 < 3.25"),
                           QStringLiteral("Wymagana moc    [W]    : 130.08< 130.08 < 130.08")};
        // An unknown type reads as 0, and 1.23 ohm gives 40/1.23 = 32.52 A and 1600/1.23 = 1300.81
        // W.
        QTest::newRow("no type, two decimals, no time")
            << QStringLiteral("910000001103401239000321") << 0 << 110 << 0 << 40 << 0 << 1 << 23
            << 0 << 0
            << QStringList{Ctrl1,
                           Cycle1,
                           QStringLiteral("TolerancjaRezystancji: 0%"),
                           QStringLiteral("Rezystanca dopuszczalna: 1.23< 1.23 < 1.23"),
                           QStringLiteral("Prad zgrzewania [A]    : 32.52< 32.52 < 32.52"),
                           QStringLiteral("Wymagana moc    [W]    : 1300.81< 1300.81 < 1300.81")};
    }
    void decodesFields()
    {
        QFETCH(QString, code);
        FittingBarcodeData data = fromText(code);
        // Preset to a value the decoder would not produce, so the final check can see that it was
        // left alone.
        data.CorrectedFusionTime = 777;
        QStringList lines;
        QCOMPARE(DecodeFittingBarcode(data, 20, lines), 0);
        QTEST(int(data.FittingTypeCode), "type");
        QTEST(int(data.Dimension1), "dim1");
        QTEST(int(data.Dimension2), "dim2");
        QTEST(int(data.VoltageWhole), "voltWhole");
        QTEST(int(data.VoltageTenths), "voltTenths");
        QTEST(int(data.ResistanceWhole), "resWhole");
        QTEST(int(data.ResistanceHundredths), "resHundredths");
        QTEST(int(data.TolerancePercent), "tolerance");
        QTEST(int(data.FusionTime), "fusionTime");
        QTEST(lines, "lines");
        if (data.FusionTime == 0)
            QCOMPARE(int(data.CorrectedFusionTime), 777); // left alone without a fusion time
    }

    void pairValues_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("p12");
        QTest::addColumn<int>("p34");
        QTest::addColumn<int>("p56");
        QTest::addColumn<int>("p78");
        QTest::addColumn<int>("p78table");
        QTest::newRow("9x type, class 1")
            << QStringLiteral("950000001108991503090239") << 127 << 0 << 0 << 0 << 255;
        QTest::newRow("class 2 and 3, table 78")
            << QStringLiteral("973666340505421231120321") << 127 << 6 << 6 << 127 << 30;
        QTest::newRow("class 2 type, 9 pairs, d7 5")
            << QStringLiteral("429590500501403009915119") << 12 << 127 << 127 << 127 << 255;
    }
    void pairValues()
    {
        QFETCH(QString, code);
        FittingBarcodeData data = fromText(code);
        QStringList lines;
        QCOMPARE(DecodeFittingBarcode(data, 20, lines), 0);
        QTEST(int(data.Pair12Value), "p12");
        QTEST(int(data.Pair34Value), "p34");
        QTEST(int(data.Pair56Value), "p56");
        QTEST(int(data.Pair78Value), "p78");
        QTEST(int(data.Pair78TableValue), "p78table");
    }

    void derivedValues()
    {
        FittingBarcodeData data = fromText(QStringLiteral("950000001108991503090239"));
        QStringList lines;
        QCOMPARE(DecodeFittingBarcode(data, 20, lines), 0);
        // 39.5 and 1.5 are exact in binary, so these floats compare exactly; the currents get a
        // tolerance. The minimum current uses the highest resistance, and the maximum current the
        // lowest.
        QCOMPARE(data.Voltage, 39.5f);
        QCOMPARE(data.NominalResistance, 1.5f);
        QVERIFY(qAbs(data.MinCurrent - 39.5 / 1.65) < 1e-4);
        QVERIFY(qAbs(data.MaxCurrent - 39.5 / 1.35) < 1e-4);
        QVERIFY(qAbs(data.NominalCurrent - 39.5 / 1.5) < 1e-4);

        // A current-controlled code derives no current from the missing voltage.
        FittingBarcodeData current = fromText(QStringLiteral("973666340505421231120321"));
        QCOMPARE(DecodeFittingBarcode(current, 20, lines), 0);
        QCOMPARE(current.Voltage, 0.0f);
        QCOMPARE(current.MinCurrent, 0.0f);
        QCOMPARE(current.MaxCurrent, 0.0f);
        // Resistance bounds are still derived: 12.3 ohm less 6% is 11.562.
        QVERIFY(qAbs(current.MinResistance - 12.3 * 0.94) < 1e-4);
    }

    void wrongCheckDigitLeavesEverything()
    {
        // The first code differs from a decodable one in its last digit only; the second is the
        // all-zero code with its last digit changed.
        for (const QString &code : {QStringLiteral("950000001108991503090238"),
                                    QStringLiteral("000000000000000000000001")}) {
            FittingBarcodeData data = fromText(code);
            data.FittingTypeCode = 42;
            data.VoltageWhole = 7;
            QStringList lines{QStringLiteral("earlier")};
            // The preset fields and the earlier line all survive, so the check digit is verified
            // before anything is written.
            QCOMPARE(DecodeFittingBarcode(data, 20, lines), 1);
            QCOMPARE(int(data.FittingTypeCode), 42);
            QCOMPARE(int(data.VoltageWhole), 7);
            QCOMPARE(lines, QStringList{QStringLiteral("earlier")});
        }
    }

    void temperatureCorrection_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("ambient");
        QTest::addColumn<int>("corrected");
        // 120 s; 3 tenths of a percent longer per degree below 20, 2 shorter above.
        const QString c32 = QStringLiteral("950000001102401239120323");
        QTest::newRow("20 C") << c32 << 20 << 120;
        // 120 × (1 + 0.003 × 10) = 123.6 is cut to 123, not rounded; likewise 117.6 gives 117.
        QTest::newRow("10 C") << c32 << 10 << 123;   // 123.6
        QTest::newRow("30 C") << c32 << 30 << 117;   // 117.6
        QTest::newRow("-10 C") << c32 << -10 << 130; // 130.8
        const QString c92 = QStringLiteral("950000001108991503120929");
        // The int8 extremes: at -128, 148 degrees below 20 at 0.9% each add 159.84 s, giving 279;
        // at 127, 107 degrees above at 0.2% each take 25.68 s, giving 94.
        QTest::newRow("-128 C") << c92 << -128 << 279; // 120 + 159.84
        QTest::newRow("127 C") << c92 << 127 << 94;    // 120 - 25.68
        QTest::newRow("both 1 unchanged")
            << QStringLiteral("950000001108991503120110") << 45 << 120;
        QTest::newRow("one below 2 gives 0")
            << QStringLiteral("950000001108991503120134") << 20 << 0;
        QTest::newRow("900 s, both 1") << QStringLiteral("429590500501403009915119") << -5 << 900;
    }
    void temperatureCorrection()
    {
        QFETCH(QString, code);
        QFETCH(int, ambient);
        FittingBarcodeData data = fromText(code);
        QStringList lines;
        QCOMPARE(DecodeFittingBarcode(data, static_cast<std::int8_t>(ambient), lines), 0);
        QTEST(int(data.CorrectedFusionTime), "corrected");
    }

    void digitsFromText()
    {
        std::array<std::uint8_t, 24> digits{};
        QVERIFY(Barcode::DigitsFromText(QStringLiteral("950000001108991503090239"), digits));
        QCOMPARE(int(digits[0]), 9);
        QCOMPARE(int(digits[23]), 9);
        // Exactly 24 characters, each an ASCII digit: 23 digits, a letter, a trailing blank and a
        // non-ASCII digit are all refused.
        QVERIFY(!Barcode::DigitsFromText(QStringLiteral("95000000110899150309023"), digits));
        QVERIFY(!Barcode::DigitsFromText(QStringLiteral("95000000110899150309023x"), digits));
        QVERIFY(!Barcode::DigitsFromText(QStringLiteral("95000000110899150309023 "), digits));
        QVERIFY(!Barcode::DigitsFromText(QString::fromUtf8("95000000110899150309023٣"), digits));
    }

    void decimalPointFollowsLocale()
    {
        // This locale uses a comma as decimal separator; the C locale set in initTestCase is
        // restored right after.
        QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
        QCOMPARE(Barcode::FixedTwo(1234.5), QStringLiteral("1234,50"));
        QLocale::setDefault(QLocale::c());
        QCOMPARE(Barcode::FixedTwo(1234.5), QStringLiteral("1234.50"));
    }
};

// No application object is created; these tests need none.
QTEST_APPLESS_MAIN(TestBarcode)
#include "tst_barcode.moc"
