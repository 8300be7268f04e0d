// The main window's side of updates: the check, the download, the install and
// the bundle maker, with the work events of Download and the blinking
// SBNowaWersja.
#include "BuildSettings.h"
#include "app/Mainform.h"
#include "online/BrowserEngine.h"
#include "online/BundleMaker.h"
#include "online/HttpClient.h"
#include "online/SignatureModule.h"
#include "online/Update.h"
#include "online/UpdateConfig.h"
#include "online/UpdateInstaller.h"
#include "online/UpdateManifest.h"
#include "online/UpdateSignature.h"
#include "platform/Prompts.h"
#include "service/SoundModule.h"
#include "texts/Tekstyekranowe.h"
#include "util/EventLog.h"
#include "util/Myutils.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QProgressBar>
#include <QSaveFile>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <limits>

namespace {

// A manifest is a few hundred bytes; anything far beyond is no manifest.
constexpr qint64 ManifestMaxBytes = 64 * 1024;

// The progress bar counts in steps of this many bytes, so that packages
// beyond the range of int still show their progress.
qint64 progressStep = 1;

QString signatureName(const QString &packageName)
{
    return packageName + QLatin1String(UpdateNames::SignatureSuffix);
}

void removePackage(const QString &packageName)
{
    QFile::remove(packageName);
    QFile::remove(signatureName(packageName));
}

// A check that failed: its message goes to Editor and the event log, the
// window to its error page.
void checkFailed(TMForm *form, const QString &message)
{
    form->Editor->append(message);
    LogEvent(message);
    CheckUpdate->SetActivePage(CheckUpdate->TabSheetError);
    form->SBNowaWersja->hide();
    QCoreApplication::processEvents();
}

void showUpdateWindow()
{
    CheckUpdate->show();
    CheckUpdate->raise();
}

// Why no package can be fetched for this manifest: a size that is no number,
// or a build without the key to check it with. Empty when one can.
QString downloadRefusal(const QString &sizeText)
{
    const std::optional<qint64> size = ManifestSizeBytes(sizeText);
    if (!size)
        return QStringLiteral("the manifest's package size is not a number: \"") + sizeText
               + QLatin1Char('"');
    // The size comes from the manifest, which carries no signature.
    if (*size > UpdateConfig::PackageMaxBytes())
        return QStringLiteral("the manifest's package size of %1 bytes is above the limit of %2 "
                              "bytes")
            .arg(*size)
            .arg(UpdateConfig::PackageMaxBytes());
    if (UpdateConfig::PublicKey().size() != Ed25519PublicKeySize)
        return QStringLiteral("this build holds no key to check update packages with");
    return {};
}

// Size and signature of a downloaded package, signed as `version`: the
// reason when it is refused, or why it could not be checked.
SignatureCheck checkPackage(const QString &packageName, const QString &sizeText,
                            const QString &version)
{
    const std::optional<qint64> expected = ManifestSizeBytes(sizeText);
    const qint64 actual = GetFileSizeByName(packageName);
    if (!expected || actual != *expected)
        return {false,
                QStringLiteral("%1 bytes, the manifest says %2").arg(actual).arg(sizeText),
                false,
                {}};
    QFile sig(signatureName(packageName));
    const QByteArray signature =
        sig.open(QIODevice::ReadOnly) ? sig.read(Ed25519SignatureSize + 1) : QByteArray();
    return VerifyPackageSignature(packageName, version, signature, UpdateConfig::PublicKey());
}

// A package that is not installed: deleted, and the window says it is
// damaged, with `reason` when the user can be told more.
void packageDamaged(TMForm *form, const QString &packageName, const QString &reason = {})
{
    removePackage(packageName);
    CheckUpdate->REUpdateFileReason->setPlainText(reason);
    CheckUpdate->REUpdateFileReason->setVisible(!reason.isEmpty());
    CheckUpdate->SetActivePage(CheckUpdate->TabSheetFileCorrupted);
    form->SBNowaWersja->hide();
}

} // namespace

void TMForm::ConnectUpdateCommands()
{
    Download = new HttpClient(this);
    Download->setObjectName(QStringLiteral("Download"));
    connect(Download, &HttpClient::WorkBegin, this, &TMForm::DownloadWorkBegin);
    connect(Download, &HttpClient::Work, this, &TMForm::DownloadWork);
    connect(Download, &HttpClient::WorkEnd, this, &TMForm::DownloadWorkEnd);
    connect(Download, &HttpClient::Disconnected, this, &TMForm::DownloadDisconnected);

    DownloadPending = new QTimer(this);
    DownloadPending->setObjectName(QStringLiteral("DownloadPending"));
    DownloadPending->setInterval(1000);
    connect(DownloadPending, &QTimer::timeout, this, &TMForm::DownloadPendingTimer);

    SBNowaWersja->hide();
    connect(SBNowaWersja, &QToolButton::clicked, this, &TMForm::SBNowaWersjaClick);
    connect(Sprawdaktualizaje1, &QAction::triggered, this, &TMForm::Sprawdaktualizaje1Click);
}

namespace {

// Has `call` of `form` run on the GUI thread from the update thread.
void callFromUpdateThread(TMForm *form, void (TMForm::*call)())
{
    new TCheckUpdateThread([form = QPointer<TMForm>(form), call] {
        if (form)
            (form.data()->*call)();
    });
}

} // namespace

void TMForm::AttachUpdateWindow(TCheckUpdate &window)
{
    connect(&window, &TCheckUpdate::downloadRequested, this,
            [this] { callFromUpdateThread(this, &TMForm::DownloadUpdateFile); });
    connect(&window, &TCheckUpdate::closedUntilLater, SBNowaWersja, &QWidget::show);
    connect(&window, &TCheckUpdate::downloadAbortRequested, this, [this] {
        if (Download)
            Download->Disconnect();
        DownloadAborted = true;
    });
    connect(&window, &TCheckUpdate::checkAgainRequested, this, &TMForm::Sprawdaktualizaje1Click);
    // The program closes as it always does (unsaved data are asked about);
    // only when it did is the program started again.
    connect(&window, &TCheckUpdate::restartRequested, this, [this] {
        if (close())
            UpdateConfig::StartProgram(UpdateConfig::ProgramFile());
    });
}

void TMForm::StartUpdateCheck()
{
    // A window not made yet opens on this page.
    if (CheckUpdate.existing())
        CheckUpdate->SetActivePage(CheckUpdate->TabSheetSprawdz);
    callFromUpdateThread(this, &TMForm::CheckForUpdate);
}

void TMForm::Sprawdaktualizaje1Click()
{
    if (!CheckUpdate)
        return;
    showUpdateWindow();
    // While a package downloads the window keeps showing it; a check would
    // have to wait for the same connection.
    if (Download->Busy())
        return;
    StartUpdateCheck();
}

void TMForm::SBNowaWersjaClick()
{
    if (CheckUpdate)
        showUpdateWindow();
}

void TMForm::CheckForUpdate()
{
    if (!CheckUpdate || Download->Busy())
        return;
    const QUrl address = UpdateConfig::ManifestUrl();
    Editor->clear();
    Editor->append(QStringLiteral("Sending: GET: ") + address.toString());

    QBuffer stream;
    stream.open(QIODevice::WriteOnly);
    const HttpClient::Result got = Download->Get(
        address, &stream, ManifestMaxBytes, UpdateConfig::TransferTimeLimitMs(ManifestMaxBytes));
    QString failure = got.errorText;
    if (got.ok && stream.data().isEmpty())
        failure = QStringLiteral("Stream size is zero after 'Sending: GET' ")
                  + QString::number(got.httpCode);
    if (!failure.isEmpty()) {
        LogEvent(QStringLiteral("Nie można pobrać pliku manifestu: ") + failure);
        CheckUpdate->SetActivePage(CheckUpdate->TabSheetError);
        SBNowaWersja->hide();
        QCoreApplication::processEvents();
        return;
    }

    try {
        Editor->setPlainText(QString::fromUtf8(stream.data()));
        QStringList trace;
        try {
            ParseSolvarenkoManifest(stream.data(), &trace);
        } catch (...) {
            for (const QString &line : trace)
                Editor->append(line);
            throw;
        }
        for (const QString &line : trace)
            Editor->append(line);

        const QString running = RunningVersionText();
        const std::optional<int> newer =
            CompareVersionTexts(UpdateManifest.CurrentVersion, running);
        // A manifest without a usable version offers nothing, and the window
        // says that the server's version can't be read (the manifest's
        // transfer left it on the download page).
        if (!newer) {
            const QString message = QStringLiteral("CheckForUpdate: the manifest's version is "
                                                   "not a version number: \"")
                                    + UpdateManifest.CurrentVersion + QLatin1Char('"');
            checkFailed(this, message);
            CheckUpdate->SetActivePage(CheckUpdate->TabSheetBadVersion);
            return;
        }
        const QString package = UpdateManifest.Application;
        if (!IsPlainPackageName(package))
            return checkFailed(this, QStringLiteral("CheckForUpdate: the manifest's package name "
                                                    "is not a plain .zip file name: \"")
                                         + package + QLatin1Char('"'));

        if (!QFile::exists(package)) {
            if (*newer > 0) {
                // Nothing is fetched that could never be installed.
                if (const QString refusal = downloadRefusal(UpdateManifest.ApplicationSize);
                    !refusal.isEmpty())
                    return checkFailed(this, QStringLiteral("CheckForUpdate: ") + refusal);
                showUpdateWindow();
                CheckUpdate->RichEditVerInfo->setPlainText(
                    QStringLiteral("Uruchomiona wersja: ") + running
                    + QStringLiteral(", wersja dostępna: ") + UpdateManifest.CurrentVersion);
                CheckUpdate->SetActivePage(CheckUpdate->TabSheetPobierzTeraz);
            } else {
                CheckUpdate->SetActivePage(CheckUpdate->TabSheetAktualna);
            }
            return;
        }

        // A package from an earlier download.
        showUpdateWindow();
        // The signature holds for the manifest's version only, so the
        // version checked below is the one the maker signed.
        const SignatureCheck check =
            checkPackage(package, UpdateManifest.ApplicationSize, UpdateManifest.CurrentVersion);
        if (check.unavailable) {
            // Nothing is known against the package: it stays for a check
            // that can run, and nothing is installed.
            LogEvent(QStringLiteral("Update package ") + package
                     + QStringLiteral(" was kept and not installed: ") + check.reason);
            CheckUpdate->RESignatureReason->setPlainText(check.moduleError);
            CheckUpdate->SetActivePage(CheckUpdate->TabSheetSignatureUnavailable);
            SBNowaWersja->hide();
            return;
        }
        QString rejection = check.reason;
        if (check.ok && *newer < 0)
            rejection = QStringLiteral("version ") + UpdateManifest.CurrentVersion
                        + QStringLiteral(" is older than the running version ") + running;
        if (!rejection.isEmpty()) {
            LogEvent(QStringLiteral("Update package ") + package
                     + QStringLiteral(" is damaged and was deleted: ") + rejection);
            packageDamaged(this, package);
            return;
        }
        CheckUpdate->close();
        if (*newer == 0) {
            // Installed before the restart that brought us here.
            showInformation(this, TxtUpdateSucceeded.text(UiLanguage) + running);
            removePackage(package);
            return;
        }
        if (prompts().ask(this, Prompt::Kind::Information, TxtUpdateDownloaded.text(UiLanguage),
                          Prompt::Ok | Prompt::Cancel)
            != Prompt::Ok)
            return;
        CheckUpdate->SetActivePage(CheckUpdate->TabSheetInstalowanie);
        showUpdateWindow();
        QCoreApplication::processEvents();
        QStringList missing;
        const int result = InstallUpdatePackage(package, &missing);
        switch (result) {
        case UpdateInstaller::Installed:
            // The new program starts once this one has closed (and saved its settings).
            if (close())
                UpdateConfig::StartProgram(UpdateConfig::ProgramFile());
            break;
        case UpdateInstaller::UnpackerMissing:
            CheckUpdate->SetActivePage(CheckUpdate->TabSheetBrakZip);
            break;
        case UpdateInstaller::UnpackFailed:
            // The package gave no program; the next check downloads it anew.
            packageDamaged(this, package);
            break;
        case UpdateInstaller::ModulesMissing:
            // Nothing was replaced: the program stays whole with its modules.
            packageDamaged(this, package,
                           TxtUpdateLacksModules.text(UiLanguage)
                               + missing.join(QStringLiteral(", ")));
            break;
        default:
            showError(this, QStringLiteral("Error %1 - file access !").arg(result));
            break;
        }
    } catch (const std::exception &e) {
        checkFailed(this, QString::fromUtf8(e.what()));
    }
}

void TMForm::DownloadUpdateFile()
{
    if (!CheckUpdate || Download->Busy())
        return;
    const QString package = UpdateManifest.Application;
    const QString signature = signatureName(package);
    const auto failed = [this, &package](const QString &file, const QString &message,
                                         bool cancelled = false) {
        LogEvent(QStringLiteral("Nie można pobrać pliku ") + file + QStringLiteral(" :") + message);
        // A download the user cancelled ends on the page that says so.
        CheckUpdate->SetActivePage(cancelled ? CheckUpdate->TabSheetCancelled
                                             : CheckUpdate->TabSheetError);
        QCoreApplication::processEvents();
        if (IsPlainPackageName(package))
            removePackage(package);
    };
    if (!IsPlainPackageName(package))
        return failed(package, QStringLiteral("not a plain .zip file name"));
    if (const QString refusal = downloadRefusal(UpdateManifest.ApplicationSize); !refusal.isEmpty())
        return failed(package, refusal);
    removePackage(package);
    const qint64 size = *ManifestSizeBytes(UpdateManifest.ApplicationSize);
    const qint64 needed = size + Ed25519SignatureSize + UpdateConfig::FreeSpaceReserve;
    const qint64 free = UpdateConfig::FreeBytes(QDir::currentPath());
    if (free >= 0 && free < needed)
        return failed(package, QStringLiteral("not enough free space in the working folder: %1 "
                                              "bytes needed, %2 bytes free")
                                   .arg(needed)
                                   .arg(free));

    const QUrl url(UpdateManifest.url, QUrl::StrictMode);
    QUrl signatureUrl = url;
    signatureUrl.setPath(url.path() + QLatin1String(UpdateNames::SignatureSuffix));

    // The signature first: a package without one is not worth fetching.
    QSaveFile sigFile(signature);
    if (!sigFile.open(QIODevice::WriteOnly))
        return failed(signature, sigFile.errorString());
    HttpClient::Result got = Download->Get(signatureUrl, &sigFile, Ed25519SignatureSize,
                                           UpdateConfig::TransferTimeLimitMs(Ed25519SignatureSize));
    if (!got.ok)
        return failed(signature, got.errorText, got.cancelled);
    // flush() writes the buffer's last bytes: commit() would not see them
    // fail (a full disk) and would put a cut file in place.
    if (!sigFile.flush() || !sigFile.commit())
        return failed(signature, sigFile.errorString());

    QSaveFile file(package);
    if (!file.open(QIODevice::WriteOnly))
        return failed(package, file.errorString());
    got = Download->Get(url, &file, size, UpdateConfig::TransferTimeLimitMs(size));
    if (!got.ok)
        return failed(package, got.errorText, got.cancelled);
    if (!file.flush() || !file.commit())
        return failed(package, file.errorString());
    if (!DownloadAborted) {
        CheckUpdate->SetActivePage(CheckUpdate->TabSheetPobrano);
        SBNowaWersja->show();
    }
}

QStringList UpdateModuleFiles()
{
    return {QLatin1String(BrowserEngine::ModuleFile), QLatin1String(SoundModule::ModuleFile),
            QLatin1String(SignatureModule::ModuleFile)};
}

int TMForm::InstallUpdatePackage(const QString &packageName, QStringList *missingModules)
{
    return UpdateInstaller::Install(
        packageName, UpdateConfig::ProgramFile(), UpdateModuleFiles(), UpdateConfig::Unpacker(),
        TxtVersion.text(UiLanguage) + RunningVersionText(), missingModules);
}

void TMForm::DownloadWorkBegin(qint64 expected)
{
    if (!CheckUpdate)
        return;
    progressStep = 1;
    while (expected / progressStep > std::numeric_limits<int>::max())
        progressStep *= 1024;
    CheckUpdate->ProgressBar->setRange(0, static_cast<int>(expected / progressStep));
    CheckUpdate->ProgressBar->setValue(0);
    CheckUpdate->ProgressBar->show();
    DownloadAborted = false;
    CheckUpdate->SetActivePage(CheckUpdate->TabSheetPobieranie);
    DownloadPending->start();
    QCoreApplication::processEvents();
}

void TMForm::DownloadWork(qint64 count)
{
    if (!CheckUpdate)
        return;
    const qint64 value = count / progressStep;
    CheckUpdate->ProgressBar->setValue(
        static_cast<int>(std::min<qint64>(value, CheckUpdate->ProgressBar->maximum())));
    QCoreApplication::processEvents();
}

void TMForm::DownloadWorkEnd()
{
    DownloadPending->stop();
    if (CheckUpdate)
        CheckUpdate->ProgressBar->hide();
    // After a cancel the window keeps the page that says so.
}

void TMForm::DownloadDisconnected()
{
    if (CheckUpdate)
        CheckUpdate->SetActivePage(CheckUpdate->TabSheetCancelled);
}

void TMForm::DownloadPendingTimer()
{
    if (!CheckUpdate || CheckUpdate->ProgressBar->isHidden() || CheckUpdate->isVisible())
        return;
    SBNowaWersja->setVisible(NewVersionBlinkState);
    NewVersionBlinkState = !NewVersionBlinkState;
}

void TMForm::MakeZipBundleAndManifest()
{
    if (!BuildSettings::BundleMakerEnabled)
        return;
    const QString failed = QStringLiteral("Nie można utworzyć pakietu do wysłania na serwer");
    const BundleOutcome outcome = MakeBundleAndManifest(UpdateConfig::ServerBaseUrl());
    const QString scriptError = failed + QLatin1Char(':') + QLatin1String(UpdateNames::BundleScript)
                                + QStringLiteral(" Error! ");
    switch (outcome.kind) {
    case BundleOutcome::Made:
        showInformation(this, QStringLiteral("Utworzono pakiet Solvarenko do wysłania na serwer!"));
        break;
    case BundleOutcome::ScriptNotStarted:
        showError(this, scriptError + outcome.detail);
        break;
    case BundleOutcome::ScriptFailed:
        showError(this, scriptError + QString::number(outcome.exitCode));
        break;
    case BundleOutcome::ManifestFailed:
        showError(this, failed + QLatin1Char('!'));
        break;
    }
}
