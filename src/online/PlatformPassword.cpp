#include "online/PlatformPassword.h"

#include "platform/Keyring.h"
#include "settings/Settings.h"
#include "util/EventLog.h"
#include "util/Myutils.h"

namespace PlatformPassword {

namespace {

QString key(const char16_t *name)
{
    return QString::fromUtf16(name);
}

bool inKeyring(const TSettings &settings)
{
    return settings.HasValue(key(InKeyringKey))
           && settings.ReadValue(key(InKeyringKey))
                      .compare(QLatin1String("true"), Qt::CaseInsensitive)
                  == 0;
}

void markInKeyring(TSettings &settings, bool held)
{
    settings.WriteValue(key(InKeyringKey), held ? QStringLiteral("true") : QStringLiteral("false"));
    if (held)
        settings.WriteValue(key(PasswordKey), QString());
}

} // namespace

QString ReadLogin(const TSettings &settings)
{
    return settings.HasValue(key(LoginKey)) ? settings.ReadValue(key(LoginKey)) : QString();
}

ReadResult ReadPassword(TSettings &settings, Keyring &keyring)
{
    ReadResult result;
    if (inKeyring(settings)) {
        const Keyring::Result read = keyring.read(key(KeyringKey));
        if (read.ok())
            result.password = read.value;
        else if (read.status == Keyring::Status::Failed)
            result.error = read.error;
        return result;
    }

    const QString stored =
        settings.HasValue(key(PasswordKey)) ? settings.ReadValue(key(PasswordKey)) : QString();
    if (stored.isEmpty())
        return result;
    result.password = DecryptStoredText(stored);
    if (result.password.isEmpty() || !keyring.isAvailable())
        return result;
    if (!keyring.write(key(KeyringKey), result.password).ok())
        return result; // stays in the file; tried again at the next login
    markInKeyring(settings, true);
    try {
        settings.Save();
    } catch (const ESettingsError &e) {
        // The store holds the change; the file gets it when the program closes.
        LogEvent(e.message());
    }
    return result;
}

QString StorePassword(TSettings &settings, Keyring &keyring, const QString &password)
{
    const bool available = keyring.isAvailable();
    if (password.isEmpty()) {
        if (available) {
            const Keyring::Result removed = keyring.remove(key(KeyringKey));
            if (!removed.ok())
                return removed.error;
        }
        settings.WriteValue(key(PasswordKey), QString());
        markInKeyring(settings, false);
        return {};
    }
    if (available) {
        const Keyring::Result written = keyring.write(key(KeyringKey), password);
        if (!written.ok())
            return written.error;
        markInKeyring(settings, true);
        return {};
    }
    const std::optional<QString> enciphered = EncryptStoredText(password);
    if (!enciphered)
        return QStringLiteral("password too long");
    settings.WriteValue(key(PasswordKey), *enciphered);
    markInKeyring(settings, false);
    return {};
}

} // namespace PlatformPassword
