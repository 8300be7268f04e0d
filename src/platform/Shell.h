#pragma once
// Opening folders and web addresses with the desktop's default application
// (QDesktopServices); nothing goes through a command interpreter.

#include <QString>
#include <QUrl>
#include <functional>

namespace Shell {

// Opens a folder in the file manager, only when it exists. False otherwise.
bool openFolder(const QString &folder);
// Opens a web address (http/https only) in the default browser.
bool openUrl(const QUrl &url);

// Tests replace what actually opens an address; returns the previous opener.
using Opener = std::function<bool(const QUrl &)>;
Opener setOpener(Opener opener);

} // namespace Shell
