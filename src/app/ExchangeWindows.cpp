#include "app/ExchangeWindows.h"

#include "link/LinkInputWatch.h"
#include "link/LinkSession.h"
#include "platform/Prompts.h"
#include "texts/ControlTexts.h"
#include "transfers/PobieranieDanych.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

#include <algorithm>

namespace {
// The windows' work runs in a wait on the link that has time for it (by what
// it took lately, and this much more), or in one that comes after these many
// milliseconds without it whatever its time; between a reply and the next
// request only when no wait has run it for the longest time (an exchange that
// never waits).
constexpr int SpareMarginMs = 2;
constexpr int OverdueEventsMs = 1000 / 15;
constexpr int StopEventsMs = 100;
// The progress bar moves a few times a second, as the table's rows come: each
// step paints what lies under it too.
constexpr int ProgressFrameMs = 1000 / 5;
} // namespace

WindowProgress::WindowProgress(QProgressBar *bar, LogLine log, Stopped stopped)
    : bar_(bar), log_(std::move(log)), stopped_(std::move(stopped))
{
}

WindowProgress::~WindowProgress()
{
    if (session_)
        session_->setIdle({});
    showProgress();
}

void WindowProgress::keepWindowsLive(LinkSession &session)
{
    session_ = &session;
    session.setIdle([this](int spareMs) {
        const bool overdue = !sinceEvents_.isValid() || sinceEvents_.elapsed() >= OverdueEventsMs;
        if (spareMs == 0 || overdue || spareMs >= eventsCostMs_ + SpareMarginMs)
            runEvents();
    });
}

void WindowProgress::runEvents()
{
    QElapsedTimer took;
    took.start();
    if (!sinceShown_.isValid() || sinceShown_.elapsed() >= ProgressFrameMs) {
        showProgress();
        sinceShown_.start();
    }
    QApplication::processEvents();
    sinceEvents_.start();
    // What a run costs: the longest lately, forgotten by a quarter each run.
    eventsCostMs_ = std::max(int(took.elapsed()), eventsCostMs_ - (eventsCostMs_ + 3) / 4);
}

void WindowProgress::showProgress()
{
    if (!bar_ || value_ < 0)
        return;
    // A progress bar paints itself at once for each new value (on a display,
    // a trip to the screen of its own); held, it is painted with the rest of
    // the window when the window paints next.
    bar_->setUpdatesEnabled(false);
    bar_->setMaximum(maximum_);
    bar_->setValue(value_);
    bar_->setUpdatesEnabled(true);
    value_ = -1;
}

void WindowProgress::showActivity(const TextPair &text)
{
    if (!FPobieranieDanych)
        return;
    if (FPobieranieDanych->isHidden())
        FPobieranieDanych->show();
    FPobieranieDanych->Panel1->setText(uiText(text));
}

void WindowProgress::setProgress(int value, int maximum)
{
    if (!bar_)
        return;
    value_ = value;
    maximum_ = maximum;
    if (!session_)
        showProgress(); // else when the windows run next
}

bool WindowProgress::stopRequested()
{
    if (!session_ || !sinceEvents_.isValid() || sinceEvents_.elapsed() >= StopEventsMs)
        runEvents();
    if (stopped_)
        return stopped_();
    return FPobieranieDanych && FPobieranieDanych->CancelRequested();
}

void WindowProgress::welderNotResponding()
{
    SignalWelderNotResponding();
}

void WindowProgress::logLine(const QString &line)
{
    if (log_)
        log_(line);
}

Prompt::Button WindowQuestions::ask(Prompt::Kind kind, const TextPair &text, int buttons)
{
    return prompts().ask(parent_, kind, uiText(text), buttons);
}

void ShowSkippedRecords(QWidget *parent, const TextPair &text, const QList<int> &numbers)
{
    if (numbers.isEmpty())
        return;
    QStringList listed;
    for (const int number : numbers)
        listed << QString::number(number);
    showWarning(parent, uiText(text).arg(numbers.size()).arg(listed.join(QStringLiteral(", "))));
}

void CloseProgressWindow()
{
    if (FPobieranieDanych)
        FPobieranieDanych->close();
}

TransferTimers::TransferTimers(LinkInputWatch *stream, QTimer *status)
    : stream_(stream), status_(status)
{
    stream_->stop();
}

TransferTimers::~TransferTimers()
{
    stream_->start();
    status_->start();
}
