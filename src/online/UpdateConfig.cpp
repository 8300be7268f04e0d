#include "online/UpdateConfig.h"

#include "BuildSettings.h"
#include "online/UpdateManifest.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>

#include <utility>

namespace {

struct Overrides {
    std::optional<QString> serverBaseUrl;
    std::optional<QByteArray> publicKey;
    std::optional<QString> programFile;
    std::optional<QString> unpacker;
    UpdateConfig::Starter starter;
};

Overrides &overrides()
{
    static Overrides o;
    return o;
}

} // namespace

namespace UpdateConfig {

QString ServerBaseUrl()
{
    return overrides().serverBaseUrl.value_or(
        QString::fromLatin1(BuildSettings::UpdateServerBaseUrl));
}

QUrl ManifestUrl()
{
    return QUrl(ServerBaseUrl() + QLatin1String(UpdateNames::ManifestPath));
}

QByteArray PublicKey()
{
    if (overrides().publicKey)
        return *overrides().publicKey;
    return QByteArray::fromHex(QByteArray(BuildSettings::UpdatePublicKey));
}

QString ProgramFile()
{
    if (overrides().programFile)
        return *overrides().programFile;
    const QString running = QCoreApplication::applicationFilePath();
    return running.isEmpty()
               ? QDir::current().absoluteFilePath(QLatin1String(BuildSettings::ProgramName))
               : running;
}

QString Unpacker()
{
    if (overrides().unpacker)
        return *overrides().unpacker;
    return QStandardPaths::findExecutable(QStringLiteral("7z"));
}

bool StartProgram(const QString &programFile)
{
    if (overrides().starter)
        return overrides().starter(programFile);
    return QProcess::startDetached(programFile, {});
}

void SetServerBaseUrl(std::optional<QString> url)
{
    overrides().serverBaseUrl = std::move(url);
}

void SetPublicKey(std::optional<QByteArray> key)
{
    overrides().publicKey = std::move(key);
}

void SetProgramFile(std::optional<QString> path)
{
    overrides().programFile = std::move(path);
}

void SetUnpacker(std::optional<QString> path)
{
    overrides().unpacker = std::move(path);
}

Starter SetStarter(Starter starter)
{
    return std::exchange(overrides().starter, std::move(starter));
}

} // namespace UpdateConfig
