// The platform's addresses, the login request, both browsers' rules and the
// choice of where the login's password is kept, without a browser.

#include "online/PlatformPassword.h"
#include "online/PlatformWeb.h"
#include "platform/Keyring.h"
#include "settings/Settings.h"
#include "util/Cp1250.h"
#include "util/Myutils.h"

#include "MemoryKeyring.h"

#include <QtTest>
#include <map>

namespace {

// The bytes a percent-encoded text stands for.
QByteArray decoded(const QString &encoded)
{
    // Percent-encoded text is ASCII, so converting it to Latin-1 loses nothing. The result is the
    // raw bytes, which can be compared directly with the Windows-1250 bytes a row expects.
    return QByteArray::fromPercentEncoding(encoded.toLatin1());
}

} // namespace

namespace {

// Stored where it belongs, with the keyring used when there is one.
bool storedAsAsked(const PlatformPassword::StoreResult &r)
{
    // Rejects a store that fell back to the file because the keyring failed, although that result
    // still reports stored.
    return r.stored && !r.keyringFailure;
}

} // namespace

// The cases run without a browser. They call the address builders, the login request builder, the
// platform and help rules, and the password store directly.
class TestPlatformWeb : public QObject {
    Q_OBJECT
private slots:
    // Sets the base URL, the maker's domain and the maker's home page before each case, because
    // pageAddresses and platformRule change the base URL.
    void init()
    {
        PlatformWeb::SetBaseUrl(QStringLiteral("https://platform.example.com"));
        PlatformWeb::SetMakerWebDomain(QStringLiteral("maker.example"));
        PlatformWeb::SetMakerHomePageUrl(QStringLiteral("https://www.maker.example"));
    }

    // Rows show that escapes use lowercase hex, that letters, digits and "-._~" are kept, and that
    // empty input gives an empty result.
    void urlEncode_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("encoded");
        QTest::newRow("blank") << QByteArray("a b") << "a%20b";
        QTest::newRow("ampersand") << QByteArray("p&q") << "p%26q";
        QTest::newRow("slash") << QByteArray("p/q") << "p%2fq";
        QTest::newRow("at sign") << QByteArray("jan@firma") << "jan%40firma";
        QTest::newRow("byte 0xB9 (a with ogonek)") << QByteArray("\xb9") << "%b9";
        // Goes through Cp1250::encode, so the encoder's byte and its escaping are checked
        // together.
        QTest::newRow("euro sign") << Cp1250::encode(QStringLiteral("€")) << "%80";
        QTest::newRow("unreserved kept") << QByteArray("Az09-._~") << "Az09-._~";
        // Characters that carry meaning in a URL are escaped too, the percent sign included, so
        // the encoded text cannot be decoded twice into something else.
        QTest::newRow("percent, plus, question") << QByteArray("%+?#") << "%25%2b%3f%23";
        QTest::newRow("control and high bytes") << QByteArray("\x01\xff", 2) << "%01%ff";
        QTest::newRow("empty") << QByteArray() << "";
    }
    void urlEncode()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, encoded);
        QCOMPARE(PlatformWeb::UrlEncode(bytes), encoded);
    }

    // Every address is the base URL followed by a fixed path. HelpLandingPageUrl appends its
    // argument as the query, and MapUrl puts latitude, longitude and zoom as path segments.
    void pageAddresses()
    {
        QCOMPARE(PlatformWeb::LandingPageUrl().toString(),
                 "https://platform.example.com/App/Platforma/public/auth/solvarenko-landing-page");
        QCOMPARE(PlatformWeb::HelpLandingPageUrl("lang=EN").toString(),
                 "https://platform.example.com/App/Platforma/public/auth/"
                 "solvarenko-help-landing-page?lang=EN");
        QCOMPARE(PlatformWeb::RegistrationUrl().toString(),
                 "https://platform.example.com/App/Platforma/public/auth/register");
        QCOMPARE(PlatformWeb::PasswordResetUrl().toString(),
                 "https://platform.example.com/App/Platforma/public/auth/forgot-password");
        QCOMPARE(PlatformWeb::MapUrl("51.2038", "20.7861", 18).toString(),
                 "https://platform.example.com/App/Platforma/public/map/show/lat/51.2038/lon/"
                 "20.7861/zoom/18");
        // The build's values when nothing replaces them.
        PlatformWeb::SetBaseUrl(std::nullopt);
        // With the override removed, the build's own base is used. The case checks only that it is
        // https and has no trailing slash, which the fixed paths starting with '/' rely on.
        QVERIFY(PlatformWeb::BaseUrl().startsWith("https://"));
        QVERIFY(!PlatformWeb::BaseUrl().endsWith('/'));
    }

    // Problem is stored as an int for the data column. Missing covers an empty login or password,
    // and Unencodable covers a character Windows-1250 lacks in either. Rows with a problem leave
    // the byte columns empty because they are never read.
    void loginRequest_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("problem");
        QTest::addColumn<QByteArray>("loginBytes");
        QTest::addColumn<QByteArray>("passwordBytes");
        using P = PlatformWeb::LoginProblem;
        QTest::newRow("plain") << "jan"
                               << "tajne" << int(P::None) << QByteArray("jan")
                               << QByteArray("tajne");
        QTest::newRow("blank, ampersand, slash")
            << "jan kowal"
            << "a&b/c" << int(P::None) << QByteArray("jan kowal") << QByteArray("a&b/c");
        QTest::newRow("polish letters as Windows-1250")
            << QStringLiteral("łąka") << QStringLiteral("€ść") << int(P::None)
            << QByteArray("\xb3\xb9ka") << QByteArray("\x80\x9c\xe6");
        QTest::newRow("empty login") << ""
                                     << "tajne" << int(P::Missing) << QByteArray() << QByteArray();
        QTest::newRow("empty password") << "jan"
                                        << "" << int(P::Missing) << QByteArray() << QByteArray();
        QTest::newRow("a character Windows-1250 lacks")
            << "jan" << QStringLiteral("日本") << int(P::Unencodable) << QByteArray()
            << QByteArray();
        QTest::newRow("cyrillic login")
            << QStringLiteral("иван") << "x" << int(P::Unencodable) << QByteArray() << QByteArray();
    }
    void loginRequest()
    {
        QFETCH(QString, login);
        QFETCH(QString, password);
        QFETCH(int, problem);
        QFETCH(QByteArray, loginBytes);
        QFETCH(QByteArray, passwordBytes);
        const PlatformWeb::LoginRequestResult r = PlatformWeb::BuildLoginRequest(login, password);
        QCOMPARE(int(r.problem), problem);
        // With any problem the request URL stays empty, and nothing else is checked.
        if (r.problem != PlatformWeb::LoginProblem::None) {
            QVERIFY(r.request.url.isEmpty());
            return;
        }
        QCOMPARE(r.request.body, QByteArray());
        QCOMPARE(r.request.contentType, QByteArray("application/x-www-form-urlencoded"));
        const QUrl &url = r.request.url;
        QCOMPARE(url.scheme(), QString("https"));
        QCOMPARE(url.host(), QString("platform.example.com"));
        // Path segments: ... /username/<login>/password/<password>/solvarenko/true
        const QStringList segments = url.path(QUrl::FullyEncoded).split('/');
        QCOMPARE(segments.mid(0, 7).join('/'), QString("/App/Platforma/public/auth/test/username"));
        QCOMPARE(segments.size(), 12);
        QCOMPARE(decoded(segments[7]), loginBytes);
        QCOMPARE(segments[8], QString("password"));
        QCOMPARE(decoded(segments[9]), passwordBytes);
        QCOMPARE(segments.mid(10).join('/'), QString("solvarenko/true"));
        // The login address counts as both a platform address and a login address, and
        // PlatformAddressToOpen replaces it with the landing page.
        QVERIFY(PlatformWeb::IsPlatformAddress(url));
        QVERIFY(PlatformWeb::IsLoginAddress(url));
        // Its credentials never go to the default browser.
        QCOMPARE(PlatformWeb::PlatformAddressToOpen(url), PlatformWeb::LandingPageUrl());
    }

    void openInDefaultBrowser()
    {
        // An empty URL and about:blank also give the landing page, while an ordinary platform page
        // passes through unchanged.
        QCOMPARE(PlatformWeb::PlatformAddressToOpen(QUrl()), PlatformWeb::LandingPageUrl());
        QCOMPARE(PlatformWeb::PlatformAddressToOpen(QUrl("about:blank")),
                 PlatformWeb::LandingPageUrl());
        const QUrl page("https://platform.example.com/App/Platforma/public/news");
        QCOMPARE(PlatformWeb::PlatformAddressToOpen(page), page);
    }

    // From the rows, an address is allowed only with the base's scheme, host in any letter case,
    // and port, where an explicit 443 matches https. The path must start with /App/Platforma in
    // exact case and stay there after dot segments. Plain http is allowed only for a loopback
    // base.
    void platformRule_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("allowed");
        const QString base = "https://platform.example.com";
        QTest::newRow("landing page") << base << base + "/App/Platforma/public/auth/x" << true;
        QTest::newRow("explicit default port")
            << base << "https://platform.example.com:443/App/Platforma/a" << true;
        QTest::newRow("host in other letter case")
            << base << "https://PLATFORM.example.com/App/Platforma/a" << true;
        QTest::newRow("another site") << base << "https://www.google.com/" << false;
        QTest::newRow("maker's home page") << base << "https://www.maker.example/" << false;
        // Admitted by a plain substring test; refused here.
        QTest::newRow("App/Platforma on another host")
            << base << "https://evil.example/App/Platforma/x" << false;
        QTest::newRow("App/Platforma only in the query")
            << base << "https://platform.example.com/other?x=App/Platforma" << false;
        QTest::newRow("App/Platforma only in the query of another host")
            << base << "https://evil.example/?App/Platforma" << false;
        QTest::newRow("host as a prefix")
            << base << "https://platform.example.com.evil.example/App/Platforma/x" << false;
        QTest::newRow("user info")
            << base << "https://platform.example.com@evil.example/App/Platforma/x" << false;
        QTest::newRow("plain http")
            << base << "http://platform.example.com/App/Platforma/x" << false;
        QTest::newRow("other port")
            << base << "https://platform.example.com:8443/App/Platforma/x" << false;
        QTest::newRow("dot segments out of the path")
            << base << "https://platform.example.com/App/Platforma/../../other" << false;
        QTest::newRow("other letter case of the path")
            << base << "https://platform.example.com/app/platforma/x" << false;
        QTest::newRow("file") << base << "file:///App/Platforma/x" << false;
        QTest::newRow("javascript") << base << "javascript:alert('App/Platforma/')" << false;
        QTest::newRow("loopback test server over http")
            << "http://127.0.0.1:8080"
            << "http://127.0.0.1:8080/App/Platforma/x" << true;
        QTest::newRow("loopback test server, other port")
            << "http://127.0.0.1:8080"
            << "http://127.0.0.1:8081/App/Platforma/x" << false;
        QTest::newRow("plain http to a host that is not loopback")
            << "http://platform.example.com"
            << "http://platform.example.com/App/Platforma/x" << false;
    }
    void platformRule()
    {
        QFETCH(QString, base);
        QFETCH(QString, address);
        QFETCH(bool, allowed);
        // Each row sets its own base URL, because the loopback rows need an http base; init
        // restores the usual one before the next case.
        PlatformWeb::SetBaseUrl(base);
        QCOMPARE(PlatformWeb::IsPlatformAddress(QUrl(address)), allowed);
    }

    // Rows show the help browser allows ordinary web addresses, including other sites. It offers a
    // download for /ftp/ on a host of the maker's domain, sends the platform landing page to
    // OfferHomePage, and refuses file and mailto. A landing-page name under the help folder is
    // allowed, so the name alone is not the test.
    void helpRule_data()
    {
        using H = PlatformWeb::HelpNavigation;
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("expected");
        QTest::newRow("help landing page")
            << "https://platform.example.com/App/Platforma/public/auth/"
               "solvarenko-help-landing-page?lang=PL"
            << int(H::Allow);
        QTest::newRow("maker's help page")
            << "https://www.maker.example/Help/pl/index.html" << int(H::Allow);
        QTest::newRow("another site") << "https://www.wikipedia.org/" << int(H::Allow);
        QTest::newRow("download from /ftp/")
            << "https://update.maker.example/ftp/Manual.pdf" << int(H::OfferDownload);
        QTest::newRow("/ftp/ of another domain")
            << "https://other.example/ftp/x.zip" << int(H::Allow);
        QTest::newRow("platform landing page")
            << "https://platform.example.com/App/Platforma/public/auth/solvarenko-landing-page"
            << int(H::OfferHomePage);
        QTest::newRow("landing page name after the help folder")
            << "https://www.maker.example/Help/solvarenko-landing-page" << int(H::Allow);
        QTest::newRow("file") << "file:///etc/passwd" << int(H::Refuse);
        QTest::newRow("mailto") << "mailto:help@maker.example" << int(H::Refuse);
    }
    void helpRule()
    {
        QFETCH(QString, address);
        QFETCH(int, expected);
        // HelpNavigation is compared as an int, matching the data column.
        QCOMPARE(int(PlatformWeb::HelpNavigationFor(QUrl(address))), expected);
    }

    // ---- The password's store ----

    void passwordInKeyring()
    {
        // Stores the password under the "zAvizavadPassword" entry, sets the marker to true and
        // leaves the file value empty; ReadPassword then takes it from the keyring without a
        // failure.
        TSettings settings("StoreTest");
        MemoryKeyring keyring;
        QVERIFY(storedAsAsked(PlatformPassword::StorePassword(settings, keyring, "tajne")));
        QCOMPARE(keyring.entries.at("zAvizavadPassword"), QString("tajne"));
        QCOMPARE(settings.ReadValue("zAvizavadPasswordInKeyring"), QString("true"));
        QCOMPARE(settings.ReadValue("zAvizavadPassword"), QString());
        const PlatformPassword::ReadResult read = PlatformPassword::ReadPassword(settings, keyring);
        QCOMPARE(read.password, QString("tajne"));
        QVERIFY(!read.failure);

        // Removing it empties both.
        QVERIFY(storedAsAsked(PlatformPassword::StorePassword(settings, keyring, QString())));
        // Storing an empty password removes the entry, turns the marker to false, and reads back
        // as empty.
        QVERIFY(keyring.entries.empty());
        QCOMPARE(settings.ReadValue("zAvizavadPasswordInKeyring"), QString("false"));
        QCOMPARE(PlatformPassword::ReadPassword(settings, keyring).password, QString());
    }

    // With no keyring available, only the file is used, and the keyring is never written.
    void withoutKeyringTheFileKeepsTheEncipheredForm()
    {
        TSettings settings("StoreTest");
        MemoryKeyring keyring;
        keyring.available = false;
        QVERIFY(storedAsAsked(PlatformPassword::StorePassword(settings, keyring, "tajne")));
        // The file keeps an enciphered form that does not contain the plain password and deciphers
        // back to it.
        const QString stored = settings.ReadValue("zAvizavadPassword");
        QCOMPARE(stored.size(), 136);
        QVERIFY(!stored.contains("tajne"));
        QCOMPARE(DecryptStoredText(stored), QString("tajne"));
        QCOMPARE(settings.ReadValue("zAvizavadPasswordInKeyring"), QString("false"));
        QCOMPARE(PlatformPassword::ReadPassword(settings, keyring).password, QString("tajne"));
        QCOMPARE(keyring.writes, 0);
    }

    // An enciphered password in the file with no marker is moved on read. The keyring gets it, the
    // file value is emptied and the marker is set.
    void legacyValueMovesIntoTheKeyring()
    {
        TSettings settings("StoreTest");
        settings.WriteValue("zAvizavadLogin", "jan");
        settings.WriteValue("zAvizavadPassword", *EncryptStoredText("secret"));
        MemoryKeyring keyring;
        const PlatformPassword::ReadResult read = PlatformPassword::ReadPassword(settings, keyring);
        QCOMPARE(read.password, QString("secret"));
        QCOMPARE(keyring.entries.at("zAvizavadPassword"), QString("secret"));
        QCOMPARE(settings.ReadValue("zAvizavadPassword"), QString());
        QCOMPARE(settings.ReadValue("zAvizavadPasswordInKeyring"), QString("true"));
        QCOMPARE(PlatformPassword::ReadLogin(settings), QString("jan"));
        // Saved at once: the file no longer holds the enciphered password.
        TSettings reread("StoreTest");
        // Loading the file again shows the move was saved to disk at once. The file is then
        // removed so later cases using "StoreTest" do not start from it.
        QVERIFY(reread.Load());
        QCOMPARE(reread.ReadValue("zAvizavadPassword"), QString());
        QCOMPARE(reread.ReadValue("zAvizavadPasswordInKeyring"), QString("true"));
        QFile::remove(settings.FilePath());
    }

    // When the keyring refuses the move, the password is still read from the file. failure stays
    // empty and moveFailure carries the keyring's error, while the file value is unchanged and no
    // marker is written.
    void legacyValueStaysWhenTheKeyringRefuses()
    {
        TSettings settings("StoreTest");
        const QString stored = *EncryptStoredText("secret");
        settings.WriteValue("zAvizavadPassword", stored);
        MemoryKeyring keyring;
        keyring.failing = true;
        PlatformPassword::ReadResult read = PlatformPassword::ReadPassword(settings, keyring);
        QCOMPARE(read.password, QString("secret"));
        QVERIFY(!read.failure);
        QCOMPARE(read.moveFailure->error, QString("locked"));
        QCOMPARE(settings.ReadValue("zAvizavadPassword"), stored);
        QVERIFY(!settings.HasValue("zAvizavadPasswordInKeyring"));
        // Not tried again while the program runs: the next login waits for
        // nothing and tells nothing.
        keyring.failing = false;
        // With the keyring working again, the second read does not retry. writes stays at 1, and
        // moveFailure is empty.
        read = PlatformPassword::ReadPassword(settings, keyring);
        QCOMPARE(read.password, QString("secret"));
        QVERIFY(!read.moveFailure);
        QCOMPARE(keyring.writes, 1);
        QCOMPARE(settings.ReadValue("zAvizavadPassword"), stored);
    }

    void unreadableKeyringGivesItsReason()
    {
        // The marker says the keyring holds the password, but the keyring fails, so the read gives
        // an empty password with status Failed and the keyring's error.
        TSettings settings("StoreTest");
        settings.WriteValue("zAvizavadPasswordInKeyring", "true");
        MemoryKeyring keyring;
        keyring.failing = true;
        const PlatformPassword::ReadResult read = PlatformPassword::ReadPassword(settings, keyring);
        QCOMPARE(read.password, QString());
        QVERIFY(read.failure);
        QCOMPARE(read.failure->status, Keyring::Status::Failed);
        QCOMPARE(read.failure->error, QString("locked"));
        // A marker whose entry is gone reads as no password (the login then says what to do).
        keyring.failing = false;
        // With the keyring working but holding no entry, the read gives an empty password and no
        // failure.
        const PlatformPassword::ReadResult none = PlatformPassword::ReadPassword(settings, keyring);
        QCOMPARE(none.password, QString());
        QVERIFY(!none.failure);
    }

    // A keyring that does not take the new password: it goes into the file,
    // enciphered, and the caller hears why; the next login does not try to move it.
    void refusedWriteKeepsThePasswordInTheFile()
    {
        // The marker is true and the keyring holds an old value, but it refuses the write.
        TSettings settings("StoreTest");
        settings.WriteValue("zAvizavadPasswordInKeyring", "true");
        MemoryKeyring keyring;
        keyring.entries["zAvizavadPassword"] = "old";
        keyring.failing = true;
        const PlatformPassword::StoreResult stored =
            PlatformPassword::StorePassword(settings, keyring, "new");
        // The store still reports stored, with a keyringFailure. The file holds the new password
        // enciphered and the marker is false.
        QVERIFY(stored.stored);
        QVERIFY(stored.keyringFailure);
        QCOMPARE(stored.keyringFailure->error, QString("locked"));
        QCOMPARE(DecryptStoredText(settings.ReadValue("zAvizavadPassword")), QString("new"));
        QCOMPARE(settings.ReadValue("zAvizavadPasswordInKeyring"), QString("false"));
        keyring.failing = false;
        // The later read takes the password from the file, and writes stays at 1, so no move is
        // attempted.
        QCOMPARE(PlatformPassword::ReadPassword(settings, keyring).password, QString("new"));
        QCOMPARE(keyring.writes, 1);
    }

    // A password the keyring does not remove stays where it was.
    void refusedRemovalChangesNothing()
    {
        // The removal is refused, so stored is false. The marker and the keyring's old entry stay
        // as they were.
        TSettings settings("StoreTest");
        settings.WriteValue("zAvizavadPasswordInKeyring", "true");
        MemoryKeyring keyring;
        keyring.entries["zAvizavadPassword"] = "old";
        keyring.failing = true;
        const PlatformPassword::StoreResult removed =
            PlatformPassword::StorePassword(settings, keyring, QString());
        QVERIFY(!removed.stored);
        QCOMPARE(removed.keyringFailure->error, QString("locked"));
        QCOMPARE(settings.ReadValue("zAvizavadPasswordInKeyring"), QString("true"));
        QCOMPARE(keyring.entries.at("zAvizavadPassword"), QString("old"));
    }
};

// QTEST_GUILESS_MAIN runs the cases under a QCoreApplication, so no widget or browser can be made
// here.
QTEST_GUILESS_MAIN(TestPlatformWeb)
#include "tst_platformweb.moc"
