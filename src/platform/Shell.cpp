/*
 * Both opening functions check their argument and then hand a URL to one shared opener. That
 * opener is QDesktopServices::openUrl by default, and setOpener can swap it.
 */
#include "platform/Shell.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

namespace {
Shell::Opener &opener()
{
    static Shell::Opener o = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    return o;
}
} // namespace

namespace Shell {

bool openFolder(const QString &folder)
{
    if (folder.isEmpty())
        return false;
    const QFileInfo info(folder);
    if (!info.isDir())
        return false;
    return opener()(QUrl::fromLocalFile(info.absoluteFilePath()));
}

bool openUrl(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    // The scheme is lowercased first, so "HTTPS" passes, while file: and any other scheme is
    // refused.
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return false;
    return opener()(url);
}

Opener setOpener(Opener o)
{
    Opener previous = std::move(opener());
    // An empty opener restores the default, so passing back the returned previous opener undoes
    // the swap.
    opener() =
        o ? std::move(o) : Opener([](const QUrl &url) { return QDesktopServices::openUrl(url); });
    return previous;
}

} // namespace Shell
