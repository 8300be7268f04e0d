#include "online/WebPage.h"

#include "online/PlatformWeb.h"
#include "platform/Prompts.h"
#include "platform/Shell.h"
#include "texts/Tekstyekranowe.h"
#include "util/EventLog.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWebEngineDownloadRequest>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineHttpRequest>
#include <QWebEngineProfile>
#include <QWebEngineRegisterProtocolHandlerRequest>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <unistd.h>

namespace {

bool &sandboxTurnedOff()
{
    static bool off = false;
    return off;
}

bool isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

} // namespace

void PrepareWebEngine()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The web engine's sandbox refuses to run as root.
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX")) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        sandboxTurnedOff() = true;
    }
}

QWebEngineProfile *SharedWebProfile()
{
    static QWebEngineProfile *profile = [] {
        if (sandboxTurnedOff())
            LogEvent(
                QStringLiteral("Web engine runs without its sandbox (program started as root)"));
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
        QObject::connect(
            p, &QWebEngineProfile::downloadRequested, p, [](QWebEngineDownloadRequest *download) {
                const QUrl url = download->url();
                auto *page = qobject_cast<GuardedWebPage *>(download->page());
                download->cancel();
                if (page)
                    QTimer::singleShot(0, page, [page, url] { emit page->downloadOffered(url); });
            });
        return p;
    }();
    return profile;
}

// The page of a new window a link or a script asked for: it never shows
// anything; its first address goes to the page that opened it.
class PopupCatcher : public QWebEnginePage {
public:
    explicit PopupCatcher(GuardedWebPage *owner)
        : QWebEnginePage(SharedWebProfile(), owner), owner_(owner)
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool) override
    {
        if (!done_) {
            done_ = true;
            owner_->takePopup(url);
            deleteLater();
        }
        return false;
    }

private:
    GuardedWebPage *owner_;
    bool done_ = false;
};

GuardedWebPage::GuardedWebPage(Rule rule, QObject *parent)
    : QWebEnginePage(SharedWebProfile(), parent), rule_(std::move(rule))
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

void GuardedWebPage::post(const QUrl &url, const QByteArray &body, const QByteArray &contentType)
{
    QWebEngineHttpRequest request(url, QWebEngineHttpRequest::Post);
    request.setHeader("Content-Type", contentType);
    request.setPostData(body);
    load(request);
}

bool GuardedWebPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    // A load the program asked for (the home button, the login) is the
    // user's own: its refusal is always reported.
    if (type == NavigationTypeTyped)
        refusalReported_ = false;
    if (PlatformWeb::IsBlankPage(url))
        return true;
    emit navigationAttempted(url);
    if (isWebAddress(url) && rule_(url)) {
        if (isMainFrame)
            refusalReported_ = false; // a new page
        return true;
    }
    refuse(url);
    return false;
}

void GuardedWebPage::refuse(const QUrl &url)
{
    if (refusalReported_)
        return;
    refusalReported_ = true;
    // Asking now would run a modal loop inside the engine's callback.
    QTimer::singleShot(0, this, [this, url] { emit navigationRefused(url); });
}

QWebEnginePage *GuardedWebPage::createWindow(WebWindowType)
{
    return new PopupCatcher(this);
}

void GuardedWebPage::takePopup(const QUrl &url)
{
    // Loaded from the event loop: the engine is still inside the new window's request.
    QTimer::singleShot(0, this, [this, url] {
        if (PlatformWeb::IsBlankPage(url))
            return;
        emit navigationAttempted(url);
        if (isWebAddress(url) && rule_(url))
            setUrl(url);
        else
            refuse(url);
    });
}

QStringList GuardedWebPage::chooseFiles(FileSelectionMode, const QStringList &, const QStringList &)
{
    return {};
}

void GuardedWebPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &, int,
                                              const QString &)
{
}

QWebEngineView *CreateGuardedView(QWidget *parent, GuardedWebPage *page)
{
    auto *view = new QWebEngineView(parent);
    view->setObjectName(QStringLiteral("WebBrowser"));
    view->setPage(page);
    view->setContextMenuPolicy(Qt::NoContextMenu);
    if (auto *grid = qobject_cast<QGridLayout *>(parent->layout()))
        grid->addWidget(view, 0, 0);
    view->lower();
    return view;
}

QToolButton *AddBrowserButton(QToolBar *bar, const char *name, const char *themeIcon,
                              QStyle::StandardPixmap fallback)
{
    auto *b = new QToolButton(bar);
    b->setObjectName(QLatin1String(name));
    b->setIcon(QIcon::fromTheme(QLatin1String(themeIcon), bar->style()->standardIcon(fallback)));
    b->setAutoRaise(true);
    bar->addWidget(b);
    return b;
}

QLabel *CreateBrowserInfoPanel(QWidget *area, const QString &text)
{
    auto *grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    auto *panel = new QLabel(text, area);
    panel->setObjectName(QStringLiteral("PanelBrowserInfo"));
    panel->setAlignment(Qt::AlignCenter);
    panel->setAutoFillBackground(true);
    panel->setFrameShape(QFrame::StyledPanel);
    grid->addWidget(panel, 0, 0);
    return panel;
}

void ShowBrowserInfo(QLabel *panel, const QString &text)
{
    panel->setText(text);
    panel->show();
    panel->raise();
}

void OfferDownloadInDefaultBrowser(QWidget *parent, const QUrl &url)
{
    if (prompts().ask(parent, Prompt::Kind::Information, QString::fromUtf16(TxtHelpStartDownload),
                      Prompt::Yes | Prompt::No)
        == Prompt::Yes)
        Shell::openUrl(url);
}

void TriggerOnPage(QWebEnginePage *page, QWebEnginePage::WebAction action)
{
    if (page)
        page->triggerAction(action);
}
