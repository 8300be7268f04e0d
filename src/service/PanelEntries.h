#pragma once
// What the service panel's pages put into frames and take out of replies:
// the texts the welder keeps (operators, weld locations, reference numbers,
// owner lines, inventory number), the fields of a list reply, the bits of
// the configuration word, and the cutting of the welder's unsolicited bytes
// into log lines.

#include "link/CommandFrame.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

namespace PanelEntries {

// Longest identification entry (operator, location, reference) and owner text.
inline constexpr int IdentificationLimit = 20;
inline constexpr int OwnerTextLimit = 19;

// Where the texts start in their write frames.
inline constexpr int SlotPosition = 3;         // slot number of an identification entry
inline constexpr int IdentificationTextAt = 4; // TZS, TZ1, TZ2
inline constexpr int OwnerTextAt = 5;          // TZVLW, TZVMW, TZVNW

// A list reply: entry k is the 20 characters from character 21 * k.
inline constexpr int FieldWidth = 20;
inline constexpr int FieldStride = 21;

// The welder's characters, U+0020 to U+007C: what it takes and gives back
// ("}" and "~" would come back as blanks in its list replies).
bool IsWelderCharacter(QChar c);
// A key typed into one of the panel's text edits passes unchanged: the
// welder's characters and backspace.
bool KeyPasses(QChar c);

// The length of a text without its trailing characters up to U+0020, and
// the text so cut: what is counted and what is sent.
int EntryLength(const QString &text);
QString EntryText(const QString &text);

enum class EntryProblem { None, TooLong, NationalCharacters };
// Whether `text` can be sent as an entry of at most `limit` characters.
EntryProblem CheckEntry(const QString &text, int limit);

// Writes the low byte of each character of `text` from `position` on, as many
// as fit before byte 26. The frame's other bytes stay as they are.
void PutText(CommandFrame &frame, int position, const QString &text);

// The fields of a list reply, `count` of them; a field that runs past the end
// of the text is shorter or empty.
QStringList SplitFields(QByteArrayView line, int count);

// A reply that starts with a four-digit number, as that number ("0042" is
// "42"); any other reply as the welder's text (Windows-1250), for the log.
QString FourDigitNumberOrText(QByteArrayView reply);

// The configuration word (bits 0..15).
inline constexpr int TraceabilityBit = 0x02;     // the welder reads traceability codes
inline constexpr int OwnerStartScreenBit = 0x10; // the start screen shows the owner data
inline constexpr int ConfigWordLowAt = 5;
inline constexpr int ConfigWordHighAt = 6;
int WithBit(int word, int bit, bool set);
// Bits 0..7 into byte 5, bits 8..15 into byte 6.
void PutConfigWord(CommandFrame &frame, int word);

// The three owner texts, in the order they are read: owner line 1, owner
// line 2, inventory number. Bytes 3 of the read frame ("VLR", "VMR", "VNR").
inline constexpr char OwnerTextLetters[3] = {'L', 'M', 'N'};

// The RS232 monitor's text: the bytes the welder sends on its own, cut into
// lines at CR (an LF right after a CR goes with it). A partial line waits for
// its CR across reads, up to PendingLimit bytes; a longer one is given out as
// a line of its own so that the pending text stays bounded.
class MonitorText {
public:
    static constexpr int PendingLimit = 10000;

    // Adds received bytes; returns the lines they completed.
    QList<QByteArray> feed(QByteArrayView bytes);
    const QByteArray &pending() const { return pending_; }
    void clear();

private:
    QByteArray pending_;
    bool afterCr_ = false;
};

} // namespace PanelEntries
