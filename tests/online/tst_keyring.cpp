// The system's keyring through QtKeychain. Run in a D-Bus session of its own
// with an unlocked GNOME Keyring (SOLVARENKO_KEYRING=1), and once more
// without any session bus (SOLVARENKO_KEYRING=0).

#include "online/PlatformPassword.h"
#include "platform/Keyring.h"
#include "settings/Settings.h"
#include "util/Myutils.h"

#include <QtTest>

class TestKeyring : public QObject {
    Q_OBJECT
    bool expectKeyring() const { return qgetenv("SOLVARENKO_KEYRING") == "1"; }

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("SOLVARENKO_KEYRING"))
            QSKIP("run by ctest, with or without a keyring session");
    }

    void availability()
    {
        SystemKeyring keyring(QStringLiteral("SolvarenkoXTest"));
        QCOMPARE(keyring.isAvailable(), expectKeyring());
    }

    void writeReadDelete()
    {
        if (!expectKeyring())
            QSKIP("no keyring in this run");
        SystemKeyring keyring(QStringLiteral("SolvarenkoXTest"));
        const QString secret = QStringLiteral("zażółć & gęślą / 42");
        QVERIFY(keyring.write("entry", secret).ok());
        const Keyring::Result read = keyring.read("entry");
        QVERIFY2(read.ok(), qPrintable(read.error));
        QCOMPARE(read.value, secret);
        QVERIFY(keyring.remove("entry").ok());
        QCOMPARE(keyring.read("entry").status, Keyring::Status::NotFound);
        QVERIFY(keyring.remove("entry").ok()); // gone already: still fine
    }

    // A password enciphered in the settings file by an earlier version.
    void legacyPassword()
    {
        TSettings settings("KeyringTest");
        settings.WriteValue("zAvizavadLogin", "jan");
        const QString stored = *EncryptStoredText("secret");
        settings.WriteValue("zAvizavadPassword", stored);
        SystemKeyring keyring(QStringLiteral("SolvarenkoXTest"));

        const PlatformPassword::ReadResult read = PlatformPassword::ReadPassword(settings, keyring);
        QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
        QCOMPARE(read.password, QString("secret"));
        if (expectKeyring()) {
            // Moved into the keyring; the file's value is emptied.
            QCOMPARE(keyring.read("zAvizavadPassword").value, QString("secret"));
            TSettings reread("KeyringTest");
            QVERIFY(reread.Load());
            QCOMPARE(reread.ReadValue("zAvizavadPassword"), QString());
            QCOMPARE(reread.ReadValue("zAvizavadPasswordInKeyring"), QString("true"));
            QCOMPARE(PlatformPassword::ReadPassword(reread, keyring).password, QString("secret"));
            QVERIFY(keyring.remove("zAvizavadPassword").ok());
        } else {
            // Without a bus it stays where it was and still logs in.
            QCOMPARE(settings.ReadValue("zAvizavadPassword"), stored);
            QVERIFY(!settings.HasValue("zAvizavadPasswordInKeyring"));
        }
        QFile::remove(settings.FilePath());
    }
};

QTEST_GUILESS_MAIN(TestKeyring)
#include "tst_keyring.moc"
