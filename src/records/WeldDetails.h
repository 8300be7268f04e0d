#pragma once
// What the weld details panel shows for one row of the weld table, computed
// without widgets, and the tables shared with the colour marks, the text
// reports and printing: weld error texts, welder status bits, fitting types
// and the names of the automatic setting.

#include "texts/Tekstyekranowe.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

class GridData;

// The welder's error codes 0..22 with their texts: the short one of the
// details panel and the weld lines (WeldErrorTexts), and the line of the
// reports' legend (ErrorLegendTexts). Codes that are none of the welder's
// have null entries.
struct WeldErrorCodeTexts {
    TextPair text;
    TextPair legend;
};
extern const std::array<std::optional<WeldErrorCodeTexts>, 23> WeldErrorCodes;
// Texts of the welder status bits 0..15.
extern const std::array<TextPair, 16> WelderStatusTexts;

struct FittingType {
    int code;           // as the welder writes it in the fitting-type column
    TextPair upperName; // compared with the fitting-type column
    TextPair displayName;
    int picture; // index of its picture (WeldDetails::fittingPicture)
};
// The seven fitting types in the order they are matched.
extern const std::array<FittingType, 7> FittingTypeTable;

// Names of the automatic (barcode-driven) setting, [Polish, English]; a
// setting column holding "A" counts as automatic too.
extern const TextPair AutomaticSettingNames;

namespace WeldDetails {

// The error text of `code` in `language`, or nothing for a code without a text
// (negative, 11..15, 17..21, 23 and above).
std::optional<QString> errorText(int code, int language);
// The legend line of `code` in `language`, or nothing for a code without one.
std::optional<QString> errorLegendText(int code, int language);
// The text shown when an error code has no text.
inline const QString UnknownErrorText = QStringLiteral("??");

// An error text of an XLS table back to its code: a text beginning with "Z"
// is 0, any other text the number before its first "."; nothing when there
// is no number there.
std::optional<int> ErrorTextToCode(QStringView text);

// The row's error code as the table's kind stores it: a number in column 22
// of DAT tables, an error text in column 21 of XLS tables; 0 for any other
// kind. Nothing when the cell does not convert.
std::optional<int> rowErrorCode(const GridData &grid, int row, const QString &dataKind);

// The status texts of a 16-bit status mask in bit order.
QStringList statusTexts(unsigned mask, int language);

// The first fitting type whose code, Polish upper-case name or upper-case
// name in `language` equals `cell`.
const FittingType *findFittingType(const QString &cell, int language);

bool isAutomaticSetting(const QString &cell, int language);

// "Kolumna: 3  Wiersz: 7" / "Column: 3  Row: 7".
QString cellPositionText(int column, int row, int language);

// Text with leading blanks and control characters removed.
QString trimLeft(const QString &text);

// Picture indexes of the setting kind.
enum SettingPicture { ManualSetting = 0, AutomaticSetting = 1 };

// Everything the details panel shows for one row. Optional members are left
// unchanged on the panel when empty.
struct View {
    QString weldNumber, date, time;            // Edit1, L1, L2
    QString operatorName, location, reference; // E1, E2, E3
    QString fittingMaker;                      // L4
    QString fittingName;                       // L5
    int fittingPicture = -1;                   // ButtonKsztaltka; -1 white
    QString diameter1, diameter2;              // L6, L7
    QString voltageSet, voltageAverage;        // L8, L11
    QString weldTimeSet, weldTimeDone;         // L9, L12
    bool weldTimeRed = false;                  // L12 red
    QString coolTimeSet, coolTimeDone;         // L10, L13
    bool coolTimeRed = false;                  // L13 red
    QString ambientTemperature, resistance;    // L14, L15
    QString errorText;                         // L16
    bool errorRed = false;                     // L16 red

    struct Supply {
        QString voltageMin, voltageMax, voltageAverage; // U1, U2, U3
        QString freqMin, freqMax, freqAverage;          // F1, F2, F3
    };
    std::optional<Supply> supply;
    QString weldVoltageAverage;               // US
    QString currentMinLabel, currentMaxLabel; // Imin (column 14), Imax (column 13)

    // ComboStatus: its list, the item selected (-1 none) and its text.
    QStringList statusItems;
    int statusSelected = -1;
    QString statusText;
    std::optional<bool> statusRed; // LStatus; empty keeps its colour

    struct Codes {
        QString barcode;                     // EKKresk
        std::array<QString, 4> traceability; // Tr1..Tr4
    };
    std::optional<Codes> codes;

    // Measurement series: LNapZgrz, LPradZgrz, LNapSieci, LCzestotlSieci.
    std::array<QString, 4> series;

    int settingPicture = ManualSetting; // ButtonSkaner
    QString currentRange;               // LDopuszczalnyPradZgrzewania
    QString resistanceRange;            // LRezystancja
    bool currentMinRed = false;         // Imin red
    QStringList diagnostics;            // decoder lines for Memo1

    QString serviceWeldNumber; // the weld number for the service panel
    QString positionText;      // the weld's position text for the map
};

// The view of row `row` of `grid`, a table of `dataKind` ("DAT", "XLS", ...),
// in `language`.
View computeView(const GridData &grid, int row, const QString &dataKind, int language);

} // namespace WeldDetails
