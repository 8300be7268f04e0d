// The map panel's rules as plain code: what a position shows and loads, the
// zoom steps, the loading notice, the map button and the map browser's rule.

#include "online/MapView.h"
#include "online/PlatformWeb.h"

#include <QtTest>

// Tests MapView's rules as plain functions, with no window. init fixes the platform and outside
// map addresses so the tests can check hosts and paths, and cleanup resets both.
class TestMapView : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        PlatformWeb::SetBaseUrl(QStringLiteral("https://platform.example"));
        // These two hosts are the only ones mapBrowserKeepsToItsSites expects to be allowed.
        MapView::SetOutsideMapUrl(QStringLiteral("https://maps.example/#map=10/51.2038/20.7861"));
    }
    void cleanup()
    {
        PlatformWeb::SetBaseUrl(std::nullopt);
        MapView::SetOutsideMapUrl(std::nullopt);
    }

    void validatorAcceptsNoText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("decimal pair") << QStringLiteral("52.123456 21.654321");
        QTest::newRow("degrees") << QStringLiteral("52 07 24.44 N");
    }
    void validatorAcceptsNoText()
    {
        QFETCH(QString, text);
        // Every row gives 0, whether empty, a decimal pair or degrees.
        QCOMPARE(MapView::IsValidGpsText(text), 0);
    }

    void positionShown_data()
    {
        QTest::addColumn<QString>("latitude");
        QTest::addColumn<QString>("longitude");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<QString>("addressEnd"); // empty: no page loads

        // Rows with an empty address end expect dashes, a silver strip and no address.
        QTest::newRow("both empty") << ""
                                    << "" << 18 << "";
        QTest::newRow("latitude empty") << ""
                                        << "21.5" << 18 << "";
        QTest::newRow("not a number") << "x"
                                      << "21.5" << 18 << "";
        QTest::newRow("a position") << "52.123456"
                                    << "-21.654321" << 18
                                    << "/App/Platforma/public/map/show/lat/52.123456/lon/"
                                       "-21.654321/zoom/18";
        // The range limits themselves, -90 and 180, are accepted, here at the lowest zoom level.
        QTest::newRow("whole degrees at level 1") << "-90"
                                                  << "180" << 1 << "/lat/-90/lon/180/zoom/1";
        // These rows are all refused: a decimal comma, an exponent, path or query text, values out
        // of range and a leading blank.
        QTest::newRow("decimal comma") << "52,1"
                                       << "21.5" << 18 << "";
        QTest::newRow("exponent") << "1e3"
                                  << "21.5" << 18 << "";
        QTest::newRow("path") << "../x"
                              << "21.5" << 18 << "";
        QTest::newRow("query") << "52.1"
                               << "21.5?a=1" << 18 << "";
        QTest::newRow("latitude over 90") << "91"
                                          << "21.5" << 18 << "";
        // -180.5 is refused because its size is over 180, even though it is negative.
        QTest::newRow("longitude over 180") << "52.1"
                                            << "-180.5" << 18 << "";
        QTest::newRow("blank around") << " 52.1"
                                      << "21.5" << 18 << "";
    }
    void positionShown()
    {
        QFETCH(QString, latitude);
        QFETCH(QString, longitude);
        QFETCH(int, zoom);
        QFETCH(QString, addressEnd);

        const MapView::Position shown = MapView::ShowPosition(latitude, longitude, zoom);
        if (addressEnd.isEmpty()) {
            QCOMPARE(shown.latitudeLabel, QStringLiteral("-- -- --.--  "));
            QCOMPARE(shown.longitudeLabel, QStringLiteral("-- -- --.--  "));
            QCOMPARE(shown.strip, MapView::Strip::Silver);
            QVERIFY(!shown.address);
            return;
        }
        // An accepted position is labelled with the texts as given, not turned into degrees and
        // minutes.
        QCOMPARE(shown.latitudeLabel, latitude);
        QCOMPARE(shown.longitudeLabel, longitude);
        QCOMPARE(shown.strip, MapView::Strip::Lime);
        QVERIFY(shown.address);
        // The address is on the platform's host, and only its path end is compared.
        QCOMPARE(shown.address->host(), QStringLiteral("platform.example"));
        QVERIFY2(shown.address->toString().endsWith(addressEnd),
                 qPrintable(shown.address->toString()));
    }

    void zoomSteps_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("in");  // -1: nothing changes
        QTest::addColumn<int>("out"); // -1: nothing changes
        // At level 1 zooming out gives no value, so value_or turns it into -1.
        QTest::newRow("1") << 1 << 2 << -1;
        QTest::newRow("2") << 2 << 3 << 1;
        QTest::newRow("18") << 18 << 19 << 17;
        // At level 19 zooming in gives no value.
        QTest::newRow("19") << 19 << -1 << 18;
    }
    void zoomSteps()
    {
        QFETCH(int, level);
        QFETCH(int, in);
        QFETCH(int, out);
        QCOMPARE(MapView::ZoomIn(level).value_or(-1), in);
        QCOMPARE(MapView::ZoomOut(level).value_or(-1), out);
    }

    void loadingNoticeFromTheThirdTick()
    {
        // The notice shows only from tick count 3 on.
        QVERIFY(!MapView::LoadingNoticeShown(0));
        QVERIFY(!MapView::LoadingNoticeShown(1));
        QVERIFY(!MapView::LoadingNoticeShown(2));
        QVERIFY(MapView::LoadingNoticeShown(3));
        QVERIFY(MapView::LoadingNoticeShown(4));
    }

    void mapButtonCollapsesThenOpensHalf()
    {
        // From the start height the button collapses the panel to 1 without loading. From 1 it
        // opens to 501 / 2 = 250 in integer division and asks for the outside map. The third press
        // collapses it again.
        MapView::MapButtonStep step = MapView::MapButton(MapView::StartHeight, 501);
        QCOMPARE(step.height, 1);
        QVERIFY(!step.loadOutsideMap);
        step = MapView::MapButton(step.height, 501);
        QCOMPARE(step.height, 250);
        QVERIFY(step.loadOutsideMap);
        step = MapView::MapButton(step.height, 501);
        QCOMPARE(step.height, 1);
        QVERIFY(!step.loadOutsideMap);
    }

    void mapBrowserKeepsToItsSites_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("platform map")
            << "https://platform.example/App/Platforma/public/map/x" << true;
        QTest::newRow("platform, other path") << "https://platform.example/other" << true;
        QTest::newRow("outside map") << "https://maps.example/#map=12/1/2" << true;
        QTest::newRow("other host") << "https://elsewhere.example/" << false;
        // The same host on another port is refused, so the port counts as part of the site.
        QTest::newRow("platform host, other port") << "https://platform.example:8443/" << false;
        // The platform's host in the query does not count; only the host part decides.
        QTest::newRow("host in the query")
            << "https://elsewhere.example/?platform.example" << false;
        // Schemes other than the allowed sites', such as file and javascript, are refused.
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
    }
    void mapBrowserKeepsToItsSites()
    {
        QFETCH(QString, url);
        QFETCH(bool, allowed);
        QCOMPARE(MapView::IsMapAddress(QUrl(url)), allowed);
    }
};

// The rules need no widgets, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestMapView)
#include "tst_mapview.moc"
