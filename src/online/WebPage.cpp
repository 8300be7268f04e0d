#include "online/WebPage.h"

#include "online/PlatformWeb.h"
#include "platform/Module.h"
#include "platform/Prompts.h"
#include "platform/Shell.h"
#include "texts/Tekstyekranowe.h"
#include "util/EventLog.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QOpenGLContext>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <utility>
#include <vector>

#include <unistd.h>

#ifndef QT_NO_OPENGL
// Qt's own setter of the shared context (exported by Qt GUI, no public header).
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);
#endif

namespace {

bool &sandboxTurnedOff()
{
    static bool off = false;
    return off;
}

// The OpenGL context the web engine's pages share with the windows. Qt makes
// it with the application object when Qt::AA_ShareOpenGLContexts is set
// before; here it is made the same way at the first browser, before the
// engine is loaded (which looks for it), so that the start does without it.
// The first context loads the graphics driver: under a display, from 100 ms
// to over a second. (Made on another thread it would not spare the GUI
// thread: asking the platform whether it may be loads the driver there.)
void shareOpenGLContexts()
{
#ifndef QT_NO_OPENGL
    if (QOpenGLContext::globalShareContext())
        return;
    // Kept for the program's life, as the application's own would be.
    auto *context = new QOpenGLContext;
    context->setFormat(QSurfaceFormat::defaultFormat());
    context->create();
    qt_gl_set_global_share_context(context);
#endif
}

// Loads the web engine's module once for the program, on a thread of its
// own (the module's libraries and their static initialisers: a few hundred
// milliseconds), starts the engine, and hands each window that asked the
// maker of browsers, each in a turn of the event loop of its own. Lives as
// long as the program.
class EngineLoader : public QObject {
public:
    using Ready = std::function<void(BrowserEngine::MakeBrowser, const QString &error)>;

    static EngineLoader &instance()
    {
        static auto *loader = new EngineLoader;
        return *loader;
    }

    void request(QObject *owner, Ready ready)
    {
        switch (state_) {
        case State::Ready:
        case State::Failed:
            ready(make_, error_);
            return;
        case State::Loading:
            waiters_.push_back({owner, std::move(ready)});
            return;
        case State::Idle:
            break;
        }
        waiters_.push_back({owner, std::move(ready)});
        state_ = State::Loading;
        // After the window has drawn its loading line.
        QMetaObject::invokeMethod(
            this, [this] { load(); }, Qt::QueuedConnection);
    }

private:
    enum class State { Idle, Loading, Ready, Failed };
    struct Waiter {
        QPointer<QObject> owner;
        Ready ready;
    };

    void load()
    {
        shareOpenGLContexts();
        QThread *worker = QThread::create([this] {
            QString error;
            void *prepare =
                ModuleEntry(BrowserEngine::ModuleFile, BrowserEngine::PrepareEntry, &error);
            void *make =
                prepare ? ModuleEntry(BrowserEngine::ModuleFile, BrowserEngine::ModuleEntry, &error)
                        : nullptr;
            QMetaObject::invokeMethod(
                this, [this, prepare, make, error] { loaded(prepare, make, error); },
                Qt::QueuedConnection);
        });
        worker->setObjectName(QStringLiteral("WebEngineLoader"));
        connect(worker, &QThread::finished, worker, &QObject::deleteLater);
        worker->start();
    }

    void loaded(void *prepare, void *make, const QString &error)
    {
        if (make) {
            // The engine's start (its profile): one of the longest pauses it
            // leaves on the GUI thread, in a turn of its own.
            reinterpret_cast<BrowserEngine::PrepareEngine>(prepare)();
            make_ = reinterpret_cast<BrowserEngine::MakeBrowser>(make);
            state_ = State::Ready;
            if (sandboxTurnedOff()) {
                sandboxTurnedOff() = false; // said once
                LogEvent(QStringLiteral(
                    "Web engine runs without its sandbox (program started as root)"));
            }
        } else {
            error_ = error;
            state_ = State::Failed;
        }
        for (Waiter &w : std::exchange(waiters_, {}))
            if (QObject *owner = w.owner.data())
                QTimer::singleShot(0, owner,
                                   [ready = std::move(w.ready), this] { ready(make_, error_); });
    }

    State state_ = State::Idle;
    BrowserEngine::MakeBrowser make_ = nullptr;
    QString error_;
    std::vector<Waiter> waiters_;
};

} // namespace

void PrepareWebEngine()
{
    // The web engine's sandbox refuses to run as root.
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX")) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        sandboxTurnedOff() = true;
    }
}

WindowBrowser::WindowBrowser(QObject *owner, QWidget *area, QString viewName,
                             BrowserEngine::Hooks hooks, QLabel *panel,
                             std::function<void(BrowserEngine::Browser *)> made)
    : owner_(owner), area_(area), viewName_(std::move(viewName)), hooks_(std::move(hooks)),
      panel_(panel), made_(std::move(made))
{
    hooks_.isBlankPage = &PlatformWeb::IsBlankPage;
}

void WindowBrowser::navigate(std::function<void(BrowserEngine::Browser &)> navigation)
{
    if (browser_) {
        navigation(*browser_);
        return;
    }
    if (done_) {
        showError(); // the engine can't be loaded
        return;
    }
    pending_ = std::move(navigation);
    if (requested_)
        return;
    requested_ = true;
    EngineLoader::instance().request(owner_, [this](BrowserEngine::MakeBrowser make,
                                                    const QString &error) { made(make, error); });
}

void WindowBrowser::made(BrowserEngine::MakeBrowser make, const QString &error)
{
    done_ = true;
    error_ = error;
    if (make)
        browser_ = make(owner_, area_, viewName_, hooks_);
    if (browser_ && panel_)
        panel_->raise();
    if (!browser_)
        showError();
    if (made_)
        made_(browser_);
    if (browser_ && pending_)
        // In a turn of its own: the first page's start is the engine's next longest step.
        QTimer::singleShot(0, owner_, [this] {
            if (auto navigation = std::exchange(pending_, {}))
                navigation(*browser_);
        });
}

void WindowBrowser::showError() const
{
    if (panel_)
        ShowBrowserInfo(panel_, error_);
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
