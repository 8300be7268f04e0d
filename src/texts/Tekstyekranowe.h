#pragma once
// The screen texts: every text that depends on the interface language is a
// pair [Polish, English], picked by the main window's UiLanguage (0 Polish,
// 1 English). Menus are arrays of pairs in menu order. The control tables
// name a control (objectName) and the property the text goes to; the UI puts
// them into whatever controls exist (texts/ControlTexts.h), so a window added
// later takes its texts as soon as it carries the names below.

#include <QString>
#include <QStringList>
#include <array>
#include <cstddef>
#include <optional>

struct TextPair {
    const char16_t *pl;
    const char16_t *en;
    // The text in `language` (0 Polish, anything else English).
    QString text(int language) const { return QString::fromUtf16(language == 0 ? pl : en); }
};

enum class TextProperty {
    Caption,     // visible label, group title or window title
    Hint,        // tool tip (and accessible name of an icon-only button)
    Text,        // contents of a text view: cleared, then the text as its only line
    PageCaption, // caption of the page `index` of a page control
    MenuItem,    // caption of the item `index` of a pop-up menu
};

struct ControlText {
    const char *name; // objectName of the control (or of the window itself)
    TextProperty property;
    int index; // page or item number; -1 otherwise
    TextPair text;
};

// ---- Named texts ----
extern const TextPair TxtWelderNotResponding;
extern const TextPair TxtWelderNotRespondingCheckCable;
extern const TextPair TxtCheckCableAndOk;
extern const TextPair TxtSearchingWelder;
extern const TextPair TxtAbort;
extern const TextPair TxtLoadingWeldData;
extern const TextPair TxtSkippingFaultyRecords;
// The working folder (%1) could not be shown.
extern const TextPair TxtCannotOpenFolder;
// After a download that skipped welds: how many (%1) and their numbers (%2).
extern const TextPair TxtFaultyWeldsSkipped;
extern const TextPair TxtWelderMemoryEmpty;
// A weld or slot went unanswered four times.
extern const TextPair TxtFourTriesFailed;
// Opening files: the file can't be opened, is of no known kind, or is damaged.
extern const TextPair TxtCannotOpenFile;
extern const TextPair TxtUnknownFileFormat;
extern const TextPair TxtFileCorrupted;
// A text file too large for the text view: %1 its size, %2 the limit, in MB.
extern const TextPair TxtTextFileTooLarge;
// A file to be saved could not be created, or not written (Polish in both languages).
extern const char16_t TxtCannotCreateFile[];
extern const char16_t TxtWriteFailed[];
// A command was asked for while the welder's report is still streaming in.
extern const TextPair TxtWelderStillSending;
// A command of the main window refused while the service panel has the
// welder send on its own: %1 is what runs and how it ends (one of the four
// below).
extern const TextPair TxtPanelKeepsWelderSending;
extern const TextPair TxtPanelRemoteWeldRuns;
extern const TextPair TxtPanelCalibrationRuns;
extern const TextPair TxtPanelRegisterPreviewRuns;
extern const TextPair TxtPanelConverterTransmissionRuns;
// The service panel closed while its remote weld runs; its STOP could not
// reach the welder.
extern const TextPair TxtStopWeldBeforeClosing;
extern const TextPair TxtWeldNotStopped;
extern const TextPair TxtReportRefusedPanelOpen;
extern const TextPair TxtRecoveringData;
extern const TextPair TxtRecoveredWelds;
extern const TextPair TxtFaultyOrEmptyRecords;
// A recovery that found no weld; slots (%1: how many, %2: their numbers)
// that answered only with noise and were skipped.
extern const TextPair TxtNothingRecovered;
extern const TextPair TxtUnreadableSlotsSkipped;
// A download that ended early: %1 welds of %2 came, and why it stopped.
extern const TextPair TxtWeldsOfCount;
// ... %1 of them without their measurement series, %2 their numbers.
extern const TextPair TxtWeldsWithoutSeries;
extern const TextPair TxtStoppedWelderSilent;
extern const TextPair TxtStoppedLinkLost;
extern const TextPair TxtStoppedCancelled;
// Exit while a download runs: %1 welds of %2 have come so far (and the
// measurement series of %3 of them).
extern const TextPair TxtStopDownloadAndExit;
extern const TextPair TxtStopDownloadWithSeriesAndExit;
// The welder's last reply went unanswered: status panel 0.
extern const TextPair TxtWelderNotAnswering;
// The last line of a text report that stopped before its end.
extern const TextPair TxtReportStoppedBeforeEnd;
extern const TextPair TxtSaveChanges;
// A weld-table font size refused: %1 and %2 the sizes allowed.
extern const TextPair TxtWeldsFontSizeRange;
// A settings file that could not be written; the reason follows.
extern const TextPair TxtSettingsNotSaved;
extern const TextPair TxtCannotSaveSettings;
extern const TextPair TxtOpeningFile;
extern const TextPair TxtError;
extern const TextPair TxtEditOnlyOperatorData;
extern const TextPair TxtReportSavedOpenIt;
extern const TextPair TxtPrintWelderLabel;
extern const TextPair TxtGeneratingProtocol;
extern const TextPair TxtProtocolError;
extern const TextPair TxtProtocolTitle;
extern const TextPair TxtContractorName;
extern const TextPair TxtDate;
extern const TextPair TxtSignature;
extern const TextPair TxtPageOfPages;
extern const TextPair TxtWait;
extern const TextPair TxtVersion;
extern const TextPair TxtUpdateSucceeded;
extern const TextPair TxtUpdateDownloaded;
extern const TextPair TxtUpdateLacksModules;
extern const TextPair TxtLoadingPage;
extern const TextPair TxtOnlyPlatformBrowsing;
extern const TextPair TxtOpenInDefaultBrowser;
extern const TextPair TxtPlatformLoginMissing;
extern const TextPair TxtHelp;
extern const TextPair TxtHelpNeedsInternet;
extern const TextPair TxtNoInternet;
extern const TextPair TxtPlatformLoginUnencodable;
extern const TextPair TxtKeyringReadFailed; // followed by the keyring's reason
extern const TextPair TxtKeyringWaiting;
extern const TextPair TxtKeyringNoAnswer;
extern const TextPair TxtKeyringCancelled;
extern const TextPair TxtKeyringPasswordInFile; // after the keyring's reason
extern const TextPair TxtKeyringWriteFailed;    // followed by the keyring's reason
extern const TextPair TxtKeyringRemoveFailed;   // followed by the keyring's reason
extern const TextPair TxtMapOpenElsewhere;      // followed by the refused address
// Texts of the platform page and the help window that exist in Polish only.
extern const char16_t TxtNoInternetConnection[];
extern const char16_t TxtHelpPanelStart[];
extern const char16_t TxtHelpStartDownload[];
extern const char16_t TxtHelpOnlyHelpPages[];
extern const char16_t TxtHelpHintBack[];
extern const char16_t TxtHelpHintForward[];
extern const char16_t TxtHelpHintHome[];
extern const char16_t TxtHelpHintOpenInBrowser[];

// Connection state in status panel 0.
extern const TextPair TxtWelderConnected;
extern const TextPair TxtWelderDisconnected;

// Filter of the open dialog, one text per language.
extern const TextPair TxtOpenFileFilter;

// Hints of the language buttons (the same in both languages).
extern const TextPair TxtHintPolski;
extern const TextPair TxtHintAngielski;

// The six 98-character lines of the protocol preview sample.
QStringList ProtocolSampleLines(int language);

// ---- Menus (item number = index; "-" is a separator) ----
extern const std::array<TextPair, 7> MenuMainTexts;
extern const std::array<TextPair, 13> MenuPlikTexts;
extern const std::array<TextPair, 10> MenuEdycjaTexts;
extern const std::array<TextPair, 2> MenuOknoTexts;
extern const std::array<TextPair, 3> MenuPomocTexts;
extern const std::array<TextPair, 4> OptionsTreeTexts;

// ---- Control tables ----
extern const std::array<ControlText, 32> OptionsWindowTexts;
extern const std::array<ControlText, 24> MainToolBarTexts;
extern const std::array<ControlText, 26> UpdateWindowTexts;
extern const std::array<ControlText, 42> DetailsPanelTexts;
extern const std::array<ControlText, 9> CalendarTexts;

// ---- Language choice ----

// The system's default language identifier: 1045 for a Polish locale.
int SystemDefaultLanguageId();
// Tests pretend another system language; an empty value puts the real one back.
void SetSystemDefaultLanguageIdForTesting(std::optional<int> id);

class TSettings;
// The stored "Language" when it is a usable value (0 or 1), else empty.
std::optional<int> StoredUiLanguage(const TSettings &settings);
// The interface language at first show: the stored "Language" when usable,
// else Polish when the system language is exactly 1045, else English.
int ChooseUiLanguage(const TSettings &settings, int systemLanguageId);

// ---- Serial port errors shown to the user ----
// Port not open (no welder connected), a write, a read that failed, and
// any other error (%1 its number). The system's reason follows
// (TxtSystemReason: %1 its number, %2 its words).
extern const TextPair TxtSerialPortNotOpen;
extern const TextPair TxtSerialPortWriteFailed;
extern const TextPair TxtSerialPortReadFailed;
extern const TextPair TxtSerialPortError;
extern const TextPair TxtSystemReason;

// ---- Service panel ----
// A character the welder can't take was typed or is to be sent.
extern const TextPair TxtNationalCharacters;
// "Tekst nie może przekraczać " + limit + " znaków!"
QString TextTooLongMessage(int limit, int language);
// The questions before a write.
extern const TextPair TxtSetOperators;
extern const TextPair TxtSetWeldLocations;
extern const TextPair TxtSetReferenceNumbers;
extern const TextPair TxtSetOwnerDetails;
extern const TextPair TxtSetInventoryNumber;
// "Pokaż log" without the log file.
extern const TextPair TxtLogFileMissing;

// ---- Log preview (Polish only: its texts are shown in Polish) ----
extern const TextPair TxtDeleteLogFile;
// The log file could not be deleted: %1 the file, %2 the reason.
extern const TextPair TxtCannotDeleteLogFile;
// The first line of a long log's preview: %1 the size left out, %2 the file's.
extern const TextPair TxtLogStartLeftOut;
