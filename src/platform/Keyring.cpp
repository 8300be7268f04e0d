#include "platform/Keyring.h"

#include "BuildSettings.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QEventLoop>
#include <QTimer>
#include <functional>
#include <qt6keychain/keychain.h>
#include <utility>

namespace {

const QString SecretService = QStringLiteral("org.freedesktop.secrets");

// How long a call may take before the wait line shows.
constexpr int WaitLineAfterMs = 200;

KeyringWait *&installedWait()
{
    static KeyringWait *wait = nullptr;
    return wait;
}

// Asks the service for something it answers without the user (its list of
// collections), so that one that does not answer at all is known within
// KeyringAnswerTimeoutMs.
QDBusPendingCall askWhetherThere()
{
    QDBusMessage probe = QDBusMessage::createMethodCall(
        SecretService, QStringLiteral("/org/freedesktop/secrets"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    probe << QStringLiteral("org.freedesktop.Secret.Service") << QStringLiteral("Collections");
    return QDBusConnection::sessionBus().asyncCall(probe, KeyringAnswerTimeoutMs);
}

// Runs a job to its end, or until the keyring is found not to answer, the
// time-out passes or the user cancels; the job deletes itself.
Keyring::Result runJob(QKeychain::Job *job, const std::function<QString()> &value)
{
    Keyring::Result result;
    QEventLoop loop;
    bool finished = false, started = false;
    const auto finish = [&](Keyring::Status status) {
        if (finished)
            return;
        finished = true;
        result.status = status;
        loop.quit();
    };
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&](QKeychain::Job *done) {
        switch (done->error()) {
        case QKeychain::NoError:
            if (value)
                result.value = value();
            finish(Keyring::Status::Ok);
            break;
        case QKeychain::EntryNotFound:
            finish(Keyring::Status::NotFound);
            break;
        default:
            result.error = done->errorString();
            finish(Keyring::Status::Failed);
            break;
        }
    });
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, [&] { finish(Keyring::Status::NoAnswer); });
    job->setAutoDelete(true);

    QDBusPendingCallWatcher probe(askWhetherThere());
    QObject::connect(&probe, &QDBusPendingCallWatcher::finished, &loop, [&] {
        if (finished)
            return;
        const QDBusError::ErrorType error = probe.error().type();
        if (error == QDBusError::NoReply || error == QDBusError::Timeout
            || error == QDBusError::TimedOut) {
            finish(Keyring::Status::NoAnswer);
            return;
        }
        // It is there: the job may take as long as the user needs to unlock.
        timeout.start(KeyringTimeoutMs);
        started = true;
        job->start();
    });
    // The probe's own bound, should the bus itself not answer.
    timeout.start(KeyringAnswerTimeoutMs + 500);

    // A keyring that answers at once shows no wait line: the first moment
    // passes without user input, as does the whole wait without a display.
    KeyringWait *wait = installedWait();
    bool waitShown = false;
    QTimer::singleShot(WaitLineAfterMs, &loop, [&] {
        if (wait && !waitShown)
            loop.quit();
    });
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!finished && wait) {
        waitShown = true;
        wait->begin([&] { finish(Keyring::Status::Cancelled); });
        if (!finished)
            loop.exec();
        wait->end();
    }
    if (!finished) // the program is quitting
        result.status = Keyring::Status::Cancelled;
    QObject::disconnect(job, nullptr, &loop, nullptr);
    probe.disconnect();
    // A job that ran is left to end on its own; one that never started goes now.
    if (!started)
        job->deleteLater();
    return result;
}

} // namespace

SystemKeyring::SystemKeyring(QString service) : service_(std::move(service)) {}

bool SystemKeyring::isAvailable()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    QDBusConnectionInterface *names = bus.interface();
    if (names->isServiceRegistered(SecretService).value())
        return true;
    return names->activatableServiceNames().value().contains(SecretService);
}

Keyring::Result SystemKeyring::read(const QString &key)
{
    auto *job = new QKeychain::ReadPasswordJob(service_);
    job->setInsecureFallback(false);
    job->setKey(key);
    return runJob(job, [job] { return job->textData(); });
}

Keyring::Result SystemKeyring::write(const QString &key, const QString &value)
{
    auto *job = new QKeychain::WritePasswordJob(service_);
    job->setInsecureFallback(false);
    job->setKey(key);
    job->setTextData(value);
    return runJob(job, {});
}

Keyring::Result SystemKeyring::remove(const QString &key)
{
    auto *job = new QKeychain::DeletePasswordJob(service_);
    job->setInsecureFallback(false);
    job->setKey(key);
    Result result = runJob(job, {});
    if (result.status == Status::NotFound)
        result.status = Status::Ok;
    return result;
}

namespace {
std::unique_ptr<Keyring> &installed()
{
    static std::unique_ptr<Keyring> k;
    return k;
}
} // namespace

Keyring &keyring()
{
    if (!installed())
        installed() =
            std::make_unique<SystemKeyring>(QString::fromLatin1(BuildSettings::ProgramName));
    return *installed();
}

std::unique_ptr<Keyring> installKeyring(std::unique_ptr<Keyring> k)
{
    std::unique_ptr<Keyring> previous = std::move(installed());
    installed() = std::move(k);
    return previous;
}

KeyringWait *keyringWait()
{
    return installedWait();
}

KeyringWait *setKeyringWait(KeyringWait *wait)
{
    return std::exchange(installedWait(), wait);
}
