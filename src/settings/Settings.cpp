#include "settings/Settings.h"

TSettings::TSettings(const QString &iniBaseName) : IniBaseName(iniBaseName) {}

bool TSettings::Load()
{
    return false;
}

bool TSettings::HasValue(const QString &key) const
{
    for (const auto &kv : Settings)
        if (kv.first.compare(key, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString TSettings::ReadValue(const QString &key) const
{
    for (const auto &kv : Settings)
        if (kv.first.compare(key, Qt::CaseInsensitive) == 0)
            return kv.second;
    return {};
}

void TSettings::WriteValue(const QString &key, const QString &value)
{
    for (auto &kv : Settings)
        if (kv.first.compare(key, Qt::CaseInsensitive) == 0) {
            kv.second = value;
            return;
        }
    Settings.emplace_back(key, value);
}

void TSettings::Save() {}

void TSettings::CopyTo(const TSettings &source)
{
    for (const auto &kv : source.Settings)
        WriteValue(kv.first, kv.second);
    IniBaseName = source.IniBaseName;
}
