// The presence check and the scanned lines: the presence frame ("A" with the
// panel's filler, not the search's probe) gets the probe reply as a CR LF
// line; a service barcode gets the answer of its function, a fitting
// barcode its acknowledgement.

#include "weldersim/PanelHandlers.h"

#include "service/ServiceBarcodes.h"

namespace weldersim {

void AddServiceCheckHandlers(PanelHandlerTable &table)
{
    table.append({[](const QByteArray &plain) {
                      return plain.at(2) == 'A' && plain.at(3) == 'X' ? QByteArray("A")
                                                                      : QByteArray();
                  },
                  [](PanelState &, const QByteArray &, const QByteArray &) {
                      return QByteArrayLiteral("AGREVC\r\n");
                  }});
}

QByteArray ScannedLineReply(PanelState &, const QByteArray &line)
{
    static const char *const answers[] = {"LICZNIK PRACY: 0127 h",
                                          "LICZNIK PRACY WYZEROWANY",
                                          "AUTO-TEST: OK",
                                          "SOLVA ZX-400 FW 3.12",
                                          "START",
                                          "STOP"};
    for (size_t k = 0; k < ServiceBarcodes.size(); ++k)
        if (line == ServiceBarcodes[k])
            return QByteArray(answers[k]) + "\r\n";
    if (BarcodeCheckDigitValid(line))
        return "KOD PRZYJETY " + line + "\r\n";
    return QByteArrayLiteral("BLEDNY KOD\r\n");
}

} // namespace weldersim
