// The advanced page: "V5" 05 the display language (no answer), "V4" a
// feature switch (byte 4 its number, byte 5 on or off), "V0" the resistance
// check.

#include "weldersim/PanelHandlers.h"

namespace weldersim {

void AddAdvancedHandlers(PanelHandlerTable &table)
{
    table.append(PrefixHandler(QByteArray("V5\x05", 3), "V5",
                               [](PanelState &state, const QByteArray &plain) {
                                   state.settings.language = quint8(plain.at(5));
                                   return QByteArray();
                               }));
    table.append(PrefixHandler("V4", "V4", [](PanelState &state, const QByteArray &plain) {
        const int number = quint8(plain.at(4));
        const int value = quint8(plain.at(5));
        if (number > 15 || value > 1)
            return QByteArray();
        state.settings.switches[number] = value == 1;
        return PanelOk;
    }));
    table.append(PrefixHandler("V0", "V0", [](PanelState &state, const QByteArray &plain) {
        if (plain.at(4) != 0 || quint8(plain.at(5)) > 1)
            return QByteArray();
        state.settings.resistanceCheck = plain.at(5) == 1;
        return PanelOk;
    }));
}

} // namespace weldersim
