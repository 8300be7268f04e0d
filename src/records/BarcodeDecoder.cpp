/*
 * Decodes a 24-digit fitting barcode held in FittingBarcodeData::Digits. DecodeFittingBarcode
 * first checks the check digit, then clears the fields that later branches may leave unset. It
 * then reads the digit groups from left to right into data, appending diagnostic lines as it goes.
 * Resistance and voltage must be set before the ranges derived from them, and the fusion time
 * before its correction. Digit 12 is read twice: to tell whether the code controls the current,
 * and to scale the resistance.
 */
#include "records/BarcodeDecoder.h"

#include <QLocale>
#include <cmath>

namespace Barcode {

const std::array<std::uint32_t, 17> PipeDimensionTable = {
    20, 25, 32, 40, 50, 63, 75, 90, 110, 125, 140, 160, 180, 200, 225, 250, 315};
const std::array<std::uint8_t, 9> Pair78Table = {5, 10, 15, 20, 30, 45, 60, 75, 90};
const std::array<std::uint8_t, 10> ToleranceTable = {0, 6, 8, 10, 12, 15, 19, 24, 30, 0};

// Weights 3, 1, 3, ... start at the first digit. Example: the first digit 1 and the rest 0 give
// sum 3, and (10 - 3) % 10 = 7. The outer % 10 turns a sum that is a multiple of 10 into 0 rather
// than 10.
int CheckDigit(const std::array<std::uint8_t, 24> &digits)
{
    int sum = 0;
    for (int i = 0; i < 23; ++i)
        sum += (i % 2 == 0 ? 3 : 1) * digits[static_cast<size_t>(i)];
    return (10 - sum % 10) % 10;
}

bool IsCurrentControlled(const std::array<std::uint8_t, 24> &digits)
{
    switch (digits[11]) {
    case 0:
    case 4:
    case 5:
    case 6:
    case 9:
        return true;
    default:
        return false;
    }
}

// `digits` is written only after all 24 characters pass, so a rejected text leaves it unchanged.
// The length counts UTF-16 units.
bool DigitsFromText(const QString &text, std::array<std::uint8_t, 24> &digits)
{
    if (text.size() != 24)
        return false;
    std::array<std::uint8_t, 24> out{};
    for (int i = 0; i < 24; ++i) {
        const QChar c = text.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        out[static_cast<size_t>(i)] = static_cast<std::uint8_t>(c.unicode() - '0');
    }
    digits = out;
    return true;
}

// QString::number always writes '.', which is then swapped for the default locale's decimal point:
// 3.5 gives "3.50", or "3,50" under a comma locale.
QString FixedTwo(double value)
{
    QString text = QString::number(value, 'f', 2);
    const QString point = QLocale().decimalPoint();
    if (point != QLatin1String("."))
        text.replace(QLatin1Char('.'), point);
    return text;
}

} // namespace Barcode

namespace {

// Value and class (1..3) of a digit pair; class 0 when the first digit is 9.
struct PairValue {
    int cls = 0;
    std::uint8_t value = Barcode::NoPairValue;
};

// First digit 0-2 gives class 1, 3-5 class 2, 6-8 class 3, and 30 is taken off per class step, so
// each value runs 0..29. Example: "47" gives class 2 and value 47 - 30 = 17. A first digit of 9
// gives class 0 and NoPairValue.
PairValue pairValue(int a, int b)
{
    if (a >= 9)
        return {};
    const int cls = a / 3 + 1;
    return {cls, static_cast<std::uint8_t>(10 * a + b - 30 * (cls - 1))};
}

} // namespace

int DecodeFittingBarcode(FittingBarcodeData &data, std::int8_t ambientTemperature,
                         QStringList &diagnostics)
{
    const auto &d = data.Digits;
    // Digit numbers are 1-based, to match the digit positions used below.
    auto digit = [&d](int n) { return static_cast<int>(d[static_cast<size_t>(n - 1)]); };

    // Returns before anything is written.
    if (Barcode::CheckDigit(d) != digit(24))
        return 1;

    // The current fields and CorrectedFusionTime are not reset here; they are written only when
    // their conditions below hold.
    data.FittingTypeCode = 0;
    data.Dimension1 = 0;
    data.Dimension2 = 0;
    data.Pair12Value = data.Pair34Value = data.Pair56Value = data.Pair78Value =
        Barcode::NoPairValue;
    data.Pair78TableValue = Barcode::NoValue;
    data.VoltageWhole = Barcode::NoValue;
    data.VoltageTenths = Barcode::NoValue;

    // Digits 1-2: fitting type.
    if (digit(1) == 9) {
        const int t = digit(2);
        // With a first digit of 9, type codes 92..98 come from a second digit of 2..8, and any
        // other second digit gives 0. Otherwise the code is 93 plus the class: e.g. "47" gives 95
        // and Pair12Value 17.
        data.FittingTypeCode = t >= 2 && t <= 8 ? static_cast<std::uint8_t>(90 + t) : 0;
    } else {
        const PairValue p = pairValue(digit(1), digit(2));
        data.Pair12Value = p.value;
        data.FittingTypeCode = static_cast<std::uint8_t>(93 + p.cls);
    }

    // Digits 3-4: control kind.
    {
        const PairValue p = pairValue(digit(3), digit(4));
        data.Pair34Value = p.value;
        static const char *const lines[] = {
            "SPRAWDZENIE 3 znaku: U lub I sterowane przez delta t",
            "SPRAWDZENIE 3 znaku: U lub I sterowane przez delta t lub CTRL energii!",
            "SPRAWDZENIE 3 znaku: U lub I sterowane przez delta t!"};
        // Class 0 (a first digit of 9) adds no line.
        if (p.cls > 0)
            diagnostics << QString::fromUtf8(lines[p.cls - 1]);
    }

    // Digits 5-6: cycle kind.
    {
        const PairValue p = pairValue(digit(5), digit(6));
        data.Pair56Value = p.value;
        static const char *const lines[] = {"SPRAWDZENIE 5 znaku: cykl równomierny!",
                                            "SPRAWDZENIE 5 znaku: cykl sekwencyjny!",
                                            "SPRAWDZENIE 5 znaku: cykl temperaturowy!"};
        if (p.cls > 0)
            diagnostics << QString::fromUtf8(lines[p.cls - 1]);
    }

    // Digits 7-8.
    if (digit(7) <= 2) {
        // A digit 7 of 0-2 gives 0..29 directly. A digit 7 of 3 indexes Pair78Table by digit 8,
        // and 9 gives NoValue. A digit 7 of 4-9 also clears Pair56Value.
        data.Pair78Value = static_cast<std::uint8_t>(10 * digit(7) + digit(8));
    } else if (digit(7) == 3) {
        data.Pair78TableValue =
            digit(8) <= 8 ? Barcode::Pair78Table[static_cast<size_t>(digit(8))] : Barcode::NoValue;
    } else {
        data.Pair56Value = Barcode::NoPairValue;
        data.Pair78Value = Barcode::NoPairValue;
        data.Pair78TableValue = Barcode::NoValue;
    }

    // Digits 9-11: dimensions; reducers and tapping tees carry two table indexes.
    const int dim = 100 * digit(9) + 10 * digit(10) + digit(11);
    // Type codes 93 and 94 pack two table indexes as 31·k + l. Example: 102 gives k = 3, l = 9. If
    // either index is above 16, both dimensions stay 0.
    if (digit(1) == 9 && (digit(2) == 3 || digit(2) == 4)) {
        const int k = dim / 31;
        const int l = dim % 31;
        if (k <= 16 && l <= 16) {
            data.Dimension1 = Barcode::PipeDimensionTable[static_cast<size_t>(k)];
            data.Dimension2 = Barcode::PipeDimensionTable[static_cast<size_t>(l)];
        }
    } else {
        data.Dimension1 = static_cast<std::uint32_t>(dim);
        data.Dimension2 = 0;
    }

    // Digits 12-14: fusion voltage, or the current for current-controlled codes.
    const bool currentControlled = Barcode::IsCurrentControlled(d);
    if (currentControlled) {
        diagnostics
            << QStringLiteral("NAK 12: Sterowanie prądem: %1 [A]!").arg(10 * digit(13) + digit(14));
    } else if (digit(13) == 9 && digit(14) == 9) {
        // "99" stands for 39 with 5 tenths instead of 99.
        data.VoltageWhole = 39;
        data.VoltageTenths = 5;
    } else {
        data.VoltageWhole = static_cast<std::uint8_t>(10 * digit(13) + digit(14));
        data.VoltageTenths = 0;
    }

    // Digits 15-17 with digit 12: nominal resistance.
    const int res = 100 * digit(15) + 10 * digit(16) + digit(17);
    // Digit 12 sets where the decimal point falls. For res 123, cases 1 and 4 give 123.00, cases
    // 2, 5, 7 and 9 give 12.30, and the rest give 1.23.
    switch (digit(12)) {
    case 1:
    case 4:
        data.ResistanceWhole = static_cast<std::uint16_t>(res);
        data.ResistanceHundredths = 0;
        break;
    case 2:
    case 5:
    case 7:
    case 9:
        data.ResistanceWhole = static_cast<std::uint16_t>(res / 10);
        data.ResistanceHundredths = static_cast<std::uint8_t>(res % 10 * 10);
        break;
    default: // 0, 3, 6, 8
        data.ResistanceWhole = static_cast<std::uint16_t>(res / 100);
        data.ResistanceHundredths = static_cast<std::uint8_t>(res % 100);
        break;
    }

    // Digit 18: tolerance.
    data.TolerancePercent = Barcode::ToleranceTable[static_cast<size_t>(digit(18))];
    diagnostics << QStringLiteral("TolerancjaRezystancji: %1%").arg(data.TolerancePercent);

    // The bounds are r ± r·t/100: r = 1.23 with t = 10 gives 1.107 and 1.353.
    const float r = static_cast<float>(data.ResistanceWhole + data.ResistanceHundredths * 0.01);
    const double t = data.TolerancePercent;
    data.NominalResistance = r;
    data.MinResistance = static_cast<float>(r - r * t * 0.01);
    data.MaxResistance = static_cast<float>(r + r * t * 0.01);
    data.Voltage =
        currentControlled ? 0.0f : static_cast<float>(data.VoltageTenths * 0.1 + data.VoltageWhole);

    // Skipped for a zero resistance and for current-controlled codes. A single non-finite value
    // among the nine puts "?" in all three lines.
    if ((data.ResistanceWhole != 0 || data.ResistanceHundredths != 0) && !currentControlled) {
        const float u = data.Voltage;
        data.NominalCurrent = u / data.NominalResistance;
        data.MaxCurrent = u / data.MinResistance;
        data.MinCurrent = u / data.MaxResistance;
        const float pMax = u * u / data.MinResistance;
        const float pNom = u * u / data.NominalResistance;
        const float pMin = u * u / data.MaxResistance;
        const float all[] = {data.MinResistance,
                             data.NominalResistance,
                             data.MaxResistance,
                             data.MinCurrent,
                             data.NominalCurrent,
                             data.MaxCurrent,
                             pMax,
                             pNom,
                             pMin};
        bool finite = true;
        for (float v : all)
            finite = finite && std::isfinite(v);
        using Barcode::FixedTwo;
        if (finite) {
            diagnostics << QStringLiteral("Rezystanca dopuszczalna: ")
                               + FixedTwo(data.MinResistance) + QStringLiteral("< ")
                               + FixedTwo(data.NominalResistance) + QStringLiteral(" < ")
                               + FixedTwo(data.MaxResistance);
            diagnostics << QStringLiteral("Prad zgrzewania [A]    : ") + FixedTwo(data.MinCurrent)
                               + QStringLiteral("< ") + FixedTwo(data.NominalCurrent)
                               + QStringLiteral(" < ") + FixedTwo(data.MaxCurrent);
            diagnostics << QStringLiteral("Wymagana moc    [W]    : ") + FixedTwo(pMax)
                               + QStringLiteral("< ") + FixedTwo(pNom) + QStringLiteral(" < ")
                               + FixedTwo(pMin);
        } else {
            diagnostics << QStringLiteral("Rezystanca dopuszczalna: ?")
                        << QStringLiteral("Prad zgrzewania [A]    ?")
                        << QStringLiteral("Wymagana moc    [W]    ?");
        }
    }

    // Digits 19-21: fusion time.
    if (digit(19) == 9)
        data.FusionTime = static_cast<std::uint32_t>(600 * digit(20) + 60 * digit(21));
    else
        data.FusionTime = static_cast<std::uint32_t>(100 * digit(19) + 10 * digit(20) + digit(21));

    // Digits 22-23: temperature correction in tenths of a percent per degree,
    // d22 below 20 degrees and d23 above. Whole-number arithmetic, so that the
    // truncation is exact.
    if (data.FusionTime != 0) {
        // Digit 22 applies below the reference temperature and digit 23 above it. With time 100:
        // at 30 degrees and d23 = 5, (100000 - 5·10·100)/1000 = 95; at 10 degrees and d22 = 5,
        // (5·10·100 + 100000)/1000 = 105. Digits "11" keep the time, and any other digit below 2
        // gives 0.
        const long long time = data.FusionTime;
        const int amb = ambientTemperature;
        const int up = digit(22);
        const int down = digit(23);
        long long corrected;
        if (up == 1 && down == 1)
            corrected = time;
        else if (up < 2 || down < 2)
            corrected = 0;
        else if (amb > Barcode::ReferenceTemperature)
            corrected = (time * 1000 - down * (amb - Barcode::ReferenceTemperature) * time) / 1000;
        else if (amb < Barcode::ReferenceTemperature)
            corrected = (up * (Barcode::ReferenceTemperature - amb) * time + time * 1000) / 1000;
        else
            corrected = time;
        // A negative result is stored as 0 rather than wrapping around.
        data.CorrectedFusionTime = static_cast<std::uint32_t>(std::max(0LL, corrected));
    }
    return 0;
}
