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
#include <QToolBar>
#include <QToolButton>

#include <unistd.h>

namespace {

bool &sandboxTurnedOff()
{
    static bool off = false;
    return off;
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

BrowserEngine::Browser *CreateBrowser(QObject *owner, QWidget *area, const QString &viewName,
                                      BrowserEngine::Hooks hooks, QString *error)
{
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
