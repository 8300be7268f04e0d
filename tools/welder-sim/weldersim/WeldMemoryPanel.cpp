// The weld memory page: "O" dumps a stored weld as lines of fields, "J" a
// memory page as hex lines, "VB" gives the write pointer and counters, "VC",
// "VD", "VE" write them, "VGH" locks and unlocks the EEPROM writes, "VP"
// tests a memory, "V6" 0x0C changes one field of a stored weld and "V2" gives
// one measurement series of a weld.

#include "weldersim/PanelHandlers.h"

#include "link/CommandFrame.h"

namespace weldersim {

namespace {

// Page p covers bytes 256 p .. 256 p + 255 of the record lines joined end to end, so pages
// straddle records of 294 bytes.
constexpr int PageSize = 256;
constexpr int HexPerLine = 16;
const QByteArray Locked = QByteArrayLiteral("ZAPIS DO EEPROM ZABLOKOWANY\r\n");

// Every answer line ends CR LF.
QByteArray line(const QByteArray &text)
{
    return text + "\r\n";
}

// Negative when unreadable; the counter writes answer nothing then, and a weld dump reports it as
// not found.
int frameNumber(const QByteArray &plain, int at)
{
    return FrameNumberAt(CommandFrameFromBytes(plain), at);
}

// High byte first: 0x01 0x2C gives 300.
int word(const QByteArray &plain, int at)
{
    return quint8(plain.at(at)) << 8 | quint8(plain.at(at + 1));
}

// Weld `number` (1..stored) of the store, or null.
WeldRecord *storedWeld(WeldStore &store, int number)
{
    // The newest *stored lines at the end of memory count as stored and the earlier ones as
    // deleted. E.g. with 10 lines and stored 4, number 1 maps to index 6 and number 4 to index 9.
    const int deleted = int(store.memory->size()) - *store.stored;
    if (number < 1 || number > *store.stored)
        return nullptr;
    return &(*store.memory)[deleted + number - 1];
}

// Where the record line keeps the fields a field change can reach: index,
// first byte, width, padding.
struct RecordSpot {
    int index;
    // 0-based, one less than the matching RecordField position.
    int at;
    int width;
    char pad;
};
// Only these five indices can be changed; any other index changes nothing yet still answers OK.
constexpr RecordSpot RecordSpots[] = {
    {0, 0, 4, ' '},    // NrZgrzewu
    {15, 108, 4, ' '}, // CzasZgrzewaniaZadany
    {16, 112, 4, ' '}, // CzasZgrzewaniaWykonany
    {21, 124, 3, ' '}, // TemperaturaOtoczenia
    {24, 127, 2, '0'}, // KodBledu
};

QByteArray weldDump(WeldStore &store, int number)
{
    const WeldRecord *weld = storedWeld(store, number);
    if (!weld)
        return line("Brak zgrzewu nr " + QByteArray::number(number));
    const QByteArray &r = weld->line;
    return line("NrZgrzewu: " + RecordField(r, 1, 4).trimmed())
           + line("Data: " + RecordField(r, 5, 10) + " Czas: " + RecordField(r, 15, 5))
           + line("NazwaOperatora: " + RecordField(r, 20, 20).trimmed())
           + line("Lokalizacja: " + RecordField(r, 40, 20).trimmed())
           + line("NumerBudowy: " + RecordField(r, 60, 20).trimmed())
           + line("CzasZgrzewania: " + RecordField(r, 109, 4).trimmed() + " / "
                  + RecordField(r, 113, 4).trimmed())
           + line("KodBledu: " + RecordField(r, 128, 2));
}

QByteArray pageDump(WeldStore &store, int page, int chip)
{
    // Only chips 0 and 1 exist. Chip 1 holds no records and prints a page filled with the page
    // number as a byte value.
    if (chip > 1)
        return line("Brak pamieci EEPROM " + QByteArray::number(chip));
    QByteArray bytes;
    if (chip == 0) {
        // The record lines one after the other.
        const qsizetype wanted = qsizetype(page + 1) * PageSize;
        // Joining stops once the wanted page is covered, so early pages do not join every line.
        for (qsizetype k = 0; k < store.memory->size() && bytes.size() < wanted; ++k)
            bytes += store.memory->at(k).line;
        bytes = bytes.mid(qsizetype(page) * PageSize, PageSize);
    }
    // Past the end of the records chip 0 reads 0xFF.
    bytes = bytes.leftJustified(PageSize, chip == 0 ? char(0xFF) : char(page));
    QByteArray dump;
    for (int at = 0; at < PageSize; at += HexPerLine)
        dump += line(QByteArray::number(page * PageSize + at, 16).rightJustified(6, '0') + ": "
                     + bytes.mid(at, HexPerLine).toHex(' ').toUpper());
    return dump;
}

QByteArray seriesLine(char letter, int weld)
{
    // U, I, Z and F pick series 0 to 3; any other letter gives an empty answer.
    const int series = QByteArray("UIZF").indexOf(letter);
    if (series < 0)
        return {};
    const QByteArray block = MeasurementBlock(weld);
    QByteArray text(1, letter);
    text += ':';
    for (int k = 0; k < 32; ++k) {
        const int at = 64 * series + 2 * k;
        // Samples are stored low byte first and rebuilt as low | high << 8.
        text += ' ' + QByteArray::number(quint8(block.at(at)) | quint8(block.at(at + 1)) << 8);
    }
    return line(text);
}

QByteArray changeField(WeldStore &store, const QByteArray &plain)
{
    // The lock is checked first, so a locked store refuses even for an unknown weld.
    if (store.locked)
        return Locked;
    WeldRecord *weld = storedWeld(store, word(plain, 5));
    if (!weld)
        return line("Brak zgrzewu");
    const int index = quint8(plain.at(7));
    const int value = word(plain, 8);
    for (const RecordSpot &spot : RecordSpots) {
        if (spot.index != index)
            continue;
        // Nothing is truncated here, so a too-wide value such as 12345 for width 4 is caught below
        // instead of being cut.
        const QByteArray text = QByteArray::number(value).rightJustified(spot.width, spot.pad);
        if (text.size() > spot.width)
            return line("Wartosc poza zakresem");
        // The fixed width keeps the line length and every later field in place.
        weld->line.replace(spot.at, spot.width, text);
    }
    return PanelOk;
}

} // namespace

void AddWeldMemoryHandlers(PanelHandlerTable &table)
{
    table.append({[](const QByteArray &plain) {
                      // Bytes 2..4 are read unchecked, so the decoded frame must be at least 5
                      // bytes long.
                      const char c2 = plain.at(2), c3 = plain.at(3), c4 = plain.at(4);
                      if (c2 == 'O' || c2 == 'J')
                          return QByteArray(1, c2);
                      if (c2 != 'V')
                          return QByteArray();
                      // These names depend on one letter after V; VGH and V6 also check byte 4.
                      if (c3 == 'B' || c3 == 'C' || c3 == 'D' || c3 == 'E' || c3 == 'P')
                          return QByteArray("V") + c3;
                      if (c3 == 'G' && c4 == 'H')
                          return QByteArray("VGH");
                      if (c3 == '6' && c4 == 0x0C)
                          return QByteArray("V6");
                      if (c3 == '2')
                          return QByteArray("V2");
                      return QByteArray();
                  },
                  [](PanelState &state, const QByteArray &name, const QByteArray &plain) {
                      WeldStore &store = state.store;
                      if (name == "O")
                          return weldDump(store, frameNumber(plain, 3));
                      if (name == "J")
                          return pageDump(store, quint8(plain.at(3)), quint8(plain.at(4)));
                      if (name == "VB")
                          return line("IndeksBazowyZapisuZgrzewow: "
                                      + QByteArray::number(store.writePointer))
                                 + line("LiczbaZgrzewow: " + QByteArray::number(*store.stored))
                                 + line("NrZgrzewu: " + QByteArray::number(store.weldCounter));
                      if (name == "VC" || name == "VD" || name == "VE") {
                          const int value = frameNumber(plain, 4);
                          if (value < 0)
                              return QByteArray();
                          if (store.locked)
                              return Locked;
                          if (name == "VC")
                              store.writePointer = value;
                          else if (name == "VE")
                              store.weldCounter = value;
                          else // the welds past the count are no longer stored
                              *store.stored = qMin(value, int(store.memory->size()));
                          return PanelOk;
                      }
                      if (name == "VGH") {
                          // Any nonzero byte 5 locks; 0 unlocks.
                          store.locked = plain.at(5) != 0;
                          return line(store.locked ? "Zapis do EEPROM zablokowany"
                                                   : "Zapis do EEPROM odblokowany");
                      }
                      // A fixed report: no memory is read or changed.
                      if (name == "VP") {
                          const QByteArray chip = QByteArray::number(quint8(plain.at(4)));
                          return line("Test pamieci EEPROM " + chip + ": start")
                                 + line("Zapis wzorca... OK") + line("Odczyt wzorca... OK")
                                 + line("Test pamieci EEPROM " + chip + ": OK");
                      }
                      if (name == "V6")
                          return changeField(store, plain);
                      // Only V2 is left here: byte 4 is the series letter, the weld number starts
                      // at byte 5, and any number gets a block, stored or not.
                      return seriesLine(plain.at(4), frameNumber(plain, 5));
                  }});
}

} // namespace weldersim
