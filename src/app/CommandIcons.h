#pragma once
// Icons of the commands that show only an icon: the desktop's icon by its
// standard freedesktop name where the theme has one, else our own drawing of
// the same command (app/icons/<name>.png).

#include <QIcon>

QIcon CommandIcon(const char *freedesktopName);

// One of our drawings (":/icons/<name>.png"), read at its first use.
QIcon DrawingIcon(const QString &path);
