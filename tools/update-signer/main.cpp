// solvarenko-sign-update: the maker's tool that signs update packages.
//
//   solvarenko-sign-update --generate-key KEY.pem
//       makes a new private key and prints its public key
//   solvarenko-sign-update --public-key KEY.pem
//       prints the public key (the value of the build setting UpdatePublicKey)
//   solvarenko-sign-update KEY.pem PACKAGE.zip [VERSION]
//       writes the signature PACKAGE.zip.sig, to be uploaded beside the
//       package; it signs the package as VERSION, by default the version that
//       the bundle maker's Solvarenko.xml beside the package gives for it
#include "SignUpdate.h"

#include <QCoreApplication>
#include <QSaveFile>
#include <QStringList>

#include <cstdio>

namespace {

int usage()
{
    std::fputs("usage: solvarenko-sign-update --generate-key KEY.pem\n"
               "       solvarenko-sign-update --public-key KEY.pem\n"
               "       solvarenko-sign-update KEY.pem PACKAGE.zip [VERSION]\n",
               stderr);
    return 2;
}

int fail(const QString &error)
{
    std::fprintf(stderr, "solvarenko-sign-update: %s\n", qPrintable(error));
    return 1;
}

int printPublicKey(const QString &pem)
{
    QString error;
    const auto key = UpdateSigner::PublicKeyOf(pem, &error);
    if (!key)
        return fail(error);
    std::printf("%s\n", key->toHex().constData());
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 2 && args.size() != 3)
        return usage();
    QString error;
    if (args.size() == 2 && args[0] == QLatin1String("--generate-key")) {
        if (!UpdateSigner::GenerateKey(args[1], &error))
            return fail(error);
        return printPublicKey(args[1]);
    }
    if (args.size() == 2 && args[0] == QLatin1String("--public-key"))
        return printPublicKey(args[1]);
    if (args[0].startsWith(QLatin1Char('-')))
        return usage();

    const std::optional<QString> version = args.size() == 3
                                               ? std::optional<QString>(args[2])
                                               : UpdateSigner::ManifestVersionFor(args[1], &error);
    if (!version)
        return fail(error);
    const auto signature = UpdateSigner::SignFile(args[0], args[1], *version, &error);
    if (!signature)
        return fail(error);
    QSaveFile out(args[1] + QStringLiteral(".sig"));
    if (!out.open(QIODevice::WriteOnly) || out.write(*signature) != signature->size()
        || !out.commit())
        return fail(out.fileName() + QStringLiteral(": ") + out.errorString());
    std::printf("%s signed as version %s\n", qPrintable(args[1]), qPrintable(*version));
    return 0;
}
