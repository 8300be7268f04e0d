#include "app/FirstStepsHint.h"

#include "texts/Tekstyekranowe.h"

#include <QEvent>

namespace {
const TextPair TxtFirstSteps{
    u"Połącz się ze zgrzewarką (przycisk z wtyczką) albo otwórz plik (Plik > Otwórz...).",
    u"Connect to a welder (the plug button) or open a file (File > Open...)."};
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

void FirstStepsHint::applyLanguage(int language)
{
    setText(TxtFirstSteps.text(language));
    setAccessibleName(text());
}

bool FirstStepsHint::eventFilter(QObject *watched, QEvent *event)
{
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
