#pragma once
// The platform login's password: in the system's keyring when there is one,
// else in the settings file in its enciphered form (EncryptStoredText).
//
// Settings keys: "zAvizavadLogin" (the login, plain), "zAvizavadPassword"
// (the enciphered password; empty while the keyring holds it) and
// "zAvizavadPasswordInKeyring" ("true" while the keyring holds it). The
// keyring keeps the password under the key "zAvizavadPassword".

#include <QString>

class TSettings;
class Keyring;

namespace PlatformPassword {

inline constexpr char16_t LoginKey[] = u"zAvizavadLogin";
inline constexpr char16_t PasswordKey[] = u"zAvizavadPassword";
inline constexpr char16_t InKeyringKey[] = u"zAvizavadPasswordInKeyring";
inline constexpr char16_t KeyringKey[] = u"zAvizavadPassword";

struct ReadResult {
    QString password; // empty when none is stored
    QString error;    // the keyring's reason when it could not be read
};

// The stored login ("" when the key is missing).
QString ReadLogin(const TSettings &settings);

// The stored password. A password still kept in the settings file moves into
// the keyring when one is there: the marker and the emptied value are written
// (and the settings file saved) only once the keyring has taken it.
ReadResult ReadPassword(TSettings &settings, Keyring &keyring);

// Stores `password` (the options window): into the keyring when there is one,
// else enciphered into the settings file; an empty password removes it.
// Only the settings store is changed, not the file. Returns the keyring's
// reason when it refused; nothing is changed then.
QString StorePassword(TSettings &settings, Keyring &keyring, const QString &password);

} // namespace PlatformPassword
