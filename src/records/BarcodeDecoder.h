#pragma once
// The 24-digit barcode of an electrofusion fitting: check digit, fitting type,
// dimensions, fusion voltage, nominal resistance with its tolerance, fusion
// time with its temperature correction, and the resistance and current ranges
// derived from them. No widgets: the diagnostic lines come back as a list.

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

struct FittingBarcodeData {
    std::uint8_t Pair12Value = 0;
    std::uint8_t Pair34Value = 0;
    std::uint8_t Pair56Value = 0;
    std::uint8_t Pair78Value = 0;
    std::uint8_t FittingTypeCode = 0;
    std::uint32_t Dimension1 = 0;
    std::uint32_t Dimension2 = 0;
    std::uint8_t VoltageWhole = 0;
    std::uint8_t VoltageTenths = 0;
    std::uint32_t FusionTime = 0;
    std::uint32_t CorrectedFusionTime = 0;
    std::uint8_t Pair78TableValue = 0;
    // Whole ohms: wider than a byte, since codes with whole-ohm resistances
    // can carry up to 999 ohm.
    std::uint16_t ResistanceWhole = 0;
    std::uint8_t ResistanceHundredths = 0;
    std::uint8_t TolerancePercent = 0;
    std::array<std::uint8_t, 24> Digits{};
    float Voltage = 0;
    float NominalResistance = 0;
    float MinResistance = 0;
    float MaxResistance = 0;
    float NominalCurrent = 0;
    float MinCurrent = 0;
    float MaxCurrent = 0;
};

namespace Barcode {
constexpr std::uint8_t NoPairValue = 127;
constexpr std::uint8_t NoValue = 255;
constexpr int ReferenceTemperature = 20;

extern const std::array<std::uint32_t, 17> PipeDimensionTable;
extern const std::array<std::uint8_t, 9> Pair78Table;
extern const std::array<std::uint8_t, 10> ToleranceTable;

// The check digit of the first 23 digits (GS1 modulo 10).
int CheckDigit(const std::array<std::uint8_t, 24> &digits);

// True when the code sets the welding current rather than the voltage
// (digit 12 is 0, 4, 5, 6 or 9).
bool IsCurrentControlled(const std::array<std::uint8_t, 24> &digits);

// Fills `digits` from a text of exactly 24 decimal digits; false otherwise.
bool DigitsFromText(const QString &text, std::array<std::uint8_t, 24> &digits);

// A number in fixed notation with two decimals and the locale's decimal point.
QString FixedTwo(double value);
} // namespace Barcode

// Decodes data.Digits. Returns 0 when decoded, 1 when the check digit is wrong
// (then neither `data` nor `diagnostics` is touched). The diagnostic lines are
// appended to `diagnostics`.
//
// Codes that set the current (see Barcode::IsCurrentControlled) carry no
// voltage: their voltage fields keep the "not given" marker, Voltage is 0 and
// no currents or power are derived from them.
int DecodeFittingBarcode(FittingBarcodeData &data, std::int8_t ambientTemperature,
                         QStringList &diagnostics);
