/*
 * Implements the helpers the service panel uses to trim and check typed entries, write them into
 * command frames, split list replies into fields, set configuration bits, and cut the welder's
 * unsolicited bytes into lines. MonitorText keeps the unfinished line and whether the last byte
 * was CR from one feed call to the next; clear resets both.
 */
#include "service/PanelEntries.h"

#include "util/Cp1250.h"

namespace PanelEntries {

bool IsWelderCharacter(QChar c)
{
    return c.unicode() >= 0x20 && c.unicode() <= 0x7C;
}

bool KeyPasses(QChar c)
{
    return IsWelderCharacter(c) || c.unicode() == 0x08;
}

int EntryLength(const QString &text)
{
    qsizetype n = text.size();
    // Every trailing character up to U+0020 is cut, control characters as well as blanks: "AB \t"
    // counts 2.
    while (n > 0 && text.at(n - 1).unicode() <= 0x20)
        --n;
    return int(n);
}

QString EntryText(const QString &text)
{
    return text.left(EntryLength(text));
}

EntryProblem CheckEntry(const QString &text, int limit)
{
    const QString entry = EntryText(text);
    // The limit applies to the trimmed text, so trailing blanks never make an entry too long.
    if (entry.size() > limit)
        return EntryProblem::TooLong;
    for (const QChar c : entry)
        if (!IsWelderCharacter(c))
            return EntryProblem::NationalCharacters;
    return EntryProblem::None;
}

void PutText(CommandFrame &frame, int position, const QString &text)
{
    // The copy stops at FrameCrcPosition, so a long text is cut there and the bytes from that
    // position on stay as they are.
    for (qsizetype n = 0; n < text.size() && position + n < FrameCrcPosition; ++n)
        frame[position + n] = static_cast<quint8>(text.at(n).unicode() & 0xFF);
}

QString FourDigitNumberOrText(QByteArrayView reply)
{
    int value = 0;
    bool digits = reply.size() >= 4;
    // Only the first four bytes count: "0042OK" gives "42", "12345" gives "1234". A reply shorter
    // than four bytes is always treated as text.
    for (int k = 0; digits && k < 4; ++k) {
        const char c = reply.at(k);
        digits = c >= '0' && c <= '9';
        value = value * 10 + (c - '0');
    }
    return digits ? QString::number(value) : Cp1250::decode(reply.data(), reply.size());
}

QStringList SplitFields(QByteArrayView line, int count)
{
    QStringList fields;
    for (int k = 0; k < count; ++k) {
        // Field k starts at 21 * k. For k = 2 that is byte 42, and the field takes at most bytes
        // 42..61. Byte 62, the separator, is skipped.
        const qsizetype start = qsizetype(k) * FieldStride;
        if (start >= line.size()) {
            fields << QString();
            continue;
        }
        fields << QString::fromLatin1(
            line.sliced(start, qMin<qsizetype>(FieldWidth, line.size() - start)));
    }
    return fields;
}

int WithBit(int word, int bit, bool set)
{
    return set ? (word | bit) : (word & ~bit);
}

void PutConfigWord(CommandFrame &frame, int word)
{
    // Word 0x1234 puts 0x34 in byte 5 and 0x12 in byte 6; bits above 15 are dropped.
    frame[ConfigWordLowAt] = static_cast<quint8>(word & 0xFF);
    frame[ConfigWordHighAt] = static_cast<quint8>((word >> 8) & 0xFF);
}

QList<QByteArray> MonitorText::feed(QByteArrayView bytes)
{
    QList<QByteArray> lines;
    for (const char b : bytes) {
        // afterCr_ outlives the call, so a CR at the end of one read and an LF at the start of the
        // next still count as one line end. An LF without a CR before it is kept as an ordinary
        // byte.
        const bool lfAfterCr = afterCr_ && b == '\n';
        afterCr_ = b == '\r';
        if (lfAfterCr)
            continue;
        // Each CR gives a line, so CR CR gives an empty one.
        if (b == '\r') {
            lines << pending_;
            pending_.clear();
            continue;
        }
        pending_.append(b);
        if (pending_.size() >= PendingLimit) {
            lines << pending_;
            pending_.clear();
        }
    }
    return lines;
}

void MonitorText::clear()
{
    pending_.clear();
    afterCr_ = false;
}

} // namespace PanelEntries
