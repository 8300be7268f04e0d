// Screen texts in Polish and English, and the choice of the interface
// language. The texts are exact, blanks and spelling included.

#include "texts/Tekstyekranowe.h"

#include "settings/Settings.h"

#include <QLocale>

// clang-format off

const TextPair TxtWelderNotResponding{u"Zgrzewarka nie odpowiada!", u"Welder is not responding!"};
// In each pair, the first text is Polish and the second English; both are spelled out whole, with
// no placeholders.
const TextPair TxtWelderNotRespondingCheckCable{u"Zgrzewarka nie odpowiada. Sprawdź kabel lub wyłącz a nastepnie włącz zgrzewarkę!", u"Welder is not responding. Check the cable or turn off/on the welder!"};
const TextPair TxtCheckCableAndOk{u"Upewnij się że zgrzewarka podłaczona jest do komputera odpowiednim kablem transmisji i naciśnij OK.", u"Make sure welder is connected to this computer using the right transmission cable and click OK."};
const TextPair TxtSearchingWelder{u"Wyszukiwanie zgrzewarki....", u"Searching for the welder...."};
const TextPair TxtAbort{u"Przerwij", u"Abort"};
const TextPair TxtLoadingWeldData{u"Pobieranie danych...", u"Loading welding data......"};
const TextPair TxtSkippingFaultyRecords{u"Pomijanie błędnych danych...", u"Skipping faulty records..."};
// %1 stands for the folder. Both texts carry the same placeholders, so the same arg() call fills
// either language.
const TextPair TxtCannotOpenFolder{u"Nie można otworzyć folderu: %1",
                                   u"The folder could not be opened: %1"};
// %1 takes the count and %2 the list of numbers, in that order in both languages.
const TextPair TxtFaultyWeldsSkipped{u"Pominięto błędne zapisy zgrzewów (%1), numery: %2",
                                     u"Faulty weld records were skipped (%1), numbers: %2"};
// These two are plain UTF-16 arrays rather than pairs, so they exist in Polish only and no
// language choice applies to them.
const char16_t TxtCannotCreateFile[] = u"Nie można otworzyć pliku do zapisu! Spróbuj wybrań inną nazwę pliku.";
const char16_t TxtWriteFailed[] = u"Błąd zapisu! Plik może być otwarty w innym programie!";
const TextPair TxtFourTriesFailed{u"Po 3 próbach zgrzewarka nie odpowiada. Sprawdź kabel lub wyłącz a nastepnie włącz zgrzewarkę!", u"Welder is not responding. Check the cable or turn off/on the welder!"};
const TextPair TxtCannotOpenFile{u"Nie można otworzyć pliku!", u"Unable to open the file!"};
const TextPair TxtUnknownFileFormat{u"Nieznany format pliku!", u"File format unknown!"};
const TextPair TxtFileCorrupted{u"Błąd odczytu danych. Zawartość pliku niepoprawna!", u"File corrupted. Unable to read data!"};
// Both values are in megabytes: %1 is the file's size and %2 the limit of the text view.
const TextPair TxtTextFileTooLarge{u"Plik ma %1 MB. Widok tekstu otwiera pliki do %2 MB.", u"The file is %1 MB. The text view opens files of up to %2 MB."};
const TextPair TxtWelderMemoryEmpty{u"Pamięć zgrzewarki jest pusta!", u"Welder memory is empty!"};
const TextPair TxtWelderStillSending{u"Zgrzewarka wciąż wysyła dane. Poczekaj, aż skończy, i spróbuj ponownie.",
                                     u"The welder is still sending data. Wait until it has finished and try again."};
// The sentence ends at its colon with %1. The texts that follow begin in lower case and end with a
// full stop, so each reads as a possible ending for this one.
const TextPair TxtPanelKeepsWelderSending{u"Polecenie nie zostało wykonane, bo zgrzewarka wysyła dane na polecenie panelu serwisowego: %1", u"The command was not started because the welder is sending data for the service panel: %1"};
// The quoted button and page names are the same Polish words in both texts.
const TextPair TxtPanelRemoteWeldRuns{u"trwa zdalny zgrzew. Zatrzymaj go przyciskiem \"Zgrzew STOP\" na stronie \"PID\" panelu serwisowego albo poczekaj, aż się skończy.", u"a remote weld is running. Stop it with \"Zgrzew STOP\" on the page \"PID\" of the service panel, or wait until it has ended."};
const TextPair TxtPanelCalibrationRuns{u"trwa kalibracja. Poczekaj, aż zgrzewarka ją skończy.", u"a calibration is running. Wait until the welder has finished it."};
const TextPair TxtPanelRegisterPreviewRuns{u"trwa podgląd rejestrów. Poczekaj, aż zgrzewarka przestanie wysyłać rejestry.", u"the register preview is running. Wait until the welder stops sending its registers."};
const TextPair TxtPanelConverterTransmissionRuns{u"trwa transmisja danych przetwornika MCP3425. Zatrzymaj ją przyciskiem \"STOP\" w grupie \"Transmituj dane ADC MCP3425\" (strona \"ADC\", zakładka \"AVR\") panelu serwisowego.", u"the MCP3425 converter's data transmission is running. Stop it with \"STOP\" in the group \"Transmituj dane ADC MCP3425\" (page \"ADC\", tab \"AVR\") of the service panel."};
const TextPair TxtStopWeldBeforeClosing{u"Zdalny zgrzew wciąż trwa. Zatrzymać go przed zamknięciem panelu?", u"A remote weld is still running. Stop it before the panel closes?"};
// A whole message with no placeholder, unlike the panel reasons above.
const TextPair TxtWeldNotStopped{u"Nie udało się zatrzymać zgrzewu z komputera: połączenie ze zgrzewarką zostało przerwane. Zatrzymaj zgrzew na zgrzewarce.", u"The weld could not be stopped from here: the link to the welder was lost. Stop the weld on the welder."};
const TextPair TxtReportRefusedPanelOpen{u"Raport nie został pobrany: panel serwisowy jest otwarty, a jego monitor przejąłby wiersze raportu. Zamknij panel serwisowy i spróbuj ponownie.", u"The report was not asked for: the service panel is open, and its monitor would take the report's lines. Close the service panel and try again."};
const TextPair TxtRecoveringData{u"Odzyskiwanie danych...", u"Retrieving deleted data..."};
// This ends with a colon and a blank, and TxtFaultyOrEmptyRecords starts with a blank, so both are
// pieces that text is joined to, not whole sentences.
const TextPair TxtRecoveredWelds{u"Odzyskano poprawnych zgrzewów: ", u"Welds successfuly uploaded: "};
const TextPair TxtFaultyOrEmptyRecords{u" w tym zgrzewów błędnych lub pustych rekordów: ", u" ,empty or faulty records: "};
const TextPair TxtNothingRecovered{u"Nie odzyskano żadnego zgrzewu: zgrzewarka nie podała ani jednego poprawnego rekordu.", u"No weld was recovered: the welder gave no sound record."};
// Same order as TxtFaultyWeldsSkipped: %1 the count, %2 the numbers.
const TextPair TxtUnreadableSlotsSkipped{u"Pominięto nieczytelne rekordy (%1), numery: %2", u"Unreadable records were skipped (%1), numbers: %2"};
// %1 is the count done and %2 the total. This text and TxtWeldsWithoutSeries both end with a blank
// after the full stop, so further sentences can follow them directly.
const TextPair TxtWeldsOfCount{u"Pobrano %1 z %2 zgrzewów. ", u"%1 of %2 welds were downloaded. "};
const TextPair TxtWeldsWithoutSeries{u"Bez serii pomiarów: %1 z nich, numery: %2. ", u"Without their measurement series: %1 of them, numbers: %2. "};
const TextPair TxtStoppedWelderSilent{u"Pobieranie przerwane: zgrzewarka przestała odpowiadać.", u"The download stopped: the welder stopped answering."};
const TextPair TxtStoppedLinkLost{u"Pobieranie przerwane: połączenie ze zgrzewarką zostało utracone.", u"The download stopped: the link to the welder was lost."};
const TextPair TxtStoppedCancelled{u"Pobieranie przerwane przez użytkownika.", u"The download was cancelled."};
// The counts come in the order done, then total; the series variant adds %3 for the welds whose
// measurement series have arrived.
const TextPair TxtStopDownloadAndExit{u"Trwa pobieranie zgrzewów: dotąd %1 z %2. Przerwać je i zakończyć program?", u"A download is running: %1 of %2 welds so far. Stop it and exit?"};
const TextPair TxtStopDownloadWithSeriesAndExit{u"Trwa pobieranie zgrzewów: dotąd %1 z %2 i serie pomiarów %3 z nich. Przerwać je i zakończyć program?", u"A download is running: %1 of %2 welds and the measurement series of %3 of them so far. Stop it and exit?"};
const TextPair TxtWelderNotAnswering{u"Zgrzewarka nie odpowiada", u"Welder is not responding"};
// The dashes set this line apart from the report's own lines.
const TextPair TxtReportStoppedBeforeEnd{u"--- Raport przerwany przed końcem ---", u"--- The report stopped before its end ---"};
const TextPair TxtSaveChanges{u"Chcesz zapisać wprowadzone zmiany??", u"Do you want to save changes?"};
const TextPair TxtWeldsFontSizeRange{u"Rozmiar czcionki tabeli zgrzewów musi być liczbą całkowitą od %1 do %2.", u"The welds table font size must be a whole number from %1 to %2."};
// ESettingsError puts the system's reason right after this prefix: in what() always in Polish, and
// in message(language) in the language chosen.
const TextPair TxtSettingsNotSaved{u"Nie udało się zapisać konfiguracji: ", u"Cannot save configuration: "};
const TextPair TxtCannotSaveSettings{u"Nie udało się zapisać konfiguracji. Uruchom program w trybie administratora!", u"Cannot save configuration. Restart program in administrator mode and try again!"};
const TextPair TxtOpeningFile{u"Otwieranie pliku.", u"Opening file..."};
const TextPair TxtError{u"Błąd!", u"Error!"};
const TextPair TxtEditOnlyOperatorData{u"Możesz edytować jednie dane operatora, lokalizację i numer referencyny zgrzewu!", u"You may only edit operator name, job location and reference!"};
const TextPair TxtReportSavedOpenIt{u"Raport został zapisany w pliku tekstowym. Chcesz go teraz otworzyć?", u"Welding report was saved as text. Do you want to open it now?"};
const TextPair TxtPrintWelderLabel{u"Zgrzewarka elektrooporowa: ", u"Electrofusion welder: "};
const TextPair TxtGeneratingProtocol{u"Generowanie protokołu zgrzewania", u"Generating welding report"};
const TextPair TxtProtocolError{u"Błąd aplikcji, nie można utworzyć protokołu zgrzewania.", u"Application error. Cannot generate welding report!"};
const TextPair TxtProtocolTitle{u"PROTOKÓŁ ZGRZEWANIA ELEKTROOPOROWEGO", u"ELECTROFUSION WELDING REPORT"};
const TextPair TxtContractorName{u"Dane wykonawcy", u"Contractor name"};
const TextPair TxtDate{u"Data", u"Date"};
const TextPair TxtSignature{u"Pieczątka i podpis", u"Signature"};
// The bracketed tokens are the same in both texts; only the words around them are translated.
const TextPair TxtPageOfPages{u"Strona: [PAGE#] z [TOTALPAGES#]", u"Page: [PAGE#] of [TOTALPAGES#]"};
const TextPair TxtWait{u"Czekaj...", u"Wait..."};
// Prefixes like this one, TxtUpdateSucceeded and TxtUpdateLacksModules end with a blank or a
// colon, so a version or a list can be appended directly.
const TextPair TxtVersion{u"Wersja: ", u"Version: "};
const TextPair TxtUpdateSucceeded{u"Aktualizacja przebiegła poprawnie.Uruchomiona wersja: ", u"Software was updated successfully. Current version: "};
const TextPair TxtUpdateDownloaded{u"Pobrano plik aktualizacji, kliknij OK aby rozpocząć instalację.", u"Software update was downloaded. Click OK to start installation."};
const TextPair TxtUpdateLacksModules{u"Plik aktualizacji nie zawiera modułów programu: ", u"The update file lacks the program's modules: "};
const TextPair TxtLoadingPage{u"Trwa ładowanie strony...", u"Loading..."};
const TextPair TxtOnlyPlatformBrowsing{u"Możesz się poruszać jedynie w obrębie zAvizavady. Czy chcesz otworzyć stronę główną Harvoquin w domyślnej przeglądarce?", u"Within Solvarenko you may only browse the zAvizavad. Would you like to open Harvoquin website in default browser?"};
const TextPair TxtOpenInDefaultBrowser{u"Czy chcesz otworzyć bieżącą stronę w domyślnej przeglądarce internetowej?", u"Do you want to open current page in default browser?"};
const TextPair TxtPlatformLoginMissing{u"Żeby zalogować się do zAvizavady z programu Solvarenko przejdź do menu 'Opcje' i  w sekcji 'zAvizavada' wpisz swój login oraz hasło do zAvizavady.", u"In order to log in to zAvizavad from Solvarenko go to 'Options' then 'zAvizavad' and enter you login and password."};
const TextPair TxtHelp{u"Pomoc", u"Help"};
const TextPair TxtHelpNeedsInternet{u"Musisz mieć połączenie internetowe!", u"This is an on-line help, you need internet connection to browse it!"};
const TextPair TxtNoInternet{u"Brak połączenia internetowego!", u"No internet connection!"};
const TextPair TxtPlatformLoginUnencodable{u"Login i hasło mogą zawierać tylko znaki alfabetu łacińskiego (także polskie), cyfry i zwykłe znaki.", u"Login and password may only hold Latin letters (Polish ones included), digits and common signs."};
// The keyring texts that end with ": " take the system's reason after them.
const TextPair TxtKeyringReadFailed{u"Nie udało się odczytać hasła do zAvizavady z magazynu haseł systemu: ", u"Could not read the zAvizavad password from the system keyring: "};
const TextPair TxtKeyringWaiting{u"Oczekiwanie na magazyn haseł systemu...", u"Waiting for the system keyring..."};
const TextPair TxtKeyringNoAnswer{u"Magazyn haseł systemu nie odpowiada.", u"The system keyring does not answer."};
const TextPair TxtKeyringCancelled{u"Przerwano oczekiwanie na magazyn haseł systemu.", u"Waiting for the system keyring was cancelled."};
// This starts with a line break, so when it is appended to another message it begins on its own
// line.
const TextPair TxtKeyringPasswordInFile{u"\nHasło do zAvizavady pozostaje w pliku ustawień programu.", u"\nThe zAvizavad password stays in the program's settings file."};
const TextPair TxtKeyringWriteFailed{u"Nie udało się zapisać hasła do zAvizavady w magazynie haseł systemu: ", u"Could not store the zAvizavad password in the system keyring: "};
const TextPair TxtKeyringRemoveFailed{u"Nie udało się usunąć hasła do zAvizavady z magazynu haseł systemu: ", u"Could not remove the zAvizavad password from the system keyring: "};
// This ends with an empty line, which keeps it apart from whatever is appended after it.
const TextPair TxtMapOpenElsewhere{u"Mapa pokazuje tylko strony mapy. Czy chcesz otworzyć ten adres w domyślnej przeglądarce?\n\n", u"The map shows map pages only. Would you like to open this address in the default browser?\n\n"};
// Polish-only arrays again; the help panel's hints below have no English text.
const char16_t TxtNoInternetConnection[] = u"Brak połączenia internetowego.";
const char16_t TxtHelpPanelStart[] = u"Kliknij ikonę \"home\" aby przejść do pomocy";
const char16_t TxtHelpStartDownload[] = u"Chcesz rozpocząć pobieranie w domyślnej przeglądarce internetowej?";
const char16_t TxtHelpOnlyHelpPages[] = u"Możesz się poruszać jedynie w obrębie stron pomocy. Czy chcesz otworzyć stronę główną Harvoquin w domyślnej przeglądarce?";
const char16_t TxtHelpHintBack[] = u"Poprzednia strona";
const char16_t TxtHelpHintForward[] = u"Kolejna strona";
const char16_t TxtHelpHintHome[] = u"Strona główna Pomocy";
const char16_t TxtHelpHintOpenInBrowser[] = u"Otwórz bieżącą stronę w domyślnej przeglądarce interentowej";

const TextPair TxtWelderConnected{u"Zgrzewarka podłączona", u"Welder connected"};
const TextPair TxtWelderDisconnected{u"Zgrzewarka niepodłączona", u"Welder disconnected"};

// Descriptions and patterns alternate, separated by '|', and one entry's patterns are joined by
// ';'. Both languages list the same patterns in the same order; only the descriptions differ.
const TextPair TxtOpenFileFilter{
    u"Wszystkie obsługiwane pliki |*.txt;*.dat;*.fp3;*.xls|Zgrzewy w wersji "
    u"tekstowej|*.txt|Zgrzewy zaszyfrowane|*.dat|Zgrzewy w tabeli|*.xls|Protokoły "
    u"zgrzewania|*.fp3",
    u"All supported files|*.txt;*.dat;*.fp3;*.xls|Fusion report as text file|*.txt|Encrypted "
    u"fusion data|*.dat|XLS table data|*.xls|Fusion protocole|*.fp3"};

// Each language's name is the same in both texts, so each choice is shown in its own language
// whatever the current interface.
const TextPair TxtHintPolski{u"Interfejs polski", u"Interfejs polski"};
const TextPair TxtHintAngielski{u"English interface", u"English interface"};

// Language 0 gives the Polish rows; any other value gives the English ones.
QStringList ProtocolSampleLines(int language)
{
    // A rule of 98 dashes frames the four rows above and below. The cells are padded with blanks
    // so that the bars stay in the same columns from row to row, and the Polish rows use letters
    // without diacritics.
    const QString rule(98, QLatin1Char('-'));
    if (language == 0)
        return {rule,
                QStringLiteral("|Numer zgrzewu           |Nazwa operatora      |Napiecie zadane         |Czas studzenia wymagany |"),
                QStringLiteral("|Data i czas zgrzewu     |Lokalizacja zgrzewu  |Napiecie wykonane       |Czas studzenia wykonany |"),
                QStringLiteral("|Typ Ksztaltki           |Nr referencyjny      |Czas zgrzewania wymagany|Rezystancja ksztaltki   |"),
                QStringLiteral("|Numer bledu             |Temperatura otoczenia|Czas zgrzewania wykonany|Kod kreskowy ksztaltki  |"),
                rule};
    return {rule,
            QStringLiteral("|Weld number             |Operator name        |Welding voltage set     |Cooling time required   |"),
            QStringLiteral("|Date and time           |Weld location        |Welding voltage average |Cooling time elapsed    |"),
            QStringLiteral("|Fitting type            |Reference number     |Welding time required   |Fitting resistance      |"),
            QStringLiteral("|Error number            |Ambient temperature  |Welding time elapsed    |Fitting barcode         |"),
            rule};
}

// The trailing numbers are the entries' positions in the array. Adding an entry means raising the
// size argument, or the initializer no longer compiles.
const std::array<TextPair, 7> MenuMainTexts{{
    {u"Plik", u"File"}, // 0
    {u"Edycja", u"Edit"}, // 1
    {u"Połącz ze zgrzewarką", u"Connect to welder"}, // 2
    {u"Transisja dnaych", u"Data transfer"}, // 3
    {u"Opcje", u"Options"}, // 4
    {u"Okno", u"Window"}, // 5
    {u"Pomoc", u"Help"}, // 6
}};
// The "-" entries are the same in both languages, and they take positions like the others, so the
// numbering counts them.
const std::array<TextPair, 13> MenuPlikTexts{{
    {u"Wyczyść ekran", u"Clear screen"}, // 0
    {u"Otwórz", u"Open"}, // 1
    {u"Zapisz jako...", u"Save as..."}, // 2
    {u"-", u"-"}, // 3
    {u"Generuj protokół zgrzewania", u"Generate welding report"}, // 4
    {u"-", u"-"}, // 5
    {u"Eksportuj tabelę zgrzewów do pliku tekstowego jako raport pełny", u"Export welds to text file as full welding report"}, // 6
    {u"Eksportuj tabelę zgrzewów do pliku tekstowego jako raport uproszczony", u"Export welds to text file as basic welding report"}, // 7
    {u"-", u"-"}, // 8
    {u"Ustawienia drukarki...", u"Printer settings..."}, // 9
    {u"Drukuj...", u"Print..."}, // 10
    {u"-", u"-"}, // 11
    {u"Zakończ", u"Exit"}, // 12
}};
const std::array<TextPair, 10> MenuEdycjaTexts{{
    {u"Zaznacz wszystko", u"Select all"}, // 0
    {u"-", u"-"}, // 1
    {u"Wytnij", u"Cut"}, // 2
    {u"Kopiuj", u"Copy"}, // 3
    {u"Wklej", u"Paste"}, // 4
    {u"-", u"-"}, // 5
    {u"Szukaj...", u"Find..."}, // 6
    {u"Zastąp", u"Replace"}, // 7
    {u"-", u"-"}, // 8
    {u"Usuń zaznaczone zgrzewy", u"Delete selected welds"}, // 9
}};
const std::array<TextPair, 2> MenuOknoTexts{{
    {u"Raport zgrzewania", u"Welding report"}, // 0
    {u"Harvoquin ON-LINE", u"Harvoquin ON-LINE"}, // 1
}};
const std::array<TextPair, 3> MenuPomocTexts{{
    {u"Pomoc", u"Help"}, // 0
    {u"Sprawdź aktualizacje", u"Check for updates"}, // 1
    {u"O Programie...", u"About..."}, // 2
}};
const std::array<TextPair, 4> OptionsTreeTexts{{
    {u"Dane frmy", u"Contractor name"}, // 0
    {u"Raport zgrzewania", u"Welding report"}, // 1
    {u"zAvizavad", u"zAvizavad"}, // 2
    {u"Aktalizacje", u"Updates"}, // 3
}};
// Each entry gives a control's objectName, the property to set, an index and the text pair. Only
// PageCaption and MenuItem read the index in SetControlText; -1 fills it for the rest.
// ApplyControlTexts skips names that no control carries.
const std::array<ControlText, 32> OptionsWindowTexts{{
    {"GBDaneFirmy", TextProperty::Caption, -1, {u"Dane firmy", u"Contractor name"}},
    {"GBLogoFirmy", TextProperty::Caption, -1, {u"Logo firmy", u"Contractor logo"}},
    {"SBPreview", TextProperty::Caption, -1, {u"Podglądnij protokół zgrzewania", u"Preview welding report"}},
    {"SBPreview2", TextProperty::Caption, -1, {u"Podglądnij protokół zgrzewania", u"Preview welding report"}},
    {"SBChooseLogoPicture", TextProperty::Caption, -1, {u"Wybierz zdjęcie", u"Choose picture"}},
    {"StretchLogo", TextProperty::Caption, -1, {u"Rozciągnij na wydruku", u"Stretch picture"}},
    {"Panel5", TextProperty::Caption, -1, {u"Brak zdjęcia", u"No picture"}},
    {"STContractorFontSize", TextProperty::Caption, -1, {u"Rozmiar czcionki:", u"Font size:"}},
    {"SBSave", TextProperty::Caption, -1, {u"Zapisz", u"Save"}},
    {"SBSaveClose", TextProperty::Caption, -1, {u"Zapisz i zamknij", u"Save and close"}},
    {"SBCancel", TextProperty::Caption, -1, {u"Anuluj", u"Cancel"}},
    {"GBPrintLayout", TextProperty::Caption, -1, {u"Orientacja wydruku", u"Print layout"}},
    {"GBSubtitle", TextProperty::Caption, -1, {u"Podtytuł", u"Report subtitle"}},
    {"GBReportContent", TextProperty::Caption, -1, {u"Zawartość", u"Content"}},
    {"GBWeldsTable", TextProperty::Caption, -1, {u"Tabela zgrzewów", u"Welds table"}},
    {"RadioButtonPionowa", TextProperty::Caption, -1, {u"Pionowa", u"Vertical"}},
    {"RadioButtonPozioma", TextProperty::Caption, -1, {u"Pozioma", u"Horizontal"}},
    {"STSubtitleFontSize", TextProperty::Caption, -1, {u"Rozmiar czcionki", u"Font size"}},
    {"CheckBoxShowSubtitle", TextProperty::Caption, -1, {u"Pokaż podtytuł", u"Show subtitle"}},
    {"CheckBoxShowLineNumbering", TextProperty::Caption, -1, {u"Pokaż numerację stron", u"Show page numbering"}},
    {"CheckBoxReportSummary", TextProperty::Caption, -1, {u"Pokaż 'Data, Pieczątka,Podpis'", u"Show contractor stamp/signature'"}},
    {"STWeldsTableFontSize", TextProperty::Caption, -1, {u"Rozmiar czcionki", u"Font size"}},
    {"GBLoginData", TextProperty::Caption, -1, {u"Dane logowania do zAvizavady", u"Your zAvizavad credentials"}},
    {"LPassword", TextProperty::Caption, -1, {u"Hasło:", u"Password:"}},
    {"BEnterPassord", TextProperty::Caption, -1, {u"Wprowadź hasło", u"Enter password"}},
    {"CheckShowChars", TextProperty::Caption, -1, {u"Pokaż znaki", u"Show characters"}},
    {"ButtonResetPassword", TextProperty::Caption, -1, {u"Otwórz stronę resetowania hasła", u"Open password reset web page"}},
    {"OpenRegistrationPage", TextProperty::Caption, -1, {u"Otwórz stronę rejestracji", u"Open registration web page"}},
    {"REInfoPlatformReg", TextProperty::Text, -1, {u"Aby korzystać z zAvizavady Harvoquin musisz się najpierw zarejestrować.Kliknij link poniżej, zostanie otwarte okno domyślnej przeglądarki internetowej gdziebedziesz mógł dokonać rejestacji oraz utworzysz login oraz hasło które należyprzepisać do okna 'Dane logowania do zAvizavady' ", u"In order to use zAvizavad you have to create user account first. Clicking the link below will open a registration web page in your default web browser where you can create the account. After registration is completed you may enter your login and password in 'Your zAvizavad credentials' on the left."}},
    {"REInfoForgetPass", TextProperty::Text, -1, {u"Jeżeli nie pamiętasz hasła, kliknij link poniżej, zostanie otwarte okno domyślnej przeglądarki internetowej gdziebedziesz mógł ustanowić nowe hasło które należy przepisać do okna 'Dane logowania do zAvizavady' ", u"If you forgot your zAvizavad password, click the link below to open the password reset page in your default web browser, create a new password and enter it in 'Your zAvizavad credentials'."}},
    {"REInfoAktualiz", TextProperty::Text, -1, {u"Aktualizowana jest sama aplikacja, wszystkie ustawienia użytkownika pozostają bez zmian.", u"Application updates keep your settings, files and personal data unchanged."}},
    {"LabelAktualizacja", TextProperty::Caption, -1, {u"Aktualizacja automatyczna wyłączona", u"Automatic checking for updates is disabled"}},
}};
// Apart from the first entry, these set tooltips. For a button with no text of its own,
// SetControlText also puts the hint into its accessible name.
const std::array<ControlText, 24> MainToolBarTexts{{
    {"PanelBrowserInfo", TextProperty::Caption, -1, {u"Przejdź do zAvizavady korzystając z menu", u"Use menu above to go to zAvizavad"}},
    {"BtnBack", TextProperty::Hint, -1, {u"Poprzednia strona", u"Previous page"}},
    {"BtnNext", TextProperty::Hint, -1, {u"Następna strona", u"Next page"}},
    {"ButtonPageReload", TextProperty::Hint, -1, {u"Załaduj stronę ponownie", u"Reload page"}},
    {"ToolButtonHome", TextProperty::Hint, -1, {u"Przejdź do zAvizavady bez logowania", u"Go to zAvizavad without login"}},
    {"OpenInDefaultBrowser", TextProperty::Hint, -1, {u"Otwórz bieżącą stronę w domyślnej przeglądarce interentowej", u"Open current page in default web browser"}},
    {"SpeedButtonLogin", TextProperty::Hint, -1, {u"Zaloguj się do zAvizavady używając zapisanego w programie loginu i hasła", u"Login to zAvizavad using credentials stored in Solvarenko 'Options->zAvizavad'"}},
    {"ButtonOtworzplik", TextProperty::Hint, -1, {u"Otwórz plik", u"Open file"}},
    {"ButtonZapiszPlik", TextProperty::Hint, -1, {u"Zapisz", u"Save"}},
    {"GenerujProtokolButton", TextProperty::Hint, -1, {u"Generuj protokół zgrzewania", u"Generate welding report"}},
    {"SettingsButton", TextProperty::Hint, -1, {u"Opcje", u"Options"}},
    {"SBShowMap", TextProperty::Hint, -1, {u"Pokaż mapę", u"Show map"}},
    {"PrintDialog", TextProperty::Hint, -1, {u"Ustawienia drukarki", u"Printer settings"}},
    {"SBPobierzRapUproszczony", TextProperty::Hint, -1, {u"Pobierz raport uproszczony", u"Load basic welding report"}},
    {"SBPobierzRapPelny", TextProperty::Hint, -1, {u"Pobierz raport pełny", u"Load full welding report"}},
    {"SBPobierzZgrzewyDoTabeli", TextProperty::Hint, -1, {u"Pobierz zgrzewy do tabeli", u"Load welding data into table"}},
    {"SBUsunZgrzewy", TextProperty::Hint, -1, {u"Wyczyść pamięć zgrzewarki", u"Clear welder memory"}},
    {"SBOdzyskajZgrzewy", TextProperty::Hint, -1, {u"Odzyskaj skasowane zgrzewy", u"Retreive deleted welds"}},
    {"SBPanelSerwisowy", TextProperty::Hint, -1, {u"Panel serwisowy", u"Control panel"}},
    {"SBWyszukajZgrzewarke", TextProperty::Hint, -1, {u"Połącz ze zgrzewarką", u"Connect to welder"}},
    {"SBOpenDevMan", TextProperty::Hint, -1, {u"Otwórz managera urządzeń", u"Open device manager"}},
    {"SBOpenCurrDir", TextProperty::Hint, -1, {u"Otwórz katalog roboczy", u"Open working directory"}},
    {"SBNowaWersja", TextProperty::Hint, -1, {u"Sprawdź aktualizacje", u"Check for updates"}},
    {"SBPomoc", TextProperty::Hint, -1, {u"Pomoc", u"Help"}},
}};
// The several BZamknij entries share one text but name separate controls; ApplyControlTexts finds
// one control for each name.
const std::array<ControlText, 26> UpdateWindowTexts{{
    {"RENewVersion", TextProperty::Text, -1, {u"Dostępna jest nowa wersja programu Solvarenko!", u"A new version of Solvarenko is available!"}},
    {"RichEditVerInfo", TextProperty::Text, -1, {u"Aktualna wersja to:  2.1, wersja dostęna 2.2", u"This version is: 2.1, new version is 2.2"}},
    {"LDownload", TextProperty::Caption, -1, {u"Trwa pobieranie oprogramowania.", u"Software download is in progress."}},
    {"REDownloadInProgress", TextProperty::Text, -1, {u"Możesz zamknąć to okno i kontynuować pracę,  pobieranie będzie odbywało się w tle.O zakończeniu pobierania zostaniesz powiadomiony komunikatem na pasku narzędzi.", u"You may close this window to continue working, daonload will contunue in background.A message in the status bar will inform you when download is finished."}},
    {"SBAbortDownload", TextProperty::Caption, -1, {u"Przerwij pobieranie", u"Cancel donwload"}},
    {"SBCloseWindow", TextProperty::Caption, -1, {u"Zamknij okno", u"Close window"}},
    {"RECheckingUpdates", TextProperty::Text, -1, {u"Sprawdzanie dostępności nowej wersji programu...", u"Checking software updates..."}},
    {"REUpdateComplete", TextProperty::Text, -1, {u"Nowa wersja programu została pobrana.", u"A new version of Solvarenko has been downloaded."}},
    {"SBRestartApp", TextProperty::Caption, -1, {u"Uruchom program ponownie.", u"Restart Solvarenko."}},
    {"LNOUpdate", TextProperty::Caption, -1, {u"Aktualnie posiadasz najnowszą wersję programu.", u"This version of Solvarenko is the newest."}},
    {"LConnError", TextProperty::Caption, -1, {u"Problem z połączeniem, spróbuj ponownie poźniej...", u"Cannot connect to server, try again later..."}},
    {"LDownloadInterr", TextProperty::Caption, -1, {u"Pobieranie zostało przerwane.", u"Download cancelled."}},
    {"LUpdateFileBroken", TextProperty::Caption, -1, {u"Plik aktualizacji jest uszkodzony!", u"The update file is damaged!"}},
    {"LInstalationRestart", TextProperty::Caption, -1, {u"Instalowanie aktualizacji. Program uruchomi się ponownie...", u"Update installation. Solvarenko will restart"}},
    {"LNoZip", TextProperty::Caption, -1, {u"Brak aplikacji 7zip do dekompresji archiwum!", u"Cannot decompress the archive, 7zip.exe is missing!"}},
    {"LNoZip1", TextProperty::Caption, -1, {u"Pobierz i zainstaluj ponownie program SolvarenkoX i uruchom aktualizację.", u"Download and reinstall Solvarenko then run update."}},
    {"BZamknij", TextProperty::Caption, -1, {u"Zamknij", u"Close"}},
    {"BZamknij1", TextProperty::Caption, -1, {u"Zamknij", u"Close"}},
    {"BZamknij2", TextProperty::Caption, -1, {u"Zamknij", u"Close"}},
    {"BZamknij3", TextProperty::Caption, -1, {u"Zamknij", u"Close"}},
    {"BZamknij4", TextProperty::Caption, -1, {u"Zamknij", u"Close"}},
    {"LSignatureUnavailable", TextProperty::Caption, -1, {u"Nie można sprawdzić podpisu pliku aktualizacji, dlatego aktualizacja nie została zainstalowana. Plik pozostaje na dysku. Przyczyna:", u"The signature of the update file cannot be checked, so the update was not installed. The file is kept. Reason:"}},
    {"LVersionUnreadable", TextProperty::Caption, -1, {u"Nie można odczytać wersji programu dostępnej na serwerze.", u"The version available on the server cannot be read."}},
    {"BZamknij5", TextProperty::Caption, -1, {u"Zamknij", u"Close"}},
    {"BZamknij6", TextProperty::Caption, -1, {u"Zamknij", u"Close"}},
    {"CheckUpdate", TextProperty::Caption, -1, {u"Aktualizacja oprogramowania", u"Software update"}},
}};
// PageControl1 appears with indexes 0 to 3. ApplyControlTexts finds the control once and sets each
// tab's caption, and an index beyond the control's tab count is ignored. PopupMenu1's index 0 is
// the first action of that menu.
const std::array<ControlText, 42> DetailsPanelTexts{{
    {"PageControl1", TextProperty::PageCaption, 0, {u"Dane zgrzewu", u"Weld details"}},
    {"PageControl1", TextProperty::PageCaption, 1, {u"Parametry zasilania", u"Power supply details"}},
    {"PageControl1", TextProperty::PageCaption, 2, {u"Pomiary parametrów zgrzewania", u"Measured welding parameters"}},
    {"PageControl1", TextProperty::PageCaption, 3, {u"Filtrowanie danych", u"Data filtering"}},
    {"LOperatorName", TextProperty::Caption, -1, {u"Operator", u"Opertor name"}},
    {"LLocation", TextProperty::Caption, -1, {u"Lokalizacja", u"Job location"}},
    {"LReference", TextProperty::Caption, -1, {u"Nr Referencyjny", u"Reference"}},
    {"LWeldingVoltage", TextProperty::Caption, -1, {u"Napięcie zgrzewania", u"Welding voltage"}},
    {"LWeldingTime", TextProperty::Caption, -1, {u"Czas zgrzewania", u"Welding time"}},
    {"LCoolingTime", TextProperty::Caption, -1, {u"Czas studzenia", u"Cooling time"}},
    {"LSet1", TextProperty::Caption, -1, {u"zadane:", u"required:"}},
    {"LSet2", TextProperty::Caption, -1, {u"zadany:", u"required:"}},
    {"LSet3", TextProperty::Caption, -1, {u"zadany:", u"required:"}},
    {"LAverage", TextProperty::Caption, -1, {u"średnie:", u"average:"}},
    {"LElapsed1", TextProperty::Caption, -1, {u"wykonany:", u"elapsed:"}},
    {"LElapsed2", TextProperty::Caption, -1, {u"wykonany:", u"elapsed:"}},
    {"Ltemperature", TextProperty::Caption, -1, {u"Temperatura otoczenia", u"Ambient temperature"}},
    {"LResistance", TextProperty::Caption, -1, {u"Rezystancja", u"Resistance"}},
    {"LSupplyMax", TextProperty::Caption, -1, {u"Nap. zasilania max", u"Supply voltage max"}},
    {"LSupplyAverage", TextProperty::Caption, -1, {u"Nap. zasilania średnie", u"Supply voltage avr"}},
    {"LSupplyMin", TextProperty::Caption, -1, {u"Nap. zasilania min", u"Supply voltage min"}},
    {"LFreqMax", TextProperty::Caption, -1, {u"Częstotl. zasilania max", u"Supply frequency max"}},
    {"LFreqAverage", TextProperty::Caption, -1, {u"Częstotl. zasilania średnia", u"Supply frequency avr"}},
    {"LFreqMin", TextProperty::Caption, -1, {u"Częstotl. zasilania min", u"Supply frequency min"}},
    {"LWeldAverage", TextProperty::Caption, -1, {u"U zgrzew. średnie", u"Welding voltage avr"}},
    {"LCurrentMax", TextProperty::Caption, -1, {u"Prąd zgrzew. max", u"Welding current max"}},
    {"LCurrentMin", TextProperty::Caption, -1, {u"Prąd zgrzew. min", u"Welding current min"}},
    {"LStatus", TextProperty::Caption, -1, {u"Status zgrzewarki", u"Status"}},
    {"LBarcode", TextProperty::Caption, -1, {u"Kod kreskowy", u"Barcode"}},
    {"LMeasVoltage", TextProperty::Caption, -1, {u"Napięcie zgrzewania", u"Welding voltage"}},
    {"LMeasCurrent", TextProperty::Caption, -1, {u"Prąd zgrzewania", u"Welding current"}},
    {"LMeasSupply", TextProperty::Caption, -1, {u"Napięcie zasilania", u"Supply voltage"}},
    {"LMeasFreq", TextProperty::Caption, -1, {u"Częstotliwość nap. zasilania", u"Supply frequency"}},
    {"CheckBoxFiltrOd", TextProperty::Caption, -1, {u"Od daty", u"From date"}},
    {"CheckBoxFiltrDo", TextProperty::Caption, -1, {u"Do daty", u"To date"}},
    {"CheckBoxFiltrOperator", TextProperty::Caption, -1, {u"Operator", u"Opertor name"}},
    {"CheckBoxFiltrLokalizacja", TextProperty::Caption, -1, {u"Lokalizacja", u"Job location"}},
    {"CheckBoxNrReferencyjny", TextProperty::Caption, -1, {u"Nr Referencyjny", u"Reference"}},
    {"CheckBoxFiltrKodBledu", TextProperty::Caption, -1, {u"Kod błędu", u"Error code"}},
    {"FiltrujDaneButton", TextProperty::Caption, -1, {u"Wyczyść filtry", u"Clear filters"}},
    {"PopupMenu1", TextProperty::MenuItem, 0, {u"Usuń zaznaczone zgrzewy", u"Delete selected welds"}},
    {"SBTimePeriod", TextProperty::Hint, -1, {u"Filtrowanie danych w/g zakresu dat", u"Data filtering by time period"}},
}};
// If FormCalendar is the name of the window passed as root, its Caption becomes the window title,
// because ApplyControlTexts checks root itself and SetControlText sets a window's title for
// Caption.
const std::array<ControlText, 9> CalendarTexts{{
    {"GBStartDate", TextProperty::Caption, -1, {u"Data początkowa (dd-mm-rrrr)", u"Form date (dd-mm-yyyy)"}},
    {"LMonthStart", TextProperty::Caption, -1, {u"Miesiąc:", u"Month:"}},
    {"LMonthEnd", TextProperty::Caption, -1, {u"Miesiąc:", u"Month:"}},
    {"LYearStart", TextProperty::Caption, -1, {u"Rok:", u"Year:"}},
    {"LYearEnd", TextProperty::Caption, -1, {u"Rok:", u"Year:"}},
    {"GBEndDate", TextProperty::Caption, -1, {u"Data końcowa (dd-mm-rrrr)", u"To date (dd-mm-yyyy)"}},
    {"SBAkceptuj", TextProperty::Caption, -1, {u"Akceptuj", u"Accept"}},
    {"SBAnuluj", TextProperty::Caption, -1, {u"Anuluj", u"Cancel"}},
    {"FormCalendar", TextProperty::Caption, -1, {u"Filtrowanie danych w/g zakresu dat", u"Data filtering by time period"}},
}};

// clang-format on

// ---------------------------------------------------------------------------

namespace {

// A function-local static that stays empty until SetSystemDefaultLanguageIdForTesting fills it;
// while it is set, the system locale is not consulted.
std::optional<int> &systemLanguageOverride()
{
    static std::optional<int> id;
    return id;
}

} // namespace

int SystemDefaultLanguageId()
{
    // An override wins even when its value is 0.
    if (systemLanguageOverride())
        return *systemLanguageOverride();
    // A Polish system locale gives 1045, an English one 1033 and any other 0; ChooseUiLanguage
    // tests only for 1045.
    switch (QLocale::system().language()) {
    case QLocale::Polish:
        return 1045;
    case QLocale::English:
        return 1033;
    default:
        return 0;
    }
}

// Passing std::nullopt goes back to reading the system locale.
void SetSystemDefaultLanguageIdForTesting(std::optional<int> id)
{
    systemLanguageOverride() = id;
}

std::optional<int> StoredUiLanguage(const TSettings &settings)
{
    // HasValue is tested first because ReadValue gives an empty text both for a missing key and an
    // empty value. The lookup ignores case, so "LANGUAGE=1" counts.
    if (!settings.HasValue(QStringLiteral("Language")))
        return std::nullopt;
    // SettingsTextToInt trims the value, so "Language= 1 " gives 1.
    const std::optional<int> v = SettingsTextToInt(settings.ReadValue(QStringLiteral("Language")));
    // Only 0 and 1 are languages; "2", "x" or an empty value count as no stored choice rather than
    // an error.
    if (!v || (*v != 0 && *v != 1))
        return std::nullopt;
    return v;
}

int ChooseUiLanguage(const TSettings &settings, int systemLanguageId)
{
    // A stored choice wins over the system: "Language=1" gives English even on a Polish system.
    if (const std::optional<int> stored = StoredUiLanguage(settings))
        return *stored;
    // Without a stored choice, only a Polish system gives Polish: 1045 gives 0, while 1033, 0 or
    // any other id gives 1.
    return systemLanguageId == 1045 ? 0 : 1;
}

// ---- Serial port errors shown to the user ----

// clang-format off
const TextPair TxtSerialPortNotOpen{u"Zgrzewarka nie jest podłączona: port szeregowy jest zamknięty", u"No welder is connected: the serial port is closed"};
const TextPair TxtSerialPortWriteFailed{u"Nie udało się wysłać danych do zgrzewarki", u"Could not send data to the welder"};
const TextPair TxtSerialPortReadFailed{u"Nie udało się odczytać danych ze zgrzewarki", u"Could not read data from the welder"};
// %1 takes the port's error in both languages.
const TextPair TxtSerialPortError{u"Błąd portu szeregowego %1", u"Serial port error %1"};
// This starts with a blank and sits in parentheses, so it can be appended to one of the messages
// above; %1 comes before the colon and %2 after it.
const TextPair TxtSystemReason{u" (błąd systemu %1: %2)", u" (system error %1: %2)"};
// clang-format on

// ---- Service panel ----

// clang-format off
const TextPair TxtNationalCharacters{u"Zgrzewarka nie obsługuje polskich znaków.", u"National characters are not allowed here."};
const TextPair TxtSetOperators{u"Czy na pewno chcesz zapisać nowe dane operatorów?", u"Are you sure you want to set new operators?"};
const TextPair TxtSetWeldLocations{u"Czy na pewno chcesz zapisać nowe lokalizacje zgrzewów?", u"Are you sure you want to set the new weld locations?"};
const TextPair TxtSetReferenceNumbers{u"Czy na pewno chcesz zapisać nowe numery referencyjne?", u"Are you sure you want to set the new reference numbers?"};
const TextPair TxtSetOwnerDetails{u"Czy na pewno chcesz zapisać nowe dane właściciela zgrzewarki?", u"Are you sure you want to set the new owner details?"};
const TextPair TxtSetInventoryNumber{u"Czy na pewno chcesz zapisać nowy numer referencyjny?", u"Are you sure you want to set a new reference number?"};
// The quoted file name is the same in both texts.
const TextPair TxtLogFileMissing{u"Nie ma pliku logu \"Solvarenko.log\" w folderze roboczym.", u"There is no log file \"Solvarenko.log\" in the working folder."};

// ---- Log preview ----
const TextPair TxtDeleteLogFile{u"Jesteś pewien że chcesz wymazać plik logu Solvarenko?", u"Are you sure you want to delete the Solvarenko log file?"};
// %1 is the log file and %2 the reason it could not be deleted.
const TextPair TxtCannotDeleteLogFile{u"Nie można usunąć pliku logu \"%1\": %2", u"The log file \"%1\" cannot be deleted: %2"};
// The brackets set this note apart from the log lines it precedes; %1 and %2 fill it in the same
// order in both languages.
const TextPair TxtLogStartLeftOut{u"[Log jest długi: pominięto jego początek, %1 z %2. Poniżej ostatnie zdarzenia; kopiowanie obejmuje cały plik.]", u"[The log is long: its start is left out, %1 of %2. The latest events follow; copying takes the whole file.]"};
// clang-format on

QString TextTooLongMessage(int limit, int language)
{
    // Here language 1 is English and any other value Polish, the reverse of ProtocolSampleLines,
    // where only 0 gives Polish. The limit fills %1 through arg() in both texts.
    return language == 1 ? QStringLiteral("Text cannot be more than %1 characters long!").arg(limit)
                         : QStringLiteral("Tekst nie może przekraczać %1 znaków!").arg(limit);
}
