// Binds the commands of the welder search and the weld download to the main
// window's menu items and buttons (by their object names).

#include "app/Mainform.h"
#include "link/CommPort.h"
#include "transfers/ExchangeGuard.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QStyle>
#include <QToolButton>

namespace {

template <typename Handler>
void bind(TMForm *form, const char *name, Handler handler)
{
    const auto run = [form, handler](QObject *sender) {
        // A command started while another exchange runs (its steps process
        // window messages) would interleave with it.
        if (ExchangeGuard::active())
            return;
        (form->*handler)(sender);
    };
    for (QObject *o : form->findChildren<QObject *>(QLatin1String(name))) {
        if (auto *menu = qobject_cast<QMenu *>(o))
            o = menu->menuAction();
        if (auto *action = qobject_cast<QAction *>(o))
            QObject::connect(action, &QAction::triggered, form, [run, action] { run(action); });
        else if (auto *button = qobject_cast<QAbstractButton *>(o))
            QObject::connect(button, &QAbstractButton::clicked, form,
                             [run, button] { run(button); });
    }
}

} // namespace

void TMForm::ConnectWelderCommands()
{
    // The download's button in the transfer tool bar (its hint comes with the window texts).
    if (ToolBarPobieranieDanych
        && !findChild<QAbstractButton *>(QStringLiteral("SBPobierzZgrzewyDoTabeli"))) {
        auto *button = new QToolButton(ToolBarPobieranieDanych);
        button->setObjectName(QStringLiteral("SBPobierzZgrzewyDoTabeli"));
        button->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
        button->setAutoRaise(true);
        button->setAccessibleName(QStringLiteral("Pobierz zgrzewy do tabeli"));
        if (QLayout *layout = ToolBarPobieranieDanych->layout())
            layout->addWidget(button);
    }
    bind(this, "Poczzezgrzewark1", &TMForm::SBWyszukajZgrzewarkeClick);
    bind(this, "SBWyszukajZgrzewarke", &TMForm::SBWyszukajZgrzewarkeClick);
    bind(this, "Pobierzzgrzewydotabeli1", &TMForm::SBPobierzZgrzewyDoTabeliClick);
    bind(this, "SBPobierzZgrzewyDoTabeli", &TMForm::SBPobierzZgrzewyDoTabeliClick);
    if (!WelderPortIsOpen)
        WelderPortIsOpen = [] { return WelderPort.PortOpened(); };
    // The welder's texts reach the status bar: never as markup.
    for (QLabel *panel : StatusPanels)
        if (panel)
            panel->setTextFormat(Qt::PlainText);
}
