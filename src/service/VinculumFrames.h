#pragma once
// The USB host chip's commands (passed through the welder to its Vinculum
// chip) and the texts of the HID console: the frames, the log line that
// shows a frame before it is sealed, and the console's lines.

#include "link/CommandFrame.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace Vinculum {

// The passthrough buttons' Tags: CR; "e" CR; "IOR" CR; the text of Edit47 and CR.
inline constexpr int PassthroughTags = 4;
inline constexpr int CommandLengthAt = 5;
inline constexpr int CommandBytesAt = 6;
// Room for the command and its CR before byte 26.
inline constexpr int ChipTextLimit = 19;
// One HID report's payload.
inline constexpr int HidTextLimit = 63;

// A text the chip or the HID console can be given: at most `limit`
// characters, each one of U+0020..U+007E. Otherwise the message saying so.
std::optional<QString> TextProblem(const QString &text, int limit);

// The passthrough frame of button `tag` (1..4); `text` is Edit47's, checked
// with TextProblem(text, ChipTextLimit).
CommandFrame PassthroughFrame(int tag, const QString &text);
CommandFrame DataReqFrame(int tag); // DATA_REQ line to `tag` (0, 1)
CommandFrame CtsFrame(int tag);     // CTS line to `tag` (0, 1)
CommandFrame DebugPortFrame(bool on);

// The log line of a frame before sealing: its bytes without the blanks, the
// bytes outside U+0020..U+007E as <XX>.
QString FrameLogLine(const CommandFrame &frame);

// The welder's chip said nothing.
inline constexpr char ChipSilentLine[] = "Solvarenko:Vinculum nie odpowiada";
inline constexpr char CtsSilentLine[] = ":brak odpowiedzi";

// ---- HID console ----
// The line for THID_Device::OpenPipe's result (0..4).
QString OpenPipeLine(int result);
QString SentLine(int written); // "Wysłano: N bajtów"
inline constexpr char NoHidDeviceLine[] = "Brak urządzenia HID";

} // namespace Vinculum
