#pragma once
// While a search or a transfer talks to the welder, the commands that would
// start another exchange are disabled: the long exchanges let the windows
// work between their steps, and a second exchange started from there would
// interleave its frames with the first.
//
// The main window owns one ExchangeLock holding the list of those commands;
// an ExchangeGuard holds the lock for the life of one exchange. Guards nest;
// the outermost one puts the commands back as they were and runs the
// release action (the main window refreshes what its commands offer).

#include <QList>
#include <QPointer>
#include <functional>

class QObject;

class ExchangeLock {
public:
    // The commands an exchange disables: actions, buttons and menus.
    void setCommands(const QList<QObject *> &commands);
    void addCommand(QObject *command);
    // Runs when the outermost guard ends.
    void setOnRelease(std::function<void()> action) { onRelease_ = std::move(action); }

    // True while a guard holds the lock: handlers started by the user return at once.
    bool active() const { return depth_ > 0; }
    // Disables the commands again (after something re-enabled them, such as
    // the refresh of the window texts).
    void reapply();

private:
    friend class ExchangeGuard;
    void acquire();
    void release();

    struct Saved {
        QPointer<QObject> object;
        bool enabled;
    };
    QList<QPointer<QObject>> commands_;
    QList<Saved> saved_;
    int depth_ = 0;
    std::function<void()> onRelease_;
};

class ExchangeGuard {
public:
    explicit ExchangeGuard(ExchangeLock &lock) : lock_(lock) { lock_.acquire(); }
    ~ExchangeGuard() { lock_.release(); }
    ExchangeGuard(const ExchangeGuard &) = delete;
    ExchangeGuard &operator=(const ExchangeGuard &) = delete;

private:
    ExchangeLock &lock_;
};
