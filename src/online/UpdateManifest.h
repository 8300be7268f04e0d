#pragma once
// The update manifest: the small XML document on the update server that names
// the newest program version and its package. Read with ParseSolvarenkoManifest
// into the global UpdateManifest; written, byte for byte, by the bundle maker.
//
//   <Harvoquin>
//     <Solvarenko>
//       <CurrentVersion>2.2</CurrentVersion>
//       <Application url="http://host/ftp/SolvarenkoX_2_2.zip">SolvarenkoX_2_2.zip</Application>
//       <ApplicationSize>1234567</ApplicationSize>
//       <Description></Description>
//     </Solvarenko>
//   </Harvoquin>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

struct SSolvarenko {
    QString CurrentVersion;  // newest version, "major.minor"
    QString Application;     // file name of the package
    QString ApplicationSize; // size of the package in bytes, decimal
    QString url;             // full address of the package
    QString Description;     // free text, shown nowhere
};

// The manifest of the last check. Only ParseSolvarenkoManifest writes it.
extern SSolvarenko UpdateManifest;

// A manifest that can't be read. what() is UTF-8.
class EManifestError : public std::runtime_error {
public:
    explicit EManifestError(const QString &message)
        : std::runtime_error(message.toStdString()), message_(message)
    {
    }
    QString message() const { return message_; }

private:
    QString message_;
};

// Reads the manifest in `document` into UpdateManifest. Throws EManifestError:
//  - "ParseSolvarenkoManifest: LoadFromFile Error" + the parser's message when
//    the bytes are no well-formed XML (a document type declaration counts as
//    such: entities are never expanded);
//  - "ParseSolvarenkoManifest: XML Node missing" without a "Harvoquin" root;
//  - "ParseSolvarenkoManifest: XML Solvarenko node missing" without its
//    "Solvarenko" child;
//  - "ParseSolvarenkoManifest: XML node missing" when one of the four children
//    or the "url" attribute is missing.
// Members are stored as they are read, so a failure leaves those read before
// it with their new values. `trace`, when given, receives a line per child of
// "Solvarenko" with its name, and for text its text.
void ParseSolvarenkoManifest(const QByteArray &document, QStringList *trace);

// The manifest as the bundle maker writes it: every line ends with a single
// CR (no LF); the description is empty.
QByteArray SolvarenkoManifestText(const QString &version, const QString &packageName,
                                  qint64 packageSize, const QString &serverBaseUrl);

// ---- Versions ----

// The running version, "major.minor" ("2.2").
QString RunningVersionText();
// The numbers of a version text ("2.10" gives 2, 10); nothing when the text is
// not dot-separated decimal numbers.
std::optional<QList<quint32>> ParseVersionText(const QString &text);
// Compares two version texts number by number (a missing number counts as 0):
// negative when a is older than b, 0 when equal, positive when newer. Nothing
// when either is no version.
std::optional<int> CompareVersionTexts(const QString &a, const QString &b);

// ---- Signed versions ----

// What the maker signs for a package: the version it brings and the SHA-256
// of its bytes. A signature thus holds for one version of one package, and a
// manifest that names another version for it fails the check.
QByteArray SignedUpdateMessage(const QString &version, const QByteArray &packageSha256);
// The SHA-256 of the file's bytes, read in pieces; nothing when it can't be
// read (`error` says why).
std::optional<QByteArray> FileSha256(const QString &path, QString *error);

// ---- Names ----

// A package name the check may use: a plain file name ending in ".zip", made
// of letters, digits, ".", "_" and "-", not starting with "." or "-" and
// without "..". Anything else could name a file of the working folder or a
// place outside it.
bool IsPlainPackageName(const QString &name);
// The size text of a manifest as a number of bytes; nothing when it is no
// plain decimal number.
std::optional<qint64> ManifestSizeBytes(const QString &text);

namespace UpdateNames {
// Where the manifest lies below the server's base address.
inline constexpr char ManifestPath[] = "/ftp/Solvarenko.xml";
inline constexpr char PackageFolderPath[] = "/ftp/";
// The marker that makes File > Open start the bundle maker.
inline constexpr char BundleMakerMarker[] = "OpenThisToMakeZipBundleAndManifest";
// The bundle maker's output folder, manifest name and script (all relative to
// the working folder).
inline constexpr char BundleOutputFolder[] = "UploadThisToServer";
inline constexpr char BundleManifestName[] = "Solvarenko.xml";
inline constexpr char BundleScript[] = "MakeSolvarenkoZip.sh";
// The detached signature that travels beside a package: package name + this.
inline constexpr char SignatureSuffix[] = ".sig";
} // namespace UpdateNames

// "SolvarenkoX_<major>_<minor>.zip" of the running version.
QString BundlePackageName();
// True when a name chosen in File > Open asks for the bundle maker: it holds
// the marker (exact case) and this build has the bundle maker.
bool IsBundleMakerRequest(const QString &fileName);
