#pragma once
// What the service settings and advanced pages put into frames and take out
// of replies: the model list, the welder's display languages, the digit
// fields of dates and times, the feature switches and the lamps, with the
// checks a value passes before anything is sent.

#include "link/CommandFrame.h"

#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

namespace ServiceSettings {

// ---- The welder's identity ----

// The model list, in the order of its indexes (index 16 is an empty item).
inline constexpr int ModelCount = 17;
QStringList ModelNames();
// The display languages, in the order of their indexes.
QStringList LanguageNames();

inline constexpr int ModelTextAt = 3; // "N": up to 22 characters, bytes 3-24
inline constexpr int ModelTextLimit = 22;
inline constexpr int ModelIndexAt = 25;
inline constexpr int SerialTextAt = 4; // "VH": up to 15 characters
inline constexpr int SerialLimit = 15;

CommandFrame ModelFrame(const QString &name, int index);
CommandFrame SerialFrame(const QString &serial);

// ---- Dates, times and numbers ----

// `value` as `digits` raw digit values from `position`, most significant
// first. The caller has checked that it fits.
void PutDigits(CommandFrame &frame, int position, int value, int digits);

struct ClockValue {
    QDate date;
    QTime time;
};
// A date of the first weld may be "none yet": day and month 0.
struct FirstWeldDate {
    int day = 0;
    int month = 0;
    int year = 0;
};

// The texts of the page's edits read as values; nothing when they are not a
// real date or time (whole numbers, a year of four digits).
std::optional<QDate> ParseDate(const QString &day, const QString &month, const QString &year);
std::optional<ClockValue> ParseClock(const QStringList &sixTexts); // day, month, year, h, m, s
std::optional<FirstWeldDate> ParseFirstWeldDate(const QString &day, const QString &month,
                                                const QString &year);
// A number of months 0..99.
std::optional<int> ParsePeriod(const QString &text);
// The message for a value that can't be sent, naming its field (the row's caption).
QString BadValueMessage(const QString &field);

CommandFrame ClockFrame(const ClockValue &clock);                                      // "U"
CommandFrame CalibrationDateFrame(const QDate &date);                                  // "VI"
CommandFrame SaleAndFirstWeldFrame(const QDate &sale, const FirstWeldDate &firstWeld); // "VK"
CommandFrame CalibrationPeriodFrame(int months);                                       // "V5" 06
CommandFrame LanguageFrame(int index);                                                 // "V5" 05

// The log line of the clock's reply: the number of its first four characters
// when they are digits ("0042" gives "42"), else the reply as it came.
QString ClockReplyLogLine(QByteArrayView reply);

// What "Aktualizuj zegar" puts into day, month, year, hour, minute, second.
QStringList ClockEditTexts(const QDateTime &now);
// Today's day, month and year as plain numbers ("Dzisiaj").
QStringList DateEditTexts(const QDate &today);

// The PC's date and time; tests put a clock of their own in its place and
// get the previous one back.
using DateTimeSource = std::function<QDateTime()>;
QDateTime CurrentDateTime();
DateTimeSource InstallDateTimeSource(DateTimeSource source);

// ---- Feature switches ----

struct FeatureSwitch {
    int number;
    const char *caption;
};
// The switches of the advanced page (2, 3 and 10 are unused).
inline constexpr int FeatureSwitchCount = 13;
const std::array<FeatureSwitch, FeatureSwitchCount> &FeatureSwitches();

CommandFrame FeatureSwitchFrame(int number, bool on); // "V4"
CommandFrame ResistanceCheckFrame(bool on);           // "V0", byte 4 = 0

// ---- Lamps ----

// The lamp and relay buttons: the letter each sends in byte 5, its Tag in byte 6.
struct LampButton {
    const char *name; // the button's object name
    char letter;
    int tag;
};
inline constexpr int LampButtonCount = 7;
const std::array<LampButton, LampButtonCount> &LampButtons();

CommandFrame LampFrame(char letter, int tag); // "V6" 02

} // namespace ServiceSettings
