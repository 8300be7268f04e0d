#pragma once
// A main window with its progress window and scripted prompts, and a
// simulated welder behind COM3, for the tests that run the search and the
// transfers through the main window's handlers:
//  - MemoryBench: the welder in memory, on a manual clock (milliseconds);
//  - Bench: the welder on a pseudo-terminal, reached through the program's
//    own serial port and data port switch. Every other COM port is pinned
//    to nothing, so the search never touches the machine's own serial devices.

#include "InMemoryWelder.h"
#include "ScriptedPrompts.h"
#include "app/Mainform.h"
#include "link/CommPort.h"
#include "platform/Paths.h"
#include "transfers/PobieranieDanych.h"
#include "transfers/WybierzDaneDoPobrania.h"
#include "util/Cp1250.h"
#include "weldersim/WelderSimulator.h"

#include <QApplication>
#include <QCheckBox>
#include <QCommandLinkButton>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <functional>
#include <memory>

namespace welderbench {

inline constexpr int WelderPortNumber = 3;

inline QString portLink(int n)
{
    return Paths::settingsFolder() + QStringLiteral("/ports/COM%1").arg(n);
}

inline void pinOtherPortsToNothing()
{
    QDir().mkpath(Paths::settingsFolder() + QStringLiteral("/ports"));
    for (int n = 1; n <= 50; ++n) {
        if (n == WelderPortNumber)
            continue;
        QFile::remove(portLink(n));
        QFile::link(QStringLiteral("/nonexistent/no-serial-port"), portLink(n));
    }
}

// Runs `step` once `ready` holds, looking every few milliseconds while the
// program waits in a modal dialog or a transfer (both process events).
inline void whenReady(std::function<bool()> ready, std::function<void()> step, int tries = 2000)
{
    QTimer::singleShot(5, qApp, [ready, step, tries] {
        if (ready())
            step();
        else if (tries > 0)
            whenReady(ready, step, tries - 1);
    });
}

// Answers the download start dialog when it opens.
// The text view's lines (none while it is empty), and what the welder sent
// as the program shows it, to compare the two.
inline QStringList textViewLines(const QTextEdit *view)
{
    if (view->document()->isEmpty())
        return {};
    return view->toPlainText().split(QLatin1Char('\n'));
}

inline QStringList decoded(const QList<QByteArray> &lines)
{
    QStringList out;
    for (const QByteArray &l : lines)
        out << Cp1250::decode(l);
    return out;
}

inline void answerStartDialog(bool measurements, bool start = true)
{
    whenReady([] { return FormStartPobierania && FormStartPobierania->isVisible(); },
              [measurements, start] {
                  FormStartPobierania->CBPobierzPomiary->setChecked(measurements);
                  if (start)
                      FormStartPobierania->Button1->click();
                  else
                      FormStartPobierania->BitBtn1->click();
              });
}

// The main window, its progress window and the scripted prompts.
struct WindowBench {
    explicit WindowBench(int uiLanguage)
    {
        Paths::enterWorkingFolder();
        QFile::remove(QStringLiteral("Events.log"));
        promptsGuard = ScriptedPrompts::install(prompts);
        prompts->fallback = Prompt::Ok;
        form = std::make_unique<TMForm>();
        form->UiLanguage = uiLanguage;
        progress = new TFPobieranieDanych(form.get());
        form->AttachProgressWindow(*progress);
    }

    QStringList eventLog() const
    {
        QFile f(QStringLiteral("Events.log"));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }

    ScriptedPrompts *prompts = nullptr;
    std::unique_ptr<ScriptedPrompts::Guard> promptsGuard;
    std::unique_ptr<TMForm> form;
    TFPobieranieDanych *progress = nullptr;
};

// The welder in memory behind COM3, on a manual clock that the bench installs.
struct MemoryBench : WindowBench {
    explicit MemoryBench(weldersim::SimulatorOptions options = {}, int uiLanguage = 1)
        : WindowBench(uiLanguage),
          clockBefore(Clock::install(std::make_unique<Clock::ManualClock>()))
    {
        welder =
            std::make_unique<InMemoryWelder>(std::move(options), Clock::source(), WelderPortNumber);
        if (!welder->load())
            qFatal("the simulated welder's memory can't be filled");
        form->UseWelderLink(*welder, *welder);
    }
    ~MemoryBench()
    {
        form.reset();
        Clock::install(std::move(clockBefore));
    }

    // COM3 open at the welder's speed, as a finished search leaves it.
    bool connectDirectly(int baud = 115200)
    {
        welder->Close();
        welder->SetPortName(QStringLiteral("\\\\.\\COM3"));
        welder->SetBaudRate(baud);
        welder->Open();
        form->WelderConnected = welder->PortOpened();
        form->NewerProtocol = true;
        return form->WelderConnected;
    }
    weldersim::WelderEngine &sim() { return welder->engine(); }

    std::unique_ptr<Clock::Source> clockBefore;
    std::unique_ptr<InMemoryWelder> welder;
};

// Ticks of the text-stream receiver, `stepMs` apart on the bench's manual
// clock, until the welder has sent everything and a tick finds nothing
// (bounded); returns how many ticks ran.
inline int runStream(MemoryBench &bench, int stepMs = 3)
{
    auto &clock = static_cast<Clock::ManualClock &>(Clock::source());
    int ticks = 0;
    for (int i = 0; i < 20000; ++i) {
        clock.advance(quint64(stepMs));
        bench.form->USARTTimer();
        ++ticks;
        if (!bench.form->TextStreamActive && !bench.sim().outputPending())
            break;
    }
    return ticks;
}

// The welder on a pseudo-terminal behind COM3.
struct Bench : WindowBench {
    explicit Bench(int uiLanguage = 1) : WindowBench(uiLanguage)
    {
        pinOtherPortsToNothing();
        QFile::remove(portLink(WelderPortNumber));
    }
    ~Bench()
    {
        try {
            WelderPort.Close();
        } catch (...) {
        }
        sim.reset();
        form.reset();
        QFile::remove(portLink(WelderPortNumber));
    }

    bool startWelder(weldersim::SimulatorOptions options)
    {
        options.linkPath = portLink(WelderPortNumber);
        sim = std::make_unique<weldersim::WelderSimulator>(std::move(options));
        QString error;
        if (!sim->start(&error)) {
            qWarning("simulator: %s", qPrintable(error));
            return false;
        }
        return true;
    }

    // COM3 open at the welder's speed, as a finished search leaves it.
    bool connectDirectly(int baud = 115200)
    {
        WelderPort.Close();
        WelderPort.SetPortName(QStringLiteral("\\\\.\\COM3"));
        WelderPort.SetBaudRate(baud);
        WelderPort.Open();
        form->WelderConnected = WelderPort.PortOpened();
        form->NewerProtocol = true;
        return form->WelderConnected;
    }

    std::unique_ptr<weldersim::WelderSimulator> sim;
};

} // namespace welderbench
