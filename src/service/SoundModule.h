#pragma once
// The sound player as the voice messages page sees it. It plays through Qt
// Multimedia, kept in a module of its own (libsolvarenko_sound.so, beside the
// program) loaded at the first play (platform/Module.h): the program starts
// without the sound libraries. This header is all the two sides share.

#include <QString>
#include <functional>

namespace SoundModule {

// What stops a file from playing at once.
enum class Problem { None, NoSoundDevice, CannotOpen };

class Player {
public:
    virtual ~Player() = default;
    // Starts playing the WAV file `path` once it has loaded; a new file ends
    // the one playing. A file found unplayable while it loads calls `failed`.
    virtual Problem play(const QString &path, std::function<void()> failed) = 0;
};

// The module's one entry point, found by the name ModuleEntry.
using MakePlayer = Player *(*)();
inline constexpr char ModuleFile[] = "libsolvarenko_sound.so";
inline constexpr char ModuleEntry[] = "solvarenko_make_player";

} // namespace SoundModule
