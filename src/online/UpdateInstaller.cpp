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

namespace {

// One file the installation replaces: the file in place, its moved-aside
// copy and the new one from the package.
struct Replaced {
    QString target, aside, incoming;
    bool hadOld = false; // there was a file in place, now moved aside
    bool placed = false; // the new file is in place
};

bool existsOrLinks(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// Takes back what the installation did to `files`: the new files go, the
// moved-aside ones come back. False when one can't be put back.
bool rollBack(QList<Replaced> &files)
{
    bool restored = true;
    for (Replaced &f : files) {
        if (f.placed)
            QFile::remove(f.target);
        f.placed = false;
        if (!f.hadOld)
            continue;
        QFile moved(f.aside);
        if (!moved.rename(f.target)) {
            LogEvent(QStringLiteral("Unzipping fails!Cannot restore ")
                     + QFileInfo(f.aside).fileName() + QStringLiteral(" to ")
                     + QFileInfo(f.target).fileName() + QStringLiteral(": ") + moved.errorString());
            restored = false;
            continue;
        }
        f.hadOld = false;
    }
    return restored;
}

} // namespace

Result Install(const QString &packagePath, const QString &programFile,
               const QStringList &moduleFiles, const QString &unpacker, const QString &versionLabel,
               QStringList *missing)
{
    const QString unpackerName = QStringLiteral("7z");
    if (unpacker.isEmpty() || !QFileInfo(unpacker).isExecutable()) {
        LogEvent(QStringLiteral("Unzipper ") + unpackerName + QStringLiteral(" does not exist!"));
        return UnpackerMissing;
    }

    const QFileInfo program(programFile);
    const QString programName = program.fileName();
    const QString packageName = QFileInfo(packagePath).fileName();
    const QString unzipFailed = QStringLiteral("Unzipping ") + packageName
                                + QStringLiteral(" fails! Restoring previous version: ")
                                + versionLabel + QStringLiteral(" of the application!");

    // Unpacked beside the program, so the new files move into place by a rename.
    QTemporaryDir unpacked(program.dir().filePath(QStringLiteral(".") + programName
                                                  + QStringLiteral("-update-XXXXXX")));
    if (!unpacked.isValid()) {
        LogEvent(QStringLiteral("Cannot create a folder beside ") + programName
                 + QStringLiteral(" to unpack the update: ") + unpacked.errorString());
        return CannotMoveAside;
    }
    const bool unpackedOk = unpack(unpacker, packagePath, unpacked.path());
    const auto inPackage = [&unpacked](const QString &name) {
        const QFileInfo fresh(unpacked.filePath(name));
        return fresh.isFile() && !fresh.isSymLink();
    };
    if (!unpackedOk || !inPackage(programName)) {
        LogEvent(unzipFailed);
        return UnpackFailed;
    }
    QStringList lacking;
    for (const QString &module : moduleFiles)
        if (!inPackage(module))
            lacking << module;
    if (!lacking.isEmpty()) {
        LogEvent(QStringLiteral("Update package ") + packageName
                 + QStringLiteral(" lacks the program's modules ")
                 + lacking.join(QStringLiteral(", ")) + QStringLiteral(": nothing was replaced"));
        if (missing)
            *missing = lacking;
        return ModulesMissing;
    }

    // The program first: without it in place nothing else is touched.
    QList<Replaced> files;
    for (const QString &name : QStringList{programName} + moduleFiles) {
        const QString target = program.dir().filePath(name);
        files.append({target, MovedAsideName(target), unpacked.filePath(name)});
    }
    for (Replaced &f : files) {
        // A module the old installation lacked has nothing to move aside.
        if (&f != &files.front() && !existsOrLinks(f.target))
            continue;
        if (existsOrLinks(f.aside))
            QFile::remove(f.aside);
        QFile current(f.target);
        if (!current.rename(f.aside)) {
            LogEvent(QStringLiteral("Cannot rename ") + QFileInfo(f.target).fileName()
                     + QStringLiteral(" to ") + QFileInfo(f.aside).fileName() + QStringLiteral(": ")
                     + current.errorString());
            return rollBack(files) ? CannotMoveAside : CannotRestore;
        }
        f.hadOld = true;
    }

    const QFile::Permissions programPermissions = QFile::permissions(files.front().aside);
    for (Replaced &f : files) {
        QFile incoming(f.incoming);
        incoming.setPermissions(f.hadOld ? QFile::permissions(f.aside) : programPermissions);
        if (!incoming.rename(f.target)) {
            LogEvent(QStringLiteral("Cannot put the new ") + QFileInfo(f.target).fileName()
                     + QStringLiteral(" in place: ") + incoming.errorString());
            if (!rollBack(files))
                return CannotRestore;
            LogEvent(unzipFailed);
            return UnpackFailed;
        }
        f.placed = true;
    }
    return Installed;
}

} // namespace UpdateInstaller
