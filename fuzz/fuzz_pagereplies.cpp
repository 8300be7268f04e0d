// The service pages' reply parsers over any bytes of a reply line: the ADC
// channels and channel mask, the PID regulator, the clock's answer and the
// weld count. The first input byte chooses the channels' multiplier text;
// the rest is the reply. What a parser reads, given back in the welder's
// layout, reads the same.
#include "service/AdcReplies.h"
#include "service/PidFrames.h"
#include "service/ServiceSettingsFrames.h"
#include "service/WeldMemoryFrames.h"

#include <cstdint>
#include <cstdlib>
#include <variant>

namespace {

void checkChannels(const QByteArray &line, const QString &multiplier)
{
    for (int channel = 0; channel < AdcReplies::ChannelCount; ++channel) {
        const QString field = AdcReplies::RawField(line, channel);
        if (!field.isEmpty() && field.size() != AdcReplies::FieldWidth)
            abort();
        const AdcReplies::ChannelReading r = AdcReplies::ReadChannel(line, channel, multiplier);
        if (!r.raw) {
            if (r.rawText != QLatin1String("ERR") || r.volts)
                abort();
            continue;
        }
        if (r.rawText != field || r.gauge < 0 || r.gauge > AdcReplies::GaugeMax
            || r.gauge != qBound(0, *r.raw, AdcReplies::GaugeMax) || !r.volts)
            abort();
        // The value alone in its field of a fresh line reads the same.
        QByteArray fresh(AdcReplies::FirstFieldAt
                             + AdcReplies::FieldStride * (AdcReplies::ChannelCount - 1)
                             + AdcReplies::FieldWidth,
                         ' ');
        const QByteArray value = QByteArray::number(*r.raw).rightJustified(AdcReplies::FieldWidth);
        if (value.size() != AdcReplies::FieldWidth)
            abort();
        fresh.replace(AdcReplies::FirstFieldAt + AdcReplies::FieldStride * channel,
                      AdcReplies::FieldWidth, value);
        if (AdcReplies::ReadChannel(fresh, channel, multiplier).raw != r.raw)
            abort();
    }
}

void checkChannelMask(const QByteArray &reply)
{
    const std::optional<AdcReplies::ChannelMask> mask = AdcReplies::ChannelMaskFromReply(reply);
    if (mask.has_value() != (reply.size() >= AdcReplies::ChannelCount))
        abort();
    if (!mask)
        return;
    // The mask as the "P" frame programs it is the mask read.
    const CommandFrame frame = AdcReplies::ProgramChannelsFrame(*mask);
    const QByteArrayView programmed(reinterpret_cast<const char *>(frame.data()) + 3,
                                    AdcReplies::ChannelCount);
    if (AdcReplies::ChannelMaskFromReply(programmed) != mask)
        abort();
}

void checkRegulator(const QByteArray &line)
{
    const std::optional<Pid::RegulatorTexts> texts = Pid::ParseRegulatorReply(line);
    if (line.size() < Pid::RegulatorReplyLength && texts)
        abort();
    if (!texts)
        return;
    // Texts of their fields' width put back into the line read the same.
    const int widths[9] = {2, 2, 2, 2, 2, 2, 5, 2, 3};
    const QString *parts[9] = {&texts->terms[0], &texts->terms[1],   &texts->terms[2],
                               &texts->terms[3], &texts->terms[4],   &texts->terms[5],
                               &texts->scaling,  &texts->triacAngle, &texts->regulatorDelay};
    QByteArray again = line;
    int at = 5; // position 6 counted from 1
    bool fullWidth = true;
    for (int k = 0; k < 9; ++k) {
        const QByteArray text = parts[k]->toLatin1();
        fullWidth = fullWidth && text.size() == widths[k];
        if (fullWidth)
            again.replace(at, widths[k], text);
        at += widths[k];
    }
    if (fullWidth) {
        const std::optional<Pid::RegulatorTexts> reread = Pid::ParseRegulatorReply(again);
        if (!reread || reread->terms != texts->terms || reread->scaling != texts->scaling
            || reread->triacAngle != texts->triacAngle
            || reread->regulatorDelay != texts->regulatorDelay)
            abort();
    }
    // Texts that pass the page's checks go out with the values read.
    const auto checked = Pid::CheckRegulator(*texts);
    if (const Pid::Regulator *r = std::get_if<Pid::Regulator>(&checked)) {
        const CommandFrame frame = Pid::RegulatorFrame(*r);
        for (int k = 0; k < 6; ++k)
            if (frame[size_t(5 + 2 * k)] != quint8(texts->terms[k].at(0).toLatin1())
                || frame[size_t(6 + 2 * k)] != quint8(texts->terms[k].at(1).toLatin1()))
                abort();
        if ((frame[17] << 8 | frame[18]) != texts->scaling.toInt()
            || frame[19] != texts->triacAngle.toInt() || frame[20] != texts->regulatorDelay.toInt())
            abort();
    }
}

// The clock's answer and the weld count: the number of four leading digits,
// else the reply as it came, one character a byte.
void checkNumberLine(const QString &text, const QByteArray &reply)
{
    bool digits = reply.size() >= 4;
    for (int k = 0; digits && k < 4; ++k)
        digits = reply.at(k) >= '0' && reply.at(k) <= '9';
    if (!digits) {
        if (text.size() != reply.size())
            abort();
        return;
    }
    bool ok = false;
    const int number = text.toInt(&ok);
    if (!ok || number < 0 || number > 9999 || QString::number(number) != text
        || QByteArray::number(number).rightJustified(4, '0') != reply.left(4))
        abort();
}

const QString Multipliers[] = {QStringLiteral("1"),     QStringLiteral("0,001221"),
                               QStringLiteral("2.5"),   QStringLiteral(" 3 "),
                               QStringLiteral("x"),     QString(),
                               QStringLiteral("-1e10"), QStringLiteral("1e308")};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QString &multiplier = Multipliers[data[0] % std::size(Multipliers)];
    const QByteArray reply(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    checkChannels(reply, multiplier);
    checkChannelMask(reply);
    checkRegulator(reply);
    checkNumberLine(ServiceSettings::ClockReplyLogLine(reply), reply);
    checkNumberLine(WeldMemory::WeldCountLine(reply), reply);
    return 0;
}
