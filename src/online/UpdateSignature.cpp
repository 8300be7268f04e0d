#include "online/UpdateSignature.h"

#include <QFile>

#include <openssl/evp.h>

#include <memory>

namespace {

SignatureCheck refuse(const QString &reason)
{
    return {false, reason};
}

} // namespace

SignatureCheck VerifyPackageSignature(const QString &packagePath, const QByteArray &signature,
                                      const QByteArray &publicKey)
{
    if (publicKey.size() != Ed25519PublicKeySize)
        return refuse(QStringLiteral("this build holds no key to check update packages with"));
    if (signature.size() != Ed25519SignatureSize)
        return refuse(QStringLiteral("no signature of %1 bytes").arg(Ed25519SignatureSize));

    QFile file(packagePath);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(QStringLiteral("cannot read the package: ") + file.errorString());
    // Ed25519 reads the whole message; the file is mapped rather than copied.
    const qint64 size = file.size();
    const uchar *bytes = nullptr;
    QByteArray copy;
    if (size > 0) {
        bytes = file.map(0, size);
        if (!bytes) {
            copy = file.readAll();
            if (copy.size() != size)
                return refuse(QStringLiteral("cannot read the package: ") + file.errorString());
            bytes = reinterpret_cast<const uchar *>(copy.constData());
        }
    }
    static const uchar empty = 0;

    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                    reinterpret_cast<const uchar *>(publicKey.constData()),
                                    publicKey.size()),
        &EVP_PKEY_free);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!key || !ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return refuse(QStringLiteral("the key of this build is not an Ed25519 public key"));
    const int verified =
        EVP_DigestVerify(ctx.get(), reinterpret_cast<const uchar *>(signature.constData()),
                         signature.size(), bytes ? bytes : &empty, static_cast<size_t>(size));
    if (verified != 1)
        return refuse(QStringLiteral("the signature does not match the package"));
    return {true, QString()};
}
