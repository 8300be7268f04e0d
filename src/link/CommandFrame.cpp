/*
 * Builds, seals and checks the 30-byte command frames, and reads the welder's plain replies. A
 * request starts from MainCommandTemplate, either a fixed 30-byte text or MakeCommandFrame. It
 * gets its number through PutFrameNumber or its key code in byte 4, and is then sealed: writeCrc
 * puts the CRC of the plain body into bytes 26-27, and bytes 2-27 are enciphered under
 * ProtocolKey. UnsealCommandFrame reverses this on a cipher state of its own, while
 * ParseProbeReply and ParseMeasurementBlock decode replies without deciphering anything.
 */
#include "link/CommandFrame.h"

#include "BuildSettings.h"
#include "util/Rc4.h"

#include <algorithm>
#include <cstring>

// The key array is a string literal whose terminating zero is not part of the key, hence the minus
// one; a key of any other length fails the build.
static_assert(sizeof(BuildSettings::ProtocolKey) - 1 == Rc4KeyLength);

QByteArrayView ProtocolKey()
{
    return QByteArrayView(BuildSettings::ProtocolKey, sizeof(BuildSettings::ProtocolKey) - 1);
}

// Works bitwise, one byte at a time: each byte is XORed into the low end, then come eight right
// shifts, each XORing 0xA001 when the bit shifted out was 1. An empty input returns 0xFFFF.
quint16 Crc16(const void *bytes, qsizetype count)
{
    const auto *data = static_cast<const quint8 *>(bytes);
    quint16 crc = 0xFFFF;
    for (qsizetype n = 0; n < count; ++n) {
        crc ^= data[n];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<quint16>((crc >> 1) ^ 0xA001)
                            : static_cast<quint16>(crc >> 1);
    }
    return crc;
}

quint16 Crc16(QByteArrayView bytes)
{
    return Crc16(bytes.data(), bytes.size());
}

void CryptWithProtocolKey(void *buffer, qsizetype count)
{
    Rc4CryptWithKey(ProtocolKey(), buffer, count);
}

static void writeCrc(CommandFrame &frame)
{
    // Covers bytes 2-25 only and stores the result high byte first, so a CRC of 0x1234 puts 0x12
    // in byte 26 and 0x34 in byte 27.
    const quint16 crc = Crc16(frame.data() + FrameBodyStart, FrameBodySize);
    frame[FrameCrcPosition] = static_cast<quint8>(crc >> 8);
    frame[FrameCrcPosition + 1] = static_cast<quint8>(crc & 0xFF);
}

void SealCommandFrame(CommandFrame &frame)
{
    // The CRC must be taken first: it is computed over the plain body and then enciphered along
    // with it, which is exactly what UnsealCommandFrame checks after deciphering.
    writeCrc(frame);
    CryptWithProtocolKey(frame.data() + FrameBodyStart, FrameSealedSize);
}

std::optional<CommandFrame> UnsealCommandFrame(const CommandFrame &sealed, QByteArrayView key)
{
    // The framing bytes 0-1 and 28-29 are never enciphered, so they can be checked on the received
    // bytes before any cipher work.
    if (sealed[0] != 'T' || sealed[1] != 'Z' || sealed[28] != '\r' || sealed[29] != '\n')
        return std::nullopt;
    // Deciphers a copy; the frame passed in stays as it came.
    CommandFrame plain = sealed;
    // A fresh local state, not the process-wide one CryptWithProtocolKey uses, so callers on
    // different threads share no key schedule.
    Rc4Context welderSide;
    welderSide.cryptWithKey(key, plain.data() + FrameBodyStart, FrameSealedSize);
    const quint16 crc = Crc16(plain.data() + FrameBodyStart, FrameBodySize);
    if (plain[FrameCrcPosition] != (crc >> 8) || plain[FrameCrcPosition + 1] != (crc & 0xFF))
        return std::nullopt;
    return plain;
}

std::optional<CommandFrame> UnsealCommandFrame(QByteArrayView received, QByteArrayView key)
{
    // Any length other than 30 is refused rather than padded or cut, unlike CommandFrameFromBytes
    // on its own.
    if (received.size() != CommandFrameSize)
        return std::nullopt;
    return UnsealCommandFrame(CommandFrameFromBytes(received), key);
}

bool PutFrameNumber(CommandFrame &frame, int position, int number)
{
    // Zero is refused, so any number this writes reads back from FrameNumberAt as 1..9999.
    if (number < 1 || number > FrameNumberMax)
        return false;
    if (position < FrameBodyStart || position + 4 > FrameBodyStart + FrameBodySize)
        return false;
    // Digit values, not characters: 1234 at position 3 gives bytes 3-6 = 1, 2, 3, 4, and 56 gives
    // 0, 0, 5, 6. Position 23 is refused above because 23 + 4 = 27 reaches past byte 25.
    frame[position] = static_cast<quint8>(number / 1000);
    frame[position + 1] = static_cast<quint8>(number % 1000 / 100);
    frame[position + 2] = static_cast<quint8>(number % 100 / 10);
    frame[position + 3] = static_cast<quint8>(number % 10);
    return true;
}

int FrameNumberAt(const CommandFrame &frame, int position)
{
    // Unlike PutFrameNumber this bounds the field by the whole frame, not bytes 2-25, and a field
    // of all zeros reads as 0.
    if (position < 0 || position + 4 > CommandFrameSize)
        return -1;
    int number = 0;
    for (int n = 0; n < 4; ++n) {
        // Any byte above 9, such as the character '1' (0x31), makes the whole field -1.
        if (frame[position + n] > 9)
            return -1;
        number = number * 10 + frame[position + n];
    }
    return number;
}

CommandFrame MakeCommandFrame(QByteArrayView leadingBytes)
{
    // At most 28 leading bytes fit before CR LF; FrameCrcPosition + 2 is 28.
    Q_ASSERT(leadingBytes.size() <= FrameCrcPosition + 2);
    CommandFrame frame;
    // Blanks cover every byte the caller does not give: "TZ3" yields 'T', 'Z', '3', blanks in
    // bytes 3-27, then CR LF in 28-29.
    frame.fill(' ');
    // The copy is capped at 28 even when assertions are compiled out, so bytes 28-29 always end up
    // CR LF.
    std::copy_n(leadingBytes.begin(), std::min<qsizetype>(leadingBytes.size(), 28), frame.begin());
    frame[28] = '\r';
    frame[29] = '\n';
    return frame;
}

QByteArray CommandFrameBytes(const CommandFrame &frame)
{
    return QByteArray(reinterpret_cast<const char *>(frame.data()), CommandFrameSize);
}

CommandFrame CommandFrameFromBytes(QByteArrayView bytes)
{
    // Zero-initialised so bytes beyond a short input read as zero; input past 30 bytes is ignored.
    CommandFrame frame{};
    std::copy_n(bytes.begin(), std::min<qsizetype>(bytes.size(), CommandFrameSize), frame.begin());
    return frame;
}

namespace {

// A 30-byte template written out in full; the size is checked when compiled.
template <std::size_t N> constexpr CommandFrame fullTemplate(const char (&text)[N])
{
    // N counts the literal's terminating zero, so a 30-character template gives N = 31.
    static_assert(N - 1 == CommandFrameSize, "a command template has 30 bytes");
    CommandFrame frame{};
    for (int n = 0; n < CommandFrameSize; ++n)
        frame[n] = static_cast<quint8>(text[n]);
    return frame;
}

} // namespace

CommandFrame MainCommandTemplate(MainCommand command)
{
    switch (command) {
    case MainCommand::Probe:
        return fullTemplate("TZA1234567890123456789012345\r\n");
    case MainCommand::Identification:
        return fullTemplate("TZBXXXXXXXXXXXXXXXXXXXXX    \r\n");
    case MainCommand::IdentificationLine:
        return MakeCommandFrame("TZ4");
    case MainCommand::WeldCount:
        return fullTemplate("TZFXXXXXXXX-XXXXXXXXXXXX    \r\n");
    case MainCommand::StoredWeld:
        return MakeCommandFrame("TZ3");
    case MainCommand::WeldMeasurements: {
        // Made from the "3" template with bytes 0-3 overwritten by "TZV1".
        CommandFrame frame = MakeCommandFrame("TZ3");
        // Byte 3 changes from a blank to '1', and the weld number goes into bytes 4-7.
        std::memcpy(frame.data(), "TZV1", 4);
        return frame;
    }
    case MainCommand::ConfigRegister:
        return fullTemplate("TZVZRXXXXXX-XXXXXXXXXXXX    \r\n");
    case MainCommand::SimplifiedReport:
        return fullTemplate("TZC2XXXXXXX-XXXXXXXXXXXX    \r\n");
    case MainCommand::FullReport:
        return fullTemplate("TZC1XXXXXXX-XXXXXXXXXXXX    \r\n");
    case MainCommand::EraseMemory:
        return fullTemplate("TZERASEXXXX-XXXXXXXXXXXX    \r\n");
    case MainCommand::MemorySlot:
        return MakeCommandFrame("TZ6");
    case MainCommand::KeyPress:
        // The zero at byte 4 is overwritten with the key code by BuildMainCommand.
        return fullTemplate("TZV3\0XXXXXX-XXXXXXXXXXXX    \r\n");
    }
    // Every enumerator returns above; only a value outside the enum gets here.
    Q_UNREACHABLE();
}

int MainCommandNumberPosition(MainCommand command)
{
    switch (command) {
    case MainCommand::StoredWeld:
    case MainCommand::MemorySlot:
        return 3;
    case MainCommand::WeldMeasurements:
        return 4;
    default:
        return -1;
    }
}

std::optional<CommandFrame> BuildMainCommand(MainCommand command, int parameter)
{
    CommandFrame frame = MainCommandTemplate(command);
    const int numberPosition = MainCommandNumberPosition(command);
    // Number commands go through PutFrameNumber and KeyPress takes its parameter as one byte;
    // every other command ignores the parameter and is sealed as its template stands.
    if (numberPosition >= 0) {
        // A refused number returns before sealing, so no partly built frame can be sent.
        if (!PutFrameNumber(frame, numberPosition, parameter))
            return std::nullopt;
    } else if (command == MainCommand::KeyPress) {
        if (parameter < 0 || parameter > 255)
            return std::nullopt;
        frame[KeyCodePosition] = static_cast<quint8>(parameter);
    }
    SealCommandFrame(frame);
    return frame;
}

ProbeReply ParseProbeReply(QByteArrayView reply)
{
    ProbeReply result;
    // Fewer than six bytes is NotAWelder, even when the first four bytes match.
    if (reply.size() < ProbeReplySize)
        return result;
    const QByteArrayView head = reply.first(4);
    if (head == QByteArrayView(ProbeReplyOlder)) {
        result.protocol = ProbeProtocol::Older;
    } else if (head == QByteArrayView(ProbeReplyNewer)) {
        result.protocol = ProbeProtocol::Newer;
        // Only a newer reply is checked for the mark; an older one keeps largeMemory false.
        result.largeMemory = reply.sliced(4, 2) == QByteArrayView(ProbeReplyLargeMemoryMark);
    }
    return result;
}

MeasurementSeries ParseMeasurementBlock(QByteArrayView block)
{
    MeasurementSeries series{};
    for (int s = 0; s < MeasurementSeriesCount; ++s) {
        for (int k = 0; k < MeasurementSamplesPerSeries; ++k) {
            // Series s sample k sits at 64*s + 2k, low byte first: series 1 sample 3 starts at
            // byte 70. The last sample, series 3 sample 31, needs bytes 254-255, inside the
            // 258-byte block.
            const qsizetype at = qsizetype(s) * MeasurementSeriesStride + 2 * k;
            // A sample needs both of its bytes; one whose high byte is missing stays zero rather
            // than half read.
            if (at + 1 >= block.size())
                continue;
            series[s][k] = static_cast<quint16>(static_cast<quint8>(block[at])
                                                | (static_cast<quint8>(block[at + 1]) << 8));
        }
    }
    return series;
}
