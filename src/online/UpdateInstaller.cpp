#include "online/UpdateInstaller.h"

#include "util/EventLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace UpdateInstaller {

QString MovedAsideName(const QString &programFile)
{
    const QFileInfo info(programFile);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".old"));
}

namespace {

// Runs the unpacker: every file of the archive, without its folders, into
// `folder`, overwriting without questions. True when it ran and ended without
// an error (7z: 0 done, 1 warnings only).
bool unpack(const QString &unpacker, const QString &packagePath, const QString &folder)
{
    QProcess p;
    p.setProgram(unpacker);
    p.setArguments({QStringLiteral("e"), QStringLiteral("-aoa"), QStringLiteral("-y"),
                    QStringLiteral("-bd"), QStringLiteral("-o") + folder, QStringLiteral("--"),
                    QFileInfo(packagePath).absoluteFilePath()});
    p.setStandardInputFile(QProcess::nullDevice());
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start();
    if (!p.waitForStarted())
        return false;
    if (!p.waitForFinished(UnpackTimeoutMs)) {
        p.kill();
        p.waitForFinished();
        return false;
    }
    return p.exitStatus() == QProcess::NormalExit && (p.exitCode() == 0 || p.exitCode() == 1);
}

} // namespace

Result Install(const QString &packagePath, const QString &programFile, const QString &unpacker,
               const QString &versionLabel)
{
    const QString unpackerName = QStringLiteral("7z");
    if (unpacker.isEmpty() || !QFileInfo(unpacker).isExecutable()) {
        LogEvent(QStringLiteral("Unzipper ") + unpackerName + QStringLiteral(" does not exist!"));
        return UnpackerMissing;
    }

    const QFileInfo program(programFile);
    const QString programName = program.fileName();
    const QString oldFile = MovedAsideName(programFile);
    const QString oldName = QFileInfo(oldFile).fileName();
    const QString packageName = QFileInfo(packagePath).fileName();
    const QString unzipFailed = QStringLiteral("Unzipping ") + packageName
                                + QStringLiteral(" fails! Restoring previous version: ")
                                + versionLabel + QStringLiteral(" of the application!");

    // Unpacked beside the program, so the new file moves into place by a rename.
    QTemporaryDir unpacked(program.dir().filePath(QStringLiteral(".") + programName
                                                  + QStringLiteral("-update-XXXXXX")));
    if (!unpacked.isValid()) {
        LogEvent(QStringLiteral("Cannot create a folder beside ") + programName
                 + QStringLiteral(" to unpack the update: ") + unpacked.errorString());
        return CannotMoveAside;
    }
    const QString newFile = unpacked.filePath(programName);
    const bool unpackedOk = unpack(unpacker, packagePath, unpacked.path());
    const QFileInfo fresh(newFile);
    if (!unpackedOk || !fresh.isFile() || fresh.isSymLink()) {
        LogEvent(unzipFailed);
        return UnpackFailed;
    }

    if (QFileInfo::exists(oldFile) || QFileInfo(oldFile).isSymLink())
        QFile::remove(oldFile);
    QFile current(programFile);
    if (!current.rename(oldFile)) {
        LogEvent(QStringLiteral("Cannot rename ") + programName + QStringLiteral(" to ") + oldName
                 + QStringLiteral(": ") + current.errorString());
        return CannotMoveAside;
    }

    QFile incoming(newFile);
    incoming.setPermissions(QFile::permissions(oldFile));
    if (incoming.rename(programFile))
        return Installed;

    QFile moved(oldFile);
    if (!moved.rename(programFile)) {
        LogEvent(QStringLiteral("Unzipping fails!Cannot restore ") + oldName
                 + QStringLiteral(" to ") + programName + QStringLiteral(": ")
                 + moved.errorString());
        return CannotRestore;
    }
    LogEvent(unzipFailed);
    return UnpackFailed;
}

} // namespace UpdateInstaller
