#pragma once
// The web platform's page of the main window: a tool bar, the embedded
// browser and the information panel laid over it. The browser stays on the
// platform's pages; the login posts the stored credentials to the platform.
//
// The browser itself is made at the first navigation, so the page costs
// nothing until it is used.

#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class QToolBar;
class QToolButton;
class QWebEngineView;
class WindowBrowser;
class TSettings;

class TPlatformPage : public QWidget {
    Q_OBJECT
public:
    // `settings` gives the settings store the login reads (and may update,
    // when a password moves into the keyring).
    TPlatformPage(std::function<TSettings *()> settings, QWidget *parent = nullptr);
    ~TPlatformPage() override;

    QToolBar *ToolBar3 = nullptr;
    QToolButton *BtnBack = nullptr, *BtnNext = nullptr, *ButtonPageReload = nullptr,
                *ToolButtonHome = nullptr, *OpenInDefaultBrowser = nullptr,
                *SpeedButtonLogin = nullptr;
    QLabel *PanelBrowserInfo = nullptr;
    QProgressBar *BrowserProggressBar = nullptr;
    // Null until the browser is made, after the first navigation.
    QWebEngineView *WebBrowser = nullptr;

    void BtnBackClick();
    void BtnNextClick();
    void ButtonPageReloadClick();
    void ToolButtonHomeClick();
    void OpenInDefaultBrowserClick();
    // Logs in with the stored login and password (also the options window's).
    void LoginClick();
    // The navigation rule: true lets `url` load.
    bool WebBrowserBeforeNavigate2(const QUrl &url);
    void WebBrowserDownloadBegin();
    // Hides the panel while the internet answers; else says there's no connection.
    void ShowInternetState();
    // Navigates to `url` with a form-encoded POST of `body`.
    void WebPostData(const QUrl &url, const QByteArray &body);

    // The browser's current address (empty before the first page).
    QUrl currentUrl() const;

private:
    void navigationRefused();
    void offerDownload(const QUrl &url);

    std::function<TSettings *()> settings_;
    std::unique_ptr<WindowBrowser> browser_;
    QWidget *browserArea_ = nullptr;
    bool questionPending_ = false;
};
