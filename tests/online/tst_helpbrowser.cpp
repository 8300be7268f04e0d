// The help window against loopback web servers: the platform (with the help
// landing page) on one port, the maker's site on a second.

#include "LoopbackHttpServer.h"
#include "ScriptedPrompts.h"
#include "WebTestSupport.h"
#include "online/Help.h"
#include "online/PlatformWeb.h"
#include "texts/Tekstyekranowe.h"
#include "util/InternetCheck.h"

#include <QLabel>
#include <QProgressBar>
#include <QWebEngineView>

namespace {
// The help landing path on the platform server; a first show asks for it with "?" and the language
// parameter appended.
const QByteArray HelpLanding = "/App/Platforma/public/auth/solvarenko-help-landing-page";
}

class TestHelpBrowser : public QObject {
    Q_OBJECT

    LoopbackHttpServer platform, maker;
    // Read by the help window through the lambda given in init, so a test can change the language
    // between loads.
    QString language = QStringLiteral("lang=PL");
    std::unique_ptr<TFormHelp> help;
    std::unique_ptr<RecordingOpener> opener;
    ScriptedPrompts *prompts = nullptr;
    std::unique_ptr<ScriptedPrompts::Guard> promptsGuard;

    // WebBrowser is null until the first show, as firstShow checks, so this is valid only after
    // showAndWait.
    QWebEnginePage *webPage() const { return help->WebBrowser->page(); }
    void showAndWait()
    {
        help->show();
        QTRY_VERIFY_WITH_TIMEOUT(help->WebBrowser, WebWaitMs);
        // Loading is done when the page title is "help" and the info panel is hidden.
        QTRY_VERIFY_WITH_TIMEOUT(webPage()->title() == QLatin1String("help")
                                     && !help->PanelBrowserInfo->isVisible(),
                                 WebWaitMs);
    }
    void clickLink(const QString &href)
    {
        // The href is placed inside single quotes without escaping, so only plain addresses can be
        // passed; the click goes through the page the way a user's click would.
        runScript(webPage(), QStringLiteral("var a = document.createElement('a'); a.href = '%1';"
                                            "document.body.appendChild(a); a.click();")
                                 .arg(href));
    }
    void setOnline(bool online)
    {
        // Online points the internet check at the platform server's port; offline points it at a
        // port nothing listens on.
        SetInternetCheckTarget(
            InternetCheckTarget{QStringLiteral("127.0.0.1"),
                                online ? platform.port() : LoopbackHttpServer::unusedPort()});
    }

private slots:
    void initTestCase()
    {
        // Skipping in initTestCase skips every case of this class before the servers start.
        SKIP_WEB_ENGINE_UNDER_ASAN();
        QVERIFY(platform.listen());
        QVERIFY(maker.listen());
    }

    void init()
    {
        platform.clear();
        maker.clear();
        platform.setBody(HelpLanding,
                         "<html><head><title>help</title></head><body>help</body></html>");
        platform.setBody("/App/Platforma/public/auth/solvarenko-landing-page",
                         "<html><head><title>platform</title></head></html>");
        maker.setBody("/Help/solvarenko-landing-page",
                      "<html><head><title>maker help</title></head></html>");
        maker.setBody("/site", "<html><head><title>other site</title></head></html>");
        maker.setBody("/ftp/Manual.pdf", "%PDF-1.4");
        // The addresses are set before the help window is made, so it is built against the
        // loopback servers; the maker's home page is an address neither server serves.
        PlatformWeb::SetBaseUrl(platform.baseUrl());
        PlatformWeb::SetMakerWebDomain(QStringLiteral("127.0.0.1:%1").arg(maker.port()));
        PlatformWeb::SetMakerHomePageUrl(QStringLiteral("https://www.maker.example/"));
        setOnline(true);
        language = QStringLiteral("lang=PL");
        // A new help window for each case, so each test starts with no page loaded.
        help = std::make_unique<TFormHelp>([this] { return language; });
        opener = std::make_unique<RecordingOpener>();
        promptsGuard = ScriptedPrompts::install(prompts);
    }
    void cleanup()
    {
        // Torn down in the reverse order of init.
        promptsGuard.reset();
        opener.reset();
        help.reset();
    }

    void firstShow_data()
    {
        QTest::addColumn<QString>("parameter");
        QTest::newRow("Polish") << "lang=PL";
        QTest::newRow("English") << "lang=EN";
    }
    void firstShow()
    {
        QFETCH(QString, parameter);
        // Before the first show the info panel tells the user to click home and no browser exists
        // yet.
        QCOMPARE(help->PanelBrowserInfo->text(),
                 QStringLiteral("Kliknij ikonę \"home\" aby przejść do pomocy"));
        QVERIFY(!help->WebBrowser);
        language = parameter;
        showAndWait();
        QCOMPARE(help->windowTitle(), TxtHelp.text(0));
        QCOMPARE(pagesAsked(platform).size(), 1);
        // Exactly one request reached the platform, for the landing page with the language
        // parameter.
        QCOMPARE(pagesAsked(platform)[0].target, HelpLanding + '?' + parameter.toLatin1());
        QVERIFY(!help->BrowserProggressBar->isVisible());
        QVERIFY(prompts->asked.isEmpty());
    }

    // Later shows keep the page; the language counts at the next home click.
    void laterShowsKeepThePage()
    {
        showAndWait();
        help->close();
        QVERIFY(!help->isVisible());
        language = QStringLiteral("lang=EN");
        help->show();
        // The wait gives a reload time to happen; none must come.
        QTest::qWait(300);
        QCOMPARE(pagesAsked(platform).size(), 1);
        QCOMPARE(webPage()->title(), QString("help"));
        // A home click shows the loading text and fetches the landing page again with the language
        // now in effect.
        help->goToHelpHomeClick();
        QCOMPARE(help->PanelBrowserInfo->text(), TxtLoadingPage.text(0));
        QTRY_COMPARE_WITH_TIMEOUT(pagesAsked(platform).size(), 2, WebWaitMs);
        QCOMPARE(pagesAsked(platform)[1].target, HelpLanding + "?lang=EN");
    }

    void downloadFromTheMakersFolder()
    {
        showAndWait();
        prompts->answers = {Prompt::Yes};
        // A link into the maker's folder is not loaded in the window: after a Yes it goes to the
        // default-browser opener.
        clickLink(maker.url("/ftp/Manual.pdf").toString());
        QTRY_COMPARE_WITH_TIMEOUT(opener->opened.size(), 1, WebWaitMs);
        QCOMPARE(opener->opened[0], maker.url("/ftp/Manual.pdf"));
        QCOMPARE(prompts->asked.size(), 1);
        QCOMPARE(
            prompts->asked[0].text,
            QStringLiteral("Chcesz rozpocząć pobieranie w domyślnej przeglądarce internetowej?"));
        // The maker's server saw no request, so the page itself never fetched the file.
        QVERIFY(pagesAsked(maker).isEmpty());
    }

    void platformLandingPageIsRefused()
    {
        showAndWait();
        prompts->answers = {Prompt::Yes};
        // The platform's own landing page is refused inside help; after a Yes the maker's home
        // page is opened in the browser instead.
        clickLink(PlatformWeb::LandingPageUrl().toString());
        QTRY_COMPARE_WITH_TIMEOUT(opener->opened.size(), 1, WebWaitMs);
        QCOMPARE(opener->opened[0], PlatformWeb::MakerHomePageUrl());
        QCOMPARE(prompts->asked[0].text,
                 QStringLiteral("Możesz się poruszać jedynie w obrębie stron pomocy. Czy chcesz "
                                "otworzyć stronę główną Harvoquin w domyślnej przeglądarce?"));
        // The platform still saw only the help landing request.
        QCOMPARE(pagesAsked(platform).size(), 1);
        // The same name among the maker's help pages loads.
        clickLink(maker.url("/Help/solvarenko-landing-page").toString());
        QTRY_COMPARE_WITH_TIMEOUT(webPage()->title(), QString("maker help"), WebWaitMs);
        // The maker's page of the same name loads with no further prompt.
        QCOMPARE(prompts->asked.size(), 1);
    }

    void otherSitesLoad()
    {
        showAndWait();
        clickLink(maker.url("/site").toString());
        QTRY_COMPARE_WITH_TIMEOUT(webPage()->title(), QString("other site"), WebWaitMs);
        QVERIFY(prompts->asked.isEmpty());
        prompts->answers = {Prompt::Yes};
        help->OpenInBrowserClick();
        // The compare follows the click at once, so the opener got the page's current address
        // during OpenInBrowserClick.
        QCOMPARE(opener->opened, QList<QUrl>{maker.url("/site")});
    }

    void offline()
    {
        setOnline(false);
        help->show();
        // Showing while offline raises one error prompt and loads nothing.
        QTRY_COMPARE_WITH_TIMEOUT(prompts->asked.size(), 1, WebWaitMs);
        QCOMPARE(prompts->asked[0].kind, Prompt::Kind::Error);
        QCOMPARE(prompts->asked[0].text, TxtHelpNeedsInternet.text(0));
        QTest::qWait(300);
        QVERIFY(pagesAsked(platform).isEmpty());
        // With no page, open-in-browser gives the help landing page.
        prompts->answers = {Prompt::Yes};
        help->OpenInBrowserClick();
        // With no page loaded, the help landing address with the current language is what goes to
        // the browser.
        QCOMPARE(opener->opened, QList<QUrl>{PlatformWeb::HelpLandingPageUrl("lang=PL")});
    }
};

WEB_TEST_MAIN(TestHelpBrowser)
#include "tst_helpbrowser.moc"
