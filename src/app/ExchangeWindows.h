#pragma once
// The program's windows as an exchange with the welder sees them: the
// progress window shows its activities and the red no-reply display; the
// steps go to a progress bar, the log lines to a window's log, and the stop
// request comes from the progress window's cancel button unless the exchange
// has a stop of its own (the search window's abort); questions are the
// program's message boxes.

#include "link/ExchangeSeams.h"

#include <QElapsedTimer>
#include <QList>
#include <functional>

class LinkSession;
class QProgressBar;
class QTimer;
class LinkInputWatch;
class QWidget;

class WindowProgress final : public ExchangeProgress {
public:
    using LogLine = std::function<void(const QString &line)>;
    using Stopped = std::function<bool()>;
    // Steps on `bar` (none: not shown), log lines to `log` (none: dropped),
    // the stop request from `stopped` (none: the progress window's cancel button).
    explicit WindowProgress(QProgressBar *bar = nullptr, LogLine log = {}, Stopped stopped = {});
    ~WindowProgress() override;

    // For a long exchange: the windows do their work while `session` waits
    // for the welder and has time for it (a reply still on the line, or a
    // quiet link), not between a reply and the next request, and the progress
    // bar moves from there too.
    void keepWindowsLive(LinkSession &session);

    void showActivity(const TextPair &text) override;
    void setProgress(int value, int maximum) override;
    bool stopRequested() override;
    void welderNotResponding() override;
    void logLine(const QString &line) override;

private:
    void runEvents();
    void showProgress();

    QProgressBar *bar_;
    LogLine log_;
    Stopped stopped_;
    LinkSession *session_ = nullptr;
    QElapsedTimer sinceEvents_, sinceShown_;
    int value_ = -1, maximum_ = 0; // the progress not shown yet
    int eventsCostMs_ = 0;         // what running the windows took lately
};

class WindowQuestions final : public ExchangeQuestions {
public:
    explicit WindowQuestions(QWidget *parent) : parent_(parent) {}
    Prompt::Button ask(Prompt::Kind kind, const TextPair &text, int buttons) override;

private:
    QWidget *parent_;
};

// Tells which records a transfer skipped: `text` with their count (%1) and
// their numbers (%2). Nothing when none was skipped.
void ShowSkippedRecords(QWidget *parent, const TextPair &text, const QList<int> &numbers);

// Closes the progress window when it is open.
void CloseProgressWindow();

// While a transfer runs, the text-stream receiver is stopped; every way out
// of the transfer starts it and the connection-status timer again.
class TransferTimers {
public:
    TransferTimers(LinkInputWatch *stream, QTimer *status);
    ~TransferTimers();
    TransferTimers(const TransferTimers &) = delete;
    TransferTimers &operator=(const TransferTimers &) = delete;

private:
    LinkInputWatch *stream_;
    QTimer *status_;
};
