#pragma once
// While a welding protocol is being built or previewed (or waits to be), the
// commands that start another are disabled and the builder refuses a second
// one. Guards nest; the last one to end puts the commands back as they were.

#include <QPointer>

class QAction;
class QToolButton;
class TMForm;

class ProtocolRunGuard {
public:
    explicit ProtocolRunGuard(TMForm *form);
    ~ProtocolRunGuard();
    ProtocolRunGuard(const ProtocolRunGuard &) = delete;
    ProtocolRunGuard &operator=(const ProtocolRunGuard &) = delete;

private:
    QPointer<TMForm> form_;
    QPointer<QAction> menuItem_;
    QPointer<QToolButton> button_;
    bool menuItemWasEnabled_ = false;
    bool buttonWasEnabled_ = false;
    bool outermost_ = false;
};
