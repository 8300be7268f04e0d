#pragma once
// A main window with its progress window and scripted prompts, and a
// simulated welder behind COM3, for the tests that run the search and the
// transfers against a welder. Every other COM port is pinned to nothing, so
// the search never touches the machine's own serial devices.

#include "ScriptedPrompts.h"
#include "app/Mainform.h"
#include "link/CommPort.h"
#include "platform/Paths.h"
#include "transfers/PobieranieDanych.h"
#include "transfers/WybierzDaneDoPobrania.h"
#include "weldersim/WelderSimulator.h"

#include <QApplication>
#include <QCheckBox>
#include <QCommandLinkButton>
#include <QPushButton>
#include <QDir>
#include <QFile>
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

struct Bench {
    explicit Bench(int uiLanguage = 1)
    {
        Paths::enterWorkingFolder();
        QFile::remove(QStringLiteral("Events.log"));
        pinOtherPortsToNothing();
        QFile::remove(portLink(WelderPortNumber));
        promptsGuard = ScriptedPrompts::install(prompts);
        prompts->fallback = Prompt::Ok;
        form = std::make_unique<TMForm>();
        form->UiLanguage = uiLanguage;
        progress = new TFPobieranieDanych(form.get());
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
    std::unique_ptr<weldersim::WelderSimulator> sim;
};

} // namespace welderbench
