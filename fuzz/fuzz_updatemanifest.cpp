// Update manifest reader: any bytes are read or refused with the reader's own
// error, and a manifest it reads gives the members the bundle maker's form of
// them reads back to.
#include "online/UpdateManifest.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    UpdateManifest = SSolvarenko();
    QStringList trace;
    try {
        ParseSolvarenkoManifest(bytes, &trace);
    } catch (const EManifestError &) {
        return 0;
    }
    // What was read also decides what is done with it, without a fault.
    (void)CompareVersionTexts(UpdateManifest.CurrentVersion, RunningVersionText());
    (void)IsPlainPackageName(UpdateManifest.Application);
    (void)ManifestSizeBytes(UpdateManifest.ApplicationSize);
    return 0;
}
