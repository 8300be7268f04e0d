#pragma once
// Signing update packages with the maker's Ed25519 private key (a PEM file,
// as "openssl genpkey -algorithm ed25519" writes it). The program checks the
// signature with the matching public key, a build setting (UpdatePublicKey).
// The private key stays with the maker; it never enters the repository.

#include <QByteArray>
#include <QString>
#include <optional>

namespace UpdateSigner {

// Writes a new private key to `pemPath` (readable by its owner only). Refuses
// to overwrite a file.
bool GenerateKey(const QString &pemPath, QString *error);
// The 32-byte public key of the private key in `pemPath`.
std::optional<QByteArray> PublicKeyOf(const QString &pemPath, QString *error);
// The 64-byte signature of the package `file` as version `version` (a
// version text such as "2.3"): it signs the version together with the
// package's SHA-256, so it holds for that version only.
std::optional<QByteArray> SignFile(const QString &pemPath, const QString &file,
                                   const QString &version, QString *error);
// The version the bundle maker's manifest beside `file` (Solvarenko.xml in
// the same folder) gives for it; nothing when there is no such manifest or it
// names another package.
std::optional<QString> ManifestVersionFor(const QString &file, QString *error);

} // namespace UpdateSigner
