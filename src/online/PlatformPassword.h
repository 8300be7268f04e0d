#pragma once
// The platform login's password: in the system's keyring when there is one,
// else in the settings file in its enciphered form (EncryptStoredText).
//
// Settings keys: "zAvizavadLogin" (the login, plain), "zAvizavadPassword"
// (the enciphered password; empty while the keyring holds it) and
// "zAvizavadPasswordInKeyring" ("true" while the keyring holds it). The
// keyring keeps the password under the key "zAvizavadPassword".

#include "platform/Keyring.h"

#include <QString>
#include <optional>

class TSettings;

namespace PlatformPassword {

inline constexpr char16_t LoginKey[] = u"zAvizavadLogin";
inline constexpr char16_t PasswordKey[] = u"zAvizavadPassword";
inline constexpr char16_t InKeyringKey[] = u"zAvizavadPasswordInKeyring";
inline constexpr char16_t KeyringKey[] = u"zAvizavadPassword";

struct ReadResult {
    QString password; // empty when none is stored
    // Set when the keyring holds the password and did not give it.
    std::optional<Keyring::Result> failure;
    // Set when the password was to move into the keyring and did not: it
    // stays in the settings file (the user is told once, as it is not tried
    // again).
    std::optional<Keyring::Result> moveFailure;
};

// The stored login ("" when the key is missing).
QString ReadLogin(const TSettings &settings);

// The stored password. A password still kept in the settings file moves into
// the keyring when one is there: the marker and the emptied value are written
// (and the settings file saved) only once the keyring has taken it. A move
// that failed is logged and not tried again while the program runs; the
// password stays in the settings file.
ReadResult ReadPassword(TSettings &settings, Keyring &keyring);

struct StoreResult {
    // False: nothing was changed: the keyring did not remove the password
    // (`keyringFailure` says why), or it is too long for the settings file.
    bool stored = true;
    // Why the keyring was not used. With `stored` the password went into the
    // settings file instead.
    std::optional<Keyring::Result> keyringFailure;
};

// Stores `password` (the options window): into the keyring when there is one,
// else enciphered into the settings file, as also when the keyring does not
// take it; an empty password removes it. Only the settings store is changed,
// not the file.
StoreResult StorePassword(TSettings &settings, Keyring &keyring, const QString &password);

} // namespace PlatformPassword
