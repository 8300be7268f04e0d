/*
 * Builds the map panel. At the top is a coloured position strip with coordinate labels, a hidden
 * manual-position marker and hidden zoom buttons. Below are the browser area, a yellow loading
 * notice and a one-second timer that this code only creates. The WindowBrowser gets hooks that
 * limit both its own frame and inner frames to MapView::IsMapAddress and that forward load start
 * and finish as signals. Refused addresses go to offerElsewhere, which asks one question at a time
 * before handing the address to the default browser.
 */
#include "online/MapPanel.h"

#include "online/WebPage.h"
#include "platform/Prompts.h"
#include "platform/Shell.h"
#include "texts/ControlTexts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Silver, and any value not listed, falls through to the silver colour after the switch.
QColor stripColour(MapView::Strip strip)
{
    switch (strip) {
    case MapView::Strip::Green:
        return QColor(0x00, 0x80, 0x00);
    case MapView::Strip::Lime:
        return QColor(0x00, 0xFF, 0x00);
    case MapView::Strip::Silver:
        break;
    }
    return QColor(0xC0, 0xC0, 0xC0);
}

QLabel *label(const QString &name, const QString &text, QWidget *parent)
{
    // Plain text format keeps coordinate or address text from being read as rich text. An empty
    // name leaves the object name unset.
    auto *l = new QLabel(text, parent);
    if (!name.isEmpty())
        l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    return l;
}

QToolButton *zoomButton(const char *name, const QString &text, const QString &accessible,
                        QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setAccessibleName(accessible);
    // Auto-raise draws the button flat until the pointer is over it.
    b->setAutoRaise(true);
    return b;
}

} // namespace

MapPanel::MapPanel(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("PanelMap"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    PanelGPS = new QFrame(this);
    PanelGPS->setObjectName(QStringLiteral("PanelGPS"));
    // Needed so the Window colour set by setStrip is actually painted behind the strip.
    PanelGPS->setAutoFillBackground(true);
    auto *strip = new QHBoxLayout(PanelGPS);
    strip->setContentsMargins(6, 2, 6, 2);
    strip->addWidget(label(QString(), QStringLiteral("Szerokość:"), PanelGPS));
    StaticTextLatitude =
        label(QStringLiteral("StaticTextLatitude"), QStringLiteral("00 00 00.00 N"), PanelGPS);
    strip->addWidget(StaticTextLatitude);
    strip->addSpacing(16);
    strip->addWidget(label(QString(), QStringLiteral("Długość:"), PanelGPS));
    StaticTextLongitude =
        label(QStringLiteral("StaticTextLongitude"), QStringLiteral("00 00 00.00 E"), PanelGPS);
    strip->addWidget(StaticTextLongitude);
    strip->addSpacing(16);

    PanelTypGPSManual =
        label(QStringLiteral("PanelTypGPSManual"), QStringLiteral("GPS manualnie"), PanelGPS);
    PanelTypGPSManual->setToolTip(
        QStringLiteral("Informuje czy współrzędne wprowadzono ręcznie czy automatycznie"));
    // The marker starts hidden; nothing in this file shows it.
    PanelTypGPSManual->hide();
    strip->addWidget(PanelTypGPSManual);
    strip->addStretch(1);

    PanelZoom = new QWidget(PanelGPS);
    PanelZoom->setObjectName(QStringLiteral("PanelZoom"));
    auto *zoom = new QHBoxLayout(PanelZoom);
    zoom->setContentsMargins(0, 0, 0, 0);
    SBMapZoomOut =
        zoomButton("SBMapZoomOut", QStringLiteral("-"), QStringLiteral("Oddal mapę"), PanelZoom);
    SBMapZoomIn =
        zoomButton("SBMapZoomIn", QStringLiteral("+"), QStringLiteral("Przybliż mapę"), PanelZoom);
    zoom->addWidget(SBMapZoomOut);
    zoom->addWidget(SBMapZoomIn);
    // The zoom buttons start hidden as well.
    PanelZoom->hide();
    strip->addWidget(PanelZoom);
    column->addWidget(PanelGPS);

    browserArea_ = new QWidget(this);
    browserArea_->setObjectName(QStringLiteral("WebBrowserMapArea"));
    auto *grid = new QGridLayout(browserArea_);
    grid->setContentsMargins(0, 0, 0, 0);
    // Stretch 1 gives the browser all the height the strip and the notice leave over.
    column->addWidget(browserArea_, 1);

    PanelInforMapLoading = label(QStringLiteral("PanelInforMapLoading"),
                                 QStringLiteral("Trwa ładowanie mapy..."), this);
    PanelInforMapLoading->setAutoFillBackground(true);
    PanelInforMapLoading->setAlignment(Qt::AlignCenter);
    QPalette yellow = PanelInforMapLoading->palette();
    yellow.setColor(QPalette::Window, Qt::yellow);
    yellow.setColor(QPalette::WindowText, Qt::black);
    PanelInforMapLoading->setPalette(yellow);
    PanelInforMapLoading->hide();
    column->addWidget(PanelInforMapLoading);

    TimerMapLoading = new QTimer(this);
    TimerMapLoading->setObjectName(QStringLiteral("TimerMapLoading"));
    // The timer gets its interval here but is neither started nor connected in this file.
    TimerMapLoading->setInterval(1000);

    // Must run after PanelGPS exists, since it sets that frame's palette.
    setStrip(MapView::Strip::Silver);

    // The map's own frame goes by the rule; a frame inside the map page is
    // refused quietly (nothing for the default browser to open).
    BrowserEngine::Hooks hooks;
    hooks.rule = &MapView::IsMapAddress;
    hooks.frameRule = &MapView::IsMapAddress;
    // The loading notice is hidden when the browser has been made or has failed to be made.
    hooks.loadStarted = [this] { emit loadStarted(); };
    hooks.loadFinished = [this](bool) { emit loadFinished(); };
    hooks.navigationRefused = [this](const QUrl &refused) { offerElsewhere(refused); };
    // Without the engine the map stays as it is; the reason is logged.
    browser_ = std::make_unique<WindowBrowser>(
        this, browserArea_, QStringLiteral("WebBrowserMap"), std::move(hooks), nullptr,
        [this](BrowserEngine::Browser *) { PanelInforMapLoading->hide(); });
}

MapPanel::~MapPanel() = default;

void MapPanel::setStrip(MapView::Strip strip)
{
    // Stored so strip() reports the state last set, independently of the palette.
    strip_ = strip;
    QPalette p = PanelGPS->palette();
    p.setColor(QPalette::Window, stripColour(strip));
    p.setColor(QPalette::WindowText, Qt::black);
    PanelGPS->setPalette(p);
}

void MapPanel::load(const QUrl &url)
{
    // The URL is captured by value, so the lambda keeps its own copy whenever navigate runs it.
    browser_->navigate([url](BrowserEngine::Browser &b) { b.setUrl(url); });
    // While the web engine loads; the page's own ticks take it over after.
    if (browser_->loading())
        PanelInforMapLoading->show();
}

QWebEnginePage *MapPanel::page() const
{
    return browser_->get() ? browser_->get()->page() : nullptr;
}

void MapPanel::offerElsewhere(const QUrl &url)
{
    // The page reports one refusal per page load; a question may still be open.
    if (questionPending_)
        return;
    questionPending_ = true;
    // The user sees where the default browser would go before saying yes.
    QString shown = url.toDisplayString();
    // A 350-character address is shown as its first 300 characters plus an ellipsis character, 301
    // in all.
    if (shown.size() > MaxShownAddress)
        shown = shown.left(MaxShownAddress) + QChar(0x2026);
    const Prompt::Button answer =
        prompts().ask(this, Prompt::Kind::Information, uiText(TxtMapOpenElsewhere) + shown,
                      Prompt::Yes | Prompt::No);
    // Cleared as soon as the answer comes, before the default browser is asked to open, so the
    // next refusal can ask again.
    questionPending_ = false;
    // Only Yes opens the address; either way the map page stays as it is.
    if (answer == Prompt::Yes)
        Shell::openUrl(url);
}
