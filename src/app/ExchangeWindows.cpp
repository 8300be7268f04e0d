#include "app/ExchangeWindows.h"

#include "platform/Prompts.h"
#include "texts/ControlTexts.h"
#include "transfers/PobieranieDanych.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

WindowProgress::WindowProgress(QProgressBar *bar, LogLine log, Stopped stopped)
    : bar_(bar), log_(std::move(log)), stopped_(std::move(stopped))
{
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
    bar_->setMaximum(maximum);
    bar_->setValue(value);
}

bool WindowProgress::stopRequested()
{
    QApplication::processEvents();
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
