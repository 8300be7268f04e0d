#pragma once
// How an exchange with the welder shows what it does and hears the user. In
// the program the progress window, the search window and the message boxes
// answer; tests answer with recording stand-ins. An exchange calls
// stopRequested() between its steps (ports of the search, welds of a
// transfer), which is also where the windows get to work.

#include "platform/Prompt.h"

#include <QString>

struct TextPair;

class ExchangeProgress {
public:
    virtual ~ExchangeProgress() = default;
    // What is being done, in the progress window (shown first when hidden).
    virtual void showActivity(const TextPair &text) = 0;
    // How far the exchange has come, out of `maximum` steps.
    virtual void setProgress(int value, int maximum) = 0;
    // Between steps: lets the windows work; true once the user asked to stop.
    virtual bool stopRequested() = 0;
    // The welder did not answer: the red no-reply display.
    virtual void welderNotResponding() = 0;
    // A line of the exchange's own log (the ports the search tried).
    virtual void logLine(const QString &line) = 0;
};

class ExchangeQuestions {
public:
    virtual ~ExchangeQuestions() = default;
    // A modal question in the interface language; one of `buttons` comes back.
    virtual Prompt::Button ask(Prompt::Kind kind, const TextPair &text, int buttons) = 0;
};
