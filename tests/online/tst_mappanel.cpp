// The map panel under the weld table, in the main window, against a loopback
// web server that plays the platform (and the outside map) and a second one
// that plays another site.

#include "LoopbackHttpServer.h"
#include "MainWindowBench.h"
#include "WebTestSupport.h"
#include "online/MapPanel.h"
#include "online/MapView.h"
#include "online/PlatformWeb.h"
#include "records/GridData.h"
#include "records/StringGrid.h"
#include "settings/Settings.h"
#include "texts/Tekstyekranowe.h"

#include <QLabel>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>

namespace {

// The path the panel asks the platform for when a weld is shown at 52.123456, -21.654321. It ends
// in zoom/18 because init sets MapZoomLevel to 18, and the loopback server answers only at the
// paths the test sets.
const QByteArray MapPath = "/App/Platforma/public/map/show/lat/52.123456/lon/-21.654321/zoom/18";

// Builds a minimal HTML page whose title the tests read back from the map's web page to learn
// which page loaded; the body is empty unless given.
QByteArray page(const QByteArray &title, const QByteArray &body = {})
{
    return "<html><head><title>" + title + "</title></head><body>" + body + "</body></html>";
}

// Reads the window colour of the panel's PanelGPS strip. The tests expect silver C0C0C0 with no
// position, green 008000 while a page loads and lime 00FF00 once it has loaded.
QColor stripColour(const MapPanel &panel)
{
    return panel.PanelGPS->palette().color(QPalette::Window);
}

} // namespace

// Both servers listen once for the whole case and are cleared before each test. Each test gets a
// fresh main window in init, which cleanup destroys.
class TestMapPanel : public QObject {
    Q_OBJECT

    LoopbackHttpServer platform, other;
    // Held by pointer so that cleanup can destroy the window before the base addresses are reset.
    std::unique_ptr<MainWindowBench> bench;
    // Valid only between init and cleanup, while bench holds a window.
    MapPanel *map() const { return bench->window->PanelMap; }
    TMForm &form() const { return *bench->window; }

    // A table of `kind` with one weld whose position column holds what looks
    // like a position.
    void loadOneWeld(const QString &kind)
    {
        form().ResetWeldTable(kind);
        // Writes the cells straight into the grid's data and then refreshes the grid. The row
        // count of 2 leaves one weld in row 1.
        GridData &g = form().Grid->cellsData();
        g.setRowCount(2);
        g.setCell(0, 1, QStringLiteral("1"));
        g.setCell(1, 1, QStringLiteral("05-03-2019"));
        // The position column holds the pair with blanks around it. The map view rejects a
        // latitude with a leading blank, so selecting this weld shows no position.
        g.setCell(27, 1, QStringLiteral(" 52.123456 -21.654321 "));
        form().Grid->refresh();
        form().Grid->show();
        form().PanelZgrzewu->show();
    }

private slots:
    void initTestCase()
    {
        SKIP_WEB_ENGINE_UNDER_ASAN();
        // Bound once for every test; init only clears what the servers recorded and were told to
        // answer.
        QVERIFY(platform.listen());
        QVERIFY(other.listen());
    }

    void init()
    {
        // Cleared so that pagesAsked sees only the requests made by the current test.
        platform.clear();
        other.clear();
        PlatformWeb::SetBaseUrl(platform.baseUrl());
        // The outside map is served by the platform server too, at /outside-map, so the map button
        // test can answer it.
        MapView::SetOutsideMapUrl(platform.baseUrl() + QStringLiteral("/outside-map"));
        // A new window for each test, so each one starts with the panel hidden and no browser
        // made.
        bench = std::make_unique<MainWindowBench>();
        // Level 18 makes each map address end in zoom/18, matching MapPath.
        form().MapZoomLevel = 18;
    }
    void cleanup()
    {
        // The window goes first, so nothing in it loads while the base addresses are being reset.
        bench.reset();
        PlatformWeb::SetBaseUrl(std::nullopt);
        MapView::SetOutsideMapUrl(std::nullopt);
    }

    void hiddenAtStart()
    {
        QVERIFY(map()->isHidden());
        QVERIFY(!form().SBShowMap->isVisibleTo(&form()));
        QCOMPARE(form().MapPanelHeight(), 167);
        QCOMPARE(map()->StaticTextLatitude->text(), QStringLiteral("00 00 00.00 N"));
        QCOMPARE(map()->StaticTextLongitude->text(), QStringLiteral("00 00 00.00 E"));
        // Silver: no position has been shown yet.
        QCOMPARE(stripColour(*map()), QColor(0xC0, 0xC0, 0xC0));
        QVERIFY(map()->PanelZoom->isHidden());
        QVERIFY(map()->PanelInforMapLoading->isHidden());
        QVERIFY(!map()->TimerMapLoading->isActive());
        // A tick each second. With the notice shown from the third tick, a slow page gets its
        // notice about three seconds into the load.
        QCOMPARE(map()->TimerMapLoading->interval(), 1000);
        // No browser is made until a page loads.
        QVERIFY(!map()->page());
    }

    void selectingAWeldShowsNoPosition_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("DAT") << QStringLiteral("DAT");
        QTest::newRow("XLS") << QStringLiteral("XLS");
    }
    void selectingAWeldShowsNoPosition()
    {
        QFETCH(QString, kind);
        // Both the DAT and the XLS kind of table must behave the same way.
        loadOneWeld(kind);
        // Shown first so the test can see that selecting the weld hides it.
        map()->PanelZoom->show();
        // Selects the weld's row. Its position text is rejected, so the labels show dashes, no
        // browser is made and the platform gets no request.
        form().GridSelectCell(3, 1);
        QCOMPARE(map()->StaticTextLatitude->text(), QStringLiteral("-- -- --.--  "));
        QCOMPARE(map()->StaticTextLongitude->text(), QStringLiteral("-- -- --.--  "));
        QCOMPARE(stripColour(*map()), QColor(0xC0, 0xC0, 0xC0));
        QVERIFY(map()->PanelZoom->isHidden());
        QVERIFY(!map()->page());
        QVERIFY(pagesAsked(platform).isEmpty());
    }

    void zoomStoresTheLevelWithoutAPosition_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("in");
        QTest::addColumn<int>("expected");
        // Levels run from 1 to 19. For example, zooming in at 19 leaves the level at 19 and writes
        // nothing.
        QTest::addColumn<QString>("stored"); // empty: nothing stored
        QTest::newRow("in at 18") << 18 << true << 19 << "19";
        QTest::newRow("in at 19") << 19 << true << 19 << "";
        QTest::newRow("out at 2") << 2 << false << 1 << "1";
        QTest::newRow("out at 1") << 1 << false << 1 << "";
    }
    void zoomStoresTheLevelWithoutAPosition()
    {
        QFETCH(int, level);
        QFETCH(bool, in);
        QFETCH(int, expected);
        QFETCH(QString, stored);
        // Emptied first, so an empty value after the click proves that nothing was written.
        form().AppSettings->WriteValue(QStringLiteral("MapZoom"), QString());
        form().MapZoomLevel = level;
        (in ? map()->SBMapZoomIn : map()->SBMapZoomOut)->click();
        QCOMPARE(form().MapZoomLevel, expected);
        QCOMPARE(form().AppSettings->ReadValue(QStringLiteral("MapZoom")), stored);
        // Zooming without a position only stores the level; it loads no page.
        QVERIFY(!map()->page());
    }

    void positionReachesThePlatform()
    {
        SKIP_WEB_ENGINE_UNDER_ASAN();
        platform.setBody(MapPath, page("map"));
        form().ShowWeldOnMap(QStringLiteral("52.123456"), QStringLiteral("-21.654321"));
        QCOMPARE(map()->StaticTextLatitude->text(), QStringLiteral("52.123456"));
        QCOMPARE(map()->StaticTextLongitude->text(), QStringLiteral("-21.654321"));
        // page() stays null until the first load, so until then the title is compared as an empty
        // string.
        QTRY_COMPARE_WITH_TIMEOUT(map()->page() ? map()->page()->title() : QString(),
                                  QStringLiteral("map"), WebWaitMs);
        const auto asked = pagesAsked(platform);
        // Exactly one request, for the map path built from the position and zoom level.
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().target, MapPath);
        // Lime once the page has loaded, and by then the zoom panel shows and the loading timer
        // has stopped.
        QTRY_COMPARE_WITH_TIMEOUT(stripColour(*map()), QColor(0x00, 0xFF, 0x00), WebWaitMs);
        QVERIFY(!map()->PanelZoom->isHidden());
        QVERIFY(!map()->TimerMapLoading->isActive());
    }

    void slowPageShowsTheNotice()
    {
        SKIP_WEB_ENGINE_UNDER_ASAN();
        LoopbackHttpServer::Response slow;
        slow.body = page("slow", QByteArray(400, 'x'));
        slow.pieceSize = 100;
        // Four pieces of 100 bytes, 1300 ms apart, so the load ends after the timer's third tick
        // and the notice has time to appear.
        slow.pieceDelayMs = 1300; // the last piece comes after about 4 s
        platform.setResponse(MapPath, slow);
        form().ShowWeldOnMap(QStringLiteral("52.123456"), QStringLiteral("-21.654321"));
        // Green while the page is still loading, with the loading timer running.
        QTRY_COMPARE_WITH_TIMEOUT(stripColour(*map()), QColor(0x00, 0x80, 0x00), WebWaitMs);
        QVERIFY(map()->TimerMapLoading->isActive());
        QTRY_VERIFY_WITH_TIMEOUT(!map()->PanelInforMapLoading->isHidden(), WebWaitMs);
        // The notice goes once the load completes, and the strip turns lime.
        QTRY_VERIFY_WITH_TIMEOUT(map()->PanelInforMapLoading->isHidden(), WebWaitMs);
        QCOMPARE(stripColour(*map()), QColor(0x00, 0xFF, 0x00));
        QVERIFY(!map()->PanelZoom->isHidden());
        QVERIFY(!map()->TimerMapLoading->isActive());
    }

    void ticksShowTheNoticeFromTheThird()
    {
        // Calls the handlers directly, with no page involved. After two ticks the notice is still
        // hidden, the third tick shows it, and completing the load hides it.
        form().WebBrowserMapDownloadBegin();
        form().TimerMapLoadingTimer();
        form().TimerMapLoadingTimer();
        QVERIFY(map()->PanelInforMapLoading->isHidden());
        form().TimerMapLoadingTimer();
        QVERIFY(!map()->PanelInforMapLoading->isHidden());
        form().WebBrowserMapDownloadComplete();
        QVERIFY(map()->PanelInforMapLoading->isHidden());
    }

    // A map page that keeps sending the main frame elsewhere: one question
    // for the page load, and the default browser opens nothing without a yes.
    void addressElsewhereIsOfferedOnce_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("no") << false;
        QTest::newRow("yes") << true;
    }
    void addressElsewhereIsOfferedOnce()
    {
        SKIP_WEB_ENGINE_UNDER_ASAN();
        QFETCH(bool, yes);
        RecordingOpener opener;
        const QByteArray elsewhere = other.url("/elsewhere").toEncoded();
        // The script sends the main frame elsewhere ten times, 50 ms apart, with try=0 up to try=9
        // in the query.
        platform.setBody(MapPath, page("map", "<script>let n = 0; const t = setInterval(() => {"
                                              " location.href = '"
                                                  + elsewhere
                                                  + "?try=' + n;"
                                                    " if (++n == 10) clearInterval(t); }, 50);"
                                                    "</script>"));
        // The bench's recorder answers the first question with the row's answer.
        bench->asked->answers = {yes ? Prompt::Yes : Prompt::No};
        form().ShowWeldOnMap(QStringLiteral("52.123456"), QStringLiteral("-21.654321"));
        QTRY_COMPARE_WITH_TIMEOUT(bench->asked->asked.size(), 1, WebWaitMs);
        QVERIFY(bench->asked->asked[0].text.startsWith(TxtMapOpenElsewhere.text(0)));
        // The question names the first try's address.
        QVERIFY(bench->asked->asked[0].text.contains(other.url("/elsewhere?try=0").toString()));
        QCOMPARE(bench->asked->asked[0].buttons, Prompt::Yes | Prompt::No);
        QTest::qWait(1000); // the page's other tries
        // Still one question after all ten tries of this load.
        QCOMPARE(bench->asked->asked.size(), 1);
        // With yes, only the first try's address goes to the default browser; with no, nothing
        // opens.
        QCOMPARE(opener.opened, yes ? QList<QUrl>{other.url("/elsewhere?try=0")} : QList<QUrl>{});
        QCOMPARE(map()->page()->title(), QStringLiteral("map"));
        // The frame never left the map page: the other site got no request.
        QVERIFY(pagesAsked(other).isEmpty());

        // The next map page may ask again.
        form().ShowWeldOnMap(QStringLiteral("52.123456"), QStringLiteral("-21.654321"));
        // A new map load counts afresh, so the count reaches two.
        QTRY_COMPARE_WITH_TIMEOUT(bench->asked->asked.size(), 2, WebWaitMs);
    }

    void mapButtonCollapsesThenLoadsTheOutsideMap()
    {
        SKIP_WEB_ENGINE_UNDER_ASAN();
        platform.setBody("/outside-map", page("outside"));
        form().resize(900, 800);
        map()->show();
        form().show();
        // Shown and exposed so that PZgrzewy has a real height to take half of.
        QVERIFY(QTest::qWaitForWindowExposed(&form()));
        // The first click from the start height collapses the panel to 1 and loads nothing.
        form().SBShowMapClick();
        QCOMPARE(form().MapPanelHeight(), 1);
        QVERIFY(!map()->page());
        // Measured while the panel is collapsed, as the button's second step opens it to half of
        // this height.
        const int half = form().PZgrzewy->height() / 2;
        // The second click opens the panel to half and loads the outside map served at
        // /outside-map.
        form().SBShowMapClick();
        QCOMPARE(form().MapPanelHeight(), half);
        QTRY_COMPARE_WITH_TIMEOUT(map()->page() ? map()->page()->title() : QString(),
                                  QStringLiteral("outside"), WebWaitMs);
    }
};

WEB_TEST_MAIN(TestMapPanel)
#include "tst_mappanel.moc"
