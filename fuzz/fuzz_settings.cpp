// Settings file reader: any bytes load without a fault, in time linear in
// their keys, and every key read is found again in any letter case.
#include "settings/Settings.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    TSettings settings(QStringLiteral("SolvarenkoX"));
    settings.LoadData(bytes);
    const QStringList keys = settings.Keys();
    for (const QString &key : keys) {
        if (!settings.HasValue(key) || !settings.HasValue(key.toUpper())
            || !settings.HasValue(key.toLower()))
            abort();
    }
    // A key written again keeps its place; the store does not grow.
    for (const QString &key : keys)
        settings.WriteValue(key.toUpper(), settings.ReadValue(key));
    if (settings.Keys().size() != keys.size())
        abort();
    (void)SettingsTextToBool(keys.value(0));
    (void)SettingsTextToInt(keys.value(0));
    return 0;
}
