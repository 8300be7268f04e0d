#pragma once
// What the options window shows and saves, without the window: the values its
// controls take from the stored settings when it is shown, the values its
// controls write into the working copy, Save, and the company logo's copy
// into the working folder.
//
// The window keeps one OptionsState per control group and moves it between
// its controls and these functions; every rule of the options lives here.

#include "platform/Keyring.h"
#include "util/Myutils.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class TSettings;

namespace Opcje {

// The settings keys the window writes.
inline const QString kStretchLogo = QStringLiteral("StretchLogo");
inline const QString kShowSubtitle = QStringLiteral("ShowSubtitle");
inline const QString kShowLineNumbering = QStringLiteral("ShowLineNumbering");
inline const QString kShowReportSummary = QStringLiteral("ShowReportSummary");
inline const QString kWeldsFontSize = QStringLiteral("WeldsEditorFontSize");
inline const QString kCompanyFontSize = QStringLiteral("CompanyNameFontSize");
inline const QString kSubtitleFontSize = QStringLiteral("ReportSubtitleFontSize");
inline const QString kLogoFilename = QStringLiteral("LogoFilename");
inline const QString kCompanyData = QStringLiteral("CompanyData");
inline const QString kReportSubtitle = QStringLiteral("ReportSubtitle");
inline const QString kLandscape = QStringLiteral("ReportPageLandscape");
inline const QString kAutoupdate = QStringLiteral("Autoupdate");

// The state of the window's controls.
struct OptionsState {
    QString weldsFontSize = QStringLiteral("9"); // the weld table's combo
    int companyFontSize = 11;                    // combo and editor
    int subtitleFontSize = 11;
    bool stretchLogo = true;
    bool showSubtitle = true;
    bool showLineNumbering = true;
    bool showReportSummary = true;
    bool landscape = false; // Horizontal selected
    QStringList companyLines;
    QStringList subtitleLines;
    QString logoFile; // the picture shown; empty: "Brak zdjęcia"
    QString login;
    bool passwordStored = false; // a masked field, the login picture shown
    bool autoupdate = true;      // the switch's Tag
};

// The mask a stored password shows as; the password itself is never read
// into the window.
inline constexpr char16_t StoredPasswordMask[] = u"********";

// Show: `work` becomes a copy of `stored`, and the controls' state is made
// from the stored values (memos by MemoLines). Memos, login and logo start empty and the boxes
// ticked; orientation and the update switch keep `previous` when their key
// is absent or does not convert. The font sizes' defaults are written into
// `work` too. `fileExists` says whether the logo file is there.
OptionsState ShowOptions(const TSettings &stored, TSettings &work, const OptionsState &previous,
                         const std::function<bool(const QString &)> &fileExists);

// A font-size combo's text as a size: a whole number from FontSizeMin to
// FontSizeMax, else none (the window then falls back to its default, or
// refuses it, and writes nothing).
inline constexpr int FontSizeMin = 6;
inline constexpr int FontSizeMax = 72;
std::optional<int> FontSizeFromText(const QString &text);

// How flags are written: "True"/"False" for boxes and orientation.
QString FlagText(bool value);
// "true"/"false", the form of Autoupdate.
QString AutoupdateText(bool on);

// The switch's label after the switch: " wyłączona" <-> " włączona" and
// " disabled" <-> " enabled", whichever language the label is in.
QString AutoupdateLabel(const QString &label, bool on);

// What Save takes from the window besides the working copy.
struct SaveEntries {
    QStringList companyLines;
    QStringList subtitleLines;
    QString login;
    bool passwordEntered = false; // "Enter password" reopened the field
    QString password;             // the field, when reopened
};

enum class SaveProblem {
    None,
    Unencodable,  // a character outside Windows-1250, or a password over 100 bytes
    KeyringError, // the keyring did not remove the password; `keyring` says why
    SaveFailed,   // the settings file could not be written; `message` holds the system's reason
};
struct SaveResult {
    SaveProblem problem = SaveProblem::None;
    QString message;
    // Why the keyring was not used: with KeyringError nothing was saved,
    // else the password went into the settings file instead.
    std::optional<Keyring::Result> keyring;
    bool ok() const { return problem == SaveProblem::None; }
};

// The lines a memo shows for a stored text (util/Myutils.h).
using ::MemoLines;

// The memo texts into `work` (also what a preview does first): the lines
// joined with break tags. A memo whose lines are what its value in `work`
// shows as (not edited) keeps that value as it stands.
void StoreMemoTexts(TSettings &work, const QStringList &companyLines,
                    const QStringList &subtitleLines);

// Save: the memos, the login and (when reopened) the password into `work`,
// then `work` copied into `stored` and `stored` written to its file. A
// refused login or password changes nothing.
SaveResult SaveOptions(const SaveEntries &entries, TSettings &work, TSettings &stored,
                       Keyring &keyring);

// ---- The company logo ----
enum class LogoProblem {
    None,
    Missing,    // "Nie udało się otworzyć pliku!"
    NotPicture, // "Nie udało się zapisać konfiguracji. Uruchom program w trybie administratora!"
    CopyFailed, // `message` holds the system's reason
};
struct LogoResult {
    LogoProblem problem = LogoProblem::None;
    QString message;
    QString copy; // the logo's path in the working folder
};

// Copies the chosen picture into `workingFolder` under its own name. The file
// must read as a picture (`isPicture`) before anything is copied; a file
// already in the working folder is not copied again; the program's own files
// there (the event log, the dump, the log) are never replaced.
LogoResult CopyLogo(const QString &chosen, const QString &workingFolder,
                    const std::function<bool(const QByteArray &)> &isPicture);

} // namespace Opcje
