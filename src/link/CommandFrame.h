#pragma once
// The 30-byte command frame every request to a welder travels in, its CRC and
// cipher, the main window's command templates and the forms of the welder's
// replies.
//
//   bytes 0-1   "TZ"                                   plain
//   bytes 2-25  command letters, parameters, filler    enciphered
//   bytes 26-27 Crc16 of the plain bytes 2-25, high    enciphered
//               byte first
//   bytes 28-29 CR LF                                  plain
//
// Requests are built the same way everywhere: copy the template, put the
// parameters in, SealCommandFrame, send. A retry resends the sealed frame as it
// is; a frame is never sealed twice. Replies are plain, never deciphered.

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>
#include <array>
#include <cstddef>
#include <optional>

inline constexpr int CommandFrameSize = 30;
using CommandFrame = std::array<quint8, CommandFrameSize>;

// Positions inside a frame.
inline constexpr int FrameBodyStart = 2;    // first byte covered by the CRC and cipher
inline constexpr int FrameBodySize = 24;    // bytes 2-25
inline constexpr int FrameCrcPosition = 26; // CRC high byte; low byte in 27
inline constexpr int FrameSealedSize = 26;  // bytes 2-27 are enciphered

// The key the welder holds (17 bytes, a build setting). Also the key of .dat records.
QByteArrayView ProtocolKey();

// CRC-16/MODBUS: initial value 0xFFFF, reflected polynomial 0xA001, no final XOR.
quint16 Crc16(const void *bytes, qsizetype count);
quint16 Crc16(QByteArrayView bytes);

// RC4 under ProtocolKey with a fresh key schedule, in place (process-wide state).
void CryptWithProtocolKey(void *buffer, qsizetype count);

// Writes Crc16 of bytes 2-25 into 26 (high) and 27 (low), then enciphers
// bytes 2-27 under ProtocolKey. Bytes 0-1 and 28-29 stay plain.
void SealCommandFrame(CommandFrame &frame);

// The welder's side of SealCommandFrame: deciphers bytes 2-27 of a received
// frame under key (on a state of its own, so any thread may call it) and
// checks the frame. Returns the plain frame, or nothing when the frame is not
// "TZ" ... CR LF or its CRC does not match.
std::optional<CommandFrame> UnsealCommandFrame(const CommandFrame &sealed,
                                               QByteArrayView key = ProtocolKey());
std::optional<CommandFrame> UnsealCommandFrame(QByteArrayView received,
                                               QByteArrayView key = ProtocolKey());

// Writes the four digit values of number (1..9999), most significant first,
// into bytes position..position+3; each byte holds the digit's value 0-9, not
// its character. Refuses (returns false, frame unchanged) a number outside
// 1..9999 or a position whose four bytes would leave bytes 2-25.
[[nodiscard]] bool PutFrameNumber(CommandFrame &frame, int position, int number);
inline constexpr int FrameNumberMax = 9999;

// The number PutFrameNumber put at position, or -1 when a byte there is not 0-9.
int FrameNumberAt(const CommandFrame &frame, int position);

// A frame from its leading bytes: blanks after them up to byte 27, then CR LF.
// Used for templates written up to their last non-blank byte.
CommandFrame MakeCommandFrame(QByteArrayView leadingBytes);
// The same from a string literal, zero bytes inside it included
// (MakeCommandFrame("TZVP\0XXXXXX-XXXXXXXXXXXX") keeps its zero at byte 4).
template <std::size_t N> CommandFrame MakeCommandFrame(const char (&leadingBytes)[N])
{
    return MakeCommandFrame(QByteArrayView(leadingBytes, qsizetype(N) - 1));
}

// The frame's bytes as they go on the wire.
QByteArray CommandFrameBytes(const CommandFrame &frame);
CommandFrame CommandFrameFromBytes(QByteArrayView bytes); // first 30 bytes, zero-filled

// ---- Commands of the main window ----

enum class MainCommand {
    Probe,              // "A": 6-byte probe reply
    Identification,     // "B": identification line ended by LF
    IdentificationLine, // "4": identification line of a newer welder, CR LF
    WeldCount,          // "F": number of stored welds, reply line
    StoredWeld,         // "3": one stored weld, weld number in bytes 3-6
    WeldMeasurements,   // "V1": measurement block, weld number in bytes 4-7
    ConfigRegister,     // "VZR": configuration register, reply line
    SimplifiedReport,   // "C2": text report stream
    FullReport,         // "C1": text report stream
    EraseMemory,        // "ERASE": "OK\r\n"
    MemorySlot,         // "6": one memory slot, deleted welds included, slot in bytes 3-6
    KeyPress,           // "V3": remote key press, key code in byte 4, no reply
};

// The command's 30-byte template, before parameters and seal.
CommandFrame MainCommandTemplate(MainCommand command);

// Where the command takes its number parameter (3 or 4), or -1 for none.
int MainCommandNumberPosition(MainCommand command);
inline constexpr int KeyCodePosition = 4;

// Template, parameter and seal in one: number is the weld or slot number of
// StoredWeld, WeldMeasurements and MemorySlot (1..9999), the key code (0..255)
// of KeyPress, and ignored by the others. Nothing when the parameter is refused.
std::optional<CommandFrame> BuildMainCommand(MainCommand command, int parameter = 0);

// ---- Reply forms (all plain) ----

inline constexpr int ProbeReplySize = 6;
inline constexpr char ProbeReplyOlder[] = "ZGRZ";
inline constexpr char ProbeReplyNewer[] = "AGRE";
inline constexpr char ProbeReplyLargeMemoryMark[] = "VC"; // bytes 4-5 of a newer welder's reply
inline constexpr char EraseAcknowledgement[] = "OK\r\n";  // exactly these 4 bytes
inline constexpr char FaultyRecordMark[] = "CRCERROR0";   // anywhere in a weld record reply
inline constexpr int LargeMemorySlots = 4000;
inline constexpr int SmallMemorySlots = 499;

enum class ProbeProtocol { NotAWelder, Older, Newer };
struct ProbeReply {
    ProbeProtocol protocol = ProbeProtocol::NotAWelder;
    bool largeMemory = false; // newer welder whose reply ends in "VC": 4000 slots
};
// Reads the 6-byte probe reply; anything shorter or starting otherwise is not a welder.
ProbeReply ParseProbeReply(QByteArrayView reply);

// The measurement block: 258 bytes, then 2 more bytes that are read and dropped.
// Four series of 32 little-endian 16-bit samples, series i from byte 64 * i.
inline constexpr int MeasurementBlockSize = 258;
inline constexpr int MeasurementTrailerSize = 2;
inline constexpr int MeasurementSeriesCount = 4;
inline constexpr int MeasurementSamplesPerSeries = 32;
inline constexpr int MeasurementSeriesStride = 64;
using MeasurementSeries =
    std::array<std::array<quint16, MeasurementSamplesPerSeries>, MeasurementSeriesCount>;
// Missing bytes of a short block read as zero.
MeasurementSeries ParseMeasurementBlock(QByteArrayView block);
