#pragma once
// The main window with the welder in memory on COM3 and the service panel
// shown: what the tests of the panel's pages start from. The pages' tests
// derive from it and add their pages' accessors.

#include "WelderBench.h"
#include "app/ServicePanelHost.h"
#include "service/PanelSerwis.h"

#include <QLineEdit>
#include <QPushButton>

struct PanelPageBench : welderbench::MemoryBench {
    explicit PanelPageBench(weldersim::SimulatorOptions o = {}, bool technician = true)
        : MemoryBench(std::move(o))
    {
        form->TechnicianMode = technician;
        panel = new TPanelSerwisowy(std::make_unique<MainWindowPanelHost>(*form), form.get());
        connectDirectly();
        form->SBPanelSerwisowyClick();
    }
    template <typename T = QWidget> T *control(const char *name)
    {
        T *c = panel->findChild<T *>(QLatin1String(name));
        if (!c)
            qFatal("no control %s", name);
        return c;
    }
    QLineEdit *edit(const char *name) { return control<QLineEdit>(name); }
    void click(const char *button) { control<QPushButton>(button)->click(); }
    QStringList commands() { return sim().commands(); }
    QStringList asked() const
    {
        QStringList texts;
        for (const auto &a : prompts->asked)
            texts << a.text;
        return texts;
    }
    Clock::ManualClock &clock() { return static_cast<Clock::ManualClock &>(Clock::source()); }

    TPanelSerwisowy *panel = nullptr;
};
