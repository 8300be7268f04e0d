#pragma once
// Update packages for the update tests: zips made by 7z.

#include <QByteArray>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A zip of `files` (name: bytes), made by 7z in a folder under `scratch`.
inline QByteArray ZipOf(const QString &scratch, const QMap<QString, QByteArray> &files)
{
    QTemporaryDir dir(scratch + QStringLiteral("/zip-XXXXXX"));
    QStringList args{QStringLiteral("a"), QStringLiteral("-tzip"), QStringLiteral("-bd"),
                     QStringLiteral("out.zip")};
    for (auto it = files.begin(); it != files.end(); ++it) {
        QFile f(dir.filePath(it.key()));
        if (!f.open(QIODevice::WriteOnly) || f.write(it.value()) != it.value().size())
            qFatal("cannot write a file to zip");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        args << it.key();
    }
    QProcess zip;
    zip.setWorkingDirectory(dir.path());
    zip.setStandardOutputFile(QProcess::nullDevice());
    zip.start(QStringLiteral("7z"), args);
    if (!zip.waitForFinished(20000) || zip.exitCode() != 0)
        qFatal("7z could not make a zip");
    QFile out(dir.filePath(QStringLiteral("out.zip")));
    return out.open(QIODevice::ReadOnly) ? out.readAll() : QByteArray();
}
