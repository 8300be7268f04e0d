/*
 * Parses the service pages' edit texts into checked values and builds frames from those values.
 * The parsers return nothing for bad input, so a page parses first and only then calls a builder.
 * Each builder starts from PanelCommandFrame's template and writes fields at fixed byte positions,
 * with dates and times as raw digit values through PutDigits. A replaceable date-time source, held
 * in one function-local static, stands behind CurrentDateTime.
 */
#include "service/ServiceSettingsFrames.h"

#include "service/PanelCommands.h"
#include "service/PanelEntries.h"

namespace ServiceSettings {

namespace {

// A whole number of at most `digits` digits, nothing else.
std::optional<int> wholeNumber(const QString &text, int digits)
{
    // Blanks around the text are dropped before the length check, so " 07 " gives 7. Signs and
    // inner blanks fail the digit test, and an empty text gives nothing rather than 0.
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > digits)
        return std::nullopt;
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    return t.toInt();
}

// A year written with leading zeros, such as "0999", has four digits yet falls below this bound
// and is refused.
constexpr int YearMin = 1000; // the welder takes four digits
constexpr int YearMax = 9999;

DateTimeSource &dateTimeSource()
{
    // The source is created empty on first use, and an empty source makes CurrentDateTime fall
    // back to the system clock.
    static DateTimeSource source;
    return source;
}

// Writes eight digit bytes from `position`: day, month, then the four-digit year.
void putDate(CommandFrame &frame, int position, int day, int month, int year)
{
    PutDigits(frame, position, day, 2);
    PutDigits(frame, position + 2, month, 2);
    PutDigits(frame, position + 4, year, 4);
}

} // namespace

QStringList ModelNames()
{
    // Seventeen entries, matching ModelCount, the last an empty string.
    return {QStringLiteral("n/d"),
            QStringLiteral("YJ 90 BSC"),
            QStringLiteral("YJ 160 BSC"),
            QStringLiteral("YJ 250 ADV"),
            QStringLiteral("YJ 400 ADV"),
            QStringLiteral("YJ 401 HJ 800"),
            QStringLiteral("YJ 401 HJ 1200"),
            QStringLiteral("YJ 401 HJ 2000"),
            QStringLiteral("YJ 401 HJ 3000"),
            QStringLiteral("KESTROVA 800S"),
            QStringLiteral("KESTROVA 1200S"),
            QStringLiteral("KESTROVA 2000S"),
            QStringLiteral("KESTROVA 3000S"),
            QStringLiteral("YJ90ADV"),
            QStringLiteral("YJ160ADV"),
            QStringLiteral("YJ315ADV"),
            QString()};
}

QStringList LanguageNames()
{
    return {QStringLiteral("Polski"), QStringLiteral("Angielski"), QStringLiteral("Holenderski"),
            QStringLiteral("Rosyjski")};
}

CommandFrame ModelFrame(const QString &name, int index)
{
    CommandFrame frame = PanelCommandFrame(PanelCommand::SpeedButton4Click);
    PanelEntries::PutText(frame, ModelTextAt, name.left(ModelTextLimit));
    // The index goes in as one raw byte, not as digits.
    frame[ModelIndexAt] = static_cast<quint8>(index);
    return frame;
}

CommandFrame SerialFrame(const QString &serial)
{
    CommandFrame frame = PanelCommandFrame(PanelCommand::Button40Click);
    // The serial passes through EntryText before it is cut to 15 characters.
    PanelEntries::PutText(frame, SerialTextAt, PanelEntries::EntryText(serial).left(SerialLimit));
    return frame;
}

void PutDigits(CommandFrame &frame, int position, int value, int digits)
{
    // Digits are written from the lowest place up: 2024 with 4 digits gives bytes 2,0,2,4, and a
    // longer value keeps only its lowest digits, so 12345 gives 2,3,4,5.
    for (int k = digits - 1; k >= 0; --k) {
        frame[position + k] = static_cast<quint8>(value % 10);
        value /= 10;
    }
}

std::optional<QDate> ParseDate(const QString &day, const QString &month, const QString &year)
{
    const auto d = wholeNumber(day, 2), m = wholeNumber(month, 2), y = wholeNumber(year, 4);
    if (!d || !m || !y || *y < YearMin || *y > YearMax)
        return std::nullopt;
    // QDate rejects a day the month lacks, so day 31 in month 4 gives nothing.
    const QDate date(*y, *m, *d);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<ClockValue> ParseClock(const QStringList &texts)
{
    if (texts.size() != 6)
        return std::nullopt;
    const std::optional<QDate> date = ParseDate(texts[0], texts[1], texts[2]);
    const auto h = wholeNumber(texts[3], 2), m = wholeNumber(texts[4], 2),
               s = wholeNumber(texts[5], 2);
    if (!date || !h || !m || !s)
        return std::nullopt;
    // QTime refuses hours over 23 and minutes or seconds over 59.
    const QTime time(*h, *m, *s);
    if (!time.isValid())
        return std::nullopt;
    return ClockValue{*date, time};
}

std::optional<FirstWeldDate> ParseFirstWeldDate(const QString &day, const QString &month,
                                                const QString &year)
{
    // "Zeruj" sets day and month to "00": no first weld yet; the year may be anything.
    const auto d = wholeNumber(day, 2), m = wholeNumber(month, 2), y = wholeNumber(year, 4);
    // Day and month both 0 mean no first weld, and the year then only needs to be a number of up
    // to four digits, 0000 included. Any other zero falls through to ParseDate and is refused.
    if (d && m && y && *d == 0 && *m == 0)
        return FirstWeldDate{0, 0, *y};
    const std::optional<QDate> date = ParseDate(day, month, year);
    if (!date)
        return std::nullopt;
    return FirstWeldDate{date->day(), date->month(), date->year()};
}

std::optional<int> ParsePeriod(const QString &text)
{
    return wholeNumber(text, 2);
}

QString BadValueMessage(const QString &field)
{
    return QStringLiteral("Nieprawidłowa wartość: %1").arg(field);
}

CommandFrame ClockFrame(const ClockValue &clock)
{
    CommandFrame frame = PanelCommandFrame(PanelCommand::Button12Click);
    // Date in bytes 3-10, then hour, minute and second at 11, 13 and 15, two digits each.
    putDate(frame, 3, clock.date.day(), clock.date.month(), clock.date.year());
    PutDigits(frame, 11, clock.time.hour(), 2);
    PutDigits(frame, 13, clock.time.minute(), 2);
    PutDigits(frame, 15, clock.time.second(), 2);
    return frame;
}

CommandFrame CalibrationDateFrame(const QDate &date)
{
    CommandFrame frame = PanelCommandFrame(PanelCommand::Button41Click);
    putDate(frame, 4, date.day(), date.month(), date.year());
    return frame;
}

CommandFrame SaleAndFirstWeldFrame(const QDate &sale, const FirstWeldDate &firstWeld)
{
    CommandFrame frame = PanelCommandFrame(PanelCommand::Button43Click);
    putDate(frame, 4, sale.day(), sale.month(), sale.year());
    // Sale date in bytes 4-11 and first weld date in 12-19; a no-first-weld value writes zeros for
    // its day and month.
    putDate(frame, 12, firstWeld.day, firstWeld.month, firstWeld.year);
    return frame;
}

CommandFrame CalibrationPeriodFrame(int months)
{
    CommandFrame frame = PanelCommandFrame(PanelCommand::SpeedButton56Click);
    // The months go in as one raw byte, not as digits.
    frame[5] = static_cast<quint8>(months);
    return frame;
}

CommandFrame LanguageFrame(int index)
{
    CommandFrame frame = PanelCommandFrame(PanelCommand::ComboJezykChange);
    frame[5] = static_cast<quint8>(index);
    return frame;
}

QString ClockReplyLogLine(QByteArrayView reply)
{
    return PanelEntries::FourDigitNumberOrText(reply);
}

QStringList ClockEditTexts(const QDateTime &now)
{
    const QDate d = now.date();
    const QTime t = now.time();
    // Day and month are padded to two digits, but hour, minute and second are not, so 9:07:03
    // gives "9", "7" and "3".
    return {QStringLiteral("%1").arg(d.day(), 2, 10, QLatin1Char('0')),
            QStringLiteral("%1").arg(d.month(), 2, 10, QLatin1Char('0')),
            QString::number(d.year()),
            QString::number(t.hour()),
            QString::number(t.minute()),
            QString::number(t.second())};
}

QStringList DateEditTexts(const QDate &today)
{
    return {QString::number(today.day()), QString::number(today.month()),
            QString::number(today.year())};
}

QDateTime CurrentDateTime()
{
    const DateTimeSource &source = dateTimeSource();
    return source ? source() : QDateTime::currentDateTime();
}

DateTimeSource InstallDateTimeSource(DateTimeSource source)
{
    // The current source is moved out before the new one is stored; installing an empty function
    // later restores the system clock.
    DateTimeSource previous = std::move(dateTimeSource());
    dateTimeSource() = std::move(source);
    return previous;
}

const std::array<FeatureSwitch, FeatureSwitchCount> &FeatureSwitches()
{
    static const std::array<FeatureSwitch, FeatureSwitchCount> switches{{
        {0, "Kontrola napięcia zgrzewania"},
        {1, "Czytaj Traceability"},
        {4, "Wyswietlaj właściciela zgrzewarki"},
        {5, "Kontrola przerwy w obwodzie zgrzewania"},
        {6, "Test czy kształtka podłączona"},
        {7, "Blokuj zgrzewanie gdy termik zadziałał"},
        {8, "Blokuj zgrzewanie powyżej 160mm"},
        {9, "Obsługa Pendrive"},
        {11, "Sygnalizacja dźwiękowa"},
        {12, "Kompensacja rezystancji przewodów"},
        {13, "Kontrola stanu termika"},
        {14, "Kontrola zwarcia przewodów grzewczych"},
        {15, "Kompensaca offsetu MCP3425"},
    }};
    return switches;
}

CommandFrame FeatureSwitchFrame(int number, bool on)
{
    // The command depends on `on`, and byte 5 repeats it as 1 or 0; byte 4 holds the switch
    // number.
    CommandFrame frame =
        PanelCommandFrame(on ? PanelCommand::ButKopWynDoSch : PanelCommand::Kalibruj);
    frame[4] = static_cast<quint8>(number);
    frame[5] = on ? 1 : 0;
    return frame;
}

CommandFrame ResistanceCheckFrame(bool on)
{
    CommandFrame frame =
        PanelCommandFrame(on ? PanelCommand::Speed : PanelCommand::SpeedButton82Click);
    frame[4] = 0;
    frame[5] = on ? 1 : 0;
    return frame;
}

const std::array<LampButton, LampButtonCount> &LampButtons()
{
    static const std::array<LampButton, LampButtonCount> buttons{{
        {"SBBlueLedOn", 'B', 1},
        {"SBBlueLedOff", 'B', 0},
        {"SBYellowLedOn", 'Y', 1},
        {"SBYellowLedOff", 'Y', 0},
        {"SBRedLedOn", 'R', 1},
        {"SBRedLedOff", 'R', 0},
        {"SBVNCLRlyON", 'P', 1},
    }};
    return buttons;
}

CommandFrame LampFrame(char letter, int tag)
{
    // Every lamp and the relay use this one command's template, with the letter in byte 5 and the
    // tag in byte 6, so 'Y' with 0 matches the SBYellowLedOff entry.
    CommandFrame frame = PanelCommandFrame(PanelCommand::SBBlueLedOnClick);
    frame[5] = static_cast<quint8>(letter);
    frame[6] = static_cast<quint8>(tag);
    return frame;
}

} // namespace ServiceSettings
