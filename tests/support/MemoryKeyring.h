#pragma once
// A keyring in memory for tests; it can be absent, or refuse every call.

#include "platform/Keyring.h"

#include <QString>
#include <map>

class MemoryKeyring : public Keyring {
public:
    bool available = true;
    bool failing = false;
    Status failure = Status::Failed;          // how a failing keyring fails
    QString error = QStringLiteral("locked"); // and in what words
    std::map<QString, QString> entries;
    int writes = 0;

    bool isAvailable() override { return available; }
    Result read(const QString &key) override
    {
        if (failing)
            return {failure, {}, error};
        const auto it = entries.find(key);
        if (it == entries.end())
            return {Status::NotFound, {}, {}};
        return {Status::Ok, it->second, {}};
    }
    Result write(const QString &key, const QString &value) override
    {
        ++writes;
        if (failing)
            return {failure, {}, error};
        entries[key] = value;
        return {Status::Ok, {}, {}};
    }
    Result remove(const QString &key) override
    {
        if (failing)
            return {failure, {}, error};
        entries.erase(key);
        return {Status::Ok, {}, {}};
    }
};
