#pragma once
// The maker's signature of an update package: a detached Ed25519 signature
// (64 bytes), kept beside the package as package name + ".sig", over the
// package's version and the SHA-256 of its bytes (SignedUpdateMessage).

#include <QByteArray>
#include <QString>

struct SignatureCheck {
    bool ok = false;
    QString reason; // why the package is refused; empty when ok
    // The check could not run (its module can't be loaded): the package is
    // not judged. `moduleError` then holds the loader's words.
    bool unavailable = false;
    QString moduleError;
};

inline constexpr int Ed25519SignatureSize = 64;
inline constexpr int Ed25519PublicKeySize = 32;

// Whether `signature` verifies with `publicKey` (32 raw bytes) as the maker's
// signature of the file `packagePath` as version `version`.
SignatureCheck VerifyPackageSignature(const QString &packagePath, const QString &version,
                                      const QByteArray &signature, const QByteArray &publicKey);
