#pragma once
// What the map panel under the weld table shows: the state of the position
// strip, the map page's address for a position, the zoom steps, the loading
// notice and the map button's heights. Plain code: the panel (ui) only puts
// these into its controls and its browser.
//
// A weld's position is put into the platform's map address only when both
// texts are plain decimal numbers in range, so no text can change the path
// or the query of the address.

#include <QString>
#include <QUrl>
#include <optional>

namespace MapView {

// The lowest and highest zoom level of the map page.
inline constexpr int MinZoom = 1;
inline constexpr int MaxZoom = 19;
// The notice "Trwa ładowanie mapy..." shows from this tick of a load on.
inline constexpr int NoticeFromTick = 3;
// The map panel's height at start and when collapsed by the map button.
inline constexpr int StartHeight = 167;
inline constexpr int CollapsedHeight = 1;

// The colour of the position strip.
enum class Strip {
    Silver, // no position
    Green,  // a map page is loading
    Lime,   // a position, or a map page loaded
};

// The validator of a weld's position text: nonzero would mean a position.
// No text is accepted: the program shows no weld's position.
int IsValidGpsText(const QString &text);

struct Position {
    QString latitudeLabel;
    QString longitudeLabel;
    Strip strip = Strip::Silver;
    // The map page to load; none leaves the browser's page as it is.
    std::optional<QUrl> address;
};
// The labels without a position.
inline const QString NoPositionText = QStringLiteral("-- -- --.--  ");
// What ShowWeldOnMap shows for the two texts at a zoom level: either text
// empty, or either not a decimal number of its range (latitude -90..90,
// longitude -180..180, a "." as the separator), gives the state without a
// position.
Position ShowPosition(const QString &latitude, const QString &longitude, int zoom);

// The level after a zoom click; none at the bound (nothing changes, nothing
// is stored).
std::optional<int> ZoomIn(int level);
std::optional<int> ZoomOut(int level);

// Whether the loading notice shows after `ticks` seconds of a load.
bool LoadingNoticeShown(int ticks);

// The map button: the panel's new height, and whether the outside map loads.
struct MapButtonStep {
    int height = CollapsedHeight;
    bool loadOutsideMap = false;
};
MapButtonStep MapButton(int panelHeight, int areaHeight);

// OutsideMapUrl, a build setting; tests put their own in place (an empty
// optional puts the build's value back).
QUrl OutsideMapUrl();
void SetOutsideMapUrl(std::optional<QString> url);

// The map browser's rule for a page of its own frame: http or https on the
// host and port of the platform or of the outside map. Other addresses open
// in the default browser and the map stays.
bool IsMapAddress(const QUrl &url);

} // namespace MapView
