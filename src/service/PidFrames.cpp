/*
 * Checks the PID page's edit texts, lays the checked values into command frames, and reads the
 * regulator's reply back into texts. Each Check function goes field by field and stops at the
 * first text WholeNumber refuses, returning a BadField with that field's caption, which
 * BadValueMessage turns into the message. The frame builders take only a checked Regulator or
 * RemoteWeld and put its bytes at fixed offsets of the frame PanelCommandFrame gives.
 * ParseRegulatorReply slices a fixed-length line of digits at fixed positions.
 */
#include "service/PidFrames.h"

#include "service/PanelCommands.h"

#include <algorithm>

namespace Pid {

namespace {

constexpr int TermsAt = 5;           // the six terms' characters, bytes 5-16
constexpr int RegulatorDelayAt = 20; // the regulator delay, whatever the terms hold

// A whole number of plain digits (no sign, no blanks) within min..max.
std::optional<int> WholeNumber(const QString &text, int min, int max)
{
    // At most nine digits, so value * 10 stays below 10^10 only at the last step and the largest
    // result is 999999999, which fits an int.
    if (text.isEmpty() || text.size() > 9)
        return std::nullopt;
    int value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + (c.unicode() - '0');
    }
    if (value < min || value > max)
        return std::nullopt;
    return value;
}

bool TwoDigits(const QString &text)
{
    // Exactly two characters: "5" is refused although it is a number, so each term fills exactly
    // two bytes of the frame.
    return text.size() == 2 && WholeNumber(text, 0, 99).has_value();
}

} // namespace

std::variant<Regulator, BadField> CheckRegulator(const RegulatorTexts &texts)
{
    Regulator r;
    for (int k = 0; k < 6; ++k) {
        if (!TwoDigits(texts.terms[k]))
            return BadField{TermCaptions[k]};
        r.terms[k] = texts.terms[k];
    }
    const auto scaling = WholeNumber(texts.scaling, 1, 65535);
    if (!scaling)
        return BadField{ScalingCaption};
    const auto angle = WholeNumber(texts.triacAngle, 0, 99);
    if (!angle)
        return BadField{TriacAngleCaption};
    const auto delay = WholeNumber(texts.regulatorDelay, 0, 255);
    if (!delay)
        return BadField{RegulatorDelayCaption};
    r.scaling = *scaling;
    r.triacAngle = *angle;
    r.regulatorDelay = *delay;
    return r;
}

CommandFrame RegulatorFrame(const Regulator &regulator)
{
    CommandFrame frame = PanelCommandFrame(PanelCommand::BWyslijPIDClick);
    // The six two-character terms fill bytes 5..16, which leaves at on 17 for the scaling's high
    // byte and on 19 for the angle.
    int at = TermsAt;
    for (const QString &term : regulator.terms)
        for (const QChar c : term)
            frame[at++] = quint8(c.toLatin1());
    frame[at++] = quint8(regulator.scaling >> 8);
    frame[at++] = quint8(regulator.scaling & 0xFF);
    frame[at] = quint8(regulator.triacAngle);
    frame[RegulatorDelayAt] = quint8(regulator.regulatorDelay);
    return frame;
}

std::optional<RegulatorTexts> ParseRegulatorReply(const QByteArray &line)
{
    if (line.size() != RegulatorReplyLength || !line.startsWith(RegulatorReplyPrefix))
        return std::nullopt;
    // sizeof counts the prefix's terminating zero, hence the minus 1, so the digits start at index
    // 5.
    const QByteArray digits = line.mid(qsizetype(sizeof RegulatorReplyPrefix) - 1);
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    // Positions counted from 1, as the welder's line is laid out.
    const auto part = [&line](int from, int to) {
        // from - 1 turns a 1-based position into an index, so part(18, 22) takes indices 17..21,
        // which is five characters.
        return QString::fromLatin1(line.mid(from - 1, to - from + 1));
    };
    RegulatorTexts t;
    for (int k = 0; k < 6; ++k)
        t.terms[k] = part(6 + 2 * k, 7 + 2 * k);
    t.scaling = part(18, 22);
    t.triacAngle = part(23, 24);
    t.regulatorDelay = part(25, 27);
    return t;
}

std::optional<QString> PrescalerText(const QString &scaling)
{
    // The lower bound of 1 keeps the division away from zero, and the text is trimmed before the
    // check.
    const auto divisor = WholeNumber(scaling.trimmed(), 1, 999999999);
    if (!divisor)
        return std::nullopt;
    // For example, 255 / 5000 prints as "0.051" and becomes "0,051" after the swap.
    QString text = QString::number(255.0 / double(*divisor), 'g', 15);
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

std::variant<RemoteWeld, BadField> CheckRemoteWeld(const RemoteWeldTexts &texts)
{
    RemoteWeld w;
    const auto volts = WholeNumber(texts.volts, 0, 99);
    if (!volts)
        return BadField{VoltsCaption};
    const auto tenths = WholeNumber(texts.tenths, 0, 9);
    if (!tenths)
        return BadField{TenthsCaption};
    const auto weld = WholeNumber(texts.weldTime, 0, 9999);
    if (!weld)
        return BadField{WeldTimeCaption};
    const auto cooling = WholeNumber(texts.coolingTime, 0, 255);
    if (!cooling)
        return BadField{CoolingTimeCaption};
    w.volts = *volts;
    w.tenths = *tenths;
    w.weldSeconds = *weld;
    w.coolingSeconds = *cooling;
    return w;
}

CommandFrame RemoteWeldStartFrame(const RemoteWeld &weld)
{
    CommandFrame frame = PanelCommandFrame(PanelCommand::SpeedButton54Click);
    frame[5] = quint8(weld.volts);
    frame[6] = quint8(weld.tenths);
    // The welding time can reach 9999, so it needs two bytes, high byte first: 300 s gives 0x01
    // and 0x2C.
    frame[7] = quint8(weld.weldSeconds >> 8);
    frame[8] = quint8(weld.weldSeconds & 0xFF);
    frame[9] = quint8(weld.coolingSeconds);
    return frame;
}

CommandFrame RemoteWeldStopFrame()
{
    // Every key code fits the frame's byte: the build can't refuse it.
    return *BuildMainCommand(MainCommand::KeyPress, StopKeyCode);
}

int RepeatIntervalMs(int weldSeconds)
{
    // For example, 5 s of welding gives 5000 + 12000 = 17000 ms.
    return weldSeconds * 1000 + RepeatPauseMs;
}

std::optional<VoltagePreset> ParseVoltagePreset(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    // "39,5" splits into "39" and "5", and "40" gives one part. A first part outside 0..999, or
    // more than one comma, refuses the preset.
    if (parts.size() > 2 || !WholeNumber(parts.at(0), 0, 999))
        return std::nullopt;
    // Going through QString::number drops leading zeros, so "039" becomes "39".
    VoltagePreset p{QString::number(*WholeNumber(parts.at(0), 0, 999)), QStringLiteral("0")};
    if (parts.size() == 2 && !parts.at(1).isEmpty()) {
        if (!WholeNumber(parts.at(1), 0, 999999999))
            return std::nullopt;
        // Only the first digit of the fraction is kept, so "39,57" gives tenths "5".
        p.tenths = parts.at(1).left(1);
    }
    return p;
}

QString BadValueMessage(const BadField &field)
{
    return QStringLiteral("Nieprawidłowa wartość: %1").arg(field.caption);
}

} // namespace Pid
