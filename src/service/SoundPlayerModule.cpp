// The sound module: voice files played with QSoundEffect on the default
// sound device. Built as a module of its own and loaded at the first play
// (service/SoundModule.h); it links Qt Multimedia only.

#include "service/SoundModule.h"

#include <QAudioDevice>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

#include <memory>

namespace {

class EffectPlayer final : public SoundModule::Player {
public:
    SoundModule::Problem play(const QString &path, std::function<void()> failed) override
    {
        effect_.reset(); // a new file ends the one playing
        if (QMediaDevices::audioOutputs().isEmpty())
            return SoundModule::Problem::NoSoundDevice;
        if (!QFileInfo(path).isReadable())
            return SoundModule::Problem::CannotOpen;
        effect_ = std::make_unique<QSoundEffect>();
        QSoundEffect *effect = effect_.get();
        // Plays once it has loaded, or says it can't.
        QObject::connect(effect, &QSoundEffect::statusChanged, effect, [effect, failed] {
            if (effect->status() == QSoundEffect::Ready)
                effect->play();
            else if (effect->status() == QSoundEffect::Error && failed)
                failed();
        });
        effect->setSource(QUrl::fromLocalFile(path));
        return SoundModule::Problem::None;
    }

private:
    std::unique_ptr<QSoundEffect> effect_; // the file playing, if any
};

} // namespace

extern "C" Q_DECL_EXPORT SoundModule::Player *solvarenko_make_player()
{
    return new EffectPlayer;
}
