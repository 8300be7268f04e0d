// Voice files: any bytes as a companion text give a message number 1..780
// or none, and as the head of a WAV file twelve header lines.
#include "service/VoiceMessages.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (const auto companion = Voice::ParseCompanion(bytes))
        if (companion->number < 1 || companion->number > Voice::MessageNumberMax)
            abort();
    if (bytes.size() >= Voice::WavHeaderSize
        && Voice::HeaderLines({bytes.left(Voice::WavHeaderSize), {}}).size() != 12)
        abort();
    if (Voice::MessagePage(bytes, int(size % Voice::PagesPerMessage)).size() != Voice::PageSize)
        abort();
    return 0;
}
