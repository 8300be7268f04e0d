#pragma once
// While a search or a transfer talks to the welder, the commands that would
// start another exchange are disabled: the long exchanges process window
// messages between their steps, and a second exchange started from there
// would interleave its frames with the first. Guards nest; the outermost
// one puts the commands back as they were.

#include <QList>
#include <QPointer>

class TMForm;

class ExchangeGuard {
public:
    explicit ExchangeGuard(TMForm *form);
    ~ExchangeGuard();
    ExchangeGuard(const ExchangeGuard &) = delete;
    ExchangeGuard &operator=(const ExchangeGuard &) = delete;

    // True while any guard lives: command handlers started by the user return at once.
    static bool active();
    // Disables the commands again (after something re-enabled them, such as
    // the refresh of the window texts).
    static void reapply();
};
