/*
 * Provides plain helpers for the map panel: checks coordinate text before it goes into a map URL,
 * applies the zoom bounds, the loading-notice threshold and the map button's heights, and gives
 * the origin rule of the map browser. The outside map URL can be replaced through a function-local
 * static that SetOutsideMapUrl writes and OutsideMapUrl reads.
 */
#include "online/MapView.h"

#include "BuildSettings.h"
#include "online/PlatformWeb.h"

#include <QRegularExpression>

namespace MapView {

namespace {

std::optional<QString> &outsideOverride()
{
    // An empty optional means the build setting applies.
    static std::optional<QString> value;
    return value;
}

// A plain decimal number ("-21.654321", "52", "0.5") within +-limit.
bool isCoordinate(const QString &text, double limit)
{
    // Allows 1 to 3 integer digits and at most 12 decimals, with no plus sign, exponent or spaces.
    // "123.5" passes the pattern but fails the latitude limit of 90; "1e2" fails the pattern.
    static const QRegularExpression decimal(QStringLiteral("^-?[0-9]{1,3}(\\.[0-9]{1,12})?$"));
    if (!decimal.match(text).hasMatch())
        return false;
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && value >= -limit && value <= limit;
}

bool sameOrigin(const QUrl &a, const QUrl &b)
{
    // The scheme itself is not compared; a missing port takes its scheme's default. So https
    // without a port equals an explicit :443, and http with :443 matches it too.
    return a.host().compare(b.host(), Qt::CaseInsensitive) == 0
           && a.port(a.scheme() == QLatin1String("https") ? 443 : 80)
                  == b.port(b.scheme() == QLatin1String("https") ? 443 : 80);
}

} // namespace

int IsValidGpsText(const QString &)
{
    return 0;
}

Position ShowPosition(const QString &latitude, const QString &longitude, int zoom)
{
    if (latitude.isEmpty() || longitude.isEmpty() || !isCoordinate(latitude, 90)
        || !isCoordinate(longitude, 180))
        return {NoPositionText, NoPositionText, Strip::Silver, std::nullopt};
    return {latitude, longitude, Strip::Lime, PlatformWeb::MapUrl(latitude, longitude, zoom)};
}

std::optional<int> ZoomIn(int level)
{
    // At the bound nothing is returned: 18 gives 19, and 19 gives none.
    if (level >= MaxZoom)
        return std::nullopt;
    return level + 1;
}

std::optional<int> ZoomOut(int level)
{
    if (level <= MinZoom)
        return std::nullopt;
    return level - 1;
}

bool LoadingNoticeShown(int ticks)
{
    return ticks >= NoticeFromTick;
}

MapButtonStep MapButton(int panelHeight, int areaHeight)
{
    // Any height other than collapsed collapses the panel. From collapsed it opens to half the
    // area and loads the outside map; an area of 600 gives 300.
    if (panelHeight != CollapsedHeight)
        return {CollapsedHeight, false};
    return {areaHeight / 2, true};
}

QUrl OutsideMapUrl()
{
    return QUrl(outsideOverride().value_or(QString::fromLatin1(BuildSettings::OutsideMapUrl)));
}

void SetOutsideMapUrl(std::optional<QString> url)
{
    outsideOverride() = std::move(url);
}

bool IsMapAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    // Any non-web scheme is refused before the origins are compared.
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return false;
    return sameOrigin(url, QUrl(PlatformWeb::BaseUrl())) || sameOrigin(url, OutsideMapUrl());
}

} // namespace MapView
