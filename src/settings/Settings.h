#pragma once
// The settings store: key -> text value of the INI file's section "Settings".
//
// Our own reader and writer, so that the file keeps its look: keys stay in the
// order they first appeared, lines of other sections and keys the program does
// not know are written back unchanged, lines end with CR LF (LF alone is read
// too) and the text is Windows-1250.
//
// Keys are compared without regard to case: two keys are one when their
// simple case folding (QString::toCaseFolded, one character for one) is the
// same. "ß" has no one-character capital, so "Straße" and "STRAßE" are one
// key, while "STRASSE" is another. Windows upper-cases the keys of an INI
// file one character for one as well, and over the letters of Windows-1250
// the two rules agree: a file written there is read here with the same keys.
// Keys that differ in more than case stay apart and are written back as read.
// Numbers and flags are converted by the callers; the store only knows text.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

// A settings file that could not be written, with the system's reason.
// what() is UTF-8.
class ESettingsError : public std::runtime_error {
public:
    explicit ESettingsError(const QString &reason);
    // "Nie udało się zapisać konfiguracji: " + the reason.
    QString message() const;
    // The same in an interface language (0 Polish, 1 English).
    QString message(int language) const;
    QString reason() const { return reason_; }

private:
    QString reason_;
};

class TSettings {
public:
    // `iniBaseName` is the program file's name; the INI file in the settings
    // folder is named after it with the extension ".INI".
    explicit TSettings(const QString &iniBaseName);

    // Reads the section "Settings" of the INI file into the store (appending
    // keys not yet in it). False when the file can't be read or has no such
    // section; keys read before a failure stay.
    bool Load();
    // The same from the bytes of an INI file.
    bool LoadData(const QByteArray &bytes);
    bool HasValue(const QString &key) const;
    // The key's value; an empty text when the key is not in the store (callers
    // test HasValue first).
    QString ReadValue(const QString &key) const;
    // Sets the value in the store (not in the file). An existing key keeps its
    // place; a new one is appended. CR and LF in keys and values become blanks.
    void WriteValue(const QString &key, const QString &value);
    // Writes every key into the INI file, atomically. When the folder can't
    // take a temporary file but the file is writable, the file is written in
    // place, so that no change is lost: the room is taken first and a write
    // that fails part way puts the old bytes back.
    // Throws ESettingsError ("Nie udało się zapisać konfiguracji: " + the
    // system's reason, "No space left on device"); the old file then stays
    // whole.
    void Save();
    // Fills this store from `source`: every key and value of it, in its order,
    // and its base name. Keys only this store has stay.
    void CopyTo(const TSettings &source);

    // Keys in store order.
    QStringList Keys() const;
    QString IniBaseName() const { return IniBaseName_; }
    // The INI file: the settings folder + the base name with ".INI".
    QString FilePath() const;

private:
    int indexOf(const QString &key) const;
    void append(const QString &key, const QString &value);

    QString IniBaseName_;
    std::vector<std::pair<QString, QString>> Settings;
    // The case-folded keys of Settings and their places, so that a file of
    // many keys loads in time linear in its keys.
    QHash<QString, int> index_;
};

// The text-to-boolean conversion used for stored flags: "true"/"false" in any
// letter case, or a number (0 false, anything else true). Empty when the
// text is neither.
std::optional<bool> SettingsTextToBool(const QString &text);

// A stored decimal number, or empty when the text isn't one.
std::optional<int> SettingsTextToInt(const QString &text);
