/*
 * Checks numbers typed into the page's edits and builds the command frames that carry them. Each
 * frame starts as the panel command's base frame, with the numbers placed at fixed positions. Four
 * digit values go through PutFrameNumber, one byte values are put in directly, and two byte values
 * go high byte first. It also maps each counter to its command and its reply name, finds counter
 * values in reply lines, and keeps the list of stored weld fields whose index FieldChangeFrame
 * sends.
 */
#include "service/WeldMemoryFrames.h"

#include "service/PanelEntries.h"

#include <algorithm>

namespace WeldMemory {

// Example: " 42 " gives 42; "+5", "-1", "4a" and "" give nothing; with max 9999, "10000" gives
// nothing.
std::optional<int> NumberEntry(const QString &text, int max)
{
    const QString t = text.trimmed();
    // Nine digits at most keeps toInt within int (999999999 < 2^31); negatives can't occur because
    // only digits pass.
    if (t.isEmpty() || t.size() > 9)
        return std::nullopt;
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    const int value = t.toInt();
    if (value > max)
        return std::nullopt;
    return value;
}

QString NumberEntryMessage(const QString &field, int max)
{
    // The range starts at 0 because NumberEntry takes no sign.
    return QStringLiteral("%1: wpisz liczbę całkowitą od 0 do %2.").arg(field).arg(max);
}

void PutFourDigits(CommandFrame &frame, int position, int number)
{
    Q_ASSERT(number >= 0 && number <= FourDigitMax);
    // Zero is written as four zero bytes directly, without PutFrameNumber.
    if (number == 0) {
        for (int k = 0; k < 4; ++k)
            frame[size_t(position + k)] = 0;
        return;
    }
    // Marked maybe_unused because Q_ASSERT compiles to nothing in release builds, leaving put
    // unread.
    [[maybe_unused]] const bool put = PutFrameNumber(frame, position, number);
    Q_ASSERT(put);
}

namespace {

void putWord(CommandFrame &frame, int position, int value)
{
    // Example: 1000 = 0x03E8 puts 0x03, then 0xE8.
    frame[size_t(position)] = quint8(value >> 8);
    frame[size_t(position + 1)] = quint8(value & 0xFF);
}

} // namespace

CommandFrame WeldDumpFrame(int weld)
{
    CommandFrame frame = PanelCommandFrame(PanelCommand::Button3Click);
    PutFourDigits(frame, WeldNumberAt, weld);
    return frame;
}

CommandFrame MemoryPageFrame(int page, int chip)
{
    // Each value is asserted to fit one byte before the cast.
    Q_ASSERT(page >= 0 && page <= ByteMax && chip >= 0 && chip <= ByteMax);
    CommandFrame frame = PanelCommandFrame(PanelCommand::Button4Click);
    frame[PageAt] = quint8(page);
    frame[ChipAt] = quint8(chip);
    return frame;
}

CommandFrame CounterFrame(PanelCommand command, int value)
{
    CommandFrame frame = PanelCommandFrame(command);
    PutFourDigits(frame, CounterAt, value);
    return frame;
}

CommandFrame FieldChangeFrame(int weld, int field, int value)
{
    // Example: weld 300, field 9 (Srednica1), value 1000 fill bytes 5..9 with 01 2C 09 03 E8.
    Q_ASSERT(weld >= 0 && weld <= WordMax && value >= 0 && value <= WordMax);
    // The index must name an entry of WeldFieldNames, 0..43.
    Q_ASSERT(field >= 0 && field < WeldFieldNames().size());
    CommandFrame frame = PanelCommandFrame(PanelCommand::BWyslikModyfClick);
    putWord(frame, FieldWeldAt, weld);
    frame[FieldIndexAt] = quint8(field);
    putWord(frame, FieldValueAt, value);
    return frame;
}

CommandFrame SeriesFrame(char letter, int weld)
{
    CommandFrame frame = PanelCommandFrame(PanelCommand::BPobierzDanePomiaroweClick);
    // The letter goes in as its ASCII byte.
    frame[SeriesLetterAt] = quint8(letter);
    PutFourDigits(frame, SeriesWeldAt, weld);
    return frame;
}

PanelCommand CounterCommand(WeldCounter counter)
{
    switch (counter) {
    case WeldCounter::WritePointer:
        return PanelCommand::SpeedButton2Click;
    case WeldCounter::WeldsMade:
        return PanelCommand::SpeedButton6Click;
    // Both this case and any value outside the enum end in SpeedButton8Click after the switch.
    case WeldCounter::WeldCounter:
        break;
    }
    return PanelCommand::SpeedButton8Click;
}

QByteArray CounterName(WeldCounter counter)
{
    switch (counter) {
    case WeldCounter::WritePointer:
        return QByteArrayLiteral("IndeksBazowyZapisuZgrzewow");
    case WeldCounter::WeldsMade:
        return QByteArrayLiteral("LiczbaZgrzewow");
    case WeldCounter::WeldCounter:
        break;
    }
    return QByteArrayLiteral("NrZgrzewu");
}

// Only the first line that starts with the name counts: a bad number there gives nothing even if a
// later line holds a good one. Example: "  LiczbaZgrzewow: 0123 " gives 123, while
// "LiczbaZgrzewow: 12345" gives nothing.
std::optional<int> CounterFromReply(const QList<QByteArray> &lines, WeldCounter counter)
{
    const QByteArray name = CounterName(counter) + ':';
    for (const QByteArray &line : lines) {
        const QByteArray text = line.trimmed();
        if (!text.startsWith(name))
            continue;
        const QByteArray number = text.mid(name.size()).trimmed();
        // Four digits at most keeps the value within 0..9999, the range PutFourDigits writes.
        const bool digits = !number.isEmpty() && number.size() <= 4
                            && std::all_of(number.begin(), number.end(),
                                           [](char c) { return c >= '0' && c <= '9'; });
        return digits ? std::optional<int>(number.toInt()) : std::nullopt;
    }
    return std::nullopt;
}

QString WeldCountLine(const QByteArray &reply)
{
    return PanelEntries::FourDigitNumberOrText(reply);
}

const QStringList &WeldFieldNames()
{
    // Built once on the first call and kept after that; 44 names, so the indices run 0..43.
    static const QStringList names = {
        QStringLiteral("NrZgrzewu"),
        QStringLiteral("Data[3]"),
        QStringLiteral("Czas[2]"),
        QStringLiteral("NazwaOperatora[ROZM_BUF_DANE_IDENT]"),
        QStringLiteral("Lokalizacja[ROZM_BUF_DANE_IDENT]"),
        QStringLiteral("NumerBudowy[ROZM_BUF_DANE_IDENT]"),
        QStringLiteral("TypNastawy"),
        QStringLiteral("ProducentPrzyboru[4]"),
        QStringLiteral("TypPrzyboru"),
        QStringLiteral("Srednica1"),
        QStringLiteral("Srednica2"),
        QStringLiteral("NapiecieZgrzewania"),
        QStringLiteral("NapiecieZgrzSrednie"),
        QStringLiteral("PradZgrzewaniaMin"),
        QStringLiteral("PradZgrzewaniaMax"),
        QStringLiteral("CzasZgrzewaniaZadany"),
        QStringLiteral("CzasZgrzewaniaWykonany"),
        QStringLiteral("CzasStudzeniaZadany"),
        QStringLiteral("CzasStudzeniaWykonany"),
        QStringLiteral("RezystancjaCalk"),
        QStringLiteral("RezystancjaDzies"),
        QStringLiteral("TemperaturaOtoczenia"),
        QStringLiteral("TemperaturaWewnetrzna"),
        QStringLiteral("TempTrafaKoniecZgrzewu"),
        QStringLiteral("KodBledu"),
        QStringLiteral("GPSdata[9]"),
        QStringLiteral("CzestotliwoscSieciMin"),
        QStringLiteral("CzestotliwoscSieciMax"),
        QStringLiteral("CzestotliwoscSieciAvr"),
        QStringLiteral("NapiecieSieciMin"),
        QStringLiteral("NapiecieSieciMax"),
        QStringLiteral("NapiecieSieciAvr"),
        QStringLiteral("KodKreskowy[24]"),
        QStringLiteral("KodTraceability0[26]"),
        QStringLiteral("KodTraceability1[26]"),
        QStringLiteral("KodTraceability2[26]"),
        QStringLiteral("KodTraceability3[26]"),
        QStringLiteral("uint StatusZgrzewarki"),
        QStringLiteral("uint StatusZgrzewarkiPamietajacy"),
        QStringLiteral("uint Energia"),
        QStringLiteral("PomiaryParamZgrzewaniaIndex"),
        QStringLiteral("uKopiaAktulanyWskaznikZapisuZgrzewu"),
        QStringLiteral("wolne[1]"),
        QStringLiteral("uint CRC"),
    };
    return names;
}

} // namespace WeldMemory
