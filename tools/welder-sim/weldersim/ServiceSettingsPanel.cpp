// The service settings page: "N" the model name and index, "VH" the serial
// number, "U" the clock (answered with four digits: the year), "VI" the
// calibration date, "VK" the sale and first-weld dates, "VJ" the reset of
// the weld counters, "VXE"/"VXP" the edition, "V5" 06 the calibration period
// (no answer) and "V6" 02 the lamps and the relay.

#include "weldersim/PanelHandlers.h"

namespace weldersim {

namespace {

// `count` raw digit values from byte `from` as a number.
int digitsAt(const QByteArray &plain, int from, int count)
{
    int value = 0;
    for (int k = 0; k < count; ++k)
        value = value * 10 + quint8(plain.at(from + k));
    return value;
}

QByteArray twoDigits(int value)
{
    return QByteArray::number(value).rightJustified(2, '0');
}

// Day, month (two digit values each) and year (four) from byte `from`.
QByteArray dateAt(const QByteArray &plain, int from)
{
    return twoDigits(digitsAt(plain, from, 2)) + '.' + twoDigits(digitsAt(plain, from + 2, 2)) + '.'
           + QByteArray::number(digitsAt(plain, from + 4, 4)).rightJustified(4, '0');
}

} // namespace

void AddServiceSettingsHandlers(PanelHandlerTable &table)
{
    table.append(PrefixHandler("N", "N", [](PanelState &state, const QByteArray &plain) {
        state.settings.model = PanelText(plain.left(25), 3, 22); // byte 25: the index
        state.settings.modelIndex = quint8(plain.at(25));
        return PanelOk;
    }));
    table.append(PrefixHandler("VH", "VH", [](PanelState &state, const QByteArray &plain) {
        state.settings.serialNumber = PanelText(plain, 4, 15);
        return PanelOk;
    }));
    table.append(PrefixHandler("U", "U", [](PanelState &state, const QByteArray &plain) {
        state.settings.clock = dateAt(plain, 3) + ' ' + twoDigits(digitsAt(plain, 11, 2)) + ':'
                               + twoDigits(digitsAt(plain, 13, 2)) + ':'
                               + twoDigits(digitsAt(plain, 15, 2));
        return QByteArray::number(digitsAt(plain, 7, 4)).rightJustified(4, '0') + "\r\n";
    }));
    table.append(PrefixHandler("VI", "VI", [](PanelState &state, const QByteArray &plain) {
        state.settings.calibrationDate = dateAt(plain, 4);
        return PanelOk;
    }));
    table.append(PrefixHandler("VK", "VK", [](PanelState &state, const QByteArray &plain) {
        state.settings.saleDate = dateAt(plain, 4);
        state.settings.firstWeldDate = dateAt(plain, 12);
        return PanelOk;
    }));
    table.append(PrefixHandler("VJ", "VJ", [](PanelState &state, const QByteArray &) {
        state.settings.countersReset = true;
        return QByteArrayLiteral("Liczniki zgrzewow wyzerowane\r\nOK\r\n");
    }));
    table.append(PrefixHandler("VXE", "VXE", [](PanelState &state, const QByteArray &) {
        state.settings.edition = "BSC";
        return PanelOk;
    }));
    table.append(PrefixHandler("VXP", "VXP", [](PanelState &state, const QByteArray &) {
        state.settings.edition = "ADV";
        return PanelOk;
    }));
    table.append(PrefixHandler(QByteArray("V5\x06", 3), "V5",
                               [](PanelState &state, const QByteArray &plain) {
                                   state.settings.calibrationPeriod = quint8(plain.at(5));
                                   return QByteArray();
                               }));
    table.append(PrefixHandler(
        QByteArray("V6\x02", 3), "V6", [](PanelState &state, const QByteArray &plain) {
            const char letter = plain.at(5);
            if (letter != 'B' && letter != 'Y' && letter != 'R' && letter != 'P')
                return QByteArray();
            state.settings.lamps[letter] = quint8(plain.at(6));
            return PanelOk;
        }));
}

} // namespace weldersim
