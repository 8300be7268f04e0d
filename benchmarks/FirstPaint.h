#pragma once
// The start-up benchmark's end mark, shared by the program's case and the bare
// window's: installed as an event filter on the main window, it prints
// "painted" at the window's first paint and ends the process there, so what
// comes after the first paint is not measured.

#include <QEvent>
#include <QObject>
#include <cstdio>
#include <cstdlib>

class FirstPaint final : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            std::printf("painted\n");
            std::fflush(stdout);
            std::_Exit(0);
        }
        return QObject::eventFilter(watched, event);
    }
};
