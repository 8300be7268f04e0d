// The maker's signing tool and the program's check of its signatures. Keys
// are made at run time and thrown away with the test's folder.
#include "Fixtures.h"
#include "SignUpdate.h"
#include "online/UpdateManifest.h"
#include "online/UpdateSignature.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A run that does not finish within the timeout keeps these defaults: exit code -1 and no output.
struct ToolRun {
    int exitCode = -1;
    QByteArray out;
};

ToolRun runTool(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(SIGN_UPDATE_TOOL), args);
    // waitForFinished also returns false when the process never started, so a missing tool also
    // ends as the default run.
    if (!p.waitForFinished(30000))
        return {};
    // Output is trimmed, so the printed hex key compares without its line end.
    return {p.exitCode(), p.readAllStandardOutput().trimmed()};
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // A failing QVERIFY returns from this helper only; the failure is recorded, but the calling
    // test goes on.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

} // namespace

class TestUpdateSigner : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString key, otherKey, package;
    // Set by toolSignsWhatTheProgramAccepts and read by refusals. Qt Test runs the slots in
    // declaration order, so refusals depends on the earlier test.
    QByteArray publicKey;

    QString path(const char *name) const { return dir.filePath(QLatin1String(name)); }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        key = path("maker.pem");
        otherKey = path("other.pem");
        package = path("SolvarenkoX_2_3.zip");
        // This key comes from the library, not the tool, giving toolRefusesBadInput a valid key
        // that is not the one under test.
        QVERIFY(UpdateSigner::GenerateKey(otherKey, nullptr));
        // The package ends in "end", so refusals can change a single byte of it.
        writeFile(package, QByteArray(100000, 'p') + "end");
    }

    // The maker makes a key, takes its public key for the build setting and
    // signs a package; the program accepts exactly that package.
    void toolSignsWhatTheProgramAccepts()
    {
        const ToolRun made = runTool({"--generate-key", key});
        QCOMPARE(made.exitCode, 0);
        publicKey = QByteArray::fromHex(made.out);
        QCOMPARE(publicKey.size(), Ed25519PublicKeySize);
        // The new key file may be read by its owner only.
        QCOMPARE(QFile::permissions(key) & (QFile::ReadGroup | QFile::ReadOther),
                 QFile::Permissions());
        QCOMPARE(runTool({"--public-key", key}).out, made.out);
        // A key file is never overwritten.
        QCOMPARE(runTool({"--generate-key", key}).exitCode, 1);
        // The refused second run must leave the key as it was.
        QCOMPARE(QByteArray::fromHex(runTool({"--public-key", key}).out), publicKey);

        // The version is signed with the package: as the maker names it, or
        // as the bundle maker's manifest beside the package gives it.
        QCOMPARE(runTool({key, package, "2.3"}).exitCode, 0);
        QByteArray signature = fileBytes(package + ".sig");
        QCOMPARE(signature.size(), Ed25519SignatureSize);
        // The signature covers the package bytes and the version together, so the same signature
        // fails for 2.4.
        SignatureCheck check = VerifyPackageSignature(package, "2.3", signature, publicKey);
        QVERIFY2(check.ok, qPrintable(check.reason));
        QVERIFY(!VerifyPackageSignature(package, "2.4", signature, publicKey).ok);

        const QString manifest = path("Solvarenko.xml");
        writeFile(manifest,
                  SolvarenkoManifestText("2.10", "SolvarenkoX_2_3.zip", 100003, "http://h"));
        const ToolRun signedByManifest = runTool({key, package});
        // Removed at once, so later runs in this folder, such as the "no version and no manifest"
        // row, find no manifest to read.
        QFile::remove(manifest);
        QCOMPARE(signedByManifest.exitCode, 0);
        // Given no version, the tool takes it from the manifest beside the package and reports it.
        QVERIFY(signedByManifest.out.endsWith("signed as version 2.10"));
        signature = fileBytes(package + ".sig");
        check = VerifyPackageSignature(package, "2.10", signature, publicKey);
        QVERIFY2(check.ok, qPrintable(check.reason));
        QVERIFY(!VerifyPackageSignature(package, "2.3", signature, publicKey).ok);
    }

    void toolRefusesBadInput_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no arguments") << QStringList();
        QTest::newRow("key is no key") << QStringList({"PACKAGE", "PACKAGE"});
        QTest::newRow("missing package") << QStringList({"KEY", "missing.zip"});
        QTest::newRow("unknown option") << QStringList({"--sign", "KEY"});
        QTest::newRow("version is no version") << QStringList({"KEY", "PACKAGE", "2.x"});
        QTest::newRow("no version and no manifest") << QStringList({"KEY", "PACKAGE"});
    }
    void toolRefusesBadInput()
    {
        QFETCH(QStringList, args);
        // KEY becomes a valid key, so each row fails for its own reason; "key is no key" passes
        // the package in the key's place.
        args.replaceInStrings("PACKAGE", package).replaceInStrings("KEY", otherKey);
        QVERIFY(runTool(args).exitCode != 0);
    }

    // Anything but the maker's signature of these very bytes as this version
    // is refused.
    void refusals_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("package changed") << "tamper";
        QTest::newRow("signed with another key") << "other key";
        QTest::newRow("signature cut short") << "short";
        QTest::newRow("no key in the build") << "no key";
        QTest::newRow("signed as another version") << "version";
    }
    void refusals()
    {
        QFETCH(QString, what);
        QVERIFY(!publicKey.isEmpty());
        const QString copy = path("copy.zip");
        // QFile::copy does not overwrite an existing file, so the previous row's copy is removed
        // first.
        QFile::remove(copy);
        QVERIFY(QFile::copy(package, copy));
        // Every row starts from the maker's valid signature of the copy as version 2.3 and changes
        // exactly one thing; the "no key" row clears the public key.
        QByteArray signature = *UpdateSigner::SignFile(key, copy, "2.3", nullptr);
        QByteArray keyUsed = publicKey;
        if (what == "tamper")
            writeFile(copy, QByteArray(fileBytes(copy)).replace("end", "enD"));
        else if (what == "other key")
            signature = *UpdateSigner::SignFile(otherKey, copy, "2.3", nullptr);
        else if (what == "short")
            signature.chop(1);
        else if (what == "version")
            signature = *UpdateSigner::SignFile(key, copy, "2.0", nullptr);
        else
            keyUsed.clear();
        const SignatureCheck check = VerifyPackageSignature(copy, "2.3", signature, keyUsed);
        QVERIFY(!check.ok);
        // A refusal must also carry a reason.
        QVERIFY(!check.reason.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestUpdateSigner)
#include "tst_updatesigner.moc"
