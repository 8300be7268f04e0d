#include "transfers/ExchangeGuard.h"

#include <QMenu>
#include <QObject>

namespace {

// What carries the enabled state of a command: a menu shows its menu action
// in the menu bar.
QObject *enabler(QObject *command)
{
    if (auto *menu = qobject_cast<QMenu *>(command))
        return menu->menuAction();
    return command;
}

} // namespace

void ExchangeLock::setCommands(const QList<QObject *> &commands)
{
    commands_.clear();
    for (QObject *c : commands)
        addCommand(c);
}

void ExchangeLock::addCommand(QObject *command)
{
    if (QObject *e = command ? enabler(command) : nullptr)
        commands_.append(e);
}

void ExchangeLock::acquire()
{
    if (depth_++ > 0)
        return;
    saved_.clear();
    for (const QPointer<QObject> &c : std::as_const(commands_)) {
        if (!c)
            continue;
        saved_.append({c, c->property("enabled").toBool()});
        c->setProperty("enabled", false);
    }
}

void ExchangeLock::release()
{
    if (--depth_ > 0)
        return;
    for (const Saved &s : std::as_const(saved_))
        if (s.object)
            s.object->setProperty("enabled", s.enabled);
    saved_.clear();
    // What the commands offer follows what the exchange left (connection, table).
    if (onRelease_)
        onRelease_();
}

void ExchangeLock::reapply()
{
    if (depth_ == 0)
        return;
    for (const QPointer<QObject> &c : std::as_const(commands_))
        if (c)
            c->setProperty("enabled", false);
}
