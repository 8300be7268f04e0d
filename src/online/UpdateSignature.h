#pragma once
// The maker's signature of an update package: a detached Ed25519 signature
// (64 bytes) over the package's bytes, kept beside it as package name + ".sig".

#include <QByteArray>
#include <QString>

struct SignatureCheck {
    bool ok = false;
    QString reason; // why the package is refused; empty when ok
};

inline constexpr int Ed25519SignatureSize = 64;
inline constexpr int Ed25519PublicKeySize = 32;

// Whether `signature` over the bytes of the file `packagePath` verifies with
// `publicKey` (32 raw bytes).
SignatureCheck VerifyPackageSignature(const QString &packagePath, const QByteArray &signature,
                                      const QByteArray &publicKey);
