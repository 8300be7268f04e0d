/*
 * Checks a package's detached signature in steps. First the key and signature lengths, then the
 * SHA-256 of the file joined with the version through SignedUpdateMessage, and last the Ed25519
 * verify function of the signature module loaded at run time. Each refusal carries a reason. Only
 * a module that can't be loaded sets unavailable, so callers can tell an unjudged package from a
 * refused one.
 */
#include "online/UpdateSignature.h"

#include "online/SignatureModule.h"
#include "online/UpdateManifest.h"
#include "platform/Module.h"

namespace {

SignatureCheck refuse(const QString &reason)
{
    return {false, reason, false, {}};
}

} // namespace

SignatureCheck VerifyPackageSignature(const QString &packagePath, const QString &version,
                                      const QByteArray &signature, const QByteArray &publicKey)
{
    // A build without a key fails here, before the package file is read.
    if (publicKey.size() != Ed25519PublicKeySize)
        return refuse(QStringLiteral("this build holds no key to check update packages with"));
    if (signature.size() != Ed25519SignatureSize)
        return refuse(QStringLiteral("no signature of %1 bytes").arg(Ed25519SignatureSize));

    QString error;
    const std::optional<QByteArray> digest = FileSha256(packagePath, &error);
    if (!digest)
        return refuse(QStringLiteral("cannot read the package: ") + error);
    const QByteArray message = SignedUpdateMessage(version, *digest);

    QString moduleError;
    // The entry is looked up in the module each time and cast to the module's Verify type.
    const auto verify = reinterpret_cast<SignatureModule::Verify>(
        ModuleEntry(SignatureModule::ModuleFile, SignatureModule::ModuleEntry, &moduleError));
    // Reported as unavailable, not as a refusal, and it carries the loader's message twice: in
    // reason and in moduleError.
    if (!verify)
        return {false, QStringLiteral("the signature check is not available: ") + moduleError, true,
                moduleError};
    const auto bytes = [](const QByteArray &b) {
        return reinterpret_cast<const unsigned char *>(b.constData());
    };
    const SignatureModule::Verdict verdict =
        verify(bytes(publicKey), std::size_t(publicKey.size()), bytes(signature),
               std::size_t(signature.size()), bytes(message), std::size_t(message.size()));
    if (verdict == SignatureModule::Verdict::NotAKey)
        return refuse(QStringLiteral("the key of this build is not an Ed25519 public key"));
    // Any verdict other than Valid or NotAKey counts as a mismatch, and the version is named in
    // the reason.
    if (verdict != SignatureModule::Verdict::Valid)
        return refuse(QStringLiteral("the signature does not match the package and its version ")
                      + version);
    return {true, {}, false, {}};
}
