#pragma once
// What the ADC page and the triac and DAC bench compute: the channel fields
// of the ADC reply, volts, running statistics, the values derived from the
// DAC setting, the texts shown, and the frames of the bench's commands.
// Numbers print with the locale's decimal separator and read with either
// "," or ".".

#include "link/CommandFrame.h"
#include "service/PanelCommands.h"

#include <QByteArrayView>
#include <QLocale>
#include <QString>
#include <array>
#include <optional>

namespace AdcReplies {

inline constexpr int ChannelCount = 8;
inline constexpr int GaugeMax = 4095;  // the gauges show 0..4095
inline constexpr int DacMax = 4095;    // the DAC takes 0..4095
inline constexpr int FieldWidth = 5;   // a channel's raw field
inline constexpr int FieldStride = 10; // from one channel's field to the next
inline constexpr int FirstFieldAt = 3; // channel 0's field (character 4 counted from 1)
inline constexpr int TriacCountMax = 65535;
inline constexpr int MuxDelayMax = 255;
inline constexpr double TriacTicksPerSecond = 57600.0;

using ChannelMask = std::array<bool, ChannelCount>;

// ---- Numbers ----
// A number typed or shown on the page, "," or "." as separator; blanks
// around it allowed. Nothing when it is not a (finite) number.
std::optional<double> ReadNumber(const QString &text);
// A whole number in `lo`..`hi`.
std::optional<int> ReadInteger(const QString &text, int lo, int hi);
// Fixed notation with `decimals` digits after the locale's separator.
QString FixedText(double value, int decimals, const QLocale &locale = QLocale());

// ---- Multipliers ----
// The range of a channel's multiplier: any raw value (-99999..99999) times
// it still shows with three decimals in ten significant digits.
inline constexpr int MultiplierMax = 100;
// What a multiplier's text holds.
enum class MultiplierText { Number, NotANumber, OutOfRange };
MultiplierText CheckMultiplier(const QString &text);

// ---- The ADC reply ----
// Channel `channel`'s raw field (0..7): the 5 characters at 3 + 10 * channel;
// empty when the line is too short.
QString RawField(QByteArrayView line, int channel);

struct ChannelReading {
    QString rawText;             // the raw label: the field, or "ERR"
    std::optional<int> raw;      // its value (nothing: "ERR")
    int gauge = 0;               // the gauge's position, raw limited to 0..GaugeMax
    std::optional<double> volts; // raw x multiplier (nothing: the label keeps its text)
};
// The reading of `channel` from the reply line with the channel's multiplier
// text. A field or multiplier that is not a number (or a multiplier out of
// its range) gives "ERR".
ChannelReading ReadChannel(QByteArrayView line, int channel, const QString &multiplier);

// Running maximum, minimum and spread of one channel. The minimum has a flag
// of its own: a real 0 counts.
struct RunningStat {
    double max = 0;
    double min = 0;
    double diff = 0;
    bool set = false;
    void add(double reading);
    void reset() { *this = {}; }
};

// ---- Derived values ----
// `numerator` / the DAC position; nothing when the position is 0.
std::optional<double> PerDacCount(std::optional<double> numerator, int dacPosition);
// (2 x volts - DAC volts) x 100.
std::optional<double> Temperature(std::optional<double> volts, std::optional<double> dacVolts);
// A multiplier from a reference meter: meter / raw with `decimals`; "0" when
// either is not a number or the raw value is 0.
QString ReferenceMultiplier(const QString &meter, const QString &rawText, int decimals,
                            const QLocale &locale = QLocale());

// ---- The bench ----
// The triac count as time: count / 57600 s in ms to 8 significant digits,
// shown with 10 decimals (1000 -> "17,3611110000").
QString TriacTimeText(int count, const QLocale &locale = QLocale());
// The DAC value in volts from the volts of one count (three decimals), or
// "kwant?" when the quantum is not a number.
QString DacVoltsText(int value, const QString &quantum, const QLocale &locale = QLocale());

// The welder's channel mask from a "Q" reply: bytes 0..7, 0xFF is on.
// Nothing when fewer than 8 bytes came.
std::optional<ChannelMask> ChannelMaskFromReply(QByteArrayView reply);

// ---- Frames ----
CommandFrame ProgramChannelsFrame(const ChannelMask &mask);    // "P": bytes 3..10
CommandFrame TriacCountFrame(PanelCommand command, int count); // "X": bytes 3-4
CommandFrame DacValueFrame(int value);                         // "V6" 0D 01 hi lo
CommandFrame DacRoutingFrame(PanelCommand command, int tag);   // "V6" 0E opamp 0 tag
CommandFrame SubCommandFrame(PanelCommand command, int value); // "V6"/"V5": byte 5
CommandFrame PlainFrame(PanelCommand command);                 // the template as it is

} // namespace AdcReplies
