#pragma once
// The welder's voice messages: the files in the folder "sounds" of the
// working folder, their listing, the header of a WAV file and the slicing of
// its sound data into the welder's memory pages.
//
// A message is a WAV file with a companion text file of the same name and
// the extension "txt" (both matched without regard to case) that holds the
// message number, a full stop and the message's wording (Windows-1250).
// Message n fills the welder's memory pages n·84 − 83 to n·84 with the
// first 44352 bytes of the file's sound data, 528 bytes a page.

#include "link/CommandFrame.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace Voice {

inline constexpr int WavHeaderSize = 44;
inline constexpr int PageSize = 528;
inline constexpr int PagesPerMessage = 84;
inline constexpr int MessageDataSize = PageSize * PagesPerMessage; // 44352
// The last message whose pages have 16-bit numbers (780 · 84 = 65520).
inline constexpr int MessageNumberMax = 780;
// The sound the welder plays: PCM, one channel, 8000 samples a second,
// 16 bits a sample.
inline constexpr int WelderSoundFormat = 1; // PCM
inline constexpr int WelderChannels = 1;
inline constexpr int WelderSampleRate = 8000;
inline constexpr int WelderBitsPerSample = 16;
// How much of a companion file is read.
inline constexpr int CompanionSizeMax = 4096;

// The folder of the voice files, under the working folder.
QString SoundsFolder();

// ---- Listing ----

struct Companion {
    int number = 0;
    QString text;
};

// The companion's number (a whole number 1..MessageNumberMax before the
// first full stop) and text (after it, CR LF read as LF, one trailing line
// end dropped); nothing when the number is not one.
std::optional<Companion> ParseCompanion(const QByteArray &bytes);

// One row of the message list: "Nr", "Plik źródłowy", "Treść komunikatu", "Stan".
struct ListRow {
    QString number, file, text, state;
    bool operator==(const ListRow &) const = default;
};
inline const QString UnknownMessageText = QStringLiteral("komunikat nieznany");
inline const QString UnknownStateText = QStringLiteral("nieznany");

// The rows of the list below its header for the WAV files of `folder`,
// taken in the order of their names: message n in row n; a file without a
// readable companion or with a companion without a valid number puts
// "komunikat nieznany" into the row of its place in the listing. Where two
// files give the same number the later one is listed, and `sameNumber` (when
// given) gets a line naming both.
std::vector<ListRow> ListMessages(const QString &folder, QStringList *sameNumber = nullptr);

// ---- WAV header ----

struct WavHeader {
    QByteArray bytes; // exactly WavHeaderSize bytes when read
    QString error;    // why it could not be read, else empty
};
// The first 44 bytes of `path`; only those are read.
WavHeader ReadWavHeader(const QString &path);
// The header's fields one per line, or the error as the only line.
QStringList HeaderLines(const WavHeader &header);

// ---- Sound data ----

struct SoundData {
    QByteArray bytes;     // the first MessageDataSize bytes of its data chunk
    qint64 totalSize = 0; // all the sound data the file holds
    QString error;        // why there is nothing to program, else empty
};
// The sound data of `path` as one message carries it: the "data" chunk of a
// RIFF/WAVE file, wherever it stands among the chunks. A file that can't be
// read, is not a WAV of the welder's sound format or holds no sound data
// gives an error naming what is wrong.
SoundData LoadSoundData(const QString &path);
// The message's page `index` (0..PagesPerMessage - 1): PageSize bytes of
// `sound`, zeros where it is shorter.
QByteArray MessagePage(const QByteArray &sound, int index);

// ---- Pages ----

// The first and last welder page of message `number` (1..MessageNumberMax).
int FirstPage(int number);
int LastPage(int number);
// The frame that announces page `page` (a fresh one each time).
CommandFrame PageFrame(int page);
// "Strona P z N..." while page P goes out, "Strona P z N OK!" once it is in.
QString PageStateText(int page, int lastPage, bool done);

inline const QString ProgrammedText = QStringLiteral("Zaprogramowany");
inline const QString FailedText = QStringLiteral("Błąd!");
inline const QString StoppedText = QStringLiteral("Przerwano!");

} // namespace Voice
