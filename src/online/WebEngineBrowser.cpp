// The web engine module: the browsers of the program on one off-the-record
// profile (nothing is kept on disk), each page asking its window's rule before
// it loads anything. Built as a module of its own and loaded at the first
// browser (online/BrowserEngine.h); it links Qt and the engine only.
//
// Pages run their own scripts; the program runs none, fills no form and
// exposes no channel to them. Pages get no clipboard, no local files, no
// insecure content and no permission; certificate errors are never accepted;
// downloads are never saved: the page offers the address instead.

#include "online/BrowserEngine.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QTimer>
#include <QWebEngineDownloadRequest>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineHttpRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineRegisterProtocolHandlerRequest>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

using BrowserEngine::Hooks;

bool isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

class GuardedWebPage;
QWebEngineProfile *sharedWebProfile();

// The page of a new window a link or a script asked for: it never shows
// anything; its first address goes to the page that opened it.
class PopupCatcher : public QWebEnginePage {
public:
    explicit PopupCatcher(GuardedWebPage *owner);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool) override;

private:
    GuardedWebPage *owner_;
    bool done_ = false;
};

class GuardedWebPage : public QWebEnginePage {
public:
    GuardedWebPage(const Hooks &hooks, QObject *parent)
        : QWebEnginePage(sharedWebProfile(), parent), hooks_(hooks)
    {
        connect(this, &QWebEnginePage::featurePermissionRequested, this,
                [this](const QUrl &origin, Feature feature) {
                    setFeaturePermission(origin, feature, PermissionDeniedByUser);
                });
        connect(this, &QWebEnginePage::fullScreenRequested, this,
                [](QWebEngineFullScreenRequest request) { request.reject(); });
        connect(this, &QWebEnginePage::registerProtocolHandlerRequested, this,
                [](QWebEngineRegisterProtocolHandlerRequest request) { request.reject(); });
    }

    void offerDownload(const QUrl &url)
    {
        QTimer::singleShot(0, this, [this, url] {
            if (hooks_.downloadOffered)
                hooks_.downloadOffered(url);
        });
    }

    // What a new window wanted to show: loaded here when the rule allows it.
    void takePopup(const QUrl &url)
    {
        // Loaded from the event loop: the engine is still inside the new window's request.
        QTimer::singleShot(0, this, [this, url] {
            if (isBlank(url))
                return;
            if (allowed(url))
                setUrl(url);
            else
                refuse(url);
        });
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        if (!isMainFrame && hooks_.frameRule)
            return isBlank(url) || hooks_.frameRule(url);
        // A load the program asked for (the home button, the login) is the
        // user's own: its refusal is always reported.
        if (type == NavigationTypeTyped)
            refusalReported_ = false;
        if (isBlank(url))
            return true;
        if (allowed(url)) {
            if (isMainFrame)
                refusalReported_ = false; // a new page
            return true;
        }
        refuse(url);
        return false;
    }

    QWebEnginePage *createWindow(WebWindowType) override { return new PopupCatcher(this); }

    QStringList chooseFiles(FileSelectionMode, const QStringList &, const QStringList &) override
    {
        return {};
    }

    // Script messages go nowhere (no console output, no dialogs about errors).
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &, int,
                                  const QString &) override
    {
    }

private:
    bool isBlank(const QUrl &url) const { return hooks_.isBlankPage && hooks_.isBlankPage(url); }
    bool allowed(const QUrl &url) const
    {
        return isWebAddress(url) && hooks_.rule && hooks_.rule(url);
    }

    // Tells the window about a refused address, once per page load.
    void refuse(const QUrl &url)
    {
        if (refusalReported_)
            return;
        refusalReported_ = true;
        // Asking now would run a modal loop inside the engine's callback.
        QTimer::singleShot(0, this, [this, url] {
            if (hooks_.navigationRefused)
                hooks_.navigationRefused(url);
        });
    }

    Hooks hooks_;
    bool refusalReported_ = false;
};

PopupCatcher::PopupCatcher(GuardedWebPage *owner)
    : QWebEnginePage(sharedWebProfile(), owner), owner_(owner)
{
}

bool PopupCatcher::acceptNavigationRequest(const QUrl &url, NavigationType, bool)
{
    if (!done_) {
        done_ = true;
        owner_->takePopup(url);
        deleteLater();
    }
    return false;
}

QWebEngineProfile *sharedWebProfile()
{
    static QWebEngineProfile *profile = [] {
        // No storage name: off the record, nothing is written to disk.
        auto *p = new QWebEngineProfile(QCoreApplication::instance());
        p->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        p->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        p->setSpellCheckEnabled(false);
        QWebEngineSettings *s = p->settings();
        s->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
        s->setAttribute(QWebEngineSettings::JavascriptCanPaste, false);
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
        s->setAttribute(QWebEngineSettings::LocalStorageEnabled, true);
        s->setAttribute(QWebEngineSettings::AllowRunningInsecureContent, false);
        s->setAttribute(QWebEngineSettings::AllowGeolocationOnInsecureOrigins, false);
        s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
        s->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
        s->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, false);
        s->setAttribute(QWebEngineSettings::WebRTCPublicInterfacesOnly, true);
        s->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, false);
        s->setAttribute(QWebEngineSettings::ErrorPageEnabled, true);
        // Downloads are never saved: the page that asked offers the address.
        QObject::connect(p, &QWebEngineProfile::downloadRequested, p,
                         [](QWebEngineDownloadRequest *download) {
                             const QUrl url = download->url();
                             auto *page = dynamic_cast<GuardedWebPage *>(download->page());
                             download->cancel();
                             if (page)
                                 page->offerDownload(url);
                         });
        return p;
    }();
    return profile;
}

// A guarded page in its view. It belongs to its window; the page is its
// child, so the view (a child of the window's browser area, made earlier)
// goes before the page.
class GuardedBrowser final : public QObject, public BrowserEngine::Browser {
public:
    GuardedBrowser(QObject *owner, QWidget *area, const QString &viewName, const Hooks &hooks)
        : QObject(owner), page_(new GuardedWebPage(hooks, this)), view_(new QWebEngineView(area))
    {
        if (hooks.loadStarted)
            connect(page_, &QWebEnginePage::loadStarted, this, hooks.loadStarted);
        if (hooks.loadProgress)
            connect(page_, &QWebEnginePage::loadProgress, this, hooks.loadProgress);
        if (hooks.loadFinished)
            connect(page_, &QWebEnginePage::loadFinished, this, hooks.loadFinished);
        view_->setObjectName(viewName);
        view_->setPage(page_);
        view_->setContextMenuPolicy(Qt::NoContextMenu);
        if (auto *grid = qobject_cast<QGridLayout *>(area->layout()))
            grid->addWidget(view_, 0, 0);
        view_->lower();
    }

    QWebEngineView *view() const override { return view_; }
    QWebEnginePage *page() const override { return page_; }
    QUrl url() const override { return page_->url(); }
    void setUrl(const QUrl &url) override { page_->setUrl(url); }

    void post(const QUrl &url, const QByteArray &body, const QByteArray &contentType) override
    {
        QWebEngineHttpRequest request(url, QWebEngineHttpRequest::Post);
        request.setHeader("Content-Type", contentType);
        request.setPostData(body);
        page_->load(request);
    }

    void trigger(BrowserEngine::Action action) override
    {
        switch (action) {
        case BrowserEngine::Action::Back:
            page_->triggerAction(QWebEnginePage::Back);
            break;
        case BrowserEngine::Action::Forward:
            page_->triggerAction(QWebEnginePage::Forward);
            break;
        case BrowserEngine::Action::Reload:
            page_->triggerAction(QWebEnginePage::Reload);
            break;
        }
    }

private:
    GuardedWebPage *page_;
    QWebEngineView *view_;
};

} // namespace

extern "C" Q_DECL_EXPORT void solvarenko_prepare_engine()
{
    sharedWebProfile();
}

extern "C" Q_DECL_EXPORT BrowserEngine::Browser *
solvarenko_make_browser(QObject *owner, QWidget *area, const QString &viewName, Hooks hooks)
{
    return new GuardedBrowser(owner, area, viewName, hooks);
}
