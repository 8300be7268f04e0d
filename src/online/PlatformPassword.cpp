/*
 * Keeps the platform password either in the system keyring or enciphered in the settings store,
 * with a settings flag telling which one holds it. ReadPassword trusts the keyring alone while the
 * flag says "true". Otherwise it deciphers the settings value and tries once per run to move it
 * into the keyring. It sets the flag and clears the file value only after the keyring accepts the
 * password. StorePassword writes a new password to the keyring when one is available, and falls
 * back to the enciphered settings value when the keyring refuses it.
 */
#include "online/PlatformPassword.h"

#include "platform/Keyring.h"
#include "settings/Settings.h"
#include "util/EventLog.h"
#include "util/Myutils.h"

namespace PlatformPassword {

namespace {

// Turns the header's UTF-16 key constants into QString keys for the settings store and the
// keyring.
QString key(const char16_t *name)
{
    return QString::fromUtf16(name);
}

bool inKeyring(const TSettings &settings)
{
    // Only the text "true", in any letter case, counts. A missing key or any other value means the
    // settings file holds the password.
    return settings.HasValue(key(InKeyringKey))
           && settings.ReadValue(key(InKeyringKey))
                      .compare(QLatin1String("true"), Qt::CaseInsensitive)
                  == 0;
}

void markInKeyring(TSettings &settings, bool held)
{
    settings.WriteValue(key(InKeyringKey), held ? QStringLiteral("true") : QStringLiteral("false"));
    // The settings copy is emptied only when the keyring holds the password. With false, the
    // password value is left as storeInFile wrote it just before.
    if (held)
        settings.WriteValue(key(PasswordKey), QString());
}

} // namespace

QString ReadLogin(const TSettings &settings)
{
    return settings.HasValue(key(LoginKey)) ? settings.ReadValue(key(LoginKey)) : QString();
}

namespace {

void storeInFile(TSettings &settings, const QString &enciphered)
{
    settings.WriteValue(key(PasswordKey), enciphered);
    markInKeyring(settings, false);
}

// Gives the log line a short reason. The two statuses here get fixed words, and every other status
// gets the keyring's own error text.
QString reasonOf(const Keyring::Result &failure)
{
    switch (failure.status) {
    case Keyring::Status::NoAnswer:
        return QStringLiteral("no answer");
    case Keyring::Status::Cancelled:
        return QStringLiteral("cancelled");
    default:
        return failure.error;
    }
}

} // namespace

ReadResult ReadPassword(TSettings &settings, Keyring &keyring)
{
    ReadResult result;
    // Once the flag is set, the keyring is the only source. The settings value is not consulted
    // even when the keyring read fails. A result that is neither ok nor failed leaves both the
    // password and the failure empty.
    if (inKeyring(settings)) {
        const Keyring::Result read = keyring.read(key(KeyringKey));
        if (read.ok())
            result.password = read.value;
        else if (read.failed())
            result.failure = read;
        return result;
    }

    const QString stored =
        settings.HasValue(key(PasswordKey)) ? settings.ReadValue(key(PasswordKey)) : QString();
    // With nothing stored, the result is an empty password and no failure.
    if (stored.isEmpty())
        return result;
    result.password = DecryptStoredText(stored);
    // No move is tried for a value that deciphers to empty, after a move already failed in this
    // run, or without an available keyring.
    if (result.password.isEmpty() || keyring.moveFailed() || !keyring.isAvailable())
        return result;
    if (const Keyring::Result moved = keyring.write(key(KeyringKey), result.password);
        !moved.ok()) {
        // Marking the failure on the keyring makes later reads in this run skip the move, so the
        // user is told about it once.
        keyring.setMoveFailed();
        result.moveFailure = moved;
        LogEvent(QStringLiteral("The zAvizavad password stays in the settings file: the system "
                                "keyring did not take it (")
                 + reasonOf(moved) + QLatin1Char(')'));
        return result;
    }
    // The flag and the cleared file value are written only after the keyring has taken the
    // password. A failed write therefore never loses the only copy.
    markInKeyring(settings, true);
    // A failed save is only logged. The result still carries the password.
    try {
        settings.Save();
    } catch (const ESettingsError &e) {
        // The store holds the change; the file gets it when the program closes.
        LogEvent(e.message());
    }
    return result;
}

StoreResult StorePassword(TSettings &settings, Keyring &keyring, const QString &password)
{
    StoreResult result;
    const bool available = keyring.isAvailable();
    // An empty password removes the keyring entry first. If that removal fails, stored is false
    // and the settings are left unchanged.
    if (password.isEmpty()) {
        if (available) {
            const Keyring::Result removed = keyring.remove(key(KeyringKey));
            if (!removed.ok()) {
                result.stored = false;
                result.keyringFailure = removed;
                return result;
            }
        }
        storeInFile(settings, QString());
        return result;
    }
    // The enciphered form is computed before the keyring is tried, because it is needed as a
    // fallback when the keyring write fails.
    const std::optional<QString> enciphered = EncryptStoredText(password);
    if (available) {
        const Keyring::Result written = keyring.write(key(KeyringKey), password);
        // On success the enciphered form is unused. markInKeyring empties the settings value.
        if (written.ok()) {
            markInKeyring(settings, true);
            return result;
        }
        result.keyringFailure = written;
        keyring.setMoveFailed(); // the next login does not wait for it again
    }
    // The keyring failure is dropped here, so a caller seeing stored false with no keyringFailure
    // knows the length alone refused the password.
    if (!enciphered) { // too long for its stored form: refused for that alone
        result.stored = false;
        result.keyringFailure.reset();
        return result;
    }
    storeInFile(settings, *enciphered);
    return result;
}

} // namespace PlatformPassword
