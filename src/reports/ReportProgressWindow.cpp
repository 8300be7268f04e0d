#include "reports/ReportProgressWindow.h"

#include "app/ExchangeWindows.h"
#include "transfers/PobieranieDanych.h"

#include <QApplication>
#include <QProgressBar>

namespace {

// How often the windows run and the bar moves: each look paints.
constexpr int LookEveryMs = 40;

} // namespace

ReportProgressWindow::ReportProgressWindow(QProgressBar *bar, const TextPair &activity)
    : bar_(bar), shown_(FPobieranieDanych)
{
    if (!shown_)
        return;
    opened_ = shown_->isHidden();
    if (opened_)
        shown_->setWindowModality(Qt::ApplicationModal);
    WindowProgress(bar_).showActivity(activity);
    if (bar_)
        bar_->show();
}

ReportProgressWindow::~ReportProgressWindow()
{
    if (opened_ && shown_) {
        shown_->close();
        shown_->setWindowModality(Qt::NonModal);
    }
}

bool ReportProgressWindow::available()
{
    return FPobieranieDanych != nullptr;
}

bool ReportProgressWindow::goOn(int done, int total)
{
    // The windows run and the bar moves after the first piece, then at about
    // a screen rate, not after every piece.
    if (stopped_ || (sinceLook_.isValid() && sinceLook_.elapsed() < LookEveryMs))
        return !stopped_;
    sinceLook_.start();
    WindowProgress progress(bar_);
    progress.setProgress(done, total);
    // Closing the window (shown from the start) stops the work as its cancel does.
    stopped_ = progress.stopRequested() || !shown_ || shown_->isHidden();
    return !stopped_;
}

void ReportProgressWindow::meanwhile()
{
    QApplication::processEvents();
}
