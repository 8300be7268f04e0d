// Fitting barcode decoder: any 24 digits and ambient temperature decode or
// are refused by their check digit, without a fault.
#include "records/BarcodeDecoder.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size));
    FittingBarcodeData code;
    if (!Barcode::DigitsFromText(text.left(24), code.Digits))
        return 0;
    const auto ambient = size > 24 ? std::int8_t(data[24]) : std::int8_t(20);
    // With the right check digit too, so that the decoding itself is reached.
    code.Digits[23] = std::uint8_t(Barcode::CheckDigit(code.Digits));
    QStringList diagnostics;
    if (DecodeFittingBarcode(code, ambient, diagnostics) != 0)
        abort();
    (void)Barcode::FixedTwo(code.MaxCurrent);
    return 0;
}
