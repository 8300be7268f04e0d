#include "online/UpdateSignature.h"

#include "online/UpdateManifest.h"

#include <openssl/evp.h>

#include <memory>

namespace {

SignatureCheck refuse(const QString &reason)
{
    return {false, reason};
}

} // namespace

SignatureCheck VerifyPackageSignature(const QString &packagePath, const QString &version,
                                      const QByteArray &signature, const QByteArray &publicKey)
{
    if (publicKey.size() != Ed25519PublicKeySize)
        return refuse(QStringLiteral("this build holds no key to check update packages with"));
    if (signature.size() != Ed25519SignatureSize)
        return refuse(QStringLiteral("no signature of %1 bytes").arg(Ed25519SignatureSize));

    QString error;
    const std::optional<QByteArray> digest = FileSha256(packagePath, &error);
    if (!digest)
        return refuse(QStringLiteral("cannot read the package: ") + error);
    const QByteArray message = SignedUpdateMessage(version, *digest);

    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                    reinterpret_cast<const uchar *>(publicKey.constData()),
                                    publicKey.size()),
        &EVP_PKEY_free);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!key || !ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return refuse(QStringLiteral("the key of this build is not an Ed25519 public key"));
    const int verified = EVP_DigestVerify(
        ctx.get(), reinterpret_cast<const uchar *>(signature.constData()), signature.size(),
        reinterpret_cast<const uchar *>(message.constData()), static_cast<size_t>(message.size()));
    if (verified != 1)
        return refuse(QStringLiteral("the signature does not match the package and its version ")
                      + version);
    return {true, QString()};
}
