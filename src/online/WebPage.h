#pragma once
// What the program's browser windows share: the web engine's preparation,
// the browser made through the engine's module (online/BrowserEngine.h), and
// the pieces both browser windows are made of.

#include "online/BrowserEngine.h"

#include <QStyle>
#include <QUrl>
#include <functional>

class QLabel;
class QToolBar;
class QToolButton;
class QWidget;

// Called in main() before the application object exists: when the program
// runs as root (test machines), the web engine without its sandbox (logged
// once, at the first browser). The shared OpenGL contexts the engine needs
// come with the first browser.
void PrepareWebEngine();

// A window's browser, made at its first use on the program's shared
// off-the-record profile; blank pages load without asking.
//
// The first browser of the program loads the web engine's module off the GUI
// thread (with the OpenGL context the engine shares with the windows, where
// the platform can make one there): the window stays live and shows its
// loading line meanwhile. The engine is then started in a turn of the event
// loop of its own, each browser is made in another, and what the window asked
// for meanwhile (the last navigation) runs in the next. However many times a
// window asks while the engine loads, it gets one browser; a window gone
// before is not called.
class WindowBrowser {
public:
    // `made` is told the browser, or null when the engine can't be loaded.
    // `panel`, when given, is the window's information panel: kept over the
    // view, and saying why when the engine can't be loaded.
    WindowBrowser(QObject *owner, QWidget *area, QString viewName, BrowserEngine::Hooks hooks,
                  QLabel *panel, std::function<void(BrowserEngine::Browser *)> made);

    // Null until made (and when the engine can't be loaded).
    BrowserEngine::Browser *get() const { return browser_; }
    // Asked for and not made yet.
    bool loading() const { return requested_ && !done_; }
    // Runs `navigation` on the browser, asking for it first: at once when it
    // is made, else once it is (only the last one asked for meanwhile; none
    // when the engine can't be loaded).
    void navigate(std::function<void(BrowserEngine::Browser &)> navigation);

private:
    void made(BrowserEngine::MakeBrowser make, const QString &error);
    void showError() const;

    QObject *owner_;
    QWidget *area_;
    QString viewName_;
    BrowserEngine::Hooks hooks_;
    QLabel *panel_;
    std::function<void(BrowserEngine::Browser *)> made_;
    std::function<void(BrowserEngine::Browser &)> pending_;
    QString error_;                             // why the engine can't be loaded
    BrowserEngine::Browser *browser_ = nullptr; // a child of the owner
    bool requested_ = false;
    bool done_ = false;
};

// ---- Pieces both browser windows are made of ----
// An icon-only tool button: the theme's icon, else the style's.
QToolButton *AddBrowserButton(QToolBar *bar, const char *name, const char *themeIcon,
                              QStyle::StandardPixmap fallback);
// Gives `area` a one-cell grid and lays the information panel
// "PanelBrowserInfo" into it; the browser goes under it later.
QLabel *CreateBrowserInfoPanel(QWidget *area, const QString &text);
// Shows the panel with `text`, over the browser.
void ShowBrowserInfo(QLabel *panel, const QString &text);
// Asks whether the default browser should download `url`; Yes hands it over.
void OfferDownloadInDefaultBrowser(QWidget *parent, const QUrl &url);
