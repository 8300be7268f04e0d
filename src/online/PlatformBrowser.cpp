/*
 * Builds the platform page: a tool bar, and an area where the information panel lies over the
 * embedded browser. The browser is a WindowBrowser that gets its hooks in the constructor, and its
 * view is kept in WebBrowser through the callback it is given. Each navigation goes through
 * WebBrowserBeforeNavigate2, which shows the progress bar, enables the history buttons and lets
 * only platform addresses load. A refused address or an offered download raises one modal question
 * at a time, guarded by questionPending_. The login reads the stored login and password (through
 * the keyring), builds the platform's login request and posts it to the browser.
 */
#include "online/PlatformBrowser.h"

#include "online/PlatformPassword.h"
#include "online/PlatformWeb.h"
#include "online/WebPage.h"
#include "platform/Keyring.h"
#include "platform/KeyringWaitDialog.h"
#include "platform/Prompts.h"
#include "platform/Shell.h"
#include "texts/ControlTexts.h"
#include "util/InternetCheck.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

TPlatformPage::TPlatformPage(std::function<TSettings *()> settings, QWidget *parent)
    : QWidget(parent), settings_(std::move(settings))
{
    setObjectName(QStringLiteral("PlatformPage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ToolBar3 = new QToolBar(this);
    ToolBar3->setObjectName(QStringLiteral("ToolBar3"));
    ToolBar3->setIconSize(QSize(24, 24));
    BtnBack = AddBrowserButton(ToolBar3, "BtnBack", "go-previous", QStyle::SP_ArrowBack);
    BtnNext = AddBrowserButton(ToolBar3, "BtnNext", "go-next", QStyle::SP_ArrowForward);
    ButtonPageReload =
        AddBrowserButton(ToolBar3, "ButtonPageReload", "view-refresh", QStyle::SP_BrowserReload);
    // These stay disabled until the first navigation reaches WebBrowserBeforeNavigate2, which
    // enables all three, even when the address is then refused.
    for (QToolButton *b : {BtnBack, BtnNext, ButtonPageReload})
        b->setEnabled(false);
    ToolBar3->addSeparator();
    ToolButtonHome =
        AddBrowserButton(ToolBar3, "ToolButtonHome", "go-home", QStyle::SP_DirHomeIcon);
    ToolBar3->addSeparator();
    OpenInDefaultBrowser = AddBrowserButton(ToolBar3, "OpenInDefaultBrowser",
                                            "internet-web-browser", QStyle::SP_DesktopIcon);
    SpeedButtonLogin = AddBrowserButton(ToolBar3, "SpeedButtonLogin", "dialog-password",
                                        QStyle::SP_DialogApplyButton);
    layout->addWidget(ToolBar3);

    // The browser and the panel share one cell; the panel lies on top.
    browserArea_ = new QWidget(this);
    browserArea_->setObjectName(QStringLiteral("BrowserArea"));
    // The panel is a label shown over the browser area. It carries the progress bar at its bottom,
    // and ShowBrowserInfo and ShowInternetState show it and hide it.
    PanelBrowserInfo = CreateBrowserInfoPanel(
        browserArea_, QStringLiteral("Przejdź do zAvizavady korzystając z menu"));
    auto *panelLayout = new QVBoxLayout(PanelBrowserInfo);
    panelLayout->addStretch();
    BrowserProggressBar = new QProgressBar(PanelBrowserInfo);
    BrowserProggressBar->setObjectName(QStringLiteral("BrowserProggressBar"));
    // A range of 0 to 0 turns the bar into a busy indicator with no percentage.
    BrowserProggressBar->setRange(0, 0);
    BrowserProggressBar->setTextVisible(false);
    BrowserProggressBar->setAccessibleName(QStringLiteral("BrowserProggressBar"));
    // The bar is shown when a load, reload or login post starts. Nothing in this file hides it
    // again.
    BrowserProggressBar->hide();
    panelLayout->addWidget(BrowserProggressBar);
    layout->addWidget(browserArea_, 1);

    connect(BtnBack, &QToolButton::clicked, this, &TPlatformPage::BtnBackClick);
    connect(BtnNext, &QToolButton::clicked, this, &TPlatformPage::BtnNextClick);
    connect(ButtonPageReload, &QToolButton::clicked, this, &TPlatformPage::ButtonPageReloadClick);
    connect(ToolButtonHome, &QToolButton::clicked, this, &TPlatformPage::ToolButtonHomeClick);
    connect(OpenInDefaultBrowser, &QToolButton::clicked, this,
            &TPlatformPage::OpenInDefaultBrowserClick);
    connect(SpeedButtonLogin, &QToolButton::clicked, this, &TPlatformPage::LoginClick);

    // Each hook forwards to a member of this page, so the browser's rule, refusals, downloads and
    // load events all end here.
    BrowserEngine::Hooks hooks;
    hooks.rule = [this](const QUrl &url) { return WebBrowserBeforeNavigate2(url); };
    hooks.navigationRefused = [this](const QUrl &) { navigationRefused(); };
    hooks.downloadOffered = [this](const QUrl &url) { offerDownload(url); };
    hooks.loadStarted = [this] { WebBrowserDownloadBegin(); };
    hooks.loadFinished = [this](bool) { ShowInternetState(); };
    // The last argument is called with the browser that was made, or with null. WebBrowser mirrors
    // its view, or is null.
    browser_ = std::make_unique<WindowBrowser>(
        this, browserArea_, QStringLiteral("WebBrowser"), std::move(hooks), PanelBrowserInfo,
        [this](BrowserEngine::Browser *made) { WebBrowser = made ? made->view() : nullptr; });
}

TPlatformPage::~TPlatformPage() = default;

QUrl TPlatformPage::currentUrl() const
{
    // Before a browser exists this gives an empty QUrl. PlatformAddressToOpen then turns that into
    // the landing page.
    return browser_->get() ? browser_->get()->url() : QUrl();
}

void TPlatformPage::BtnBackClick()
{
    if (BrowserEngine::Browser *b = browser_->get())
        b->trigger(BrowserEngine::Action::Back);
}

void TPlatformPage::BtnNextClick()
{
    if (BrowserEngine::Browser *b = browser_->get())
        b->trigger(BrowserEngine::Action::Forward);
}

void TPlatformPage::ButtonPageReloadClick()
{
    // The bar shows even when no browser exists yet and the trigger is skipped.
    BrowserProggressBar->show();
    if (BrowserEngine::Browser *b = browser_->get())
        b->trigger(BrowserEngine::Action::Reload);
}

void TPlatformPage::ToolButtonHomeClick()
{
    ShowBrowserInfo(PanelBrowserInfo, uiText(TxtLoadingPage));
    // navigate() is given the work to run on the browser, not a browser pointer. The landing page
    // address comes from the current base URL, so a test's replacement base applies.
    browser_->navigate([](BrowserEngine::Browser &b) { b.setUrl(PlatformWeb::LandingPageUrl()); });
}

void TPlatformPage::OpenInDefaultBrowserClick()
{
    // Any answer but Yes, including closing the question, leaves the default browser alone.
    if (askQuestion(this, uiText(TxtOpenInDefaultBrowser), Prompt::Yes | Prompt::No) != Prompt::Yes)
        return;
    // A login address carries the credentials: the landing page goes instead.
    Shell::openUrl(PlatformWeb::PlatformAddressToOpen(currentUrl()));
}

void TPlatformPage::LoginClick()
{
    // With no settings function, or one that returns null, login and password stay empty, and
    // BuildLoginRequest then reports Missing.
    TSettings *settings = settings_ ? settings_() : nullptr;
    QString login, password;
    if (settings) {
        login = PlatformPassword::ReadLogin(*settings);
        PlatformPassword::ReadResult read;
        {
            // The wait dialog lives only for the scope of the keyring read, so it is gone before
            // any error or information box appears.
            const KeyringWaitDialog wait(this);
            read = PlatformPassword::ReadPassword(*settings, keyring());
        }
        // When the keyring holds the password and does not give it, nothing is posted.
        if (read.failure) {
            showError(this, uiText(TxtKeyringReadFailed) + KeyringProblemText(*read.failure));
            return;
        }
        // A failed move into the keyring only informs: the password read from the settings file is
        // still used for this login.
        if (read.moveFailure)
            showInformation(this, KeyringPasswordInFileText(*read.moveFailure));
        password = read.password;
    }
    // Missing is checked before Unencodable. An empty login with a valid password reports Missing.
    const PlatformWeb::LoginRequestResult built = PlatformWeb::BuildLoginRequest(login, password);
    switch (built.problem) {
    case PlatformWeb::LoginProblem::Missing:
        showError(this, uiText(TxtPlatformLoginMissing));
        return;
    case PlatformWeb::LoginProblem::Unencodable:
        showError(this, uiText(TxtPlatformLoginUnencodable));
        return;
    case PlatformWeb::LoginProblem::None:
        break;
    }
    ShowBrowserInfo(PanelBrowserInfo, uiText(TxtLoadingPage));
    // No reload first: it would send the previous request again.
    BrowserProggressBar->show();
    WebPostData(built.request.url, built.request.body);
}

void TPlatformPage::WebPostData(const QUrl &url, const QByteArray &body)
{
    browser_->navigate([url, body](BrowserEngine::Browser &b) {
        // The content type comes from a default-built LoginRequest, so it always matches the type
        // BuildLoginRequest's request carries.
        b.post(url, body, PlatformWeb::LoginRequest{}.contentType);
    });
}

bool TPlatformPage::WebBrowserBeforeNavigate2(const QUrl &url)
{
    // This runs for every address the browser tries, allowed or not, before the rule's answer is
    // known.
    BrowserProggressBar->show();
    for (QToolButton *b : {BtnBack, BtnNext, ButtonPageReload})
        b->setEnabled(true);
    return PlatformWeb::IsPlatformAddress(url);
}

void TPlatformPage::navigationRefused()
{
    // The page reports one refusal per page load; a download offer may be open.
    if (questionPending_)
        return;
    // The flag is set for the length of the modal question. A refusal or download offer that
    // arrives while it is open returns at once and never stacks a second dialog.
    questionPending_ = true;
    const Prompt::Button answer = prompts().ask(
        this, Prompt::Kind::Information, uiText(TxtOnlyPlatformBrowsing), Prompt::Yes | Prompt::No);
    questionPending_ = false;
    if (answer == Prompt::Yes)
        Shell::openUrl(PlatformWeb::MakerHomePageUrl());
}

void TPlatformPage::offerDownload(const QUrl &url)
{
    if (questionPending_)
        return;
    questionPending_ = true;
    // The same flag is shared with navigationRefused, so only one question from either source is
    // on screen at a time.
    OfferDownloadInDefaultBrowser(this, url);
    questionPending_ = false;
}

void TPlatformPage::WebBrowserDownloadBegin()
{
    BrowserProggressBar->show();
}

void TPlatformPage::ShowInternetState()
{
    // This is called after every finished load, successful or not. The panel hides only when the
    // internet check reports a recent answer.
    if (IsInternetAvailableRecently())
        PanelBrowserInfo->hide();
    else
        ShowBrowserInfo(PanelBrowserInfo, QString::fromUtf16(TxtNoInternetConnection));
}
