/*
 * Turns stored settings into the options window's control state, then writes edits back.
 * ShowOptions must run first: it makes `work` a copy of the program's settings and writes the
 * font-size and Autoupdate values into it. StoreMemoTexts and SaveOptions then edit that copy, and
 * only SaveOptions copies it into the program's settings and writes their file. The helpers return
 * an empty optional for an absent key, so each caller keeps its own default.
 */
#include "reports/OpcjeSettings.h"

#include "online/PlatformPassword.h"
#include "settings/Settings.h"
#include "util/Cp1250.h"
#include "util/Myutils.h"
#include "util/SafeSave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Opcje {

namespace {

// Returns nothing when the key is absent, so an absent key and an empty value are told apart.
std::optional<QString> stored(const TSettings &settings, const QString &key)
{
    if (!settings.HasValue(key))
        return std::nullopt;
    return settings.ReadValue(key);
}

// Returns nothing both for an absent key and for a text that SettingsTextToBool does not convert.
std::optional<bool> storedFlag(const TSettings &settings, const QString &key)
{
    const std::optional<QString> text = stored(settings, key);
    return text ? SettingsTextToBool(*text) : std::nullopt;
}

// A font size with its default: the default goes into `work`, a stored
// size (FontSizeFromText) replaces both.
int fontSize(const TSettings &settings, TSettings &work, const QString &key, int fallback)
{
    // For example, a stored " 14 " gives 14 and writes "14". A stored "200" is outside 6..72, so
    // the size stays at the fallback (9 for the weld table) and "9" overwrites the copied "200" in
    // `work`.
    int size = fallback;
    if (const std::optional<QString> text = stored(settings, key))
        if (const std::optional<int> n = FontSizeFromText(*text))
            size = *n;
    work.WriteValue(key, QString::number(size));
    return size;
}

void storeMemo(TSettings &work, const QString &key, const QStringList &lines)
{
    // An unedited memo keeps its stored text as it stands, even where rejoining its lines with
    // break tags would give a different string.
    if (work.HasValue(key) && MemoLines(work.ReadValue(key)) == lines)
        return;
    work.WriteValue(key, JoinWithBreakTags(lines));
}

bool encodable(const QString &text)
{
    for (const QChar c : text) {
        // Each character must map to one Windows-1250 byte; the first that does not fails the
        // whole text. An empty text passes.
        char b = 0;
        if (!Cp1250::tryEncode(c.unicode(), b))
            return false;
    }
    return true;
}

} // namespace

OptionsState ShowOptions(const TSettings &settings, TSettings &work, const OptionsState &previous,
                         const std::function<bool(const QString &)> &fileExists)
{
    // The copy is made first, so the values written into `work` below land on top of the stored
    // ones.
    work.CopyTo(settings);

    OptionsState s; // the defaults: empty texts, no logo, boxes ticked
    // When their keys are absent or do not convert, orientation and the update switch keep the
    // values the window last showed.
    s.landscape = previous.landscape;
    s.autoupdate = previous.autoupdate;

    s.weldsFontSize = QString::number(fontSize(settings, work, kWeldsFontSize, 9));
    // A logo whose file is gone leaves logoFile empty, so no picture is shown.
    if (const std::optional<QString> logo = stored(settings, kLogoFilename))
        if (!logo->isEmpty() && fileExists(*logo))
            s.logoFile = *logo;
    if (const std::optional<QString> text = stored(settings, kCompanyData))
        s.companyLines = MemoLines(*text);
    s.companyFontSize = fontSize(settings, work, kCompanyFontSize, 11);

    // The four boxes are read alike: each stays ticked unless its key holds a convertible flag.
    const std::pair<const char16_t *, bool OptionsState::*> boxes[] = {
        {u"ShowSubtitle", &OptionsState::showSubtitle},
        {u"ShowLineNumbering", &OptionsState::showLineNumbering},
        {u"ShowReportSummary", &OptionsState::showReportSummary},
        {u"StretchLogo", &OptionsState::stretchLogo},
    };
    for (const auto &[key, box] : boxes)
        if (const std::optional<bool> flag = storedFlag(settings, QString::fromUtf16(key)))
            s.*box = *flag;

    if (const std::optional<QString> text = stored(settings, kReportSubtitle))
        s.subtitleLines = MemoLines(*text);
    s.subtitleFontSize = fontSize(settings, work, kSubtitleFontSize, 11);

    if (const std::optional<bool> landscape = storedFlag(settings, kLandscape))
        s.landscape = *landscape;
    s.login = PlatformPassword::ReadLogin(settings);
    const QString inKeyring = QString::fromUtf16(PlatformPassword::InKeyringKey);
    // Either a non-empty stored password or a true keyring flag counts as stored. Only this flag
    // reaches the state, never the password.
    s.passwordStored = !stored(settings, QString::fromUtf16(PlatformPassword::PasswordKey))
                            .value_or(QString())
                            .isEmpty()
                       || storedFlag(settings, inKeyring).value_or(false);
    if (const std::optional<bool> on = storedFlag(settings, kAutoupdate))
        s.autoupdate = *on;
    // Written even when absent, so `work` always holds Autoupdate in its lower-case form.
    work.WriteValue(kAutoupdate, AutoupdateText(s.autoupdate));
    return s;
}

std::optional<int> FontSizeFromText(const QString &text)
{
    // For example, "5" and "73" give nothing, as does any text SettingsTextToInt refuses.
    const std::optional<int> n = SettingsTextToInt(text.trimmed());
    if (!n || *n < FontSizeMin || *n > FontSizeMax)
        return std::nullopt;
    return n;
}

QString FlagText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

QString AutoupdateText(bool on)
{
    return on ? QStringLiteral("true") : QStringLiteral("false");
}

QString AutoupdateLabel(const QString &label, bool on)
{
    QString text = label;
    // Only the word present in the label changes. The leading space keeps " enabled" from matching
    // inside " disabled".
    if (on)
        text.replace(QStringLiteral(" wyłączona"), QStringLiteral(" włączona"))
            .replace(QStringLiteral(" disabled"), QStringLiteral(" enabled"));
    else
        text.replace(QStringLiteral(" włączona"), QStringLiteral(" wyłączona"))
            .replace(QStringLiteral(" enabled"), QStringLiteral(" disabled"));
    return text;
}

void StoreMemoTexts(TSettings &work, const QStringList &companyLines,
                    const QStringList &subtitleLines)
{
    storeMemo(work, kCompanyData, companyLines);
    storeMemo(work, kReportSubtitle, subtitleLines);
}

SaveResult SaveOptions(const SaveEntries &entries, TSettings &work, TSettings &settings,
                       Keyring &keyring)
{
    SaveResult result;
    // All checks come before any write, so a refused entry leaves `work` and the settings
    // untouched. The password's length is counted in encoded bytes, and it is checked only when
    // the field was reopened.
    if (!encodable(entries.login)
        || (entries.passwordEntered
            && (!encodable(entries.password)
                || Cp1250::encode(entries.password).size() > StoredTextBufferSize))) {
        result.problem = SaveProblem::Unencodable;
        return result;
    }
    StoreMemoTexts(work, entries.companyLines, entries.subtitleLines);
    work.WriteValue(QString::fromUtf16(PlatformPassword::LoginKey), entries.login);
    if (entries.passwordEntered) {
        const PlatformPassword::StoreResult stored =
            PlatformPassword::StorePassword(work, keyring, entries.password);
        // Set even on success; the password then went into the settings file.
        result.keyring = stored.keyringFailure;
        // Returning here means the program's settings never take `work`.
        if (!stored.stored) {
            result.problem =
                stored.keyringFailure ? SaveProblem::KeyringError : SaveProblem::Unencodable;
            return result;
        }
    }
    // If Save throws after this copy, the program's settings already hold the new values in memory
    // while the file keeps the old ones.
    settings.CopyTo(work);
    try {
        settings.Save();
    } catch (const ESettingsError &e) {
        result.problem = SaveProblem::SaveFailed;
        result.message = e.reason();
    }
    return result;
}

LogoResult CopyLogo(const QString &chosen, const QString &workingFolder,
                    const std::function<bool(const QByteArray &)> &isPicture)
{
    LogoResult result;
    const QFileInfo source(chosen);
    // A folder or a missing path is refused before any read.
    if (!source.exists() || !source.isFile()) {
        result.problem = LogoProblem::Missing;
        return result;
    }
    QFile file(chosen);
    if (!file.open(QIODevice::ReadOnly)) {
        result.problem = LogoProblem::CopyFailed;
        result.message = file.errorString();
        return result;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        result.problem = LogoProblem::CopyFailed;
        result.message = file.errorString();
        return result;
    }
    // The bytes are checked before anything is written, so a non-picture leaves the working folder
    // as it was.
    if (!isPicture(bytes)) {
        result.problem = LogoProblem::NotPicture;
        return result;
    }
    const QString name = source.fileName();
    result.copy = QDir(workingFolder).filePath(name);
    // A copy that does not exist yet has an empty canonical path, so it never matches the source;
    // only choosing the working folder's own file skips the write.
    if (QFileInfo(result.copy).canonicalFilePath() == source.canonicalFilePath())
        return result; // already the working folder's copy
    static const QStringList own = {QStringLiteral("Events.log"), QStringLiteral("dump.txt"),
                                    QStringLiteral("Solvarenko.log")};
    // The names are compared without case, and the copy path is cleared so the caller gets no path
    // to use.
    if (own.contains(name, Qt::CaseInsensitive)) {
        result.problem = LogoProblem::CopyFailed;
        result.message = QStringLiteral("%1: the program's own file").arg(name);
        result.copy.clear();
        return result;
    }
    // On failure the copy path is cleared, so the window does not show a file that was not
    // written.
    const SafeSaveResult saved = SaveFileSafely(result.copy, bytes);
    if (!saved.ok()) {
        result.problem = LogoProblem::CopyFailed;
        result.message = saved.reason;
        result.copy.clear();
    }
    return result;
}

} // namespace Opcje
