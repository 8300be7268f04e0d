#pragma once
// What the program's browser windows share: the web engine's preparation,
// the browser made through the engine's module (online/BrowserEngine.h), and
// the pieces both browser windows are made of.

#include "online/BrowserEngine.h"

#include <QStyle>
#include <QUrl>

class QLabel;
class QToolBar;
class QToolButton;
class QWidget;

// Called in main() before the application object exists: when the program
// runs as root (test machines), the web engine without its sandbox (logged
// once, at the first browser). The shared OpenGL contexts the engine needs
// come with the first browser.
void PrepareWebEngine();

// A browser for a window (see BrowserEngine::MakeBrowser), on the program's
// shared off-the-record profile; blank pages load without asking. The first
// call shares the windows' OpenGL contexts and loads the web engine's module. Null when the module
// can't be loaded: `error` then says why (also logged).
BrowserEngine::Browser *CreateBrowser(QObject *owner, QWidget *area, const QString &viewName,
                                      BrowserEngine::Hooks hooks, QString *error = nullptr);

// ---- Pieces both browser windows are made of ----
// The browser "WebBrowser" of a window under its information panel, which
// stays on top; when the engine can't be loaded the panel says why.
BrowserEngine::Browser *CreateBrowserUnderPanel(QObject *owner, QWidget *area, QLabel *panel,
                                                BrowserEngine::Hooks hooks);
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
