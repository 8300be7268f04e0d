#include "app/CommandIcons.h"

#include <QFile>
#include <QString>

QIcon CommandIcon(const char *freedesktopName)
{
    // The drawings live in the UI library: they are brought in by hand.
    [[maybe_unused]] static const bool drawingsLoaded = [] {
        Q_INIT_RESOURCE(CommandIcons);
        return true;
    }();
    const QString name = QString::fromLatin1(freedesktopName);
    const QString drawn = QStringLiteral(":/icons/%1.png").arg(name);
    Q_ASSERT_X(QFile::exists(drawn), "CommandIcon", "every command icon has a drawing of our own");
    return QIcon::fromTheme(name, QIcon(drawn));
}
