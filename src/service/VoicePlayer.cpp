/*
 * Loads the sound module's player on the first play, keeps it for later plays, and turns each
 * problem the player reports into a warning that names the file.
 */
#include "service/VoicePlayer.h"

#include "platform/Module.h"
#include "platform/Prompts.h"
#include "service/SoundModule.h"

#include <QFileInfo>
#include <QPointer>
#include <QWidget>

SoundEffectPlayer::SoundEffectPlayer() = default;

SoundEffectPlayer::~SoundEffectPlayer() = default;

void SoundEffectPlayer::play(const QString &path, QWidget *parent)
{
    const QString name = QFileInfo(path).fileName();
    if (!player_) {
        QString error;
        const auto make = reinterpret_cast<SoundModule::MakePlayer>(
            ModuleEntry(SoundModule::ModuleFile, SoundModule::ModuleEntry, &error));
        // Nothing is kept when loading fails, so the next play tries to load the module again.
        if (!make) {
            showWarning(parent, QStringLiteral("Nie można odtworzyć pliku %1.").arg(name)
                                    + QLatin1Char('\n') + error);
            return;
        }
        player_.reset(make());
    }
    // The failed callback may run after play returns; QPointer then holds null instead of a
    // dangling pointer if the widget has been deleted.
    const QPointer<QWidget> owner(parent);
    const auto failed = [owner, name] {
        showWarning(owner, QStringLiteral("Nie można odtworzyć pliku %1.").arg(name));
    };
    switch (player_->play(path, failed)) {
    case SoundModule::Problem::NoSoundDevice:
        showWarning(parent, QStringLiteral("Brak urządzenia dźwiękowego: komunikatu nie można "
                                           "odtworzyć."));
        break;
    case SoundModule::Problem::CannotOpen:
        showWarning(parent, QStringLiteral("Nie można otworzyć pliku %1.").arg(name));
        break;
    case SoundModule::Problem::None:
        break;
    }
}
