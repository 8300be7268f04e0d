// The map's position texts, as a weld record carries them (Windows-1250),
// and the addresses the map browser is asked to open. The first input byte
// is the zoom level; the rest is the latitude, a line end and the longitude,
// then another line end and an address. A position reaches the map page's
// address only as two plain decimal numbers in range, which stand in its
// path unchanged; nothing else gets out of the path. Percent-encoding read
// back gives its bytes; the browser keeps only http and https pages of the
// platform's or the outside map's host.
#include "online/MapView.h"
#include "online/PlatformWeb.h"
#include "util/Cp1250.h"

#include <cstdint>
#include <cstdlib>

namespace {

bool inRange(const QString &text, double limit)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && value >= -limit && value <= limit;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const int zoom = data[0] % (MapView::MaxZoom + 2);
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const QList<QByteArray> parts = bytes.split('\n');
    const QString latitude = Cp1250::decode(parts.value(0));
    const QString longitude = Cp1250::decode(parts.value(1));

    if (MapView::IsValidGpsText(latitude) != 0)
        abort();
    const MapView::Position shown = MapView::ShowPosition(latitude, longitude, zoom);
    if (!shown.address) {
        if (shown.strip != MapView::Strip::Silver || shown.latitudeLabel != MapView::NoPositionText
            || shown.longitudeLabel != MapView::NoPositionText)
            abort();
    } else {
        const QUrl base(PlatformWeb::BaseUrl());
        const QUrl &address = *shown.address;
        if (shown.strip != MapView::Strip::Lime || shown.latitudeLabel != latitude
            || shown.longitudeLabel != longitude || !inRange(latitude, 90)
            || !inRange(longitude, 180) || !address.isValid() || address.scheme() != base.scheme()
            || address.host() != base.host() || address.port() != base.port() || address.hasQuery()
            || address.hasFragment() || !address.userInfo().isEmpty()
            || address.path()
                   != QStringLiteral("/App/Platforma/public/map/show/lat/") + latitude
                          + QStringLiteral("/lon/") + longitude + QStringLiteral("/zoom/")
                          + QString::number(zoom))
            abort();
    }

    if (QByteArray::fromPercentEncoding(PlatformWeb::UrlEncode(bytes).toLatin1()) != bytes)
        abort();

    const QUrl page(QString::fromUtf8(parts.value(2)));
    if (MapView::IsMapAddress(page)) {
        const QString scheme = page.scheme().toLower();
        const QString host = page.host().toLower();
        if ((scheme != QLatin1String("http") && scheme != QLatin1String("https"))
            || (host != QUrl(PlatformWeb::BaseUrl()).host().toLower()
                && host != MapView::OutsideMapUrl().host().toLower()))
            abort();
    }
    return 0;
}
