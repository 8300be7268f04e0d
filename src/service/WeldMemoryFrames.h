#pragma once
// What the weld memory page puts into its frames and takes out of the
// replies: the weld and page dumps, the write pointer and counters, the
// measurement series of one weld and the change of one field of a stored
// weld. Every number is checked against what its bytes can hold before a
// frame is made of it.

#include "link/CommandFrame.h"
#include "service/PanelCommands.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace WeldMemory {

// The largest values the frames hold.
inline constexpr int FourDigitMax = 9999; // four digit values
inline constexpr int ByteMax = 255;       // one byte
inline constexpr int WordMax = 65535;     // two bytes, high first

// Where the numbers go.
inline constexpr int WeldNumberAt = 3; // TZO
inline constexpr int PageAt = 3;       // TZJ
inline constexpr int ChipAt = 4;       // TZJ
inline constexpr int CounterAt = 4;    // TZVC, TZVD, TZVE
inline constexpr int SeriesLetterAt = 4;
inline constexpr int SeriesWeldAt = 5; // TZV2
inline constexpr int FieldWeldAt = 5;  // TZV6 0C: weld high, low
inline constexpr int FieldIndexAt = 7; //           field index
inline constexpr int FieldValueAt = 8; //           value high, low

// A whole number 0..max written in an edit (blanks around it allowed);
// nothing for an empty text, a sign, other characters or a number out of range.
std::optional<int> NumberEntry(const QString &text, int max);
// The message for an edit NumberEntry refuses, naming its field.
QString NumberEntryMessage(const QString &field, int max);

// Writes the four digit values of `number` (0..9999), most significant first.
void PutFourDigits(CommandFrame &frame, int position, int number);

CommandFrame WeldDumpFrame(int weld);                          // "O"
CommandFrame MemoryPageFrame(int page, int chip);              // "J"
CommandFrame CounterFrame(PanelCommand command, int value);    // "VC", "VD", "VE"
CommandFrame FieldChangeFrame(int weld, int field, int value); // "V6" 0x0C
// One measurement series of a weld: `letter` U, I, Z or F.
CommandFrame SeriesFrame(char letter, int weld);
inline constexpr char SeriesLetters[4] = {'U', 'I', 'Z', 'F'};

// The three rows of the write pointer and the counters, in the page's order.
enum class WeldCounter { WritePointer, WeldsMade, WeldCounter };
PanelCommand CounterCommand(WeldCounter counter);
// The name the welder gives a counter in its reply to "Odczytaj".
QByteArray CounterName(WeldCounter counter);
// The value of `counter` in the reply lines to "Odczytaj": the first line
// "<name>: <number>" (0..9999, blanks around it allowed); nothing when no
// line gives it.
std::optional<int> CounterFromReply(const QList<QByteArray> &lines, WeldCounter counter);

// The log line of the weld count reply: the number of its first four
// characters when they are digits, otherwise the reply as it came.
QString WeldCountLine(const QByteArray &reply);

// The fields of a stored weld in the welder's order; the index is sent.
const QStringList &WeldFieldNames();

} // namespace WeldMemory
