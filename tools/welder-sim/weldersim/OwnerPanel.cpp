// The owner data page: "VLR", "VMR", "VNR" read and "VLW", "VMW", "VNW"
// write the two owner lines and the inventory number; "VZW" writes the
// configuration word (read with the main window's "VZR").

#include "weldersim/PanelHandlers.h"

namespace weldersim {

void AddOwnerHandlers(PanelHandlerTable &table)
{
    // Owner lines and inventory number: 19 characters from byte 5.
    table.append({[](const QByteArray &plain) {
                      const char c3 = plain.at(3), c4 = plain.at(4);
                      return plain.at(2) == 'V' && (c3 == 'L' || c3 == 'M' || c3 == 'N')
                                     && (c4 == 'W' || c4 == 'R')
                                 ? QByteArray("V") + c3 + c4
                                 : QByteArray();
                  },
                  [](PanelState &state, const QByteArray &name, const QByteArray &plain) {
                      QByteArray &text = name.at(1) == 'L'   ? state.texts.ownerLine1
                                         : name.at(1) == 'M' ? state.texts.ownerLine2
                                                             : state.texts.inventoryNumber;
                      if (name.endsWith('R'))
                          return text + "\r\n";
                      text = PanelText(plain, 5, 19);
                      return PanelOk;
                  }});
    // The configuration word, low byte first at bytes 5 and 6.
    table.append({[](const QByteArray &plain) {
                      return plain.at(2) == 'V' && plain.at(3) == 'Z' && plain.at(4) == 'W'
                                 ? QByteArray("VZW")
                                 : QByteArray();
                  },
                  [](PanelState &state, const QByteArray &, const QByteArray &plain) {
                      state.configRegister = quint8(plain.at(5)) | (quint8(plain.at(6)) << 8);
                      return PanelOk;
                  }});
}

} // namespace weldersim
