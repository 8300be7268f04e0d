#pragma once
// What the program's browser windows share: one off-the-record web profile
// (nothing is kept on disk) and a page that asks its window's rule before it
// loads anything.
//
// Pages run their own scripts; the program runs none, fills no form and
// exposes no channel to them. Pages get no clipboard, no local files, no
// insecure content and no permission; certificate errors are never accepted;
// downloads are never saved: the page offers the address instead.

#include <QStyle>
#include <QUrl>
#include <QWebEnginePage>
#include <functional>

class QLabel;
class QToolBar;
class QToolButton;
class QWebEngineProfile;
class QWebEngineView;
class QWidget;

// Called in main() before the application object exists: the shared OpenGL
// contexts the web engine needs and, when the program runs as root (test
// machines), the web engine without its sandbox (logged once).
void PrepareWebEngine();

// The profile of every browser of the program, made at first use.
QWebEngineProfile *SharedWebProfile();

class GuardedWebPage : public QWebEnginePage {
    Q_OBJECT
public:
    // The window's rule: true lets the address load. It is asked for every
    // navigation: links, forms, redirects, frames and new windows.
    using Rule = std::function<bool(const QUrl &url)>;
    GuardedWebPage(Rule rule, QObject *parent = nullptr);

    // Loads `url` with a POST of `body` and the given content type.
    void post(const QUrl &url, const QByteArray &body, const QByteArray &contentType);

signals:
    // Every navigation the page was asked for, allowed or not.
    void navigationAttempted(const QUrl &url);
    // A refused navigation the window may ask the user about: the first one
    // of each page load (a page the program loads, or a new page the rule let
    // in); later tries of the same page are refused quietly, so a page that
    // keeps retrying raises one question. Emitted after the request has been
    // answered.
    void navigationRefused(const QUrl &url);
    // A download the page was asked for (never saved); emitted later too.
    void downloadOffered(const QUrl &url);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage *createWindow(WebWindowType type) override;
    QStringList chooseFiles(FileSelectionMode mode, const QStringList &oldFiles,
                            const QStringList &acceptedMimeTypes) override;
    // Script messages go nowhere (no console output, no dialogs about errors).
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message,
                                  int lineNumber, const QString &sourceID) override;

private:
    friend class PopupCatcher;
    // What a new window wanted to show: loaded here when the rule allows it.
    void takePopup(const QUrl &url);
    // Tells the window about a refused address, once per page load.
    void refuse(const QUrl &url);
    Rule rule_;
    bool refusalReported_ = false;
};

// A view of a guarded page, filling `parent`'s grid cell (0, 0) under any
// panel laid over it.
QWebEngineView *CreateGuardedView(QWidget *parent, GuardedWebPage *page);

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
// Back, forward or reload; nothing while there is no page.
void TriggerOnPage(QWebEnginePage *page, QWebEnginePage::WebAction action);
