#pragma once
// The update window and the thread that starts the check and the download.
//
// TCheckUpdate shows one page at a time (its page control's tabs are hidden);
// the main window's update handlers (online/UpdateCheck.cpp) choose the page.

#include "platform/WindowPointer.h"

#include <QDialog>
#include <QStringList>
#include <QThread>

#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTextEdit;
namespace Ui {
class TCheckUpdate;
}

class TCheckUpdate : public QDialog {
    Q_OBJECT
public:
    explicit TCheckUpdate(QWidget *parent = nullptr);
    ~TCheckUpdate() override;

    QTabWidget *PageControl = nullptr;
    QWidget *TabSheetSprawdz = nullptr;       // checking
    QWidget *TabSheetPobierzTeraz = nullptr;  // newer version offered
    QWidget *TabSheetPobieranie = nullptr;    // downloading
    QWidget *TabSheetPobrano = nullptr;       // package downloaded
    QWidget *TabSheetAktualna = nullptr;      // up to date
    QWidget *TabSheetError = nullptr;         // connection or manifest error
    QWidget *TabSheetCancelled = nullptr;     // download cancelled
    QWidget *TabSheetFileCorrupted = nullptr; // package damaged
    QWidget *TabSheetInstalowanie = nullptr;  // installing
    QWidget *TabSheetBrakZip = nullptr;       // unpacker missing
    // The package's signature can't be checked (RESignatureReason says why).
    QWidget *TabSheetSignatureUnavailable = nullptr;
    QWidget *TabSheetBadVersion = nullptr; // the server's version can't be read
    QProgressBar *ProgressBar = nullptr;
    QTextEdit *RichEditVerInfo = nullptr;
    QTextEdit *REUpdateFileReason = nullptr; // why the package is damaged, when known
    QTextEdit *RESignatureReason = nullptr;  // why the signature can't be checked
    QLabel *ImagePobierz = nullptr;
    QPushButton *LDownload = nullptr;
    QPushButton *SBCloseWindow = nullptr, *SBAbortDownload = nullptr, *SBRestartApp = nullptr,
                *SpeedButtonRestartUpdate = nullptr;
    QPushButton *BZamknij = nullptr, *BZamknij1 = nullptr, *BZamknij2 = nullptr,
                *BZamknij3 = nullptr, *BZamknij4 = nullptr, *BZamknij5 = nullptr,
                *BZamknij6 = nullptr;

    // The page shown, and putting the window on a page.
    QWidget *ActivePage() const;
    void SetActivePage(QWidget *page);

    // ---- Handlers ----
    void FormCreate();
    void ImagePobierzClick();
    void SBCloseWindowClick();
    void SBAbortDownloadClick();
    void BZamknij1Click();
    void SpeedButtonRestartUpdateClick();
    void ButtonRestartApplicationClick();

signals:
    // What the window's buttons ask of the window that checks for updates
    // (the main window, TMForm::AttachUpdateWindow).
    void downloadRequested();      // download the package offered
    void closedUntilLater();       // closed with the download left for later
    void downloadAbortRequested(); // end the download that runs
    void checkAgainRequested();    // check again
    void restartRequested();       // close the program and start the new one

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Ui::TCheckUpdate> ui;
};

// The modules an update package carries beside the program file: every one
// the program loads (platform/Module.h).
QStringList UpdateModuleFiles();

// The update window, set when it is created; made at its first use.
extern WindowPointer<TCheckUpdate> CheckUpdate;

// Hands one call to the GUI thread and ends; the thread deletes itself when
// done. The call runs once the GUI thread next serves queued calls.
class TCheckUpdateThread : public QThread {
    Q_OBJECT
public:
    using Callback = std::function<void()>;
    explicit TCheckUpdateThread(Callback callback);
    ~TCheckUpdateThread() override;

    Callback UpdateCallback;

protected:
    void run() override;

private:
    void InvokeCallback();
};
