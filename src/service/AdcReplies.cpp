/*
 * Pure helpers for the ADC page and the bench, and only RunningStat keeps state between calls.
 * Numbers are read with either "," or "." and printed in fixed notation with no negative zero.
 * Each channel's raw field is cut from the reply line and scaled by its multiplier text. Command
 * frames are built by taking the command's PanelCommandFrame template and patching only the bytes
 * each command carries.
 */
#include "service/AdcReplies.h"

#include <cmath>

namespace AdcReplies {

std::optional<double> ReadNumber(const QString &text)
{
    QString t = text.trimmed();
    // The comma becomes a dot so that "1,5" and "1.5" both parse through the C locale, whatever
    // the system locale is.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<int> ReadInteger(const QString &text, int lo, int hi)
{
    bool ok = false;
    // The range is checked on the 64-bit value before the cast, so text beyond int's range is
    // refused rather than wrapped.
    const qlonglong v = text.trimmed().toLongLong(&ok);
    if (!ok || v < lo || v > hi)
        return std::nullopt;
    return int(v);
}

QString FixedText(double value, int decimals, const QLocale &locale)
{
    QLocale l = locale;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    // No "-0,000" for a value that rounds to zero.
    const double scale = std::pow(10.0, decimals);
    // For example -0.0004 with 3 decimals gives round(-0.4), which is zero, so it shows as "0,000"
    // and not "-0,000".
    if (std::round(value * scale) == 0)
        value = 0;
    return l.toString(value, 'f', decimals);
}

MultiplierText CheckMultiplier(const QString &text)
{
    const std::optional<double> m = ReadNumber(text);
    if (!m)
        return MultiplierText::NotANumber;
    // The bound is inclusive on both signs: -100 and 100 are accepted, while 100.5 is out of
    // range.
    return std::abs(*m) <= MultiplierMax ? MultiplierText::Number : MultiplierText::OutOfRange;
}

QString RawField(QByteArrayView line, int channel)
{
    // Channel 2 starts at 3 + 10 * 2 = 23, so the line needs at least 28 bytes. A negative channel
    // is refused even though `at` is computed first.
    const qsizetype at = FirstFieldAt + qsizetype(FieldStride) * channel;
    if (channel < 0 || line.size() < at + FieldWidth)
        return {};
    return QString::fromLatin1(line.sliced(at, FieldWidth));
}

ChannelReading ReadChannel(QByteArrayView line, int channel, const QString &multiplier)
{
    ChannelReading r;
    const QString field = RawField(line, channel);
    const std::optional<int> raw = ReadInteger(field, -99999, 99999);
    const std::optional<double> m = ReadNumber(multiplier);
    // Any failure leaves raw and volts empty and the gauge at 0, with only the "ERR" label set.
    if (!raw || !m || CheckMultiplier(multiplier) != MultiplierText::Number) {
        r.rawText = QStringLiteral("ERR");
        return r;
    }
    r.rawText = field;
    r.raw = raw;
    // A raw value of -5 puts the gauge at 0 and 5000 puts it at 4095, while volts still use the
    // full value: 0.01 x 1234 = 12.34.
    r.gauge = qBound(0, *raw, GaugeMax);
    // Volts always come from the value received; only the gauge is limited.
    r.volts = *m * *raw;
    return r;
}

void RunningStat::add(double reading)
{
    // Without the flag, a first reading of 5 would keep min at 0. With it, readings 3, 7, 5 give
    // max 7, min 3 and diff 4.
    if (!set || reading > max)
        max = reading;
    if (!set || reading < min)
        min = reading;
    set = true;
    diff = max - min;
}

std::optional<double> PerDacCount(std::optional<double> numerator, int dacPosition)
{
    // A DAC position of 0 gives nothing instead of a division by zero.
    if (!numerator || dacPosition == 0)
        return std::nullopt;
    return *numerator / dacPosition;
}

std::optional<double> Temperature(std::optional<double> volts, std::optional<double> dacVolts)
{
    if (!volts || !dacVolts)
        return std::nullopt;
    // For example 0.3 V with 0.5 DAC volts gives (0.6 - 0.5) x 100, about 10.
    return (2 * *volts - *dacVolts) * 100;
}

QString ReferenceMultiplier(const QString &meter, const QString &rawText, int decimals,
                            const QLocale &locale)
{
    const std::optional<double> m = ReadNumber(meter);
    bool ok = false;
    const int raw = rawText.trimmed().toInt(&ok);
    // A meter of "12,5" with raw "250" gives 0.05, printed with `decimals` digits.
    if (!m || !ok || raw == 0)
        return QStringLiteral("0");
    return FixedText(*m / raw, decimals, locale);
}

QString TriacTimeText(int count, const QLocale &locale)
{
    const double ms = count * 1000.0 / TriacTicksPerSecond;
    // Eight significant digits, then shown with ten decimals.
    const double rounded = QString::number(ms, 'g', 8).toDouble();
    return FixedText(rounded, 10, locale);
}

QString DacVoltsText(int value, const QString &quantum, const QLocale &locale)
{
    const std::optional<double> q = ReadNumber(quantum);
    if (!q)
        return QStringLiteral("kwant?");
    // 2048 counts with a quantum of "0,001" gives 2.048, printed with three decimals.
    return FixedText(value * *q, 3, locale);
}

std::optional<ChannelMask> ChannelMaskFromReply(QByteArrayView reply)
{
    if (reply.size() < ChannelCount)
        return std::nullopt;
    ChannelMask mask{};
    for (int k = 0; k < ChannelCount; ++k)
        mask[size_t(k)] = quint8(reply[k]) == 0xFF;
    return mask;
}

CommandFrame ProgramChannelsFrame(const ChannelMask &mask)
{
    CommandFrame f = PanelCommandFrame(PanelCommand::Button9Click);
    for (int k = 0; k < ChannelCount; ++k)
        f[size_t(3 + k)] = mask[size_t(k)] ? 0xFF : 0x00;
    return f;
}

CommandFrame TriacCountFrame(PanelCommand command, int count)
{
    CommandFrame f = PanelCommandFrame(command);
    // High byte first: a count of 1000 (0x03E8) puts 0x03 in byte 3 and 0xE8 in byte 4.
    f[3] = quint8((count >> 8) & 0xFF);
    f[4] = quint8(count & 0xFF);
    return f;
}

CommandFrame DacValueFrame(int value)
{
    CommandFrame f = PanelCommandFrame(PanelCommand::TrackBarDACChange);
    f[5] = 0x01;
    // DAC value 4095 (0x0FFF) gives 0x0F and 0xFF, after the fixed 0x01 in byte 5.
    f[6] = quint8((value >> 8) & 0xFF);
    f[7] = quint8(value & 0xFF);
    return f;
}

CommandFrame DacRoutingFrame(PanelCommand command, int tag)
{
    CommandFrame f = PanelCommandFrame(command);
    // Only SpeedButton96Click routes to amplifier 2. Any other command given here puts 1 in byte
    // 5.
    f[5] = command == PanelCommand::SpeedButton96Click ? 2 : 1;
    f[6] = 0;
    f[7] = quint8(tag);
    return f;
}

CommandFrame SubCommandFrame(PanelCommand command, int value)
{
    CommandFrame f = PanelCommandFrame(command);
    f[5] = quint8(value);
    return f;
}

CommandFrame PlainFrame(PanelCommand command)
{
    return PanelCommandFrame(command);
}

} // namespace AdcReplies
