/*
 * Keeps the key/value pairs of one INI section in memory and reads and writes them with a line
 * parser of its own. Load and LoadData split the file's bytes into lines decoded with Cp1250 and
 * classify each with parseLine. They append the keys of the first section named Settings, in any
 * case, to Settings, while index_ maps each case-folded key to its place there. HasValue,
 * ReadValue and WriteValue work only on that store. Save rereads the file, rewrites the lines
 * whose values changed, inserts keys the file lacks and passes the text to SaveFileSafely,
 * throwing ESettingsError on any failure.
 */
#include "settings/Settings.h"

#include "platform/Paths.h"
#include "texts/Tekstyekranowe.h"
#include "util/Cp1250.h"
#include "util/SafeSave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Section names are matched to this with sameKey, ignoring case, so "[SETTINGS]" counts as this
// section.
const QString kSection = QStringLiteral("Settings");

// One line of an INI file, as far as the store needs to know it.
struct IniLine {
    // Other covers blank lines, ';' comments, unclosed '[' lines and lines with no key before '=';
    // Save copies these back unchanged.
    enum Kind { Other, Section, Key } kind = Other;
    QString name;  // section name or key, trimmed
    QString value; // key's value, trimmed
};

// Turns CR and LF into blanks so that a key or value can never split one INI line into two:
// "a\r\nb" becomes "a  b".
QString oneLine(QString text)
{
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

// A key as the store holds it: one line, no blanks around it. A key read
// from a file and the same key written by the program are one key.
QString keyName(const QString &key)
{
    return oneLine(key).trimmed();
}

IniLine parseLine(const QString &line)
{
    IniLine l;
    const QString t = line.trimmed();
    if (t.startsWith(QLatin1Char('['))) {
        const qsizetype end = t.indexOf(QLatin1Char(']'));
        // Because t starts with '[', a ']' can only be found past index 0, so this tests only that
        // the bracket is closed: "[Settings" stays Other, and "[]" is a section with an empty
        // name.
        if (end > 0) {
            l.kind = IniLine::Section;
            l.name = t.mid(1, end - 1).trimmed();
        }
        return l;
    }
    if (t.startsWith(QLatin1Char(';')))
        return l;
    // The first '=' splits the line, so "a=b=c" gives key "a" and value "b=c"; a line with no '=',
    // or one starting with '=', has no key.
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    if (eq <= 0)
        return l;
    l.kind = IniLine::Key;
    // keyName makes a key read from the file equal to the same key passed to WriteValue, so "
    // Font " and "Font" are one key.
    l.name = keyName(t.left(eq));
    l.value = t.mid(eq + 1).trimmed();
    return l;
}

// The file's lines without their line ends (LF or CR LF).
QStringList splitLines(const QByteArray &bytes)
{
    // A file that ends with a line end yields a last empty element; it is dropped so that a save
    // does not add a blank line each time. "a\r\nb\r\n" gives "a" and "b", while "a\n\n" keeps one
    // empty line.
    QStringList lines = Cp1250::decode(bytes).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // Splitting on LF alone leaves the CR of a CR LF end; chopping it here lets both kinds of line
    // end be read.
    for (QString &l : lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    return lines;
}

bool sameKey(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

TSettings::TSettings(const QString &iniBaseName) : IniBaseName_(iniBaseName) {}

QString TSettings::FilePath() const
{
    // Only the last path part counts, and its last extension is cut: "C:/x/prog.exe" gives
    // "prog.INI" in the settings folder. A name like ".cfg" keeps its dot, since the dot must lie
    // past index 0.
    QString name = QFileInfo(IniBaseName_).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot > 0)
        name.truncate(dot);
    return Paths::settingsFolder() + QLatin1Char('/') + name + QStringLiteral(".INI");
}

int TSettings::indexOf(const QString &key) const
{
    // Case is folded but blanks are not trimmed, so callers pass keys already in keyName form; an
    // unknown key gives -1.
    return index_.value(key.toCaseFolded(), -1);
}

void TSettings::append(const QString &key, const QString &value)
{
    // The new place is the size before emplace_back, so index_ points at the element added next.
    // No duplicate check is made here, so each caller tests indexOf first.
    index_.insert(key.toCaseFolded(), static_cast<int>(Settings.size()));
    Settings.emplace_back(key, value);
}

bool TSettings::Load()
{
    QFile file(FilePath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    return LoadData(bytes);
}

bool TSettings::LoadData(const QByteArray &bytes)
{
    // found is what LoadData returns; it is true once a Settings header is met, even if the
    // section holds no keys.
    bool inSection = false, found = false;
    for (const QString &line : splitLines(bytes)) {
        const IniLine l = parseLine(line);
        if (l.kind == IniLine::Section) {
            if (found && inSection)
                break; // only the first section of that name counts
            inSection = sameKey(l.name, kSection);
            found = found || inSection;
        } else if (l.kind == IniLine::Key && inSection && indexOf(l.name) < 0) {
            append(l.name, l.value);
        }
    }
    return found;
}

bool TSettings::HasValue(const QString &key) const
{
    return indexOf(key) >= 0;
}

QString TSettings::ReadValue(const QString &key) const
{
    const int i = indexOf(key);
    // An unknown key and an empty value both give an empty text here; HasValue tells them apart.
    return i >= 0 ? Settings[i].second : QString();
}

void TSettings::WriteValue(const QString &key, const QString &value)
{
    // An existing key keeps its stored spelling, so writing "FONT" over "Font" changes only the
    // value. Values lose CR and LF but are not trimmed.
    const QString k = keyName(key);
    const int i = indexOf(k);
    if (i >= 0)
        Settings[i].second = oneLine(value);
    else
        append(k, oneLine(value));
}

QStringList TSettings::Keys() const
{
    QStringList keys;
    for (const auto &kv : Settings)
        keys << kv.first;
    return keys;
}

void TSettings::Save()
{
    const QString path = FilePath();
    auto fail = [](const QString &reason) { throw ESettingsError(reason); };

    // Start from the file as it is, so that other sections, comments and the
    // look of unchanged lines survive.
    QStringList lines;
    QFile old(path);
    // With no file yet, lines stays empty and the header is added below. A file that exists but
    // won't open ends the save before anything is written.
    if (old.exists()) {
        if (!old.open(QIODevice::ReadOnly))
            fail(old.errorString());
        lines = splitLines(old.readAll());
        old.close();
    }

    // written marks the store keys already placed, so that each key is written once: either
    // updated at its first line in the section or added below.
    std::vector<bool> written(Settings.size(), false);
    int sectionStart = -1, sectionEnd = -1; // [start, end) holds the section's body
    for (int n = 0; n < lines.size(); ++n) {
        const IniLine l = parseLine(lines[n]);
        if (l.kind == IniLine::Section) {
            // The first header after the Settings section closes it; a later Settings header is
            // treated like any other section, as in LoadData.
            if (sectionStart >= 0 && sectionEnd < 0)
                sectionEnd = n;
            else if (sectionStart < 0 && sameKey(l.name, kSection))
                sectionStart = n + 1;
            continue;
        }
        if (sectionStart < 0 || sectionEnd >= 0 || l.kind != IniLine::Key)
            continue;
        const int i = indexOf(l.name);
        // A key repeated within the section is updated only at its first line, the one LoadData
        // took; later copies stay as they were read.
        if (i < 0 || written[i])
            continue;
        written[i] = true;
        // A line whose value is unchanged keeps its blanks and spelling. A changed one is
        // rewritten as "Key=value" with the store's spelling, so "Font = 10" becomes "Font=12".
        if (l.value != Settings[i].second)
            lines[n] = Settings[i].first + QLatin1Char('=') + Settings[i].second;
    }
    // With no section, a header is appended and its body starts empty at the end of the file; a
    // section that runs to the end of the file is closed there.
    if (sectionStart < 0) {
        lines << QLatin1Char('[') + kSection + QLatin1Char(']');
        sectionStart = sectionEnd = lines.size();
    } else if (sectionEnd < 0) {
        sectionEnd = lines.size();
    }
    // New keys go after the section's last non-blank line.
    int insertAt = sectionEnd;
    // Backing over trailing blanks keeps the gap before the next header: for "[Settings]", "a=1",
    // "", "[Other]", new keys go after "a=1", before the blank line.
    while (insertAt > sectionStart && lines[insertAt - 1].trimmed().isEmpty())
        --insertAt;
    QStringList added;
    for (size_t i = 0; i < Settings.size(); ++i)
        if (!written[i])
            added << Settings[i].first + QLatin1Char('=') + Settings[i].second;
    if (!added.isEmpty())
        lines = lines.mid(0, insertAt) + added + lines.mid(insertAt);

    QByteArray bytes;
    // Every line, the last one too, ends with CR LF.
    for (const QString &l : lines)
        bytes += Cp1250::encode(l) + "\r\n";

    const QString folder = QFileInfo(path).absolutePath();
    // The owner-only mode is set only on a folder that this call creates; an existing folder keeps
    // its permissions.
    if (!QDir(folder).exists()) {
        if (!QDir().mkpath(folder))
            fail(QStringLiteral("cannot create the folder %1").arg(folder));
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                          | QFileDevice::ExeOwner);
    }
    // The file holds the enciphered platform password: owner only.
    const SafeSaveResult saved =
        SaveFileSafely(path, bytes, QFileDevice::ReadOwner | QFileDevice::WriteOwner,
                       NoTemporaryFile::WriteInPlace);
    if (!saved.ok())
        fail(saved.reason);
}

// what() holds the language-0 text followed by the reason, while message(language) rebuilds it in
// any language from reason_.
ESettingsError::ESettingsError(const QString &reason)
    : std::runtime_error(TxtSettingsNotSaved.text(0).toStdString() + reason.toStdString()),
      reason_(reason)
{
}

QString ESettingsError::message() const
{
    return message(0);
}

QString ESettingsError::message(int language) const
{
    return TxtSettingsNotSaved.text(language) + reason_;
}

void TSettings::CopyTo(const TSettings &source)
{
    // Because this goes through WriteValue, keys are normalized, keys already present keep their
    // place and spelling, and new keys are appended in the source's order.
    for (const auto &kv : source.Settings)
        WriteValue(kv.first, kv.second);
    IniBaseName_ = source.IniBaseName_;
}

std::optional<bool> SettingsTextToBool(const QString &text)
{
    // The words must match whole and are not trimmed: "TRUE" gives true, while " true" falls
    // through to the number test and gives empty.
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    // Any number is accepted: "0" and "0.0" give false, "2.5" and "-1" give true, and "" or "yes"
    // give empty.
    const double d = text.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return d != 0;
}

std::optional<int> SettingsTextToInt(const QString &text)
{
    bool ok = false;
    // The text is trimmed and read in base 10: " 12 " gives 12, while "1.5", "0x10" and values
    // beyond the range of int give empty.
    const int v = text.trimmed().toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return v;
}
