// The system's keyring through QtKeychain. Run in a D-Bus session of its own
// with an unlocked GNOME Keyring (SOLVARENKO_KEYRING=1), once more without
// any session bus (SOLVARENKO_KEYRING=0), and once in a session whose secret
// service takes every call and never answers (SOLVARENKO_KEYRING=mute): the
// test itself plays that service on a second connection.

#include "online/PlatformPassword.h"
#include "platform/Keyring.h"
#include "platform/KeyringWaitDialog.h"
#include "settings/Settings.h"
#include "texts/Tekstyekranowe.h"
#include "util/Myutils.h"

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QProgressDialog>
#include <QPushButton>
#include <QtTest>

namespace {

// A secret service that takes every call and never answers.
class MuteService : public QDBusVirtualObject {
public:
    int calls = 0;
    QString introspect(const QString &) const override { return {}; }
    bool handleMessage(const QDBusMessage &, const QDBusConnection &) override
    {
        ++calls;
        return true; // taken; no reply ever goes out
    }
};

// The longest a call to a keyring that does not answer may take.
constexpr int MuteBoundMs = KeyringAnswerTimeoutMs + 1500;

// Counts the program's timer ticks while a call waits.
struct Ticks {
    QTimer timer;
    int count = 0;
    Ticks()
    {
        QObject::connect(&timer, &QTimer::timeout, [this] { ++count; });
        timer.start(100);
    }
};

} // namespace

class TestKeyring : public QObject {
    Q_OBJECT
    MuteService mute;
    bool expectKeyring() const { return mode() == "1" || mode() == "mute"; }
    QByteArray mode() const { return qgetenv("SOLVARENKO_KEYRING"); }
    bool muteRun() const { return mode() == "mute"; }

private slots:
    void initTestCase()
    {
        if (mode().isEmpty())
            QSKIP("run by ctest, with or without a keyring session");
        if (muteRun()) {
            QDBusConnection service =
                QDBusConnection::connectToBus(QDBusConnection::SessionBus, "mute-secrets");
            QVERIFY(service.isConnected());
            QVERIFY(service.registerVirtualObject("/", &mute, QDBusConnection::SubPath));
            QVERIFY(service.registerService("org.freedesktop.secrets"));
        }
    }

    void availability()
    {
        SystemKeyring keyring(QStringLiteral("SolvarenkoXTest"));
        QCOMPARE(keyring.isAvailable(), expectKeyring());
    }

    // A keyring that never answers is given up within a few seconds, and the
    // program's events go on meanwhile.
    void muteKeyringIsGivenUp()
    {
        if (!muteRun())
            QSKIP("only with a keyring that does not answer");
        SystemKeyring keyring(QStringLiteral("SolvarenkoXTest"));
        Ticks ticks;
        QElapsedTimer t;
        t.start();
        const Keyring::Result read = keyring.read("entry");
        QCOMPARE(read.status, Keyring::Status::NoAnswer);
        QVERIFY(read.failed());
        QVERIFY2(t.elapsed() < MuteBoundMs, qPrintable(QString::number(t.elapsed())));
        QVERIFY(ticks.count >= KeyringAnswerTimeoutMs / 100 / 2);
        QVERIFY(mute.calls > 0);
    }

    // The login's move and the options' save with a keyring that never
    // answers: each returns within the bound, the login with the password,
    // the save with the password in the settings file; the move is not tried
    // again while the program runs.
    void muteKeyringAtLoginAndSave()
    {
        if (!muteRun())
            QSKIP("only with a keyring that does not answer");
        TSettings settings("KeyringTest");
        const QString stored = *EncryptStoredText("secret");
        settings.WriteValue("zAvizavadPassword", stored);
        SystemKeyring keyring(QStringLiteral("SolvarenkoXTest"));

        QElapsedTimer t;
        t.start();
        PlatformPassword::ReadResult read = PlatformPassword::ReadPassword(settings, keyring);
        QVERIFY(t.elapsed() < MuteBoundMs);
        QCOMPARE(read.password, QString("secret"));
        QVERIFY(!read.failure);
        QCOMPARE(settings.ReadValue("zAvizavadPassword"), stored);
        const int calls = mute.calls;
        t.restart();
        read = PlatformPassword::ReadPassword(settings, keyring);
        QVERIFY(t.elapsed() < 500);
        QCOMPARE(read.password, QString("secret"));
        QCOMPARE(mute.calls, calls);

        t.restart();
        const PlatformPassword::StoreResult saved =
            PlatformPassword::StorePassword(settings, keyring, "nowe");
        QVERIFY(t.elapsed() < MuteBoundMs);
        QVERIFY(saved.stored);
        QCOMPARE(saved.keyringFailure->status, Keyring::Status::NoAnswer);
        QCOMPARE(DecryptStoredText(settings.ReadValue("zAvizavadPassword")), QString("nowe"));
        QCOMPARE(settings.ReadValue("zAvizavadPasswordInKeyring"), QString("false"));
        QCOMPARE(KeyringPasswordInFileText(*saved.keyringFailure),
                 QStringLiteral("Nie udało się zapisać hasła do zAvizavady w magazynie haseł "
                                "systemu: Magazyn haseł systemu nie odpowiada.\nHasło do "
                                "zAvizavady pozostaje w pliku ustawień programu."));
    }

    // The windows' wait display: a modal line with a Cancel button that ends
    // the wait at once; the line is gone afterwards.
    void waitDisplayCancels()
    {
        if (!muteRun())
            QSKIP("only with a keyring that does not answer");
        QWidget owner;
        owner.show();
        SystemKeyring keyring(QStringLiteral("SolvarenkoXTest"));
        QString label;
        bool modal = false;
        Keyring::Result read;
        QElapsedTimer t;
        {
            const KeyringWaitDialog wait(&owner);
            QCOMPARE(keyringWait(), &wait);
            QTimer::singleShot(800, &owner, [&] {
                auto *line = owner.findChild<QProgressDialog *>("KeyringWait");
                if (!line || !line->isVisible())
                    return;
                label = line->labelText();
                modal = line->windowModality() == Qt::ApplicationModal;
                if (auto *cancel = line->findChild<QPushButton *>())
                    cancel->click();
            });
            t.start();
            read = keyring.read("entry");
        }
        QVERIFY2(t.elapsed() < KeyringAnswerTimeoutMs, qPrintable(QString::number(t.elapsed())));
        QCOMPARE(read.status, Keyring::Status::Cancelled);
        QCOMPARE(label, TxtKeyringWaiting.text(0));
        QVERIFY(modal);
        QVERIFY(!owner.findChild<QProgressDialog *>("KeyringWait"));
        QCOMPARE(keyringWait(), nullptr);
        QCOMPARE(KeyringProblemText(read), TxtKeyringCancelled.text(0));
    }

    void writeReadDelete()
    {
        if (mode() != "1")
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
        if (muteRun())
            QSKIP("the mute keyring's cases are above");
        TSettings settings("KeyringTest");
        settings.WriteValue("zAvizavadLogin", "jan");
        const QString stored = *EncryptStoredText("secret");
        settings.WriteValue("zAvizavadPassword", stored);
        SystemKeyring keyring(QStringLiteral("SolvarenkoXTest"));

        const PlatformPassword::ReadResult read = PlatformPassword::ReadPassword(settings, keyring);
        QVERIFY(!read.failure);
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

QTEST_MAIN(TestKeyring)
#include "tst_keyring.moc"
