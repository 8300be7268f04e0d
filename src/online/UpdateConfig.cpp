/*
 * Supplies the update settings: server address, signature key, program path, unpacker, package
 * size limit, transfer time limit, free space and how a program is started. Most getters return a
 * value set through the matching setter, and otherwise fall back to the build settings or the
 * system. All overrides live in one function-local static that the getters and setters share.
 * Passing an empty optional to a setter restores the default.
 */
#include "online/UpdateConfig.h"

#include "BuildSettings.h"
#include "online/UpdateManifest.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QStorageInfo>

#include <algorithm>
#include <limits>

#include <utility>

namespace {

// An empty member means the default is used; an empty starter means QProcess starts the program.
struct Overrides {
    std::optional<QString> serverBaseUrl;
    std::optional<QByteArray> publicKey;
    std::optional<QString> programFile;
    std::optional<QString> unpacker;
    std::optional<int> transferTimeLimitMs;
    std::optional<qint64> freeBytes;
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
    // The build settings hold the key as hex text, which is decoded to bytes here.
    return QByteArray::fromHex(QByteArray(BuildSettings::UpdatePublicKey));
}

QString ProgramFile()
{
    if (overrides().programFile)
        return *overrides().programFile;
    const QString running = QCoreApplication::applicationFilePath();
    // When the running program's path is unknown, the program name is resolved in the current
    // folder.
    return running.isEmpty()
               ? QDir::current().absoluteFilePath(QLatin1String(BuildSettings::ProgramName))
               : running;
}

QString Unpacker()
{
    if (overrides().unpacker)
        return *overrides().unpacker;
    // Empty when no 7z is found on the search path.
    return QStandardPaths::findExecutable(QStringLiteral("7z"));
}

qint64 PackageMaxBytes()
{
    return BuildSettings::UpdatePackageMaxBytes;
}

int TransferTimeLimitMs(qint64 bytes)
{
    if (overrides().transferTimeLimitMs)
        return *overrides().transferTimeLimitMs;
    constexpr qint64 floorMs = 2 * 60 * 1000;
    constexpr qint64 bytesPerSecond = 8 * 1024;
    // Two minutes plus one second per whole 8 KiB. A 64 KiB manifest gets 120000 + 8 * 1000 =
    // 128000 ms. Negative sizes count as zero, and the result is capped at int's maximum.
    const qint64 ms = floorMs + std::max<qint64>(bytes, 0) / bytesPerSecond * 1000;
    return static_cast<int>(std::min<qint64>(ms, std::numeric_limits<int>::max()));
}

qint64 FreeBytes(const QString &folder)
{
    if (overrides().freeBytes)
        return *overrides().freeBytes;
    const QStorageInfo storage(folder);
    // -1 when the folder's storage can't be read; DownloadUpdateFile then skips its space check.
    return storage.isValid() ? storage.bytesAvailable() : -1;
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

void SetTransferTimeLimitMs(std::optional<int> ms)
{
    overrides().transferTimeLimitMs = ms;
}

void SetFreeBytes(std::optional<qint64> bytes)
{
    overrides().freeBytes = bytes;
}

Starter SetStarter(Starter starter)
{
    // Returns the previous starter so that the caller can put it back.
    return std::exchange(overrides().starter, std::move(starter));
}

} // namespace UpdateConfig
