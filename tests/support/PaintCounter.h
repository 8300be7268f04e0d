#pragma once
// Counts the paints of one widget: what a change repaints, and what it leaves
// alone.

#include <QEvent>
#include <QObject>
#include <QWidget>

class PaintCounter final : public QObject {
public:
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};
