#include "service/VoicePlayer.h"

#include "platform/Prompts.h"

#include <QAudioDevice>
#include <QFileInfo>
#include <QMediaDevices>
#include <QPointer>
#include <QSoundEffect>
#include <QUrl>
#include <QWidget>

// One file: plays once it has loaded, or says why it can't.
class SoundEffectPlayer::Effect : public QSoundEffect {
public:
    Effect(const QString &path, QWidget *parent)
        : parent_(parent), name_(QFileInfo(path).fileName())
    {
        connect(this, &QSoundEffect::statusChanged, this, [this] {
            if (status() == QSoundEffect::Ready)
                QSoundEffect::play();
            else if (status() == QSoundEffect::Error)
                showWarning(parent_, QStringLiteral("Nie można odtworzyć pliku %1.").arg(name_));
        });
        setSource(QUrl::fromLocalFile(path));
    }

private:
    QPointer<QWidget> parent_;
    QString name_;
};

SoundEffectPlayer::SoundEffectPlayer() = default;

SoundEffectPlayer::~SoundEffectPlayer() = default;

void SoundEffectPlayer::play(const QString &path, QWidget *parent)
{
    effect_.reset(); // a new file ends the one playing
    if (QMediaDevices::audioOutputs().isEmpty()) {
        showWarning(parent, QStringLiteral("Brak urządzenia dźwiękowego: komunikatu nie można "
                                           "odtworzyć."));
        return;
    }
    if (!QFileInfo(path).isReadable()) {
        showWarning(parent,
                    QStringLiteral("Nie można otworzyć pliku %1.").arg(QFileInfo(path).fileName()));
        return;
    }
    effect_ = std::make_unique<Effect>(path, parent);
}
