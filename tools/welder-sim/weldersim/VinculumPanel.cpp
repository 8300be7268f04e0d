// The USB host chip: "V6" 0x01 passes a command to the chip, which answers
// with its prompt; "V5" 0x09 sets the chip's DATA_REQ (0x00) and CTS (0x02)
// lines, answered "OK" as the chip does (lines ending CR), and switches the
// debug port (0x03 off, 0x04 on), answered with a CR LF line.

#include "weldersim/PanelHandlers.h"

namespace weldersim {

void AddVinculumHandlers(PanelHandlerTable &table)
{
    table.append({[](const QByteArray &plain) {
                      if (plain.at(2) != 'V')
                          return QByteArray();
                      if (plain.at(3) == '6' && plain.at(4) == 0x01)
                          return QByteArray("V6");
                      if (plain.at(3) == '5' && plain.at(4) == 0x09)
                          return QByteArray("V5");
                      return QByteArray();
                  },
                  [](PanelState &, const QByteArray &name, const QByteArray &plain) {
                      if (name == "V6")
                          return QByteArrayLiteral("D:\\>\r");
                      switch (plain.at(5)) {
                      case 0x00:
                      case 0x02:
                          return QByteArrayLiteral("OK\r");
                      case 0x03:
                          return QByteArrayLiteral("Debug port OFF\r\n");
                      case 0x04:
                          return QByteArrayLiteral("Debug port ON\r\n");
                      default:
                          return QByteArray();
                      }
                  }});
}

} // namespace weldersim
