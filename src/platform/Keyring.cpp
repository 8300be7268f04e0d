#include "platform/Keyring.h"

#include "BuildSettings.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QEventLoop>
#include <QTimer>
#include <functional>
#include <qt6keychain/keychain.h>

namespace {

const QString SecretService = QStringLiteral("org.freedesktop.secrets");

// Runs a job to its end, or until the time-out; the job deletes itself.
Keyring::Result runJob(QKeychain::Job *job, const std::function<QString()> &value)
{
    Keyring::Result result;
    QEventLoop loop;
    bool finished = false;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&](QKeychain::Job *done) {
        finished = true;
        switch (done->error()) {
        case QKeychain::NoError:
            result.status = Keyring::Status::Ok;
            if (value)
                result.value = value();
            break;
        case QKeychain::EntryNotFound:
            result.status = Keyring::Status::NotFound;
            break;
        default:
            result.status = Keyring::Status::Failed;
            result.error = done->errorString();
            break;
        }
        loop.quit();
    });
    QTimer::singleShot(KeyringTimeoutMs, &loop, &QEventLoop::quit);
    job->setAutoDelete(true);
    job->start();
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!finished) {
        QObject::disconnect(job, nullptr, &loop, nullptr);
        result.status = Keyring::Status::Failed;
        result.error = QStringLiteral("no answer within %1 s").arg(KeyringTimeoutMs / 1000);
    }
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
