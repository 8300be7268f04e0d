// Settings file reader: any bytes load without a fault, in time linear in
// their keys, and every key read is found again when its letters are changed
// in case one for one (as a file written with other case would have it).
#include "settings/Settings.h"

#include <cstdint>
#include <cstdlib>

namespace {

// Each character in its other case, one character for one: "ß" stays "ß"
// (a whole-text toUpper() would make it "SS", another key).
QString eachCharacter(const QString &key, bool upper)
{
    QString out = key;
    for (QChar &c : out)
        c = upper ? c.toUpper() : c.toLower();
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    TSettings settings(QStringLiteral("SolvarenkoX"));
    settings.LoadData(bytes);
    const QStringList keys = settings.Keys();
    for (const QString &key : keys) {
        if (!settings.HasValue(key) || !settings.HasValue(key.toCaseFolded())
            || !settings.HasValue(eachCharacter(key, true))
            || !settings.HasValue(eachCharacter(key, false)))
            abort();
    }
    // A key written again keeps its place; the store does not grow.
    for (const QString &key : keys)
        settings.WriteValue(eachCharacter(key, true), settings.ReadValue(key));
    if (settings.Keys().size() != keys.size())
        abort();
    (void)SettingsTextToBool(keys.value(0));
    (void)SettingsTextToInt(keys.value(0));
    return 0;
}
