// Rich text reader of the text view: any bytes give a text without a fault,
// and that text written as rich text reads back unchanged.
#include "platform/RichText.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    (void)RichText::isRichText(bytes);
    const QString text = RichText::read(bytes);
    if (RichText::read(RichText::write(text)) != text)
        abort();
    return 0;
}
