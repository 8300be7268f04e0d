#include "transfers/ExchangeGuard.h"

#include "app/Mainform.h"

#include <QAction>
#include <QMenu>
#include <QWidget>
#include <utility>

namespace {

// The commands that start an exchange with the welder.
const char *const ExchangeCommands[] = {
    "Poczzezgrzewark1",         "SBWyszukajZgrzewarke",     "Narzdzia1",
    "Pobierzraportpeny1",       "Pobierzraportuproszczony1", "Pobierzzgrzewydotabeli1",
    "Wyczypamiczgrzewarki1",    "N5",                        "Konfigurujzgrzewark1",
    "SBPobierzZgrzewyDoTabeli", "SBPobierzRapUproszczony",   "SBPobierzRapPelny",
    "SBPanelSerwisowy",         "Wyczyekran1",               "Otwrz1",
    "Usuzaznaczonezgrzewy1",
};

struct Saved {
    QPointer<QObject> object;
    bool enabled;
};

int depth = 0;
QList<Saved> saved;
TMForm *guarded = nullptr;

QObject *enabler(QObject *o)
{
    // A menu shows its menu action in the menu bar.
    if (auto *menu = qobject_cast<QMenu *>(o))
        return menu->menuAction();
    return o;
}

void disableAll(TMForm *form, bool remember)
{
    if (!form)
        return;
    for (const char *name : ExchangeCommands) {
        for (QObject *o : form->findChildren<QObject *>(QLatin1String(name))) {
            QObject *e = enabler(o);
            if (!e)
                continue;
            if (remember)
                saved.append({e, e->property("enabled").toBool()});
            e->setProperty("enabled", false);
        }
    }
}

} // namespace

ExchangeGuard::ExchangeGuard(TMForm *form)
{
    if (depth++ == 0) {
        guarded = form;
        saved.clear();
        disableAll(form, true);
    }
}

ExchangeGuard::~ExchangeGuard()
{
    if (--depth > 0)
        return;
    for (const Saved &s : saved)
        if (s.object)
            s.object->setProperty("enabled", s.enabled);
    saved.clear();
    // What the commands offer follows what the exchange left (connection, table).
    if (TMForm *form = std::exchange(guarded, nullptr))
        form->ApplyLanguageTexts();
}

bool ExchangeGuard::active()
{
    return depth > 0;
}

void ExchangeGuard::reapply()
{
    if (depth > 0)
        disableAll(guarded, false);
}
