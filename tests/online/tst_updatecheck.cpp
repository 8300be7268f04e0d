// The update check, download and install of the main window against a real
// HTTP server on loopback, with packages zipped by 7z and signed with a key
// made for this run. The program folder is a temporary one.
#include "BuildSettings.h"
#include "Fixtures.h"
#include "LoopbackHttpServer.h"
#include "ScriptedPrompts.h"
#include "SignUpdate.h"
#include "UpdatePackage.h"
#include "app/Mainform.h"
#include "online/BundleMaker.h"
#include "online/HttpClient.h"
#include "online/Update.h"
#include "online/UpdateConfig.h"
#include "online/UpdateInstaller.h"
#include "online/UpdateManifest.h"
#include "texts/ControlTexts.h"
#include "texts/Tekstyekranowe.h"
#include "util/Cp1250.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

namespace {

// Upper bound for every QTRY wait on a check or download that finishes on later events; 20000 ms
// is far above what the paced transfers below take.
constexpr int kWaitMs = 20000;
// The one package name used throughout: the manifest names it, the server serves it and its ".sig"
// under /ftp/, and a download or placePackage leaves both in the working folder.
const QString kPackage = QStringLiteral("SolvarenkoX_2_3.zip");
// The old and new program differ only in the echoed word, so comparing folder contents tells which
// one is in place.
const QByteArray kOldProgram = "#!/bin/sh\necho old\n";
const QByteArray kNewProgram = "#!/bin/sh\necho new\n";

// Its QVERIFY2 and QCOMPARE return from this helper only: the test is marked failed, but the
// calling test function keeps running after it.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    // A short write fails here, not later as a puzzling content mismatch.
    QCOMPARE(f.write(bytes), bytes.size());
}

// The event log's lines without their time stamps.
QStringList logLines()
{
    // Lines come out in file order, each with its "[..] " prefix removed, so tests compare whole
    // messages without knowing the time.
    QStringList lines;
    // Matches the fixed-width stamp at the start of a line; static, so it is compiled once for the
    // whole run.
    static const QRegularExpression stamp(
        QStringLiteral("^\\[\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d\\] "));
    // Read from the current folder, which init() sets to this test's working folder, and decoded
    // as CP1250 so Polish messages compare equal to the QString literals.
    const QString text = Cp1250::decode(fileBytes(QStringLiteral("Events.log")));
    // Split on CRLF with empty parts skipped, so the trailing CRLF of the last entry adds no empty
    // line.
    for (QString line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        // A line without a stamp turns the whole result into one marked line, so any comparison
        // with expected lines fails and prints it.
        if (!stamp.match(line).hasMatch())
            return {QStringLiteral("line without time stamp: ") + line};
        lines << line.remove(stamp);
    }
    return lines;
}

} // namespace

// Each test function and data row gets a new window and new work and program folders from init();
// the server, the signing key and the starter hook last for the whole run.
class TestUpdateCheck : public QObject {
    Q_OBJECT
    LoopbackHttpServer server;
    // Holds the key, the scratch file for signing, zips and every run's folders; all of it goes
    // when the test case ends.
    QTemporaryDir root;
    // keyFile is set once in initTestCase; the three folder paths are set again by each init().
    QString keyFile, workFolder, programFolder, programFile;
    // Paths the replaced starter was asked to run, so a test can see that an install started the
    // program without anything being started.
    QStringList started;
    // Set by ScriptedPrompts::install in init(): tests fill answers before a check and read asked
    // afterwards.
    ScriptedPrompts *prompts = nullptr;
    // Keeps the scripted prompts installed until cleanup() resets it.
    std::unique_ptr<ScriptedPrompts::Guard> promptsGuard;
    std::unique_ptr<TMForm> form;

    // Builds the zip in root, outside the working folder, so workFiles() never sees its leftovers.
    QByteArray zipOf(const QMap<QString, QByteArray> &files) { return ZipOf(root.path(), files); }
    // The program with its modules, and a file the installation leaves alone.
    static QMap<QString, QByteArray> programFiles(const QByteArray &program,
                                                  const QByteArray &modulePrefix)
    {
        // Keyed by file name; the map is both the package's contents and the expected program
        // folder.
        QMap<QString, QByteArray> files{{"SolvarenkoX", program}};
        // Every module's contents are the prefix plus its own name, e.g. "old " + name, so old and
        // new modules differ and no two modules are alike.
        for (const QString &module : UpdateModuleFiles())
            files[module] = modulePrefix + module.toLatin1();
        return files;
    }
    // New program, new modules and a readme.txt; the install expectations leave readme.txt out,
    // which checks that only the program and modules are copied.
    QByteArray goodPackage()
    {
        QMap<QString, QByteArray> files = programFiles(kNewProgram, "new ");
        files["readme.txt"] = "r";
        return zipOf(files);
    }

    // The maker's signature of `bytes` as version `version`.
    QByteArray signatureOf(const QByteArray &bytes, const QString &version = "2.3")
    {
        // The same scratch file is overwritten on each call; signing reads the bytes from disk.
        const QString f = root.filePath(QStringLiteral("to-sign"));
        writeFile(f, bytes);
        // A failed signing gives an empty signature instead of stopping the test, so the failure
        // shows up later, at the package check.
        return UpdateSigner::SignFile(keyFile, f, version, nullptr).value_or(QByteArray());
    }

    void serveManifest(const QString &version, const QString &package, qint64 size)
    {
        // The manifest points at this server's base URL, so the package it names is fetched from
        // loopback too.
        server.setBody("/ftp/Solvarenko.xml",
                       SolvarenkoManifestText(version, package, size, server.baseUrl()));
    }
    // The package and its signature on the server, the body in slow pieces.
    void servePackage(const QByteArray &bytes, int pieceSize = 0, int pieceDelayMs = 0)
    {
        LoopbackHttpServer::Response r;
        r.body = bytes;
        r.pieceSize = pieceSize;
        r.pieceDelayMs = pieceDelayMs;
        // Only the package path gets the paced response; the signature below is served whole.
        server.setResponse("/ftp/" + kPackage.toLatin1(), r);
        // Always signed as version 2.3, the default of signatureOf, so this only fits manifests
        // that announce 2.3.
        server.setBody("/ftp/" + kPackage.toLatin1() + ".sig", signatureOf(bytes));
    }
    // A package downloaded before, in the working folder.
    void placePackage(const QByteArray &bytes, const QByteArray &signature)
    {
        // Relative paths land in the working folder, where a finished download would leave them;
        // the next CheckForUpdate finds them there.
        writeFile(kPackage, bytes);
        writeFile(kPackage + ".sig", signature);
    }

    // CheckUpdate is the window that init() attached to the form.
    QWidget *page() const { return CheckUpdate->ActivePage(); }
    // The program folder's files with their contents (a folder as "folder").
    QMap<QString, QByteArray> programFolderFiles() const
    {
        // Hidden entries are listed too, and a folder maps to "folder" instead of bytes, so a
        // folder blocking a rename shows up in comparisons.
        QMap<QString, QByteArray> files;
        for (const QFileInfo &entry :
             QDir(programFolder)
                 .entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
            files[entry.fileName()] =
                entry.isDir() ? QByteArray("folder") : fileBytes(entry.filePath());
        return files;
    }
    bool programUntouched() const
    {
        // Equal only when the folder holds exactly the old program and old modules that init()
        // wrote, with nothing added or removed.
        return programFolderFiles() == programFiles(kOldProgram, "old ");
    }
    // What the working folder holds besides the event log.
    QStringList workFiles() const
    {
        // The working folder's contents, dot-files included; the event log is dropped because
        // failures are expected to write it.
        QStringList names = QDir::current().entryList(QDir::Files | QDir::Dirs
                                                      | QDir::NoDotAndDotDot | QDir::Hidden);
        names.removeAll(QStringLiteral("Events.log"));
        return names;
    }

private slots:
    void initTestCase()
    {
        // Every expected text and version comparison here takes 2.2 as the running version.
        QCOMPARE(RunningVersionText(), QStringLiteral("2.2"));
        QVERIFY(root.isValid());
        // Listens once; its base URL stays valid for every test.
        QVERIFY(server.listen());
        keyFile = root.filePath(QStringLiteral("maker.pem"));
        // A key pair made for this run only; its public half becomes the key that packages are
        // checked against, so signatureOf produces signatures the update code accepts.
        QVERIFY(UpdateSigner::GenerateKey(keyFile, nullptr));
        UpdateConfig::SetPublicKey(UpdateSigner::PublicKeyOf(keyFile, nullptr));
        // Starting the new program is replaced by recording its path and reporting success, so no
        // process is started.
        UpdateConfig::SetStarter([this](const QString &p) {
            started << p;
            return true;
        });
    }

    void init()
    {
        // The counter keeps rising across test functions and data rows, e.g. work1, work2, so
        // nothing a row leaves behind can meet the next row.
        static int run = 0;
        ++run;
        workFolder = root.filePath(QStringLiteral("work%1").arg(run));
        programFolder = root.filePath(QStringLiteral("program%1").arg(run));
        QVERIFY(QDir().mkpath(workFolder) && QDir().mkpath(programFolder));
        // From here on, the event log, downloaded packages and every relative path in the tests
        // resolve inside this folder.
        QVERIFY(QDir::setCurrent(workFolder));
        programFile = programFolder + QStringLiteral("/SolvarenkoX");
        writeFile(programFile, kOldProgram);
        // The old program is made executable, like an installed program.
        QFile::setPermissions(programFile, QFile::permissions(programFile) | QFile::ExeOwner
                                               | QFile::ExeGroup | QFile::ExeOther);
        // Matches programFiles(kOldProgram, "old "), which programUntouched compares against.
        for (const QString &module : UpdateModuleFiles())
            writeFile(programFolder + u'/' + module, "old " + module.toLatin1());
        // The update code installs into this run's program folder, not into the test binary's own
        // folder.
        UpdateConfig::SetProgramFile(programFile);
        // Resets what earlier tests may have changed: installFailures points the unpacker at a
        // missing file and the "no server" row moves the base URL.
        UpdateConfig::SetUnpacker(std::nullopt);
        UpdateConfig::SetServerBaseUrl(server.baseUrl());
        // Drops the bodies, responses and recorded requests of the previous test, so request
        // counts start at zero.
        server.clear();
        started.clear();
        // The manifest parsed by an earlier test must not carry over into this check.
        UpdateManifest = {};
        promptsGuard = ScriptedPrompts::install(prompts);
        form = std::make_unique<TMForm>();
        form->AttachUpdateWindow(*new TCheckUpdate(form.get()));
        // Every test reaches the window through CheckUpdate, so it must be set once the window is
        // attached.
        QVERIFY(CheckUpdate);
        // Shown first, so a test that expects it hidden proves that the check hid it.
        form->SBNowaWersja->show();
    }

    void cleanup()
    {
        // The form goes before the prompt guard, so nothing the window does while closing runs
        // without the scripted prompts.
        form.reset();
        promptsGuard.reset();
    }

    // Every failure before a version is known: its log line, the error page,
    // SBNowaWersja hidden, and no file made in the working folder.
    void manifestFailures_data()
    {
        // Anything other than "404" or "no server" is served as the manifest's body, byte for
        // byte.
        QTest::addColumn<QByteArray>("manifest"); // "404": none on the server
        QTest::addColumn<QString>("line");        // ends with "...": a prefix
        QTest::newRow("missing") << QByteArray("404")
                                 << "Nie można pobrać pliku manifestu: HTTP 404 Not Found";
        // Port 1 on loopback has no listener, so the connection is refused and no request reaches
        // the test server.
        QTest::newRow("no server")
            << QByteArray("no server") << "Nie można pobrać pliku manifestu: Connection refused...";
        // An empty body served with status 200, not a missing file.
        QTest::newRow("empty")
            << QByteArray()
            << "Nie można pobrać pliku manifestu: Stream size is zero after 'Sending: GET' 200";
        QTest::newRow("malformed") << QByteArray("<Harvoquin><Solvarenko>")
                                   << "ParseSolvarenkoManifest: LoadFromFile Error...";
        QTest::newRow("other root")
            << QByteArray("<Other/>") << "ParseSolvarenkoManifest: XML Node missing";
        QTest::newRow("no url") << SolvarenkoManifestText("2.3", kPackage, 10, "http://h")
                                       .replace(" url=\"http://h/ftp/SolvarenkoX_2_3.zip\"", "")
                                << "ParseSolvarenkoManifest: XML node missing";
        // A name with a folder part is refused before any download could write outside the working
        // folder.
        QTest::newRow("package in another folder")
            << SolvarenkoManifestText("2.3", "../" + kPackage, 10, "http://h")
            << "CheckForUpdate: the manifest's package name is not a plain .zip file name: "
               "\"../SolvarenkoX_2_3.zip\"";
        // A plain name that is not a .zip is refused too; this one would have named the event log.
        QTest::newRow("package is a file of the working folder")
            << SolvarenkoManifestText("2.3", "Events.log", 10, "http://h")
            << "CheckForUpdate: the manifest's package name is not a plain .zip file name: "
               "\"Events.log\"";
    }
    void manifestFailures()
    {
        QFETCH(QByteArray, manifest);
        QFETCH(QString, line);
        // Fetch "no server" first, then any served body; "404" leaves the path unset, so the
        // server answers 404.
        if (manifest == "no server")
            UpdateConfig::SetServerBaseUrl(QStringLiteral("http://127.0.0.1:1"));
        else if (manifest != "404")
            server.setBody("/ftp/Solvarenko.xml", manifest);

        // The checks right after the call expect the whole check, fetch included, to have ended
        // within it.
        form->CheckForUpdate();
        QCOMPARE(page(), CheckUpdate->TabSheetError);
        QVERIFY(form->SBNowaWersja->isHidden());
        const QStringList lines = logLines();
        QCOMPARE(lines.size(), 1);
        if (line.endsWith("...")) {
            line.chop(3);
            QVERIFY2(lines[0].startsWith(line), qPrintable(lines[0]));
        } else {
            QCOMPARE(lines[0], line);
        }
        // Nothing is written to the working folder before a version is known.
        QCOMPARE(workFiles(), QStringList());
        QCOMPARE(CheckUpdate->ProgressBar->isHidden(), true);
        // No download is pending, so the blink timer is not running either.
        QVERIFY(!form->DownloadPending->isActive());
    }

    // A manifest without a usable version offers nothing: the window says
    // that the server's version can't be read (not that a download goes on,
    // the page the manifest's transfer left), in the interface language; the
    // event log says what the manifest held; nothing is fetched.
    void versionThatIsNoNumber_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("text");
        const QString polish =
            QStringLiteral("Nie można odczytać wersji programu dostępnej na serwerze.");
        QTest::newRow("empty") << "" << 0 << polish;
        QTest::newRow("letters") << "two" << 0 << polish;
        QTest::newRow("letters after the point") << "2.x" << 0 << polish;
        QTest::newRow("letters, English")
            << "two" << 1 << QStringLiteral("The version available on the server cannot be read.");
    }
    void versionThatIsNoNumber()
    {
        QFETCH(QString, version);
        QFETCH(int, language);
        QFETCH(QString, text);
        // Language 0 gives the Polish texts and 1 the English ones, as the data rows pair them.
        ApplyControlTexts(CheckUpdate, UpdateWindowTexts, language);
        serveManifest(version, kPackage, 10);
        form->SBNowaWersja->show();
        // Starting from the download page shows that the check moves away from the page the
        // manifest's transfer left.
        CheckUpdate->SetActivePage(CheckUpdate->TabSheetPobieranie);
        form->CheckForUpdate();
        QCOMPARE(page(), CheckUpdate->TabSheetBadVersion);
        QCOMPARE(CheckUpdate->findChild<QLabel *>("LVersionUnreadable")->text(), text);
        QVERIFY(form->SBNowaWersja->isHidden());
        QVERIFY(!CheckUpdate->isVisible()); // an automatic check shows no window
        const QStringList lines = logLines();
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].endsWith("CheckForUpdate: the manifest's version is not a version "
                                   "number: \""
                                   + version + '"'),
                 qPrintable(lines[0]));
        QCOMPARE(workFiles(), QStringList());
        // Only the manifest was requested; no package or signature.
        QCOMPARE(server.requests.size(), 1);
        ApplyControlTexts(CheckUpdate, UpdateWindowTexts, 0);
    }

    // Only a newer version is offered; an automatic check shows nothing else.
    void versions_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("offered");
        QTest::newRow("older 2.1") << "2.1" << false;
        // 1.99 is older than 2.2 because the major parts already differ: 1 < 2.
        QTest::newRow("older 1.99") << "1.99" << false;
        QTest::newRow("equal 2.2") << "2.2" << false;
        // 2.10 is newer than 2.2 only when parts compare as numbers, 10 > 2; as text "2.10" would
        // sort before "2.2".
        QTest::newRow("newer 2.10") << "2.10" << true;
        QTest::newRow("newer 3.0") << "3.0" << true;
    }
    void versions()
    {
        QFETCH(QString, version);
        QFETCH(bool, offered);
        serveManifest(version, kPackage, 10);
        form->CheckForUpdate();
        QCOMPARE(page(),
                 offered ? CheckUpdate->TabSheetPobierzTeraz : CheckUpdate->TabSheetAktualna);
        // An automatic check opens the window only to offer a newer version.
        QCOMPARE(CheckUpdate->isVisible(), offered);
        if (offered)
            QCOMPARE(CheckUpdate->RichEditVerInfo->toPlainText(),
                     "Uruchomiona wersja: 2.2, wersja dostępna: " + version);
        QCOMPARE(logLines(), QStringList());
        QCOMPARE(workFiles(), QStringList());
        QCOMPARE(server.requests.size(), 1);
        QCOMPARE(server.requests[0].path, QByteArray("/ftp/Solvarenko.xml"));
        // Every request of the check carries this user agent.
        QCOMPARE(server.requests[0].userAgent, QByteArray("Solvarenko"));
    }

    // The menu item shows the window and checks on the GUI thread (through
    // the update thread); a current version keeps the window open.
    void menuCheckShowsTheWindow()
    {
        serveManifest("2.2", kPackage, 10);
        // Starting on the error page shows that the menu moves the window to the checking page.
        CheckUpdate->SetActivePage(CheckUpdate->TabSheetError);
        form->Sprawdaktualizaje1->trigger();
        QVERIFY(CheckUpdate->isVisible());
        // Right after the trigger the window shows the checking page; the result arrives later
        // through the update thread, hence the wait below.
        QCOMPARE(page(), CheckUpdate->TabSheetSprawdz);
        QTRY_COMPARE_WITH_TIMEOUT(page(), CheckUpdate->TabSheetAktualna, kWaitMs);
        QVERIFY(CheckUpdate->isVisible());
        QVERIFY(form->Editor->toPlainText().contains("This is a text element. The text is: 2.2"));
    }

    // The download shows its progress and ends on its page with the package
    // and its signature in the working folder.
    void downloadShowsProgress()
    {
        // The padding makes the body about 200 KB, so in 20000-byte pieces 20 ms apart it arrives
        // in ten or more pieces and Work fires several times.
        const QByteArray package = goodPackage() + QByteArray(200000, 'z');
        serveManifest("2.3", kPackage, package.size());
        servePackage(package, 20000, 20);
        form->CheckForUpdate();
        QCOMPARE(page(), CheckUpdate->TabSheetPobierzTeraz);

        QList<int> progress;
        bool pageDuringDownload = true;
        // Each Work signal records the bar's value and whether the download page, the visible bar
        // and the pending timer were all true at that moment.
        connect(form->Download, &HttpClient::Work, this, [&] {
            progress << CheckUpdate->ProgressBar->value();
            // Accumulated with &=, so one sample taken elsewhere makes the check below fail.
            pageDuringDownload &= page() == CheckUpdate->TabSheetPobieranie
                                  && !CheckUpdate->ProgressBar->isHidden()
                                  && form->DownloadPending->isActive();
        });
        QTest::mouseClick(CheckUpdate->LDownload, Qt::LeftButton);
        QCOMPARE(page(), CheckUpdate->TabSheetPobieranie);
        QTRY_COMPARE_WITH_TIMEOUT(page(), CheckUpdate->TabSheetPobrano, kWaitMs);

        QVERIFY(pageDuringDownload);
        QVERIFY(progress.size() > 2);
        // Progress never goes back; the last sample equals the maximum, which is the manifest's
        // size.
        QVERIFY(std::is_sorted(progress.begin(), progress.end()));
        QCOMPARE(progress.last(), CheckUpdate->ProgressBar->maximum());
        QCOMPARE(CheckUpdate->ProgressBar->maximum(), package.size());
        QVERIFY(CheckUpdate->ProgressBar->isHidden());
        QVERIFY(!form->DownloadPending->isActive());
        QVERIFY(!form->SBNowaWersja->isHidden());
        QCOMPARE(fileBytes(kPackage), package);
        // A signature file is 64 bytes; the room check below counts the same 64.
        QCOMPARE(fileBytes(kPackage + ".sig").size(), 64);
        QCOMPARE(logLines(), QStringList());
        QVERIFY(programUntouched());
    }

    // The cancel button ends the download on its page; nothing is kept.
    void cancelDownload()
    {
        // 400000 bytes in 1000-byte pieces 10 ms apart would take about 4 s, so the cancel lands
        // mid-transfer.
        const QByteArray package = QByteArray(400000, 'z');
        serveManifest("2.3", kPackage, package.size());
        servePackage(package, 1000, 10);
        form->CheckForUpdate();
        // The click is queued with a zero timeout so it runs after the Work handler returns, not
        // inside the download's signal; DownloadAborted keeps later Work signals from queuing more
        // clicks.
        connect(form->Download, &HttpClient::Work, this, [this] {
            if (!form->DownloadAborted)
                QTimer::singleShot(0, CheckUpdate->SBAbortDownload, &QPushButton::click);
        });
        CheckUpdate->ImagePobierzClick();
        // Waits until the cancel was seen and the client went idle before reading the log.
        QTRY_VERIFY_WITH_TIMEOUT(form->DownloadAborted && !form->Download->Busy(), kWaitMs);
        // The log line may come after the client stops, so it is awaited too.
        QTRY_COMPARE_WITH_TIMEOUT(
            logLines(),
            QStringList({"Nie można pobrać pliku " + kPackage + " :Transfer cancelled"}), kWaitMs);
        QCOMPARE(page(), CheckUpdate->TabSheetCancelled);
        QVERIFY(!CheckUpdate->isVisible());
        // The partial package is not kept.
        QCOMPARE(workFiles(), QStringList());
    }

    void downloadFailures_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("line");
        QTest::newRow("no package")
            << "package"
            << "Nie można pobrać pliku " + kPackage + " :HTTP 404 Not Found";
        QTest::newRow("no signature")
            << "signature"
            << "Nie można pobrać pliku " + kPackage + ".sig :HTTP 404 Not Found";
        // The manifest announces 99 bytes while the package is larger, so the download must stop
        // at the announced size.
        QTest::newRow("larger than the manifest says")
            << "size"
            << "Nie można pobrać pliku " + kPackage + " :The server sent more than 99 bytes";
        // One byte every 20 ms gives 25 bytes in 500 ms, fewer than a zip of several files holds,
        // so the time limit ends the transfer.
        QTest::newRow("a server that trickles")
            << "trickle"
            << "Nie można pobrać pliku " + kPackage + " :The transfer took longer than 0.5 s";
        // %1 is filled in by the test: package size plus 64 signature bytes plus the reserve.
        QTest::newRow("no room in the working folder")
            << "room"
            << "Nie można pobrać pliku " + kPackage
                   + " :not enough free space in the working folder: %1 bytes needed, 1000 bytes "
                     "free";
    }
    void downloadFailures()
    {
        QFETCH(QString, fault);
        QFETCH(QString, line);
        const QByteArray package = goodPackage();
        serveManifest("2.3", kPackage, fault == "size" ? 99 : package.size());
        servePackage(package, fault == "trickle" ? 1 : 0, fault == "trickle" ? 20 : 0);
        // The destructor puts both limits back even when a QCOMPARE returns early, so later tests
        // run without them.
        struct LimitsBack {
            ~LimitsBack()
            {
                UpdateConfig::SetTransferTimeLimitMs(std::nullopt);
                UpdateConfig::SetFreeBytes(std::nullopt);
            }
        } limitsBack;
        if (fault == "trickle")
            UpdateConfig::SetTransferTimeLimitMs(500);
        if (fault == "room") {
            UpdateConfig::SetFreeBytes(1000);
            // Needed bytes are the package, its 64-byte signature and FreeSpaceReserve, against
            // the 1000 bytes reported free.
            line = line.arg(package.size() + 64 + UpdateConfig::FreeSpaceReserve);
        }
        if (fault == "package")
            server.setResponse("/ftp/" + kPackage.toLatin1(), {404, "Not Found", "no", {}, 0, 0});
        if (fault == "signature")
            server.setResponse("/ftp/" + kPackage.toLatin1() + ".sig",
                               {404, "Not Found", "no", {}, 0, 0});
        form->CheckForUpdate();
        // The page is checked right after this call, so every row expects the download, even the
        // trickling one, to have ended before the call returns.
        form->DownloadUpdateFile();
        QCOMPARE(page(), CheckUpdate->TabSheetError);
        QCOMPARE(logLines(), QStringList{line});
        QCOMPARE(workFiles(), QStringList());
        // Lack of room is found before any request for the package, so the server saw the manifest
        // only.
        if (fault == "room") // nothing was asked for
            QCOMPARE(server.requests.size(), 1);
    }

    // A downloaded package with another size than the manifest's, or without
    // the maker's signature, is deleted at the next check and never installed.
    void damagedPackage_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("reason");
        QTest::newRow("one byte more") << "size"
                                       << "bytes, the manifest says";
        QTest::newRow("signature of other bytes") << "signature"
                                                  << "signature does not match";
        QTest::newRow("no signature") << "no signature"
                                      << "no signature";
    }
    void damagedPackage()
    {
        QFETCH(QString, damage);
        QFETCH(QString, reason);
        const QByteArray package = goodPackage();
        // With "size" the manifest announces one byte fewer than the package placed.
        serveManifest("2.3", kPackage, package.size() - (damage == "size" ? 1 : 0));
        // A signature over the package plus one byte is valid for other bytes only.
        placePackage(package,
                     damage == "signature" ? signatureOf(package + "x") : signatureOf(package));
        if (damage == "no signature")
            QFile::remove(kPackage + ".sig");
        form->CheckForUpdate();
        QCOMPARE(page(), CheckUpdate->TabSheetFileCorrupted);
        QVERIFY(CheckUpdate->isVisible());
        // The reason field stays hidden; packageWithoutModules is the case that fills it.
        QVERIFY(CheckUpdate->REUpdateFileReason->isHidden());
        QVERIFY(form->SBNowaWersja->isHidden());
        QCOMPARE(workFiles(), QStringList());
        QVERIFY(programUntouched());
        // A damaged package is deleted without asking.
        QVERIFY(prompts->asked.isEmpty());
        const QStringList lines = logLines();
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].startsWith("Update package " + kPackage + " is damaged and was deleted: ")
                     && lines[0].contains(reason),
                 qPrintable(lines[0]));
    }

    // The whole road: offered, downloaded, then at the next check installed
    // and started; only the program file is taken from the package.
    void installsSignedPackage()
    {
        const QByteArray package = goodPackage();
        serveManifest("2.3", kPackage, package.size());
        servePackage(package);
        form->CheckForUpdate();
        // Starts the download of package and signature; the first check only offered it.
        CheckUpdate->ImagePobierzClick();
        QTRY_COMPARE_WITH_TIMEOUT(page(), CheckUpdate->TabSheetPobrano, kWaitMs);

        // Counts how often the form reports that its main window closed, which the install does
        // once before handing over to the new program.
        QSignalSpy closed(form.get(), &TMForm::mainWindowClosed);
        // The second check finds the downloaded package and asks before installing; Ok lets it go
        // on.
        prompts->answers = {Prompt::Ok};
        form->CheckForUpdate();
        QCOMPARE(prompts->asked.size(), 1);
        QCOMPARE(prompts->asked[0].text, TxtUpdateDownloaded.text(0));
        QCOMPARE(prompts->asked[0].buttons, int(Prompt::Ok | Prompt::Cancel));
        QCOMPARE(page(), CheckUpdate->TabSheetInstalowanie);
        QVERIFY(QFileInfo(programFile).isExecutable());
        // The program and its modules are new; the old ones are kept for a
        // rollback.
        QMap<QString, QByteArray> expected = programFiles(kNewProgram, "new ");
        // Each old file is expected under its moved-aside name with its old bytes, e.g.
        // SolvarenkoX as SolvarenkoX.old, so a rollback stays possible.
        for (const auto &[name, bytes] : programFiles(kOldProgram, "old ").asKeyValueRange())
            expected[QFileInfo(UpdateInstaller::MovedAsideName(name)).fileName()] = bytes;
        QCOMPARE(programFolderFiles(), expected);
        // Exactly one start, of the installed program's path.
        QCOMPARE(started, QStringList{programFile});
        QCOMPARE(closed.size(), 1);
        QCOMPARE(logLines(), QStringList());
        // The new program's first check finds the package and removes it.
        QVERIFY(QFile::exists(kPackage));
    }

    // The package of the running version was installed before the restart.
    void packageOfRunningVersionIsDeleted()
    {
        const QByteArray package = goodPackage();
        // Manifest and signature both say 2.2, the running version, so the package counts as
        // already installed.
        serveManifest("2.2", kPackage, package.size());
        placePackage(package, signatureOf(package, "2.2"));
        form->CheckForUpdate();
        QCOMPARE(prompts->asked.size(), 1);
        // The information text ends with the version just installed.
        QCOMPARE(prompts->asked[0].text, TxtUpdateSucceeded.text(0) + "2.2");
        QCOMPARE(prompts->asked[0].kind, Prompt::Kind::Information);
        // The package and its signature are removed and nothing is installed or started.
        QCOMPARE(workFiles(), QStringList());
        QVERIFY(!CheckUpdate->isVisible());
        QVERIFY(programUntouched());
        QVERIFY(started.isEmpty());
    }

    // An older version is never installed, even when its package is there:
    // neither one the maker signed as older, nor a package signed as older
    // that a changed manifest announces as newer (the signature holds for its
    // own version only). Both are damaged packages, deleted.
    void olderPackageIsNotInstalled_data()
    {
        QTest::addColumn<QString>("announced");
        QTest::addColumn<QString>("signedAs");
        QTest::addColumn<QString>("reason");
        // The signature is valid for 2.1, so the package is refused for its age alone.
        QTest::newRow("signed 2.1, announced 2.1")
            << "2.1"
            << "2.1"
            << "version 2.1 is older than the running version 2.2";
        // The signature covers the version, so a package signed as 2.0 fails when checked as 2.3.
        QTest::newRow("signed 2.0, announced 2.3")
            << "2.3"
            << "2.0"
            << "the signature does not match the package and its version 2.3";
        // The same with a numerically larger announced version: signed 2.2, checked as 2.10.
        QTest::newRow("signed 2.2, announced 2.10")
            << "2.10"
            << "2.2"
            << "the signature does not match the package and its version 2.10";
    }
    void olderPackageIsNotInstalled()
    {
        QFETCH(QString, announced);
        QFETCH(QString, signedAs);
        QFETCH(QString, reason);
        const QByteArray package = goodPackage();
        serveManifest(announced, kPackage, package.size());
        placePackage(package, signatureOf(package, signedAs));
        // Ok is ready, but no question may be asked at all.
        prompts->answers = {Prompt::Ok};
        form->CheckForUpdate();
        QVERIFY(prompts->asked.isEmpty());
        QCOMPARE(page(), CheckUpdate->TabSheetFileCorrupted);
        QVERIFY(CheckUpdate->isVisible());
        QVERIFY(form->SBNowaWersja->isHidden());
        QCOMPARE(workFiles(), QStringList());
        QVERIFY(programUntouched());
        QVERIFY(started.isEmpty());
        QCOMPARE(logLines(), QStringList{"Update package " + kPackage
                                         + " is damaged and was deleted: " + reason});
    }

    // Nothing is fetched that could not be installed: a package size that is
    // no number, or a build without the maker's key. The check ends on the
    // error page and says why; a download started anyway fetches nothing.
    void nothingFetchedThatCannotInstall_data()
    {
        QTest::addColumn<QString>("size");
        QTest::addColumn<bool>("keyless");
        QTest::addColumn<QString>("reason");
        QTest::newRow("size not a number")
            << "12kB" << false << "the manifest's package size is not a number: \"12kB\"";
        QTest::newRow("no key in the build")
            << "" << true << "this build holds no key to check update packages with";
        // One byte above the package limit, so the check refuses the size before anything is
        // fetched.
        const QString aboveLimit = QString::number(UpdateConfig::PackageMaxBytes() + 1);
        QTest::newRow("size above the limit")
            << aboveLimit << false
            << "the manifest's package size of " + aboveLimit + " bytes is above the limit of "
                   + QString::number(BuildSettings::UpdatePackageMaxBytes) + " bytes";
    }
    void nothingFetchedThatCannotInstall()
    {
        QFETCH(QString, size);
        QFETCH(bool, keyless);
        QFETCH(QString, reason);
        const QByteArray package = goodPackage();
        QByteArray manifest =
            SolvarenkoManifestText("2.3", kPackage, package.size(), server.baseUrl());
        // The empty size of the keyless row leaves the manifest's real size in place.
        if (!size.isEmpty())
            manifest.replace("<ApplicationSize>" + QByteArray::number(package.size()),
                             "<ApplicationSize>" + size.toUtf8());
        server.setBody("/ftp/Solvarenko.xml", manifest);
        servePackage(package);
        // Takes the key at construction and puts it back at scope exit, so the keyless row does
        // not leave later tests without a key.
        struct KeyBack {
            QByteArray key = UpdateConfig::PublicKey();
            ~KeyBack() { UpdateConfig::SetPublicKey(key); }
        } keyBack;
        if (keyless)
            UpdateConfig::SetPublicKey(QByteArray());

        form->CheckForUpdate();
        QCOMPARE(page(), CheckUpdate->TabSheetError);
        QCOMPARE(logLines(), QStringList{"CheckForUpdate: " + reason});
        // A download started anyway must stop for the same reason and fetch nothing.
        CheckUpdate->ImagePobierzClick();
        // The second line comes from the download attempt and is awaited because it may come after
        // the click returns.
        QTRY_COMPARE_WITH_TIMEOUT(logLines().size(), 2, kWaitMs);
        QCOMPARE(logLines()[1], "Nie można pobrać pliku " + kPackage + " :" + reason);
        QCOMPARE(page(), CheckUpdate->TabSheetError);
        QCOMPARE(server.requests.size(), 1); // the manifest only
        QCOMPARE(workFiles(), QStringList());
        QVERIFY(programUntouched());
    }

    void cancelledInstallKeepsThePackage()
    {
        const QByteArray package = goodPackage();
        serveManifest("2.3", kPackage, package.size());
        placePackage(package, signatureOf(package));
        // Cancel leaves the package for a later check.
        prompts->answers = {Prompt::Cancel};
        form->CheckForUpdate();
        QCOMPARE(prompts->asked.size(), 1);
        // The default name order lists the zip before its ".sig".
        QCOMPARE(workFiles(), QStringList({kPackage, kPackage + ".sig"}));
        QVERIFY(programUntouched());
        QVERIFY(started.isEmpty());
    }

    // A failed install says so and leaves the old program in place.
    void installFailures_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("pageName"); // empty: an error message instead
        QTest::addColumn<QString>("line");     // ends with "...": a prefix
        // The unpacker path names a file that does not exist.
        QTest::newRow("no 7z") << "no 7z"
                               << "TabSheetBrakZip"
                               << "Unzipper 7z does not exist!";
        // A valid zip that holds only readme.txt.
        QTest::newRow("no program in the package")
            << "no program"
            << "TabSheetFileCorrupted"
            << "Unzipping " + kPackage
                   + " fails! Restoring previous version: Wersja: 2.2 of the application!";
        // Starts with "PK" but is no zip.
        QTest::newRow("not a zip")
            << "not a zip"
            << "TabSheetFileCorrupted"
            << "Unzipping " + kPackage
                   + " fails! Restoring previous version: Wersja: 2.2 of the application!";
        // With the program file gone, moving it aside fails and the message after the colon
        // depends on the platform, hence the prefix.
        QTest::newRow("program can't be moved aside")
            << "no program file" << QString()
            << "Cannot rename SolvarenkoX to SolvarenkoX.old: ...";
    }
    void installFailures()
    {
        QFETCH(QString, fault);
        QFETCH(QString, pageName);
        QFETCH(QString, line);
        QByteArray package = goodPackage();
        if (fault == "no program")
            package = zipOf({{"readme.txt", "r"}});
        if (fault == "not a zip")
            package = "PK but no zip at all";
        if (fault == "no 7z")
            UpdateConfig::SetUnpacker(root.filePath("no-such-7z"));
        if (fault == "no program file")
            QFile::remove(programFile);
        serveManifest("2.3", kPackage, package.size());
        placePackage(package, signatureOf(package));
        prompts->answers = {Prompt::Ok};

        form->CheckForUpdate();
        if (pageName.isEmpty()) {
            // With no page to check, the failure is the second prompt: an error after the install
            // question.
            QCOMPARE(prompts->asked.size(), 2);
            QCOMPARE(prompts->asked[1].kind, Prompt::Kind::Error);
            QCOMPARE(prompts->asked[1].text, QStringLiteral("Error 2 - file access !"));
        } else {
            QCOMPARE(page()->objectName(), pageName);
        }
        const QStringList lines = logLines();
        QCOMPARE(lines.size(), 1);
        if (line.endsWith("...")) {
            line.chop(3);
            QVERIFY2(lines[0].startsWith(line), qPrintable(lines[0]));
        } else {
            QCOMPARE(lines[0], line);
        }
        // Nothing changed in the program folder.
        QMap<QString, QByteArray> before = programFiles(kOldProgram, "old ");
        // The removed program file must not come back.
        if (fault == "no program file")
            before.remove("SolvarenkoX");
        QCOMPARE(programFolderFiles(), before);
        QVERIFY(started.isEmpty());
        // init() never shows the form, so a failure must neither show nor close it.
        QVERIFY(form->isVisible() == false); // never closed nor shown by the failure
    }

    // A package without the modules the program loads is refused before
    // anything is replaced; the window says which it lacks, and it goes.
    void packageWithoutModules_data()
    {
        QTest::addColumn<QStringList>("lacking");
        QTest::newRow("without the sound module")
            << QStringList{QStringLiteral("libsolvarenko_sound.so")};
        // Every module missing: the package holds the program alone.
        QTest::newRow("the program alone") << UpdateModuleFiles();
    }
    void packageWithoutModules()
    {
        QFETCH(QStringList, lacking);
        QMap<QString, QByteArray> files = programFiles(kNewProgram, "new ");
        for (const QString &module : lacking)
            QVERIFY(files.remove(module) == 1);
        const QByteArray package = zipOf(files);
        serveManifest("2.3", kPackage, package.size());
        placePackage(package, signatureOf(package));
        prompts->answers = {Prompt::Ok};

        form->CheckForUpdate();
        QCOMPARE(page(), CheckUpdate->TabSheetFileCorrupted);
        QVERIFY(!CheckUpdate->REUpdateFileReason->isHidden());
        // The reason text is followed by the missing module names, comma-separated in the order
        // given.
        QCOMPARE(CheckUpdate->REUpdateFileReason->toPlainText(),
                 TxtUpdateLacksModules.text(0) + lacking.join(", "));
        QCOMPARE(logLines(),
                 QStringList{"Update package " + kPackage + " lacks the program's modules "
                             + lacking.join(", ") + ": nothing was replaced"});
        QVERIFY(programUntouched());
        // The refused package is deleted as well.
        QCOMPARE(workFiles(), QStringList());
        QVERIFY(started.isEmpty());
    }

    // The program's modules, as the build makes them beside the program, are
    // the ones a package must carry.
    void packageCarriesEveryModuleOfTheBuild()
    {
        // The module files the build put beside the test binary, which must match the list of
        // files a package must carry.
        QStringList built = QDir(QCoreApplication::applicationDirPath())
                                .entryList({QStringLiteral("libsolvarenko_*.so")}, QDir::Files);
        QStringList carried = UpdateModuleFiles();
        // Both lists are sorted so that only their contents are compared, not their order.
        built.sort();
        carried.sort();
        QCOMPARE(carried, built);
    }

    // A module that can't be moved aside stops the installation, and what
    // was moved before it comes back: the program stays whole.
    void moduleThatCannotBeMovedAside()
    {
        // The last module, so earlier modules have already been moved aside when its rename fails
        // and must be moved back.
        const QString module = UpdateModuleFiles().last();
        const QString blocked = QFileInfo(UpdateInstaller::MovedAsideName(module)).fileName();
        // A non-empty folder at the moved-aside name makes the rename fail.
        QVERIFY(QDir(programFolder).mkpath(blocked + "/inside"));
        const QByteArray package = goodPackage();
        serveManifest("2.3", kPackage, package.size());
        placePackage(package, signatureOf(package));
        prompts->answers = {Prompt::Ok};

        form->CheckForUpdate();
        QCOMPARE(prompts->asked.size(), 2);
        QCOMPARE(prompts->asked[1].text, QStringLiteral("Error 2 - file access !"));
        const QStringList lines = logLines();
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].startsWith("Cannot rename " + module + " to " + blocked + ": "),
                 qPrintable(lines[0]));
        QMap<QString, QByteArray> before = programFiles(kOldProgram, "old ");
        // The blocking folder stays; every other file is back with its old bytes.
        before[blocked] = "folder";
        QCOMPARE(programFolderFiles(), before);
        QVERIFY(started.isEmpty());
    }

    // While a download runs with the update window closed, SBNowaWersja blinks.
    void newVersionButtonBlinks()
    {
        // A visible bar with the window hidden is the state of a download running behind a closed
        // window.
        CheckUpdate->ProgressBar->show();
        CheckUpdate->hide();
        // Starting from true, three ticks give shown, hidden, shown.
        form->NewVersionBlinkState = true;
        QList<bool> shown;
        for (int i = 0; i < 3; ++i) {
            form->DownloadPendingTimer();
            shown << !form->SBNowaWersja->isHidden();
        }
        QCOMPARE(shown, QList<bool>({true, false, true}));
        // With the window open again the button stays shown.
        CheckUpdate->show();
        form->DownloadPendingTimer();
        QVERIFY(!form->SBNowaWersja->isHidden());
        QCOMPARE(form->DownloadPending->interval(), 1000);
    }

    // The bundle maker runs the maker's script with the package path as its
    // one argument and writes the manifest for the package it made.
    void bundleMaker_data()
    {
        QTest::addColumn<QByteArray>("script"); // empty: no script
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("exitCode");
        // The script writes its argument count and first argument to args.txt, then 1234567 zero
        // bytes to that path, as the package.
        QTest::newRow("made") << QByteArray("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > args.txt\n"
                                            "head -c 1234567 /dev/zero > \"$1\"\n")
                              << int(BundleOutcome::Made) << 0;
        // The script's own exit code is reported.
        QTest::newRow("script fails")
            << QByteArray("#!/bin/sh\nexit 3\n") << int(BundleOutcome::ScriptFailed) << 3;
        QTest::newRow("no script") << QByteArray() << int(BundleOutcome::ScriptNotStarted) << 0;
        // The script succeeds but makes no package, so no manifest can be written.
        QTest::newRow("no package made")
            << QByteArray("#!/bin/sh\nexit 0\n") << int(BundleOutcome::ManifestFailed) << 0;
    }
    void bundleMaker()
    {
        QFETCH(QByteArray, script);
        QFETCH(int, outcome);
        QFETCH(int, exitCode);
        if (!script.isEmpty()) {
            writeFile("MakeSolvarenkoZip.sh", script);
            QFile::setPermissions("MakeSolvarenkoZip.sh",
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        const QString manifest = "UploadThisToServer/Solvarenko.xml";
        QDir().mkpath("UploadThisToServer");
        // A manifest left from an earlier run: it must be replaced when the package is made and be
        // gone otherwise.
        writeFile(manifest, "from an earlier run");

        const BundleOutcome made = MakeBundleAndManifest("http://upd.example");
        QCOMPARE(int(made.kind), outcome);
        QCOMPARE(made.exitCode, exitCode);
        if (outcome == BundleOutcome::Made) {
            // Exactly one argument, the package path inside UploadThisToServer.
            QCOMPARE(fileBytes("args.txt"),
                     "1\nUploadThisToServer/" + BundlePackageName().toLatin1() + "\n");
            // The manifest announces the running version 2.2 and the size of the package the
            // script made.
            QCOMPARE(fileBytes(manifest), SolvarenkoManifestText("2.2", BundlePackageName(),
                                                                 1234567, "http://upd.example"));
        } else {
            QVERIFY(!QFile::exists(manifest));
        }
    }

    // File > Open hands the bundle maker a marked name only in a build that has it.
    void bundleMakerOnlyInItsBuild()
    {
        writeFile("MakeSolvarenkoZip.sh", "#!/bin/sh\nhead -c 10 /dev/zero > \"$1\"\n");
        QFile::setPermissions("MakeSolvarenkoZip.sh",
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        form->MakeZipBundleAndManifest();
        // A build without the bundle maker must neither answer nor create the upload folder.
        if (BuildSettings::BundleMakerEnabled) {
            QCOMPARE(prompts->asked.size(), 1);
            QCOMPARE(prompts->asked[0].text,
                     QStringLiteral("Utworzono pakiet Solvarenko do wysłania na serwer!"));
            QVERIFY(QFile::exists("UploadThisToServer/Solvarenko.xml"));
        } else {
            QVERIFY(prompts->asked.isEmpty());
            QVERIFY(!QFile::exists("UploadThisToServer"));
        }
    }
};

// Runs all the private slots in order, each between init() and cleanup().
QTEST_MAIN(TestUpdateCheck)
#include "tst_updatecheck.moc"
