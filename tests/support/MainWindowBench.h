#pragma once
// A main window that asks its questions of scripted prompts, in a temporary
// working folder of its own: what the tests of the main window's commands
// start from. The folder is the current one while the bench lives; the
// previous one comes back afterwards.

#include "ScriptedPrompts.h"
#include "app/Mainform.h"

#include <QDir>
#include <QTemporaryDir>
#include <memory>

struct MainWindowBench {
    MainWindowBench()
        : promptsGuard(ScriptedPrompts::install(asked)), previousFolder(QDir::currentPath())
    {
        if (!dir.isValid() || !QDir::setCurrent(dir.path()))
            qFatal("no temporary working folder");
        window = std::make_unique<TMForm>();
    }
    ~MainWindowBench()
    {
        window.reset();
        QDir::setCurrent(previousFolder);
    }
    MainWindowBench(const MainWindowBench &) = delete;
    MainWindowBench &operator=(const MainWindowBench &) = delete;

    // A file of the working folder.
    QString path(const QString &name) const { return dir.filePath(name); }

    ScriptedPrompts *asked = nullptr;
    std::unique_ptr<ScriptedPrompts::Guard> promptsGuard;
    QTemporaryDir dir;
    QString previousFolder;
    std::unique_ptr<TMForm> window;
};
