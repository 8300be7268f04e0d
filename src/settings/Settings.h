#pragma once
// The settings store: key -> text value of the INI file's section "Settings".

#include <QString>
#include <utility>
#include <vector>

class TSettings {
public:
    explicit TSettings(const QString &iniBaseName);

    bool Load();
    bool HasValue(const QString &key) const;
    QString ReadValue(const QString &key) const;
    void WriteValue(const QString &key, const QString &value);
    void Save();
    void CopyTo(const TSettings &source);

private:
    QString IniBaseName;
    std::vector<std::pair<QString, QString>> Settings;
};
