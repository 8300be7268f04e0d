#pragma once
// What the benchmarks that run the main window share: settings and data in a
// folder of the run's own, drawing offscreen unless a platform is named (or
// on a display, for the figures a real window changes), and prompts that
// answer nothing (a question that comes up is printed).

#include "platform/Paths.h"
#include "platform/Prompts.h"

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <unistd.h>
#include <vector>

namespace bench {

// File > Open chooses `openFile` (none: cancelled).
class SilentPrompts final : public Prompts {
public:
    explicit SilentPrompts(QString openFile = {}) : openFile_(std::move(openFile)) {}
    Prompt::Button ask(QWidget *, Prompt::Kind, const QString &text, int, Prompt::Button,
                       const std::optional<QString> &) override
    {
        std::fprintf(stderr, "unexpected question: %s\n", qPrintable(text));
        return Prompt::Ok;
    }
    QString chooseOpenFile(QWidget *, const QString &, const QString &, const QString &) override
    {
        return openFile_;
    }
    QString chooseSaveFile(QWidget *, const QString &, const QString &, const QString &) override
    {
        return {};
    }

private:
    QString openFile_;
};

// The save dialog chooses `file`; every question is answered No (do not
// open what was saved), a message is taken.
class SavePrompts final : public Prompts {
public:
    explicit SavePrompts(QString file) : file_(std::move(file)) {}
    Prompt::Button ask(QWidget *, Prompt::Kind, const QString &, int, Prompt::Button,
                       const std::optional<QString> &) override
    {
        return Prompt::No;
    }
    QString chooseOpenFile(QWidget *, const QString &, const QString &, const QString &) override
    {
        return {};
    }
    QString chooseSaveFile(QWidget *, const QString &, const QString &, const QString &) override
    {
        return file_;
    }

private:
    QString file_;
};

// The figures a run of this program with `args` prints on its last line of
// output, separated by blanks (a run of its own, for a fresh process's figures).
inline QList<double> childFigures(const QStringList &args)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), args);
    child.waitForFinished(-1);
    QList<double> figures;
    const QByteArray out = child.readAllStandardOutput().trimmed();
    for (const QByteArray &f : out.split('\n').last().split(' '))
        figures << f.toDouble();
    return figures;
}

// The conditions a figure is quoted with: the platform drawn on (the one
// QT_QPA_PLATFORM names, else offscreen) and the load average now.
inline QByteArray platformName()
{
    return qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ? QByteArray("offscreen")
                                                          : qgetenv("QT_QPA_PLATFORM");
}
inline QByteArray loadAverage()
{
    QFile load(QStringLiteral("/proc/loadavg"));
    return load.open(QIODevice::ReadOnly) ? load.readAll().left(14) : QByteArray("?");
}

// For figures that differ in a real window (memory: a display's window holds
// its graphics context and buffers): unless QT_QPA_PLATFORM names a platform,
// the program draws on the display DISPLAY names, or, without one, runs itself
// again under `xvfb-run -a` (a virtual display, of the size `screen` gives,
// e.g. "1920x1080x24", when one is given). Called first thing in main();
// false, with a message, when there is no display to be had.
inline bool drawOnDisplay(char **argv, const char *screen = nullptr)
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return true;
    if (!qEnvironmentVariableIsEmpty("DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "xcb");
        return true;
    }
    std::vector<char *> args{const_cast<char *>("xvfb-run"), const_cast<char *>("-a")};
    QByteArray server;
    if (screen) {
        server = QByteArray("-screen 0 ") + screen;
        args.push_back(const_cast<char *>("-s"));
        args.push_back(server.data());
    }
    for (char **a = argv; *a; ++a)
        args.push_back(*a);
    args.push_back(nullptr);
    ::execvp(args[0], args.data()); // returns only when xvfb-run can't be run
    std::fprintf(stderr,
                 "%s: this figure is taken in a window on a display, and there is none\n"
                 "(DISPLAY is not set, xvfb-run not found). Run it on a desktop, or with\n"
                 "    xvfb-run -a %s ...\n"
                 "or set QT_QPA_PLATFORM (offscreen: without a display's own costs).\n",
                 argv[0], argv[0]);
    return false;
}

// Made before the QApplication: the program's settings and data go to a
// temporary home that lives as long as this.
class PrivateHome {
public:
    PrivateHome()
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home_.path() + QStringLiteral("/config")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(home_.path() + QStringLiteral("/data")));
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }

private:
    QTemporaryDir home_;
};

// The start of a benchmark that runs windows: the private home, the
// application, the working folder and the silent prompts.
class WindowBench {
public:
    WindowBench(int &argc, char **argv) : app_(argc, argv)
    {
        Paths::enterWorkingFolder();
        installPrompts(std::make_unique<SilentPrompts>());
    }
    QApplication &app() { return app_; }

private:
    PrivateHome home_;
    QApplication app_;
};

} // namespace bench
