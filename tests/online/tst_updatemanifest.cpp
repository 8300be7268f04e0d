/*
 * Checks the update manifest code: ParseSolvarenkoManifest reading a Harvoquin document into the
 * global UpdateManifest, SolvarenkoManifestText writing one, CompareVersionTexts ordering
 * versions, and the checks on package names and on the bundle maker's marker file. Before each
 * test the global is reset to sentinel values, so a row can tell which members a parse wrote and
 * which it left alone. A failed parse throws EManifestError, which parseFailure turns into its
 * message so it can be compared exactly. The writer test feeds its own output back to the parser,
 * so writer and reader are held to the same layout.
 */
#include "BuildSettings.h"
#include "online/UpdateManifest.h"

#include <QtTest>

namespace {

// A well-formed manifest with LF line ends. The rows below build their variants from it by text
// replacement. The Description holds non-ASCII letters, so the UTF-8 text must come through
// unchanged.
const QByteArray kGood = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                         "<Harvoquin>\n"
                         "  <Solvarenko>\n"
                         "\t  <CurrentVersion>2.3</CurrentVersion>\n"
                         "\t  <Application url=\"http://h/ftp/S_2_3.zip\">S_2_3.zip</Application>\n"
                         "\t  <ApplicationSize>4096</ApplicationSize>\n"
                         "\t  <Description>Nowości</Description>\n"
                         "  </Solvarenko>\n"
                         "</Harvoquin>\n";

// One sentinel per member, in the order members() lists them, which the expected lists in
// failures_data assume. A value still reading old-s after a failed parse shows that
// ApplicationSize was never written.
SSolvarenko old()
{
    return {"old-v", "old-a", "old-s", "old-u", "old-d"};
}

// The members as one comparable list.
QStringList members(const SSolvarenko &m)
{
    return {m.CurrentVersion, m.Application, m.ApplicationSize, m.url, m.Description};
}

// The failure message of parsing `document`; empty when it parsed.
QString parseFailure(const QByteArray &document)
{
    // Only EManifestError is caught, so any other exception leaves this helper and fails the
    // running test; nullptr asks for no trace.
    try {
        ParseSolvarenkoManifest(document, nullptr);
    } catch (const EManifestError &e) {
        return e.message();
    }
    return {};
}

} // namespace

class TestUpdateManifest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init before every test function and every data row, so each row starts from
    // the same sentinels whatever an earlier parse left in the global.
    void init() { UpdateManifest = old(); }

    // Line ends, indentation and the order of the children don't matter.
    void readsAnyLayout_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::newRow("LF") << kGood;
        // Each LF becomes a lone CR, the line end the writer itself produces (see writerBytes).
        QTest::newRow("CR") << QByteArray(kGood).replace('\n', '\r');
        QTest::newRow("CR LF") << QByteArray(kGood).replace("\n", "\r\n");
        // Unknown elements before Solvarenko and inside it are skipped, and the children may come
        // in any order. The url attribute may use single quotes, and of two CurrentVersion
        // elements the first, 2.3, is kept.
        QTest::newRow("other order, one line, further elements")
            << QByteArray("<Harvoquin><Other/><Solvarenko><Description>Nowości</Description>"
                          "<ApplicationSize>4096</ApplicationSize><Extra>x</Extra>"
                          "<Application url='http://h/ftp/S_2_3.zip'>S_2_3.zip</Application>"
                          "<CurrentVersion>2.3</CurrentVersion><CurrentVersion>9.9</CurrentVersion>"
                          "</Solvarenko></Harvoquin>");
    }
    void readsAnyLayout()
    {
        QFETCH(QByteArray, document);
        ParseSolvarenkoManifest(document, nullptr);
        QCOMPARE(members(UpdateManifest),
                 QStringList({"2.3", "S_2_3.zip", "4096", "http://h/ftp/S_2_3.zip", "Nowości"}));
    }

    // Each failure has its message; members read before it keep their new values.
    void failures_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("after");
        const QStringList untouched = members(old());
        // The parse had already written CurrentVersion and the Application text when it found no
        // url, so those two hold new values while the rest keep their sentinels. Members are
        // written one by one in a fixed order, and a failure stops the rest.
        QTest::newRow("no url attribute")
            << QByteArray(kGood).replace(" url=\"http://h/ftp/S_2_3.zip\"", "")
            << "ParseSolvarenkoManifest: XML node missing"
            << QStringList({"2.3", "S_2_3.zip", "old-s", "old-u", "old-d"});
        // Description is checked last: the other four members are already written when it fails.
        QTest::newRow("no Description")
            << QByteArray(kGood).replace("<Description>Nowości</Description>", "")
            << "ParseSolvarenkoManifest: XML node missing"
            << QStringList({"2.3", "S_2_3.zip", "4096", "http://h/ftp/S_2_3.zip", "old-d"});
        // Element names match with case, so currentversion counts as missing; the version is
        // looked up first, so nothing has been written yet.
        QTest::newRow("names compare with case")
            << QByteArray(kGood).replace("CurrentVersion", "currentversion")
            << "ParseSolvarenkoManifest: XML node missing" << untouched;
        // A root other than Harvoquin fails before any child is read; messages are compared
        // exactly, so each expected text must match letter for letter.
        QTest::newRow("other root") << QByteArray("<Manifest><Solvarenko/></Manifest>")
                                    << "ParseSolvarenkoManifest: XML Node missing" << untouched;
        QTest::newRow("no Solvarenko")
            << QByteArray("<Harvoquin><Other/></Harvoquin>")
            << "ParseSolvarenkoManifest: XML Solvarenko node missing" << untouched;
    }
    void failures()
    {
        QFETCH(QByteArray, document);
        QFETCH(QString, message);
        QFETCH(QStringList, after);
        QCOMPARE(parseFailure(document), message);
        QCOMPARE(members(UpdateManifest), after);
    }

    // What is no well-formed XML (and any document type declaration, so that
    // no entity is ever expanded) fails with the parser's message appended.
    void notXml_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::newRow("text") << QByteArray("<html>Not found");
        QTest::newRow("empty") << QByteArray();
        // Nested entities: expanding them would put 64 'a' characters (8 × 8) into CurrentVersion.
        // Getting the parser error instead shows that the declaration is refused.
        QTest::newRow("entity expansion")
            << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE Harvoquin [<!ENTITY a \"aaaaaaaa\">"
                          "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
                          "<Harvoquin><Solvarenko><CurrentVersion>&b;</CurrentVersion>"
                          "<Application url=\"u\">p</Application><ApplicationSize>1"
                          "</ApplicationSize><Description/></Solvarenko></Harvoquin>");
        QTest::newRow("external entity")
            << QByteArray("<!DOCTYPE Harvoquin [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
                          "<Harvoquin>&x;</Harvoquin>");
    }
    void notXml()
    {
        QFETCH(QByteArray, document);
        const QString prefix = QStringLiteral("ParseSolvarenkoManifest: LoadFromFile Error");
        const QString message = parseFailure(document);
        // Requiring more than the prefix checks that the parser's own reason was appended; the
        // message is printed on failure.
        QVERIFY2(message.startsWith(prefix) && message.size() > prefix.size(), qPrintable(message));
        QCOMPARE(members(UpdateManifest), members(old()));
    }

    void traceNamesTheChildren()
    {
        QStringList trace;
        // Loose text directly inside Solvarenko shows in the trace as a #text node but does not
        // stop the parse.
        ParseSolvarenkoManifest("<Harvoquin><Solvarenko>loose<CurrentVersion>2.3</CurrentVersion>"
                                "<Application url=\"u\">p.zip</Application><ApplicationSize>1"
                                "</ApplicationSize><Description/></Solvarenko></Harvoquin>",
                                &trace);
        // Two entries per child in document order: the node name, then a sentence naming the node
        // kind and its text; an empty element still gives a text-element entry ending after the
        // colon.
        QCOMPARE(trace, QStringList({"#text", "This is a node of type Text. The text is: loose",
                                     "CurrentVersion", "This is a text element. The text is: 2.3",
                                     "Application", "This is a text element. The text is: p.zip",
                                     "ApplicationSize", "This is a text element. The text is: 1",
                                     "Description", "This is a text element. The text is: "}));
        // An empty Description element gives an empty description, not a missing-node failure.
        QCOMPARE(UpdateManifest.Description, QString());
    }

    // The bundle maker's manifest, byte for byte: CR-only line ends.
    void writerBytes()
    {
        const QByteArray expected =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r"
            "<Harvoquin>\r"
            "  <Solvarenko>\r"
            "\t  <CurrentVersion>2.2</CurrentVersion>\r"
            "\t  <Application url=\"http://upd.example:8080/ftp/SolvarenkoX_2_2.zip\">"
            "SolvarenkoX_2_2.zip</Application>\r"
            "\t  <ApplicationSize>1234567</ApplicationSize>\r"
            "\t  <Description></Description>\r"
            "  </Solvarenko>\r"
            "</Harvoquin>\r";
        // The server address has no trailing slash; the writer appends /ftp/ and the package name
        // to form the url, as expected shows.
        const QByteArray written = SolvarenkoManifestText("2.2", "SolvarenkoX_2_2.zip", 1234567,
                                                          "http://upd.example:8080");
        QCOMPARE(written, expected);
        // The name is built from the build's own major and minor version, so the expected value is
        // computed from BuildSettings.
        QCOMPARE(BundlePackageName(), QStringLiteral("SolvarenkoX_%1_%2.zip")
                                          .arg(BuildSettings::VersionMajor)
                                          .arg(BuildSettings::VersionMinor));
        // What the maker writes, the program reads.
        ParseSolvarenkoManifest(written, nullptr);
        // The size 1234567 comes back as text and the empty Description as an empty string.
        QCOMPARE(members(UpdateManifest),
                 QStringList({"2.2", "SolvarenkoX_2_2.zip", "1234567",
                              "http://upd.example:8080/ftp/SolvarenkoX_2_2.zip", ""}));
    }

    // Versions compare number by number: 2.10 is newer than 2.2, 1.99 older.
    void versions_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("expected"); // -1, 0, 1; 9: no version
        // Parts compare as numbers, 10 against 2; compared as text, "2.10" would sort before
        // "2.2".
        QTest::newRow("2.10 > 2.2") << "2.10"
                                    << "2.2" << 1;
        QTest::newRow("1.99 < 2.2") << "1.99"
                                    << "2.2" << -1;
        QTest::newRow("3.0 > 2.9") << "3.0"
                                   << "2.9" << 1;
        QTest::newRow("equal") << "2.2"
                               << "2.2" << 0;
        // A missing part counts as zero here, so 2 equals 2.0, while 2.2.1 is newer than 2.2 by
        // its third part.
        QTest::newRow("2 = 2.0") << "2"
                                 << "2.0" << 0;
        QTest::newRow("2.2.1 > 2.2") << "2.2.1"
                                     << "2.2" << 1;
        QTest::newRow("blanks around") << " 2.3 "
                                       << "2.2" << 1;
        // These rows are not versions at all: empty text, a letter, a sign or an empty part
        // between dots give no result, coded as 9.
        QTest::newRow("empty") << ""
                               << "2.2" << 9;
        QTest::newRow("letters") << "2.2b"
                                 << "2.2" << 9;
        QTest::newRow("sign") << "-2.2"
                              << "2.2" << 9;
        QTest::newRow("empty part") << "2..2"
                                    << "2.2" << 9;
    }
    void versions()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, expected);
        const std::optional<int> c = CompareVersionTexts(a, b);
        // Only the sign of the result is checked, so any positive or negative value is folded to 1
        // or -1, and nullopt becomes 9.
        QCOMPARE(c ? (*c > 0) - (*c < 0) : 9, expected);
    }

    void packageNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("plain");
        // Accepted: a single file name ending in .zip, with the extension matched without case;
        // dots and hyphens may appear inside.
        QTest::newRow("program's own") << "SolvarenkoX_2_3.zip" << true;
        QTest::newRow("upper-case extension") << "Update-2.3.ZIP" << true;
        QTest::newRow("empty") << "" << false;
        // Rejected from here on: any folder part, with / or \, an absolute path, a drive prefix,
        // two dots in a row, a leading dot or hyphen, another extension, or a blank.
        QTest::newRow("folder") << "ftp/SolvarenkoX_2_3.zip" << false;
        QTest::newRow("up a folder") << "../SolvarenkoX_2_3.zip" << false;
        QTest::newRow("backslash") << "..\\SolvarenkoX_2_3.zip" << false;
        QTest::newRow("absolute") << "/tmp/SolvarenkoX_2_3.zip" << false;
        QTest::newRow("drive") << "C:SolvarenkoX_2_3.zip" << false;
        QTest::newRow("dots inside") << "a..zip" << false;
        QTest::newRow("hidden") << ".x.zip" << false;
        QTest::newRow("like an option") << "-x.zip" << false;
        QTest::newRow("not a zip: a file of the working folder") << "Events.log" << false;
        QTest::newRow("blank") << "Solvarenko X.zip" << false;
    }
    void packageNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, plain);
        QCOMPARE(IsPlainPackageName(name), plain);
    }

    void bundleMakerMarker_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("marked");
        // The marker may sit anywhere in the file name, with text before and after it, in any
        // folder.
        QTest::newRow("text around, any folder")
            << "/home/a/b/xOpenThisToMakeZipBundleAndManifest_1.dat" << true;
        // The marker text matches with case, so an all-lower-case name is no request.
        QTest::newRow("lower case only") << "/a/openthistomakezipbundleandmanifest.dat" << false;
        QTest::newRow("plain file") << "/a/raport.dat" << false;
    }
    void bundleMakerMarker()
    {
        QFETCH(QString, name);
        QFETCH(bool, marked);
        // Only a build with the bundle maker ever starts it.
        QCOMPARE(IsBundleMakerRequest(name), marked && BuildSettings::BundleMakerEnabled);
    }
};

QTEST_GUILESS_MAIN(TestUpdateManifest)
#include "tst_updatemanifest.moc"
