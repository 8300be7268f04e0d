#include "platform/Module.h"

#include "BuildSettings.h"
#include "util/EventLog.h"

#include <QFileInfo>
#include <QHash>

#include <dlfcn.h>

void *ModuleEntry(const char *file, const char *entry, QString *error)
{
    struct Loaded {
        void *address = nullptr;
        QString error;
    };
    // One try per entry: a module that failed once is not loaded again.
    static QHash<QByteArray, Loaded> loaded;
    const QByteArray key = QByteArray(file) + '\0' + entry;
    auto found = loaded.find(key);
    if (found == loaded.end()) {
        Loaded result;
        // By its full name in the modules' folder, where the program's run
        // path points: a run-path search by the bare name depends on who
        // calls dlopen, and a preloaded library that wraps it (a sanitizer's
        // runtime) has no run path of its own. Elsewhere, the run path.
        const QString inFolder =
            QString::fromUtf8(BuildSettings::ModuleFolder) + u'/' + QString::fromLatin1(file);
        const QByteArray name =
            QFileInfo::exists(inFolder) ? QFile::encodeName(inFolder) : QByteArray(file);
        if (void *module = ::dlopen(name.constData(), RTLD_NOW | RTLD_LOCAL))
            result.address = ::dlsym(module, entry);
        if (!result.address) {
            const char *why = ::dlerror();
            result.error = why ? QString::fromLocal8Bit(why)
                               : QString::fromLatin1(file) + QStringLiteral(": no ")
                                     + QString::fromLatin1(entry);
            LogEvent(QStringLiteral("Module not loaded: ") + result.error);
        }
        found = loaded.insert(key, result);
    }
    if (!found->address && error)
        *error = found->error;
    return found->address;
}
