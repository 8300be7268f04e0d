#pragma once
// The help window: the maker's help pages in an embedded browser, starting
// from the platform's help landing page in the program's language. Closing it
// only hides it; the page and its history stay for the next show.

#include "platform/WindowPointer.h"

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

class TFormHelp : public QWidget {
    Q_OBJECT
public:
    // `languageUrlParameter` gives "lang=PL" or "lang=EN" for the language in force.
    explicit TFormHelp(std::function<QString()> languageUrlParameter, QWidget *parent = nullptr);
    ~TFormHelp() override;

    QToolBar *ToolBar3 = nullptr;
    QToolButton *ToolButton1 = nullptr, *ToolButton2 = nullptr, *ToolButton3 = nullptr,
                *goToHelpHome = nullptr, *OpenInBrowser = nullptr;
    QLabel *PanelBrowserInfo = nullptr;
    QProgressBar *BrowserProggressBar = nullptr;
    // Null until the browser is made, after the first show.
    QWebEngineView *WebBrowser = nullptr;

    void FormShow();
    void goToHelpHomeClick();
    void ToolButton1Click();
    void ToolButton2Click();
    void ToolButton3Click();
    void OpenInBrowserClick();
    // The navigation rule: true lets `url` load.
    bool WebBrowserBeforeNavigate2(const QUrl &url);
    void WebBrowserProgressChange(int progress, int maximum);
    void WebBrowserDocumentComplete();
    void ShowInternetState();

    QUrl currentUrl() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void navigationRefused(const QUrl &url);
    void offerDownload(const QUrl &url);

    std::function<QString()> languageUrlParameter_;
    std::unique_ptr<WindowBrowser> browser_;
    QWidget *browserArea_ = nullptr;
    bool firstShowDone_ = false;
    bool questionPending_ = false;
};

// The help window, set when it is created.
extern WindowPointer<TFormHelp> FormHelp;
