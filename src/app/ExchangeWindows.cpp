#include "app/ExchangeWindows.h"

#include "link/LinkSession.h"
#include "platform/Prompts.h"
#include "texts/ControlTexts.h"
#include "transfers/PobieranieDanych.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

namespace {
// While the link is waited on, the event loop runs at most this often; between
// a reply and the next request only when it has not run for the longer time
// (an exchange that never waits).
constexpr int IdleEventsMs = 4;
constexpr int StopEventsMs = 100;
// The progress bar moves at most at a screen rate: each step paints what lies
// under it too.
constexpr int ScreenFrameMs = 1000 / 30;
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
    session.setIdle([this] {
        if (!sinceEvents_.isValid() || sinceEvents_.elapsed() >= IdleEventsMs)
            runEvents();
    });
}

void WindowProgress::runEvents()
{
    if (!sinceShown_.isValid() || sinceShown_.elapsed() >= ScreenFrameMs) {
        showProgress();
        sinceShown_.start();
    }
    QApplication::processEvents();
    sinceEvents_.start();
}

void WindowProgress::showProgress()
{
    if (!bar_ || value_ < 0)
        return;
    bar_->setMaximum(maximum_);
    bar_->setValue(value_);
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

TransferTimers::TransferTimers(QTimer *stream, QTimer *status) : stream_(stream), status_(status)
{
    stream_->stop();
}

TransferTimers::~TransferTimers()
{
    stream_->start();
    status_->start();
}
