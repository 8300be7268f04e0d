/*
 * Shows a centred, wrapping hint while every watched view is hidden. It follows each view's show
 * and hide through an event filter and tells the owner through shownViewsChanged. applyLanguage
 * builds the menu paths from the shared menu captions, so the hint names the same items the menus
 * show.
 */
#include "app/FirstStepsHint.h"

#include "texts/Tekstyekranowe.h"

#include <QEvent>

namespace {
// %1 is the File menu and its Open item, as the menu shows them; %2 the
// transfer menu and its download item.
const TextPair TxtFirstSteps{
    u"Połącz się ze zgrzewarką (przycisk z wtyczką) albo otwórz plik (%1).",
    u"Connect to a welder (the plug button) or open a file (%1)."};
const TextPair TxtNextSteps{
    u"Zgrzewarka podłączona: pobierz zgrzewy do tabeli (%2) albo otwórz plik (%1).",
    u"Welder connected: download its welds into the table (%2) or open a file (%1)."};

QString menuPath(const QString &menu, const QString &item)
{
    return menu + QStringLiteral(" > ") + item;
}
} // namespace

FirstStepsHint::FirstStepsHint(const QList<QWidget *> &views, QWidget *parent)
    : QLabel(parent), views_(views)
{
    setObjectName(QStringLiteral("FirstStepsHint"));
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    for (QWidget *view : views_)
        view->installEventFilter(this);
    follow();
}

void FirstStepsHint::applyLanguage(int language, bool welderConnected, const QString &downloadItem)
{
    // MenuMainTexts index 0 with MenuPlikTexts index 1 give the File menu and its Open item; index
    // 3 below gives the transfer menu.
    const QString open = menuPath(MenuMainTexts[0].text(language), MenuPlikTexts[1].text(language));
    if (welderConnected)
        setText(TxtNextSteps.text(language).arg(
            open, menuPath(MenuMainTexts[3].text(language), downloadItem)));
    else
        setText(TxtFirstSteps.text(language).arg(open));
    setAccessibleName(text());
}

bool FirstStepsHint::eventFilter(QObject *watched, QEvent *event)
{
    // ShowToParent and HideToParent come when a view is explicitly shown or hidden, which is what
    // follow reads through isHidden.
    if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) {
        follow();
        emit shownViewsChanged();
    }
    return QLabel::eventFilter(watched, event);
}

void FirstStepsHint::follow()
{
    bool anyShown = false;
    for (const QWidget *view : views_)
        anyShown = anyShown || !view->isHidden();
    setVisible(!anyShown);
}
