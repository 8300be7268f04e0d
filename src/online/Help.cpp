/*
 * Runs the help window, an embedded browser with its own toolbar, info panel and progress bar. The
 * constructor wires the toolbar buttons to their slots. It also gives the WindowBrowser hooks that
 * send every navigation to WebBrowserBeforeNavigate2, refusals to navigationRefused, download
 * offers to offerDownload, and load events to the progress bar and info panel. The first show the
 * program asks for centres the window and opens the landing page; later shows only refresh the
 * title. navigationRefused and offerDownload share questionPending_, so only one question is open
 * at a time.
 */
#include "online/Help.h"

#include "online/PlatformWeb.h"
#include "online/WebPage.h"
#include "platform/Prompts.h"
#include "platform/Shell.h"
#include "texts/ControlTexts.h"
#include "util/InternetCheck.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

WindowPointer<TFormHelp> FormHelp;

namespace {

// With a hint, the hint becomes both the tooltip and the accessible name. Without one, the plain
// accessible text is used and no tooltip is set.
QToolButton *toolButton(QToolBar *bar, const char *name, const char *themeIcon,
                        QStyle::StandardPixmap fallback, const char16_t *hint,
                        const char *accessible)
{
    QToolButton *b = AddBrowserButton(bar, name, themeIcon, fallback);
    if (hint) {
        b->setToolTip(QString::fromUtf16(hint));
        b->setAccessibleName(QString::fromUtf16(hint));
    } else {
        b->setAccessibleName(QLatin1String(accessible));
    }
    return b;
}

} // namespace

TFormHelp::TFormHelp(std::function<QString()> languageUrlParameter, QWidget *parent)
    : QWidget(parent, Qt::Window), languageUrlParameter_(std::move(languageUrlParameter))
{
    // The newest instance takes the global pointer; the destructor clears it only while it still
    // points here.
    FormHelp = this;
    setObjectName(QStringLiteral("FormHelp"));
    setWindowTitle(uiText(TxtHelp));
    resize(900, 650);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ToolBar3 = new QToolBar(this);
    ToolBar3->setObjectName(QStringLiteral("ToolBar3"));
    ToolBar3->setIconSize(QSize(24, 24));
    ToolButton1 = toolButton(ToolBar3, "ToolButton1", "go-previous", QStyle::SP_ArrowBack,
                             TxtHelpHintBack, nullptr);
    ToolButton2 = toolButton(ToolBar3, "ToolButton2", "go-next", QStyle::SP_ArrowForward,
                             TxtHelpHintForward, nullptr);
    ToolBar3->addSeparator();
    // The reload button has no hint; its name tells what it does.
    ToolButton3 = toolButton(ToolBar3, "ToolButton3", "view-refresh", QStyle::SP_BrowserReload,
                             nullptr, "Reload");
    goToHelpHome = toolButton(ToolBar3, "goToHelpHome", "go-home", QStyle::SP_DirHomeIcon,
                              TxtHelpHintHome, nullptr);
    OpenInBrowser = toolButton(ToolBar3, "OpenInBrowser", "internet-web-browser",
                               QStyle::SP_DesktopIcon, TxtHelpHintOpenInBrowser, nullptr);
    ToolBar3->addSeparator();
    layout->addWidget(ToolBar3);

    browserArea_ = new QWidget(this);
    browserArea_->setObjectName(QStringLiteral("BrowserArea"));
    PanelBrowserInfo = CreateBrowserInfoPanel(browserArea_, QString::fromUtf16(TxtHelpPanelStart));
    layout->addWidget(browserArea_, 1);

    BrowserProggressBar = new QProgressBar(this);
    BrowserProggressBar->setObjectName(QStringLiteral("BrowserProggressBar"));
    BrowserProggressBar->setAccessibleName(QStringLiteral("BrowserProggressBar"));
    // A 0..0 range shows a busy bar with no fixed end until the first progress call sets a
    // maximum.
    BrowserProggressBar->setRange(0, 0);
    BrowserProggressBar->setTextVisible(false);
    layout->addWidget(BrowserProggressBar);

    connect(ToolButton1, &QToolButton::clicked, this, &TFormHelp::ToolButton1Click);
    connect(ToolButton2, &QToolButton::clicked, this, &TFormHelp::ToolButton2Click);
    connect(ToolButton3, &QToolButton::clicked, this, &TFormHelp::ToolButton3Click);
    connect(goToHelpHome, &QToolButton::clicked, this, &TFormHelp::goToHelpHomeClick);
    connect(OpenInBrowser, &QToolButton::clicked, this, &TFormHelp::OpenInBrowserClick);

    BrowserEngine::Hooks hooks;
    hooks.rule = [this](const QUrl &url) { return WebBrowserBeforeNavigate2(url); };
    hooks.navigationRefused = [this](const QUrl &url) { navigationRefused(url); };
    hooks.downloadOffered = [this](const QUrl &url) { offerDownload(url); };
    hooks.loadStarted = [this] { BrowserProggressBar->show(); };
    // Progress is passed against a maximum of 100, that is, as a percentage.
    hooks.loadProgress = [this](int progress) { WebBrowserProgressChange(progress, 100); };
    hooks.loadFinished = [this](bool) {
        WebBrowserDocumentComplete();
        ShowInternetState();
    };
    // The callback gets the made browser or null, so WebBrowser stays null until a browser exists
    // and also when none could be made.
    browser_ = std::make_unique<WindowBrowser>(
        this, browserArea_, QStringLiteral("WebBrowser"), std::move(hooks), PanelBrowserInfo,
        [this](BrowserEngine::Browser *made) { WebBrowser = made ? made->view() : nullptr; });
}

TFormHelp::~TFormHelp()
{
    if (FormHelp == this)
        FormHelp = nullptr;
}

QUrl TFormHelp::currentUrl() const
{
    // Returns an empty URL while there is no browser, which OpenInBrowserClick replaces with the
    // landing page.
    return browser_->get() ? browser_->get()->url() : QUrl();
}

void TFormHelp::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for example restoring a minimized
    // window. Only shows requested by the program run FormShow.
    if (!event->spontaneous())
        FormShow();
}

void TFormHelp::FormShow()
{
    // Runs on every show so the title follows the current text of TxtHelp.
    setWindowTitle(uiText(TxtHelp));
    if (firstShowDone_)
        return;
    firstShowDone_ = true;
    // Centres the window by moving it by the difference between the screen centre and its own
    // centre. For a 900x650 window, rect().center() is (449,324); with an available area of
    // 1920x1040 at the origin, whose centre is (960,520), the window moves to (511,196).
    if (QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    goToHelpHomeClick();
}

void TFormHelp::goToHelpHomeClick()
{
    // The notice stays until WebBrowserDocumentComplete hides it or replaces it with the
    // no-internet text.
    ShowBrowserInfo(PanelBrowserInfo, uiText(TxtLoadingPage));
    browser_->navigate([this](BrowserEngine::Browser &b) {
        // The language parameter is fetched at each navigation, so the home button uses the
        // language in force at the time.
        b.setUrl(PlatformWeb::HelpLandingPageUrl(languageUrlParameter_()));
    });
}

void TFormHelp::ToolButton1Click()
{
    if (BrowserEngine::Browser *b = browser_->get())
        b->trigger(BrowserEngine::Action::Back);
}

void TFormHelp::ToolButton2Click()
{
    if (BrowserEngine::Browser *b = browser_->get())
        b->trigger(BrowserEngine::Action::Forward);
}

void TFormHelp::ToolButton3Click()
{
    if (BrowserEngine::Browser *b = browser_->get())
        b->trigger(BrowserEngine::Action::Reload);
}

void TFormHelp::OpenInBrowserClick()
{
    if (prompts().ask(this, Prompt::Kind::Information, TxtOpenInDefaultBrowser.text(0),
                      Prompt::Yes | Prompt::No)
        != Prompt::Yes)
        return;
    QUrl url = currentUrl();
    // With no page or only a blank page, the landing page opens in the default browser instead.
    if (url.isEmpty() || PlatformWeb::IsBlankPage(url))
        url = PlatformWeb::HelpLandingPageUrl(languageUrlParameter_());
    Shell::openUrl(url);
}

bool TFormHelp::WebBrowserBeforeNavigate2(const QUrl &url)
{
    // Without recent internet every navigation is refused, and navigationRefused then shows the
    // error.
    if (!IsInternetAvailableRecently())
        return false;
    BrowserProggressBar->show();
    // Only the Allow category loads; every other category ends up in navigationRefused, which
    // decides what to offer.
    return PlatformWeb::HelpNavigationFor(url) == PlatformWeb::HelpNavigation::Allow;
}

void TFormHelp::navigationRefused(const QUrl &url)
{
    // Asked once at a time: frames of one page may be refused together.
    if (questionPending_)
        return;
    questionPending_ = true;
    if (!IsInternetAvailableRecently()) {
        showError(this, uiText(TxtHelpNeedsInternet));
        // Cleared before the early return so a later refusal can ask again.
        questionPending_ = false;
        return;
    }
    switch (PlatformWeb::HelpNavigationFor(url)) {
    case PlatformWeb::HelpNavigation::OfferDownload:
        // Cleared before the call because offerDownload checks the same flag and would otherwise
        // return at once.
        questionPending_ = false;
        offerDownload(url);
        return;
    case PlatformWeb::HelpNavigation::OfferHomePage:
        if (prompts().ask(this, Prompt::Kind::Information, QString::fromUtf16(TxtHelpOnlyHelpPages),
                          Prompt::Yes | Prompt::No)
            == Prompt::Yes)
            Shell::openUrl(PlatformWeb::MakerHomePageUrl());
        // Refreshes the progress bar and notice after the question, whatever the answer.
        ShowInternetState();
        break;
    case PlatformWeb::HelpNavigation::Refuse:
    // For Refuse the page is blocked and the user is not asked.
    case PlatformWeb::HelpNavigation::Allow:
        break;
    }
    questionPending_ = false;
}

void TFormHelp::offerDownload(const QUrl &url)
{
    if (questionPending_)
        return;
    // Set while the offer runs, so a second refusal or download offer arriving meanwhile is
    // dropped.
    questionPending_ = true;
    OfferDownloadInDefaultBrowser(this, url);
    ShowInternetState();
    questionPending_ = false;
}

void TFormHelp::WebBrowserProgressChange(int progress, int maximum)
{
    // -1 is treated as finished: the bar is shown full.
    if (progress == -1) {
        BrowserProggressBar->setMaximum(100);
        BrowserProggressBar->setValue(100);
    } else {
        BrowserProggressBar->setMaximum(maximum);
        BrowserProggressBar->setValue(progress);
    }
}

void TFormHelp::WebBrowserDocumentComplete()
{
    // When internet was recently available the loading notice goes away; otherwise it is replaced
    // by the no-internet text.
    if (IsInternetAvailableRecently())
        PanelBrowserInfo->hide();
    else
        ShowBrowserInfo(PanelBrowserInfo, uiText(TxtNoInternet));
}

void TFormHelp::ShowInternetState()
{
    // Only the progress bar is hidden here; the info panel is left to WebBrowserDocumentComplete.
    if (IsInternetAvailableRecently())
        BrowserProggressBar->hide();
    else
        ShowBrowserInfo(PanelBrowserInfo, uiText(TxtNoInternet));
}
