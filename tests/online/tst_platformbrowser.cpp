// The platform page against loopback web servers: the platform on one port,
// another site on a second, the internet check pointed at an open or a
// closed port.

#include "LoopbackHttpServer.h"
#include "MemoryKeyring.h"
#include "ScriptedPrompts.h"
#include "WebTestSupport.h"
#include "online/PlatformBrowser.h"
#include "online/PlatformWeb.h"
#include "settings/Settings.h"
#include "texts/Tekstyekranowe.h"
#include "util/InternetCheck.h"
#include "util/Myutils.h"

#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWebEngineView>

namespace {

// Path of the platform's landing page on the loopback server: waitForHome matches the last segment
// of this path, and requestsFor counts requests for it.
const QByteArray Landing = "/App/Platforma/public/auth/solvarenko-landing-page";
// Start of the login request's target. The login, "password", the password and a fixed tail follow
// it, which loginRequest checks once percent-decoding is undone.
const QByteArray LoginPrefix = "/App/Platforma/public/auth/test/username/";

// Wraps a body in a minimal html document with no title. The other site's pages use it, so only
// the platform's pages carry the titles the cases wait on.
QByteArray page(const QByteArray &body)
{
    return "<html><body>" + body + "</body></html>";
}

} // namespace

// Each case gets a fresh page, settings, opener and prompts from init, and cleanup tears them
// down. The two servers and the keyring swap last for the whole run. Case order matters:
// firstBrowserWhileTheEngineLoads must run before any case that makes a browser.
class TestPlatformBrowser : public QObject {
    Q_OBJECT

    LoopbackHttpServer platform, other;
    // The page reaches these settings only through the getter lambda given in init, so they must
    // outlive the page; cleanup resets view before settings for that reason.
    std::unique_ptr<TSettings> settings;
    std::unique_ptr<TPlatformPage> view;
    // Cases read the addresses the page hands to the default browser from opener->opened, and they
    // expect it to stay empty whenever the user refuses.
    std::unique_ptr<RecordingOpener> opener;
    // Set by ScriptedPrompts::install in init. Cases queue answers before the action and
    // afterwards read what was asked, with its kind, text and buttons.
    ScriptedPrompts *prompts = nullptr;
    std::unique_ptr<ScriptedPrompts::Guard> promptsGuard;
    // Holds the keyring that was in place before initTestCase installed NoKeyring; cleanupTestCase
    // installs it again.
    std::unique_ptr<Keyring> previousKeyring;

    // Only valid once view->WebBrowser exists. Every caller either waits for the browser first,
    // through goHome, waitForHome or QTRY_VERIFY, or runs after a case that made it.
    QWebEnginePage *webPage() const { return view->WebBrowser->page(); }

    // Loads the landing page with the home button and waits for it.
    void goHome()
    {
        // The click only starts the load, because the web engine and the page load are
        // asynchronous, so waitForHome must follow before any script runs against the page.
        view->ToolButtonHomeClick();
        waitForHome();
    }
    // Waits until the landing page is shown.
    void waitForHome()
    {
        // Checks three things in turn: the browser exists, the URL has reached the landing page
        // with the info panel hidden, and the title is "landing". Only the landing body set in
        // init carries that title, so a half-loaded or different page does not pass.
        QTRY_VERIFY_WITH_TIMEOUT(view->WebBrowser, WebWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(view->currentUrl().path().endsWith("solvarenko-landing-page")
                                     && !view->PanelBrowserInfo->isVisible(),
                                 WebWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(webPage()->title(), QString("landing"), WebWaitMs);
    }
    // Counts recorded requests whose path equals path exactly. Each comparison adds 0 or 1.
    int requestsFor(const LoopbackHttpServer &server, const QByteArray &path) const
    {
        int n = 0;
        for (const auto &r : server.requests)
            n += r.path == path;
        return n;
    }

private slots:
    // The servers listen once for the whole run and keep their ports, so the addresses built from
    // them stay valid in every case. From here on the password is read from the settings file
    // unless a case installs its own keyring.
    void initTestCase()
    {
        SKIP_WEB_ENGINE_UNDER_ASAN();
        QVERIFY(platform.listen());
        QVERIFY(other.listen());
        previousKeyring = installKeyring(std::make_unique<NoKeyring>());
    }
    void cleanupTestCase() { installKeyring(std::move(previousKeyring)); }

    // Clearing both servers first makes pagesAsked and requestsFor count only this case's
    // requests. That is why several cases can compare the count with exactly 1.
    void init()
    {
        platform.clear();
        other.clear();
        const QByteArray otherBase = other.baseUrl().toLatin1();
        // The landing page offers four ways out: a plain link to the other site, a new-window link
        // to the other site, a new-window link to a platform page, and a link to a download. The
        // cases click them by id.
        platform.setBody(Landing,
                         "<html><head><title>landing</title></head><body>"
                         "<a id=out href='"
                             + otherBase
                             + "/site'>out</a>"
                               "<a id=popupOut target=_blank href='"
                             + otherBase
                             + "/popup'>popup out</a>"
                               "<a id=popupIn target=_blank href='/App/Platforma/next'>in</a>"
                               "<a id=file href='/App/Platforma/report.zip'>file</a>"
                               "</body></html>");
        platform.setBody("/App/Platforma/next", "<html><head><title>next</title></head></html>");
        // The attachment disposition and zip content type make the browser treat this as a
        // download rather than a page; downloadIsOfferedNotSaved checks that it goes to the opener
        // instead.
        LoopbackHttpServer::Response zip;
        zip.body = "PK\x03\x04 not really a zip";
        zip.headers = {{"Content-Type", "application/zip"},
                       {"Content-Disposition", "attachment; filename=report.zip"}};
        platform.setResponse("/App/Platforma/report.zip", zip);
        other.setBody("/site", page("another site"));
        other.setBody("/popup", page("another site"));
        // The base URL points at the loopback platform server, so its plain-http loopback address
        // counts as the platform. The internet check targets the same open port, so it succeeds
        // until homeAndButtons moves it.
        PlatformWeb::SetBaseUrl(platform.baseUrl());
        // The address the opener receives when the user agrees to leave the platform, as
        // refusedLink and retriedRefusalAsksOncePerPage check.
        PlatformWeb::SetMakerHomePageUrl(QStringLiteral("https://www.maker.example/"));
        SetInternetCheckTarget(InternetCheckTarget{QStringLiteral("127.0.0.1"), platform.port()});

        settings = std::make_unique<TSettings>("PlatformTest");
        // The page gets its settings through a getter rather than by value, so it always sees this
        // case's TSettings object.
        view = std::make_unique<TPlatformPage>([this] { return settings.get(); });
        view->resize(800, 600);
        view->show();
        opener = std::make_unique<RecordingOpener>();
        promptsGuard = ScriptedPrompts::install(prompts);
    }
    // The prompts guard is released first, so nothing the page does while being destroyed reaches
    // a scripted prompt. The view is destroyed before the settings its lambda reads.
    void cleanup()
    {
        promptsGuard.reset();
        opener.reset();
        view.reset();
        settings.reset();
    }

    // The program's first browser: the web engine loads in the background
    // while the page shows its loading line. Asking again meanwhile makes no
    // second browser, and the last request is the one sent; a window closed
    // meanwhile is left alone. Runs first: later cases find the engine loaded.
    void firstBrowserWhileTheEngineLoads()
    {
        // A second page that also asks for a browser and is destroyed before the engine finishes
        // loading. When loading ends, it must be left alone.
        auto gone = std::make_unique<TPlatformPage>([this] { return settings.get(); });
        gone->ToolButtonHomeClick();
        view->ToolButtonHomeClick();
        // Right after the click there is still no browser, which shows the engine is loading in
        // the background. If an earlier case had loaded it, the browser would already exist.
        QVERIFY2(!view->WebBrowser, "the engine was loaded before: this case must run first");
        gone.reset();
        // A second home request while loading, then a login. Only the last one, the login, may
        // reach the server.
        view->ToolButtonHomeClick();
        settings->WriteValue("zAvizavadLogin", QStringLiteral("jan"));
        // The password is stored enciphered in the settings file; with NoKeyring installed, the
        // login reads it from there.
        settings->WriteValue("zAvizavadPassword", *EncryptStoredText(QStringLiteral("tajne")));
        view->LoginClick();
        QCOMPARE(view->PanelBrowserInfo->text(), TxtLoadingPage.text(0));
        QVERIFY(view->PanelBrowserInfo->isVisible());

        // Exactly one request arrives, and it is the login POST rather than either of the earlier
        // home requests.
        QTRY_COMPARE_WITH_TIMEOUT(pagesAsked(platform).size(), 1, WebWaitMs);
        QVERIFY(pagesAsked(platform).first().target.startsWith(LoginPrefix + "jan/password/"));
        // A single QWebEngineView child shows the repeated clicks made no second browser.
        QCOMPARE(view->findChildren<QWebEngineView *>().size(), 1);
        // Gives any request still pending from the earlier clicks or from the closed page time to
        // arrive before the count is checked again.
        QTest::qWait(300);
        QCOMPARE(pagesAsked(platform).size(), 1);
        QVERIFY(prompts->asked.isEmpty());
    }

    // Back, next and reload are disabled before any page exists, and all three become enabled once
    // the landing page has loaded.
    void homeAndButtons()
    {
        for (QToolButton *b : {view->BtnBack, view->BtnNext, view->ButtonPageReload})
            QVERIFY(!b->isEnabled());
        QVERIFY(view->PanelBrowserInfo->isVisible());
        QVERIFY(!view->WebBrowser); // no browser until it is needed

        view->ToolButtonHomeClick();
        QCOMPARE(view->PanelBrowserInfo->text(), TxtLoadingPage.text(0));
        // The progress bar appears only once the browser exists and the load is running; before
        // that, the panel shows the loading text.
        QTRY_VERIFY_WITH_TIMEOUT(view->BrowserProggressBar->isVisible(), WebWaitMs);
        waitForHome();
        for (QToolButton *b : {view->BtnBack, view->BtnNext, view->ButtonPageReload})
            QVERIFY(b->isEnabled());
        // The landing page is fetched once, with GET. Only the login uses POST.
        QCOMPARE(requestsFor(platform, Landing), 1);
        QCOMPARE(pagesAsked(platform).first().method, QByteArray("GET"));
        QVERIFY(prompts->asked.isEmpty());

        // Offline: the next completion says so over the page.
        SetInternetCheckTarget(
            InternetCheckTarget{QStringLiteral("127.0.0.1"), LoopbackHttpServer::unusedPort()});
        // The check target is now an unused port, so the connection fails and the reload's
        // completion shows the offline text on the panel.
        view->ButtonPageReloadClick();
        QTRY_COMPARE_WITH_TIMEOUT(view->PanelBrowserInfo->text(),
                                  QStringLiteral("Brak połączenia internetowego."), WebWaitMs);
        QVERIFY(view->PanelBrowserInfo->isVisible());
    }

    // The request byte by byte: login and password as Windows-1250 bytes.
    void loginRequest()
    {
        // The login contains a blank. The password mixes an ampersand, a slash, a letter outside
        // ASCII and a tilde, so both escaping and the Windows-1250 conversion are exercised.
        settings->WriteValue("zAvizavadLogin", QStringLiteral("jan kowal"));
        settings->WriteValue("zAvizavadPassword", *EncryptStoredText(QStringLiteral("a&b/ł~")));
        view->LoginClick();
        QVERIFY(prompts->asked.isEmpty());
        QCOMPARE(view->PanelBrowserInfo->text(), TxtLoadingPage.text(0));
        QTRY_COMPARE_WITH_TIMEOUT(pagesAsked(platform).size(), 1, WebWaitMs);
        const LoopbackHttpServer::Request r = pagesAsked(platform).first();
        QCOMPARE(r.method, QByteArray("POST"));
        QVERIFY(r.target.startsWith(LoginPrefix));
        // Decoded, the target is the prefix, the login, "/password/", the password's bytes and
        // "/solvarenko/true". In the raw target the ampersand and the password's slash are
        // escaped, so the slash does not open a new path segment.
        QCOMPARE(QByteArray::fromPercentEncoding(r.target),
                 LoginPrefix + "jan kowal/password/a&b/\xb3~/solvarenko/true");
        // Letters, digits and "-._~" go as they are; the rest is escaped.
        QVERIFY(r.target.contains("/jan%20kowal/password/a%26b%2"));
        // The content type is form-urlencoded, yet the body is empty with a Content-Length of 0:
        // the credentials travel only in the path.
        QCOMPARE(r.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
        QCOMPARE(r.body, QByteArray());
        QCOMPARE(r.header("Content-Length"), QByteArray("0"));

        // The login page never goes to the default browser: the landing page does.
        prompts->answers = {Prompt::Yes};
        // The page's last load was the login request, yet the opener receives the landing page, so
        // the credentials in the path never leave the program's browser.
        view->OpenInDefaultBrowserClick();
        QCOMPARE(opener->opened, QList<QUrl>{PlatformWeb::LandingPageUrl()});
    }

    // A keyring that does not take the password at the first login: the login
    // goes on with the password from the settings file, the user is told once
    // that it stays there, and the next login neither asks the keyring nor
    // tells again.
    void loginWhenTheKeyringDoesNotAnswer()
    {
        // The case installs its own MemoryKeyring; ownership passes to installKeyring, and the
        // reference stays for setup and for reading writes.
        auto owned = std::make_unique<MemoryKeyring>();
        MemoryKeyring &keyring = *owned;
        // Restores the previous keyring when the case ends, including when a failing QCOMPARE
        // returns early.
        struct Back {
            std::unique_ptr<Keyring> previous;
            ~Back() { installKeyring(std::move(previous)); }
        } back{installKeyring(std::move(owned))};
        keyring.failing = true;
        keyring.failure = Keyring::Status::NoAnswer;
        settings->WriteValue("zAvizavadLogin", QStringLiteral("jan"));
        settings->WriteValue("zAvizavadPassword", *EncryptStoredText(QStringLiteral("tajne")));
        view->LoginClick();
        // The first login tells the user once, in a single information prompt built from three
        // texts: the write failed, why it failed, and that the password stays in the file.
        QCOMPARE(prompts->asked.size(), 1);
        QCOMPARE(prompts->asked[0].kind, Prompt::Kind::Information);
        QCOMPARE(prompts->asked[0].text, TxtKeyringWriteFailed.text(0) + TxtKeyringNoAnswer.text(0)
                                             + TxtKeyringPasswordInFile.text(0));
        QTRY_COMPARE_WITH_TIMEOUT(pagesAsked(platform).size(), 1, WebWaitMs);
        // The login still goes on, with the password deciphered from the settings file.
        QVERIFY(pagesAsked(platform).first().target.startsWith(LoginPrefix + "jan/password/tajne"));
        view->LoginClick();
        QTRY_COMPARE_WITH_TIMEOUT(pagesAsked(platform).size(), 2, WebWaitMs);
        QCOMPARE(prompts->asked.size(), 1);
        // The keyring was written only at the first login; the second neither tried it again nor
        // added a prompt.
        QCOMPARE(keyring.writes, 1);
    }

    // Each row names what is stored and the error the login should report.
    void loginWithoutCredentials_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        // Null strings mean neither key is written at all.
        QTest::newRow("nothing stored")
            << QString() << QString() << TxtPlatformLoginMissing.text(0);
        // The login is written and the password key holds an empty value, which is distinct from a
        // key that is absent.
        QTest::newRow("password key empty") << "jan"
                                            << "" << TxtPlatformLoginMissing.text(0);
        // A login with letters outside Windows-1250 cannot be put into the request, so a different
        // error is reported.
        QTest::newRow("character outside Windows-1250")
            << QStringLiteral("иван") << "tajne" << TxtPlatformLoginUnencodable.text(0);
    }
    void loginWithoutCredentials()
    {
        QFETCH(QString, login);
        QFETCH(QString, password);
        QFETCH(QString, message);
        // An empty login is not written. A null password writes nothing, while an empty one writes
        // an empty value instead of an enciphered one.
        if (!login.isEmpty())
            settings->WriteValue("zAvizavadLogin", login);
        if (!password.isNull())
            settings->WriteValue("zAvizavadPassword",
                                 password.isEmpty() ? QString() : *EncryptStoredText(password));
        view->LoginClick();
        QCOMPARE(prompts->asked.size(), 1);
        QCOMPARE(prompts->asked[0].kind, Prompt::Kind::Error);
        QCOMPARE(prompts->asked[0].text, message);
        // Nothing was sent, nor even a browser made; the panel still has its start text.
        QVERIFY(!view->WebBrowser);
        QCOMPARE(view->PanelBrowserInfo->text(),
                 QStringLiteral("Przejdź do zAvizavady korzystając z menu"));
        // A short wait, so that a late request would be caught before the server is checked for
        // none.
        QTest::qWait(200);
        QVERIFY(pagesAsked(platform).isEmpty());
    }

    void refusedLink()
    {
        goHome();
        // The answer No to the question about leaving the platform.
        prompts->answers = {Prompt::No};
        runScript(webPage(), "document.getElementById('out').click()");
        QTRY_COMPARE_WITH_TIMEOUT(prompts->asked.size(), 1, WebWaitMs);
        QCOMPARE(prompts->asked[0].text, TxtOnlyPlatformBrowsing.text(0));
        // The question offers Yes and No.
        QCOMPARE(prompts->asked[0].buttons, Prompt::Yes | Prompt::No);
        QTest::qWait(300);
        QCOMPARE(prompts->asked.size(), 1); // one question
        // After the refusal the page stays on the landing page, and the other site never receives
        // a request.
        QVERIFY(view->currentUrl().path().endsWith("solvarenko-landing-page"));
        QVERIFY(pagesAsked(other).isEmpty());
        QVERIFY(opener->opened.isEmpty());

        // Asked once per page load: the same page's next try is refused quietly.
        prompts->answers = {Prompt::Yes};
        // A Yes is queued, but the same page load may not ask twice, so the click is refused
        // without a question and the answer stays unused.
        runScript(webPage(), "document.getElementById('out').click()");
        QTest::qWait(500);
        QCOMPARE(prompts->asked.size(), 1);
        // The spy is made before the reload click so that its loadFinished cannot be missed. The
        // reload counts as a new page load, which may ask again.
        QSignalSpy reloaded(webPage(), &QWebEnginePage::loadFinished);
        view->ButtonPageReloadClick();
        QVERIFY(reloaded.wait(WebWaitMs));
        runScript(webPage(), "document.getElementById('out').click()");
        QTRY_COMPARE_WITH_TIMEOUT(opener->opened.size(), 1, WebWaitMs);
        QCOMPARE(prompts->asked.size(), 2);
        // Agreeing to leave opens the maker's home page in the default browser, never the clicked
        // address, and the other site still gets no request.
        QCOMPARE(opener->opened[0], PlatformWeb::MakerHomePageUrl());
        QVERIFY(pagesAsked(other).isEmpty());
    }

    // A page that keeps trying an address outside the platform, by links and
    // by new windows: one question for the page load, whatever the answer; the
    // next page the user loads may ask again.
    void retriedRefusalAsksOncePerPage()
    {
        // The script makes 12 tries, 50 ms apart. Odd tries open a new window and even tries
        // navigate away. The "?n" query makes each address different, so the question is not
        // avoided just by repeating one URL.
        const QByteArray otherBase = other.baseUrl().toLatin1();
        platform.setBody(Landing, "<html><head><title>retry</title></head><body><script>"
                                  "let n = 0; const t = setInterval(() => {"
                                  " if (n % 2) window.open('"
                                      + otherBase + "/popup?' + n); else location.href = '"
                                      + otherBase
                                      + "/site?' + n; if (++n == 12) clearInterval(t); }, 50);"
                                        "</script></body></html>");
        prompts->answers = {Prompt::No};
        view->ToolButtonHomeClick();
        QTRY_COMPARE_WITH_TIMEOUT(prompts->asked.size(), 1, WebWaitMs);
        QCOMPARE(prompts->asked[0].text, TxtOnlyPlatformBrowsing.text(0));
        // 1200 ms is well past the 12 × 50 = 600 ms the tries take, so all of them have happened
        // by the count check.
        QTest::qWait(1200); // the page's other tries
        QCOMPARE(prompts->asked.size(), 1);
        // The title is still "retry", so no try left the page.
        QCOMPARE(webPage()->title(), QString("retry"));
        QVERIFY(pagesAsked(other).isEmpty());
        QVERIFY(opener->opened.isEmpty());

        // Navigating within the platform is a new page load, so the next attempt to leave asks
        // again.
        runScript(webPage(), "location.href = '/App/Platforma/next'");
        QTRY_COMPARE_WITH_TIMEOUT(webPage()->title(), QString("next"), WebWaitMs);
        prompts->answers = {Prompt::Yes};
        runScript(webPage(), "location.href = '" + other.baseUrl() + "/site'");
        QTRY_COMPARE_WITH_TIMEOUT(prompts->asked.size(), 2, WebWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(opener->opened.size(), 1, WebWaitMs);
        QCOMPARE(opener->opened[0], PlatformWeb::MakerHomePageUrl());
    }

    void newWindows()
    {
        goHome();
        // Another site in a new window: refused like a link.
        prompts->answers = {Prompt::No};
        // A new-window link to another site gets the same question as a plain link, and the other
        // site receives no request.
        runScript(webPage(), "document.getElementById('popupOut').click()");
        QTRY_COMPARE_WITH_TIMEOUT(prompts->asked.size(), 1, WebWaitMs);
        QCOMPARE(prompts->asked[0].text, TxtOnlyPlatformBrowsing.text(0));
        QVERIFY(pagesAsked(other).isEmpty());
        // A platform page in a new window opens in the page itself.
        runScript(webPage(), "document.getElementById('popupIn').click()");
        // The platform page requested in a new window loads in the same view, with no question.
        QTRY_COMPARE_WITH_TIMEOUT(webPage()->title(), QString("next"), WebWaitMs);
        QCOMPARE(prompts->asked.size(), 1);
    }

    // Each press of the button asks first, and No hands nothing to the opener.
    void openInDefaultBrowser()
    {
        prompts->answers = {Prompt::No};
        view->OpenInDefaultBrowserClick();
        QCOMPARE(prompts->asked[0].text, TxtOpenInDefaultBrowser.text(0));
        QVERIFY(opener->opened.isEmpty());
        // No page yet: the landing page.
        prompts->answers = {Prompt::Yes};
        // With no page loaded yet, the opener receives the landing page.
        view->OpenInDefaultBrowserClick();
        QCOMPARE(opener->opened, QList<QUrl>{PlatformWeb::LandingPageUrl()});
        goHome();
        runScript(webPage(), "location.href = '/App/Platforma/next'");
        QTRY_COMPARE_WITH_TIMEOUT(webPage()->title(), QString("next"), WebWaitMs);
        prompts->answers = {Prompt::Yes};
        view->OpenInDefaultBrowserClick();
        // Once a platform page is shown, its own address is what the opener receives.
        QCOMPARE(opener->opened.last(), platform.url("/App/Platforma/next"));
    }

    // The download is not saved by the program's browser. After one question, its address goes to
    // the opener.
    void downloadIsOfferedNotSaved()
    {
        goHome();
        prompts->answers = {Prompt::Yes};
        runScript(webPage(), "document.getElementById('file').click()");
        QTRY_COMPARE_WITH_TIMEOUT(opener->opened.size(), 1, WebWaitMs);
        QCOMPARE(opener->opened[0], platform.url("/App/Platforma/report.zip"));
        QCOMPARE(prompts->asked.size(), 1);
        QCOMPARE(
            prompts->asked[0].text,
            QStringLiteral("Chcesz rozpocząć pobieranie w domyślnej przeglądarce internetowej?"));
    }

    // A platform whose certificate can't be trusted never gets the credentials.
    void untrustedCertificateGetsNoLogin()
    {
        QTemporaryDir dir;
        QProcess openssl;
        openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-subj",
                                  "/CN=127.0.0.1", "-days", "1", "-keyout", dir.filePath("key.pem"),
                                  "-out", dir.filePath("cert.pem")});
        if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
            QSKIP("openssl can't make a certificate here");
        QFile certFile(dir.filePath("cert.pem")), keyFile(dir.filePath("key.pem"));
        QVERIFY(certFile.open(QIODevice::ReadOnly) && keyFile.open(QIODevice::ReadOnly));
        // The TLS server presents that certificate, which the browser does not trust.
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificate(QSslCertificate(certFile.readAll()));
        tls.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa));
        QSslServer server;
        server.setSslConfiguration(tls);
        int connections = 0;
        QByteArray received;
        // connections counts handshakes started. received collects whatever data a connection
        // delivers after its handshake; if it stays empty, no request line was sent, and so
        // neither login nor password.
        connect(&server, &QSslServer::startedEncryptionHandshake, this, [&] { ++connections; });
        connect(&server, &QTcpServer::pendingConnectionAvailable, this, [&] {
            while (QTcpSocket *s = server.nextPendingConnection())
                connect(s, &QIODevice::readyRead, this,
                        [&received, s] { received += s->readAll(); });
        });
        // Listens on loopback on any free port, and the platform's base URL becomes https on that
        // port.
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        PlatformWeb::SetBaseUrl(QStringLiteral("https://127.0.0.1:%1").arg(server.serverPort()));

        settings->WriteValue("zAvizavadLogin", "jan");
        settings->WriteValue("zAvizavadPassword", *EncryptStoredText("secret"));
        view->LoginClick();
        QTRY_VERIFY_WITH_TIMEOUT(view->WebBrowser, WebWaitMs);
        QSignalSpy loaded(webPage(), &QWebEnginePage::loadFinished);
        QVERIFY(loaded.wait(WebWaitMs));
        // The first loadFinished reports failure: the login page never loaded.
        QCOMPARE(loaded.first().first().toBool(), false);
        QVERIFY(connections > 0); // the browser did try
        QVERIFY(received.isEmpty());
    }
};

WEB_TEST_MAIN(TestPlatformBrowser)
#include "tst_platformbrowser.moc"
