// The scanned lines: a fitting barcode gets its acknowledgement, anything
// else the welder's complaint.

#include "weldersim/PanelHandlers.h"

namespace weldersim {

QByteArray ScannedLineReply(PanelState &, const QByteArray &line)
{
    if (BarcodeCheckDigitValid(line))
        return "KOD PRZYJETY " + line + "\r\n";
    return QByteArrayLiteral("BLEDNY KOD\r\n");
}

} // namespace weldersim
