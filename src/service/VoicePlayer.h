#pragma once
// Plays a voice file for the voice messages page. The program plays through
// Qt Multimedia in the sound module (service/SoundModule.h); tests put a
// recording player in its place.

#include <QString>
#include <memory>

class QWidget;
namespace SoundModule {
class Player;
}

class VoicePlayer {
public:
    virtual ~VoicePlayer() = default;
    // Starts playing the WAV file `path`; when it can't be played, or there
    // is no sound device, a message over `parent` says so.
    virtual void play(const QString &path, QWidget *parent) = 0;
};

// The program's player (QSoundEffect on the default sound device), the sound
// module loaded at its first play.
class SoundEffectPlayer final : public VoicePlayer {
public:
    SoundEffectPlayer();
    ~SoundEffectPlayer() override;
    void play(const QString &path, QWidget *parent) override;

private:
    std::unique_ptr<SoundModule::Player> player_;
};
