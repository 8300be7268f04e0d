#include "platform/Paths.h"

#include <QDir>
#include <QStandardPaths>

namespace {
const QString kProgram = QStringLiteral("SolvarenkoX");

QString xdgFolder(const char *variable, const QString &fallbackBelowHome)
{
    QString base = qEnvironmentVariable(variable);
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QLatin1Char('/') + fallbackBelowHome;
    return QDir::cleanPath(base + QLatin1Char('/') + kProgram);
}
} // namespace

namespace Paths {

QString settingsFolder()
{
    return xdgFolder("XDG_CONFIG_HOME", QStringLiteral(".config"));
}

QString settingsFile()
{
    return settingsFolder() + QStringLiteral("/SolvarenkoX.INI");
}

QString workingFolder()
{
    return xdgFolder("XDG_DATA_HOME", QStringLiteral(".local/share"));
}

QString inWorkingFolder(const QString &fileName)
{
    if (QDir::isAbsolutePath(fileName))
        return fileName;
    return workingFolder() + QLatin1Char('/') + fileName;
}

bool enterWorkingFolder()
{
    const QString folder = workingFolder();
    if (!QDir().mkpath(folder))
        return false;
    return QDir::setCurrent(folder);
}

} // namespace Paths
