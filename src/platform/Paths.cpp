/*
 * Builds the settings and working folder paths from the XDG variables, with defaults below the
 * home folder, and can create and enter the working folder.
 */
#include "platform/Paths.h"

#include "BuildSettings.h"

#include <QDir>

namespace {

QString xdgFolder(const char *variable, const QString &fallbackBelowHome)
{
    QString base = qEnvironmentVariable(variable);
    // An unset or relative value is ignored: XDG_CONFIG_HOME set to "cfg" gives ~/.config plus the
    // program's name.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QLatin1Char('/') + fallbackBelowHome;
    return QDir::cleanPath(base + QLatin1Char('/') + QLatin1String(BuildSettings::ProgramName));
}
} // namespace

namespace Paths {

QString settingsFolder()
{
    return xdgFolder("XDG_CONFIG_HOME", QStringLiteral(".config"));
}

QString settingsFile()
{
    return settingsFolder() + QLatin1Char('/') + QLatin1String(BuildSettings::ProgramName)
           + QStringLiteral(".INI");
}

QString workingFolder()
{
    return xdgFolder("XDG_DATA_HOME", QStringLiteral(".local/share"));
}

bool enterWorkingFolder()
{
    const QString folder = workingFolder();
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        return false;
    return QDir::setCurrent(folder);
}

} // namespace Paths
