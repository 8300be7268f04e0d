#pragma once
// Small helpers for tests that work on files and tables.

#include "records/GridData.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>
#include <utility>

// The bytes of tests/fixtures/<name>; a missing fixture ends the test.
inline QByteArray fixture(const char *name)
{
    QFile f(QStringLiteral(SOLVARENKO_SOURCE_DIR "/tests/fixtures/") + QLatin1String(name));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", name);
    return f.readAll();
}

// The bytes of the file at `path`; empty when it can't be read.
inline QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes `bytes` as the whole file at `path`; false when it can't be written.
inline bool writeFileBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A table of `columns` columns: an empty header row, then one row per weld.
inline GridData gridOf(int columns, const QList<QStringList> &welds)
{
    GridData g(columns, static_cast<int>(welds.size()) + 1);
    for (int r = 0; r < welds.size(); ++r)
        g.setRowCells(r + 1, welds[r]);
    return g;
}

// Limits the size of files this process may write, for the life of the guard:
// a write past it fails (EFBIG), as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit l = old_;
        l.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &l);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

// A fresh folder under the system's temporary folder that every user can
// reach (mode 0755), made the settings folder's parent (XDG_CONFIG_HOME)
// while it lives. A test that changes user (UnwritableFolder as root) keeps
// its files here: the checkout may lie in a folder only its owner enters.
class SettingsHomeInTemp {
public:
    SettingsHomeInTemp() : old_(qgetenv("XDG_CONFIG_HOME"))
    {
        QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                               | QFile::ReadGroup | QFile::ExeGroup
                                               | QFile::ReadOther | QFile::ExeOther);
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir_.path()));
    }
    ~SettingsHomeInTemp() { qputenv("XDG_CONFIG_HOME", old_); }
    SettingsHomeInTemp(const SettingsHomeInTemp &) = delete;
    SettingsHomeInTemp &operator=(const SettingsHomeInTemp &) = delete;
    bool isValid() const { return dir_.isValid(); }
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_{QDir::tempPath() + QStringLiteral("/solvarenko-test-XXXXXX")};
    QByteArray old_;
};

// While it lives, `folder` takes no new file from this process, while the
// files already in it stay writable: a settings folder the user may not write.
// Root passes folder rights, so a test run as root acts as "nobody" meanwhile
// (the folder and its files opened to everyone for that time): the folder
// must be one nobody can reach (SettingsHomeInTemp).
class UnwritableFolder {
public:
    explicit UnwritableFolder(const QString &folder)
        : folder_(folder), folderPermissions_(QFile::permissions(folder))
    {
        if (::geteuid() == 0) {
            const QDir dir(folder);
            for (const QString &name : dir.entryList(QDir::Files)) {
                const QString path = dir.filePath(name);
                files_.append({path, QFile::permissions(path)});
                QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                                | QFile::WriteGroup | QFile::ReadOther
                                                | QFile::WriteOther);
            }
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                              | QFile::ReadGroup | QFile::ExeGroup
                                              | QFile::ReadOther | QFile::ExeOther);
            asNobody_ = ::seteuid(65534) == 0;
        } else {
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        }
    }
    ~UnwritableFolder()
    {
        if (asNobody_ && ::seteuid(0) != 0)
            qFatal("cannot become root again");
        QFile::setPermissions(folder_, folderPermissions_);
        for (const auto &[path, permissions] : files_)
            QFile::setPermissions(path, permissions);
    }
    UnwritableFolder(const UnwritableFolder &) = delete;
    UnwritableFolder &operator=(const UnwritableFolder &) = delete;

private:
    QString folder_;
    QFile::Permissions folderPermissions_;
    QList<std::pair<QString, QFile::Permissions>> files_;
    bool asNobody_ = false;
};
