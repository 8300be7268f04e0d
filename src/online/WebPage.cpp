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
#include <QToolBar>
#include <QToolButton>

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
// engine is loaded (which looks for it), so that the start does without it:
// under a display, making it takes about 100 ms.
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

} // namespace

void PrepareWebEngine()
{
    // The web engine's sandbox refuses to run as root.
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX")) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        sandboxTurnedOff() = true;
    }
}

BrowserEngine::Browser *CreateBrowser(QObject *owner, QWidget *area, const QString &viewName,
                                      BrowserEngine::Hooks hooks, QString *error)
{
    shareOpenGLContexts();
    const auto make = reinterpret_cast<BrowserEngine::MakeBrowser>(
        ModuleEntry(BrowserEngine::ModuleFile, BrowserEngine::ModuleEntry, error));
    if (!make)
        return nullptr;
    if (sandboxTurnedOff()) {
        sandboxTurnedOff() = false; // said once
        LogEvent(QStringLiteral("Web engine runs without its sandbox (program started as root)"));
    }
    hooks.isBlankPage = &PlatformWeb::IsBlankPage;
    return make(owner, area, viewName, std::move(hooks));
}

BrowserEngine::Browser *CreateBrowserUnderPanel(QObject *owner, QWidget *area, QLabel *panel,
                                                BrowserEngine::Hooks hooks)
{
    QString error;
    BrowserEngine::Browser *browser =
        CreateBrowser(owner, area, QStringLiteral("WebBrowser"), std::move(hooks), &error);
    if (browser)
        panel->raise();
    else
        ShowBrowserInfo(panel, error);
    return browser;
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
