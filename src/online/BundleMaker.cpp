/*
 * Builds the update package by running an external script and then writes a manifest that
 * describes it. The package and manifest from an earlier run are removed first. The script is
 * started directly from the working folder with the package path as its only argument, and its
 * output is forwarded. The manifest is written only when the script exits normally with code 0 and
 * the package exists. Each failing stage returns its own outcome kind.
 */
#include "online/BundleMaker.h"

#include "online/UpdateManifest.h"
#include "util/Myutils.h"
#include "util/SafeSave.h"

#include <QDir>
#include <QFile>
#include <QProcess>

BundleOutcome MakeBundleAndManifest(const QString &serverBaseUrl)
{
    const QString folder = QLatin1String(UpdateNames::BundleOutputFolder);
    const QString packageName = BundlePackageName();
    const QString packagePath = folder + QLatin1Char('/') + packageName;
    const QString manifestPath =
        folder + QLatin1Char('/') + QLatin1String(UpdateNames::BundleManifestName);
    // Deleting the old outputs first means any package found later was written by this run, so a
    // script that exits 0 without writing one is caught by the size check below.
    QFile::remove(packagePath);
    QFile::remove(manifestPath);
    QDir().mkpath(folder);

    BundleOutcome outcome;
    QProcess script;
    script.setProgram(QDir::current().absoluteFilePath(QLatin1String(UpdateNames::BundleScript)));
    script.setArguments({packagePath});
    script.setProcessChannelMode(QProcess::ForwardedChannels);
    script.start();
    if (!script.waitForStarted()) {
        outcome.kind = BundleOutcome::ScriptNotStarted;
        outcome.detail = script.errorString();
        return outcome;
    }
    script.waitForFinished(-1);
    // A crash counts as exit code -1, so it always ends as ScriptFailed even when exitCode()
    // happens to be 0.
    outcome.exitCode = script.exitStatus() == QProcess::NormalExit ? script.exitCode() : -1;
    if (outcome.exitCode != 0) {
        outcome.kind = BundleOutcome::ScriptFailed;
        return outcome;
    }

    // A negative size is taken to mean there is no package.
    const qint64 size = GetFileSizeByName(packagePath);
    if (size < 0) {
        outcome.kind = BundleOutcome::ManifestFailed;
        outcome.detail = QStringLiteral("no package ") + packagePath;
        return outcome;
    }
    const SafeSaveResult saved =
        SaveFileSafely(manifestPath, SolvarenkoManifestText(RunningVersionText(), packageName, size,
                                                            serverBaseUrl));
    if (!saved.ok()) {
        outcome.kind = BundleOutcome::ManifestFailed;
        outcome.detail = saved.reason;
        return outcome;
    }
    outcome.kind = BundleOutcome::Made;
    return outcome;
}
