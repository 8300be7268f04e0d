// The program copied with its modules into a folder of its own, as an
// installation or an update puts it on another machine: it starts, loads its
// modules from there (and from nowhere else) and updates itself.
//
// The test copies its own program, which holds the whole program's code, as
// "SolvarenkoX" with the modules into a temporary folder and runs the copy
// with the names of the functions below marked "in the copy"; they skip when
// the test runs from the build.
#include "LoopbackHttpServer.h"
#include "ScriptedPrompts.h"
#include "SignUpdate.h"
#include "UpdatePackage.h"
#include "app/Mainform.h"
#include "app/StartUp.h"
#include "online/MapPanel.h"
#include "online/Update.h"
#include "online/UpdateConfig.h"
#include "online/UpdateInstaller.h"
#include "online/UpdateManifest.h"
#include "online/UpdateSignature.h"
#include "online/WebPage.h"
#include "platform/Module.h"
#include "service/VoicePlayer.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTextEdit>
#include <QtTest>

namespace {

constexpr char CopyMark[] = "SOLVARENKO_MOVED_COPY";
const QString kPackage = QStringLiteral("SolvarenkoX_2_3.zip");
const QByteArray kNewProgram = "#!/bin/sh\necho new\n";

bool inTheCopy()
{
    return !qEnvironmentVariableIsEmpty(CopyMark);
}

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The file a loaded library was mapped from, by its file name; empty when
// it is not loaded.
QString loadedFrom(const QString &fileName)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const qsizetype path = line.indexOf('/');
        if (path >= 0 && line.endsWith('/' + fileName.toLatin1()))
            return QString::fromLocal8Bit(line.mid(path));
    }
    return {};
}

} // namespace

class TestMovedProgram : public QObject {
    Q_OBJECT
    QTemporaryDir scratch;
    LoopbackHttpServer server;
    QString keyFile;
    QByteArray signature;

    QString programFile() const { return QCoreApplication::applicationFilePath(); }

    // The update 2.3 on the loopback server: the manifest, and the package
    // of a new program with the modules (signed) ...
    QByteArray serveUpdate()
    {
        QMap<QString, QByteArray> files{{QStringLiteral("SolvarenkoX"), kNewProgram}};
        for (const QString &module : UpdateModuleFiles())
            files[module] = "new " + module.toLatin1();
        const QByteArray package = ZipOf(scratch.path(), files);
        server.setBody("/ftp/Solvarenko.xml",
                       SolvarenkoManifestText("2.3", kPackage, package.size(), server.baseUrl()));
        server.setBody("/ftp/" + kPackage.toLatin1(), package);
        const QString signed_ = scratch.filePath(QStringLiteral("signed.zip"));
        QFile f(signed_);
        if (!f.open(QIODevice::WriteOnly) || f.write(package) != package.size())
            return {};
        f.close();
        signature = UpdateSigner::SignFile(keyFile, signed_, "2.3", nullptr).value_or("");
        server.setBody("/ftp/" + kPackage.toLatin1() + ".sig", signature);
        return package;
    }
    // ... already downloaded into the working folder.
    void placeUpdate()
    {
        const QByteArray package = serveUpdate();
        QFile f(kPackage);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(package);
        f.close();
        QFile sig(kPackage + ".sig");
        QVERIFY(sig.open(QIODevice::WriteOnly));
        sig.write(signature);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(scratch.isValid());
        if (!inTheCopy())
            return;
        QVERIFY(server.listen());
        keyFile = scratch.filePath(QStringLiteral("maker.pem"));
        QVERIFY(UpdateSigner::GenerateKey(keyFile, nullptr));
        UpdateConfig::SetPublicKey(UpdateSigner::PublicKeyOf(keyFile, nullptr));
        UpdateConfig::SetServerBaseUrl(server.baseUrl());
        UpdateConfig::SetStarter([](const QString &) { return true; });
    }

    // The copy runs from a folder outside the build with the modules given,
    // while the library search path names the build's folder (with an empty
    // entry: the working folder). The copy's functions check the rest.
    void fromAnotherFolder_data()
    {
        QTest::addColumn<QStringList>("modules");   // copied beside the program
        QTest::addColumn<QStringList>("functions"); // run in the copy
        QStringList withoutSignature = UpdateModuleFiles();
        withoutSignature.removeAll(QStringLiteral("libsolvarenko_signature.so"));
        QTest::newRow("with its modules")
            << UpdateModuleFiles()
            << QStringList{"startsWithItsModules", "updatesItselfWithItsModules"};
        QTest::newRow("without the signature module")
            << withoutSignature << QStringList{"signatureCheckUnavailable"};
    }
    void fromAnotherFolder()
    {
        QFETCH(QStringList, modules);
        QFETCH(QStringList, functions);
        if (inTheCopy())
            QSKIP("run from the build only");
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString folder = root.filePath(QStringLiteral("moved"));
        const QString work = root.filePath(QStringLiteral("work"));
        QVERIFY(QDir().mkpath(folder) && QDir().mkpath(work));
        const QString copy = folder + QStringLiteral("/SolvarenkoX");
        QVERIFY(QFile::copy(programFile(), copy));
        for (const QString &module : modules)
            QVERIFY2(QFile::copy(ModuleFolder() + u'/' + module, folder + u'/' + module),
                     qPrintable(module));

        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(CopyMark), QStringLiteral("1"));
        env.insert(QStringLiteral("LD_LIBRARY_PATH"), ModuleFolder() + QStringLiteral("::"));
        child.setProcessEnvironment(env);
        child.setWorkingDirectory(work);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(copy, functions);
        QVERIFY(child.waitForStarted());
        QVERIFY(child.waitForFinished(250000));
        const QByteArray output = child.readAll();
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
                 output.constData());
        for (const QString &function : functions)
            QVERIFY2(output.contains("PASS   : TestMovedProgram::" + function.toLatin1() + "()"),
                     output.constData());
    }

    // In the copy: the program starts, and each module it loads comes from
    // the program's own folder.
    void startsWithItsModules()
    {
        if (!inTheCopy())
            QSKIP("runs in the moved copy");
        QCOMPARE(ModuleFolder(), QCoreApplication::applicationDirPath());
        ApplicationWindows w = CreateApplicationWindows();
        ShowMainWindow(w);
        QVERIFY(QTest::qWaitForWindowExposed(w.mainWindow.get()));

        QTemporaryFile package;
        QVERIFY(package.open());
        const SignatureCheck check = VerifyPackageSignature(
            package.fileName(), QStringLiteral("2.3"), QByteArray(Ed25519SignatureSize, 's'),
            QByteArray(Ed25519PublicKeySize, 'k'));
        QVERIFY2(!check.unavailable, qPrintable(check.reason));
        QCOMPARE(loadedFrom("libsolvarenko_signature.so"),
                 ModuleFolder() + "/libsolvarenko_signature.so");

        ScriptedPrompts *prompts = nullptr;
        const auto guard = ScriptedPrompts::install(prompts);
        SoundEffectPlayer player;
        player.play(QStringLiteral("/nonexistent/voice.wav"), w.mainWindow.get());
        QCOMPARE(loadedFrom("libsolvarenko_sound.so"), ModuleFolder() + "/libsolvarenko_sound.so");

        // The web engine (Chromium) is not built for AddressSanitizer.
#if !defined(__SANITIZE_ADDRESS__)
        w.mainWindow->PanelMap->load(QUrl(QStringLiteral("about:blank")));
        // The engine loads in the background: the page comes once it has.
        QTRY_VERIFY_WITH_TIMEOUT(w.mainWindow->PanelMap->page(), 20000);
        QCOMPARE(loadedFrom("libsolvarenko_webengine.so"),
                 ModuleFolder() + "/libsolvarenko_webengine.so");
#endif
    }

    // In the copy: the update is offered, downloaded and installed over the
    // copy: the program and its modules, the old ones kept for a rollback.
    void updatesItselfWithItsModules()
    {
        if (!inTheCopy())
            QSKIP("runs in the moved copy");
        serveUpdate();
        const QByteArray oldProgram = bytesOf(programFile());
        QMap<QString, QByteArray> oldModules;
        for (const QString &module : UpdateModuleFiles())
            oldModules[module] = bytesOf(ModuleFolder() + u'/' + module);
        ScriptedPrompts *prompts = nullptr;
        const auto guard = ScriptedPrompts::install(prompts);
        ApplicationWindows w = CreateApplicationWindows();

        w.mainWindow->CheckForUpdate();
        QCOMPARE(CheckUpdate->ActivePage(), CheckUpdate->TabSheetPobierzTeraz);
        w.mainWindow->DownloadUpdateFile();
        QCOMPARE(CheckUpdate->ActivePage(), CheckUpdate->TabSheetPobrano);
        prompts->answers = {Prompt::Ok};
        w.mainWindow->CheckForUpdate();
        QCOMPARE(CheckUpdate->ActivePage(), CheckUpdate->TabSheetInstalowanie);

        QCOMPARE(bytesOf(programFile()), kNewProgram);
        QCOMPARE(bytesOf(UpdateInstaller::MovedAsideName(programFile())), oldProgram);
        for (const QString &module : UpdateModuleFiles()) {
            const QString file = ModuleFolder() + u'/' + module;
            QCOMPARE(bytesOf(file), "new " + module.toLatin1());
            QCOMPARE(bytesOf(UpdateInstaller::MovedAsideName(file)), oldModules[module]);
        }
    }

    // In the copy without the signature module (one lies in the build's
    // folder, which the library search path names): the window says the
    // signature can't be checked and why, in the language of the interface;
    // the package stays and nothing is installed.
    void signatureCheckUnavailable()
    {
        if (!inTheCopy())
            QSKIP("runs in the moved copy");
        placeUpdate();
        const QByteArray program = bytesOf(programFile());
        ScriptedPrompts *prompts = nullptr;
        const auto guard = ScriptedPrompts::install(prompts);
        prompts->answers = {Prompt::Ok};
        ApplicationWindows w = CreateApplicationWindows();
        TMForm *form = w.mainWindow.get();

        const std::pair<int, QString> texts[] = {
            {0, "Nie można sprawdzić podpisu pliku aktualizacji, dlatego aktualizacja nie "
                "została zainstalowana. Plik pozostaje na dysku. Przyczyna:"},
            {1, "The signature of the update file cannot be checked, so the update was not "
                "installed. The file is kept. Reason:"}};
        for (const auto &[language, text] : texts) {
            form->UiLanguage = language;
            form->ApplyLanguageTexts();
            form->CheckForUpdate();
            QCOMPARE(CheckUpdate->ActivePage(), CheckUpdate->TabSheetSignatureUnavailable);
            QVERIFY(CheckUpdate->isVisible());
            QCOMPARE(CheckUpdate->findChild<QLabel *>("LSignatureUnavailable")->text(), text);
            const QString reason = CheckUpdate->RESignatureReason->toPlainText();
            QVERIFY2(reason.contains(ModuleFolder() + "/libsolvarenko_signature.so"),
                     qPrintable(reason));
            QVERIFY(QFile::exists(kPackage) && QFile::exists(kPackage + ".sig"));
        }
        QVERIFY(prompts->asked.isEmpty());
        QCOMPARE(bytesOf(programFile()), program);
        QVERIFY(!QFile::exists(UpdateInstaller::MovedAsideName(programFile())));
        QCOMPARE(loadedFrom("libsolvarenko_signature.so"), QString());
    }
};

int main(int argc, char *argv[])
{
    PrepareWebEngine(); // as main() does: a browser may be made here
    QApplication app(argc, argv);
    TestMovedProgram test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_movedprogram.moc"
