#include "platform/Module.h"

#include "util/EventLog.h"

#include <QFileInfo>
#include <QHash>
#include <QMutex>

#include <dlfcn.h>

QString ModuleFolder()
{
    // The link names the program file even after an update has moved it
    // aside (or deleted it): its folder is still the program's.
    static const QString folder =
        QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).path();
    return folder;
}

void *ModuleEntry(const char *file, const char *entry, QString *error)
{
    struct Loaded {
        void *address = nullptr;
        QString error;
    };
    // One try per entry: a module that failed once is not loaded again. The
    // table is shared by the threads that load (a module loaded in the
    // background); the loading itself runs outside the lock.
    static QMutex lock;
    static QHash<QByteArray, Loaded> loaded;
    const QByteArray key = QByteArray(file) + '\0' + entry;
    QMutexLocker hold(&lock);
    auto found = loaded.find(key);
    if (found == loaded.end()) {
        hold.unlock();
        Loaded result;
        // By its full name beside the program: a search by the bare name
        // would depend on who calls dlopen (a sanitizer's runtime that wraps
        // it has no run path of its own) and on LD_LIBRARY_PATH, where an
        // empty entry means the working folder.
        const QByteArray name =
            QFile::encodeName(ModuleFolder() + u'/' + QString::fromLatin1(file));
        if (void *module = ::dlopen(name.constData(), RTLD_NOW | RTLD_LOCAL))
            result.address = ::dlsym(module, entry);
        if (!result.address) {
            const char *why = ::dlerror();
            result.error = why ? QString::fromLocal8Bit(why)
                               : QString::fromLatin1(file) + QStringLiteral(": no ")
                                     + QString::fromLatin1(entry);
            LogEvent(QStringLiteral("Module not loaded: ") + result.error);
        }
        hold.relock();
        found = loaded.find(key); // another thread may have been first
        if (found == loaded.end())
            found = loaded.insert(key, result);
    }
    const Loaded entryFound = *found;
    hold.unlock();
    if (!entryFound.address && error)
        *error = entryFound.error;
    return entryFound.address;
}
