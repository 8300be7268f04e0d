#include "platform/Module.h"

#include "util/EventLog.h"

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
        // Called from the program itself, so the program's run path applies.
        if (void *module = ::dlopen(file, RTLD_NOW | RTLD_LOCAL))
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
