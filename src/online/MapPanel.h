#pragma once
// The map panel under the weld table: a strip with the weld's latitude and
// longitude, the zoom buttons, and the map browser, made at its first load
// on the program's shared off-the-record profile. The main window's handlers
// (ShowWeldOnMap, the map button, the zoom buttons, the loading timer) drive
// it; it only shows.
//
// The browser keeps to the platform's and the outside map's pages: a link
// elsewhere is offered to the default browser (asked once per page load) and
// the map stays. Location requests are denied like every other permission.

#include "online/MapView.h"

#include <QFrame>
#include <memory>

class QLabel;
class QTimer;
class QToolButton;
class QWebEnginePage;
class WindowBrowser;

class MapPanel : public QFrame {
    Q_OBJECT
public:
    explicit MapPanel(QWidget *parent = nullptr);
    ~MapPanel() override;

    QFrame *PanelGPS = nullptr;
    QLabel *StaticTextLatitude = nullptr;
    QLabel *StaticTextLongitude = nullptr;
    QWidget *PanelTypGPSManual = nullptr;
    QWidget *PanelZoom = nullptr;
    QToolButton *SBMapZoomOut = nullptr;
    QToolButton *SBMapZoomIn = nullptr;
    QLabel *PanelInforMapLoading = nullptr;
    QTimer *TimerMapLoading = nullptr;

    void setStrip(MapView::Strip strip);
    MapView::Strip strip() const { return strip_; }
    // Loads `url` into the map browser, making it at the first load (the
    // notice "Trwa ładowanie mapy..." shows while the web engine loads).
    void load(const QUrl &url);
    // The browser's page; null until the browser is made, after the first load.
    QWebEnginePage *page() const;

signals:
    // The map browser began or finished a page (finished also on failure).
    void loadStarted();
    void loadFinished();

private:
    // Asks whether the default browser should open a refused address.
    void offerElsewhere(const QUrl &url);
    // Longer addresses are cut in the question.
    static constexpr int MaxShownAddress = 300;

    QWidget *browserArea_ = nullptr;
    bool questionPending_ = false;
    std::unique_ptr<WindowBrowser> browser_;
    MapView::Strip strip_ = MapView::Strip::Silver;
};
