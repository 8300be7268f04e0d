// The map panel under the weld table: the main window's handlers.
#include "app/Mainform.h"

#include "app/CommandIcons.h"
#include "online/MapPanel.h"
#include "online/MapView.h"
#include "records/StringGrid.h"
#include "settings/Settings.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

// Needs Grid, StringGridFiltr, Pulpit, Memo1 and a QBoxLayout on TabSheet1 that holds Grid.
// PanelMap and SplitterMap, made here, are used by every map handler below.
void TMForm::CreateMapPanel()
{
    // The grids and text views of the weld report go into the table area
    // PZgrzewy, with the map panel below it across the splitter.
    auto *page = qobject_cast<QBoxLayout *>(TabSheet1->layout());
    // Grid's index is taken before the widgets move, so the splitter takes the table's old place
    // on the page.
    const int at = page->indexOf(Grid);
    PZgrzewy = new QWidget(TabSheet1);
    PZgrzewy->setObjectName(QStringLiteral("PZgrzewy"));
    auto *area = new QVBoxLayout(PZgrzewy);
    area->setContentsMargins(0, 0, 0, 0);
    for (QWidget *w : std::initializer_list<QWidget *>{Grid, StringGridFiltr, Pulpit, Memo1}) {
        page->removeWidget(w);
        // Memo1 gets stretch 0 and keeps its preferred height, while the grids and Pulpit share
        // the rest.
        area->addWidget(w, w == static_cast<QWidget *>(Memo1) ? 0 : 1);
    }
    SplitterMap = new QSplitter(Qt::Vertical, TabSheet1);
    SplitterMap->setObjectName(QStringLiteral("SplitterMap"));
    // Neither pane can be dragged down to nothing.
    SplitterMap->setChildrenCollapsible(false);
    SplitterMap->addWidget(PZgrzewy);
    PanelMap = new MapPanel(SplitterMap);
    SplitterMap->addWidget(PanelMap);
    // Only the table area takes extra height when the splitter grows.
    SplitterMap->setStretchFactor(0, 1);
    PanelMap->hide();
    page->insertWidget(at, SplitterMap, 1);
    SetMapPanelHeight(MapView::StartHeight);

    SBShowMap = new QToolButton(ToolBarPlik);
    SBShowMap->setObjectName(QStringLiteral("SBShowMap"));
    SBShowMap->setIcon(CommandIcon("mark-location"));
    SBShowMap->setAutoRaise(true);
    SBShowMap->setIconSize(QSize(24, 24));
    // The action returned by addWidget is hidden, not the button, so the button stays out of the
    // tool bar until that action is shown.
    ToolBarPlik->addWidget(SBShowMap)->setVisible(false);

    connect(SBShowMap, &QToolButton::clicked, this, &TMForm::SBShowMapClick);
    connect(PanelMap->SBMapZoomIn, &QToolButton::clicked, this, &TMForm::SBMapZoomInClick);
    connect(PanelMap->SBMapZoomOut, &QToolButton::clicked, this, &TMForm::SBMapZoomOutClick);
    connect(PanelMap, &MapPanel::loadStarted, this, &TMForm::WebBrowserMapDownloadBegin);
    connect(PanelMap, &MapPanel::loadFinished, this, &TMForm::WebBrowserMapDownloadComplete);
    connect(PanelMap->TimerMapLoading, &QTimer::timeout, this, &TMForm::TimerMapLoadingTimer);
}

// The height is remembered for SBShowMapClick. Sizes come from the splitter's current height: a
// total of 600 and a height of 150 give 450 to the table, and a height above the total leaves the
// table 0.
void TMForm::SetMapPanelHeight(int height)
{
    mapPanelHeight_ = height;
    PanelMap->resize(PanelMap->width(), height);
    const int total = SplitterMap->height();
    SplitterMap->setSizes({std::max(0, total - height), height});
}

int TMForm::IsValidGpsText(const QString &text) const
{
    return MapView::IsValidGpsText(text);
}

void TMForm::ShowWeldOnMap(const QString &latitude, const QString &longitude)
{
    // Labels and strip change on every call, but a page loads only when MapView returns an
    // address.
    const MapView::Position shown = MapView::ShowPosition(latitude, longitude, MapZoomLevel);
    PanelMap->StaticTextLatitude->setText(shown.latitudeLabel);
    PanelMap->StaticTextLongitude->setText(shown.longitudeLabel);
    PanelMap->setStrip(shown.strip);
    if (shown.address)
        PanelMap->load(*shown.address);
}

void TMForm::SBShowMapClick()
{
    // MapView picks the next map height from the current one and the table area's height; the step
    // may also ask for the outside map page.
    const MapView::MapButtonStep step = MapView::MapButton(mapPanelHeight_, PZgrzewy->height());
    SetMapPanelHeight(step.height);
    if (step.loadOutsideMap)
        PanelMap->load(MapView::OutsideMapUrl());
}

void TMForm::SBMapZoomInClick()
{
    // An empty result means the zoom is at its limit, so nothing is stored or redrawn.
    if (const std::optional<int> level = MapView::ZoomIn(MapZoomLevel)) {
        MapZoomLevel = *level;
        AppSettings->WriteValue(QStringLiteral("MapZoom"), QString::number(MapZoomLevel));
        ShowWeldOnMap(WeldLatitude, WeldLongitude);
    }
}

void TMForm::SBMapZoomOutClick()
{
    // The same limit rule applies when zooming out.
    if (const std::optional<int> level = MapView::ZoomOut(MapZoomLevel)) {
        MapZoomLevel = *level;
        AppSettings->WriteValue(QStringLiteral("MapZoom"), QString::number(MapZoomLevel));
        ShowWeldOnMap(WeldLatitude, WeldLongitude);
    }
}

void TMForm::WebBrowserMapDownloadBegin()
{
    PanelMap->setStrip(MapView::Strip::Green);
    // The tick count restarts with each download, so the loading notice counts from this one.
    MapLoadTicks = 0;
    PanelMap->TimerMapLoading->start();
}

void TMForm::WebBrowserMapDownloadComplete()
{
    PanelMap->setStrip(MapView::Strip::Lime);
    // Zoom buttons come back only once a page has loaded.
    PanelMap->PanelInforMapLoading->hide();
    PanelMap->TimerMapLoading->stop();
    PanelMap->PanelZoom->show();
}

void TMForm::TimerMapLoadingTimer()
{
    ++MapLoadTicks;
    // MapView decides after how many ticks the notice appears; it stays until the download
    // completes.
    if (MapView::LoadingNoticeShown(MapLoadTicks))
        PanelMap->PanelInforMapLoading->show();
}
