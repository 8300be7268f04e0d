#pragma once
// A browser of the program as its window sees it. The web engine lives in a
// module of its own (libsolvarenko_webengine.so, beside the program), loaded
// in the background when the first browser is asked for (RequestBrowser,
// online/WebPage.h): the program starts without the engine's libraries. This header is all the two
// sides share; it names no class of the engine but by pointer.

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>

class QObject;
class QWebEnginePage;
class QWebEngineView;
class QWidget;

namespace BrowserEngine {

// What the browser asks its window and tells it. Every hook may be empty.
struct Hooks {
    // The window's rule: true lets a web address load. It is asked for every
    // navigation: links, forms, redirects, frames and new windows.
    std::function<bool(const QUrl &)> rule;
    // Frames inside the page, when set: true lets the frame load; a refused
    // frame is refused quietly.
    std::function<bool(const QUrl &)> frameRule;
    // Addresses that load without asking (the blank page).
    std::function<bool(const QUrl &)> isBlankPage;
    // A refused navigation the window may ask the user about: the first one
    // of each page load; called from the event loop, never inside the
    // engine's callback.
    std::function<void(const QUrl &)> navigationRefused;
    // A download the page was asked for (never saved), from the event loop.
    std::function<void(const QUrl &)> downloadOffered;
    std::function<void()> loadStarted;
    std::function<void(int progress)> loadProgress;
    std::function<void(bool ok)> loadFinished;
};

enum class Action { Back, Forward, Reload };

class Browser {
public:
    virtual ~Browser() = default;
    // The view (named as asked) and its page.
    virtual QWebEngineView *view() const = 0;
    virtual QWebEnginePage *page() const = 0;
    // The page's current address (empty before the first page).
    virtual QUrl url() const = 0;
    virtual void setUrl(const QUrl &url) = 0;
    // Loads `url` with a POST of `body` and the given content type.
    virtual void post(const QUrl &url, const QByteArray &body, const QByteArray &contentType) = 0;
    virtual void trigger(Action action) = 0;
};

// The module's entry points, found by their names. PrepareEngine starts the
// engine (its shared profile): the longest step on the GUI thread, called
// once, before the first browser, in a turn of the event loop of its own.
// MakeBrowser makes a browser that belongs to `owner` (deleted with it), its
// view filling `area`'s grid cell (0, 0) under any panel laid over it.
using PrepareEngine = void (*)();
using MakeBrowser = Browser *(*)(QObject *owner, QWidget *area, const QString &viewName,
                                 Hooks hooks);
inline constexpr char ModuleFile[] = "libsolvarenko_webengine.so";
inline constexpr char PrepareEntry[] = "solvarenko_prepare_engine";
inline constexpr char ModuleEntry[] = "solvarenko_make_browser";

} // namespace BrowserEngine
