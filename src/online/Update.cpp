/*
 * Drives the update dialog and a helper thread. TCheckUpdate shows one tab page per update state,
 * with its tab bar hidden. Its buttons and the clickable download picture only switch pages, close
 * the window, and emit signals for other code to act on. The global CheckUpdate points at the
 * first live dialog and is cleared when that dialog is destroyed. TCheckUpdateThread runs its
 * callback on the application's thread through a blocking queued call, and deletes itself after
 * its run ends.
 */
#include "online/Update.h"

#include "ui_Update.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>

// The constructor sets this only when no dialog is already registered, and the destructor clears
// it only when it points at that dialog.
WindowPointer<TCheckUpdate> CheckUpdate;

TCheckUpdate::TCheckUpdate(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      ui(std::make_unique<Ui::TCheckUpdate>())
{
    ui->setupUi(this);
    PageControl = ui->PageControl;
    TabSheetSprawdz = ui->TabSheetSprawdz;
    TabSheetPobierzTeraz = ui->TabSheetPobierzTeraz;
    TabSheetPobieranie = ui->TabSheetPobieranie;
    TabSheetPobrano = ui->TabSheetPobrano;
    TabSheetAktualna = ui->TabSheetAktualna;
    TabSheetError = ui->TabSheetError;
    TabSheetCancelled = ui->TabSheetCancelled;
    TabSheetFileCorrupted = ui->TabSheetFileCorrupted;
    TabSheetInstalowanie = ui->TabSheetInstalowanie;
    TabSheetBrakZip = ui->TabSheetBrakZip;
    TabSheetSignatureUnavailable = ui->TabSheetSignatureUnavailable;
    TabSheetBadVersion = ui->TabSheetBadVersion;
    ProgressBar = ui->ProgressBar;
    RichEditVerInfo = ui->RichEditVerInfo;
    REUpdateFileReason = ui->REUpdateFileReason;
    RESignatureReason = ui->RESignatureReason;
    ImagePobierz = ui->ImagePobierz;
    LDownload = ui->LDownload;
    SBCloseWindow = ui->SBCloseWindow;
    SBAbortDownload = ui->SBAbortDownload;
    SBRestartApp = ui->SBRestartApp;
    SpeedButtonRestartUpdate = ui->SpeedButtonRestartUpdate;
    BZamknij = ui->BZamknij;
    BZamknij1 = ui->BZamknij1;
    BZamknij2 = ui->BZamknij2;
    BZamknij3 = ui->BZamknij3;
    BZamknij4 = ui->BZamknij4;
    BZamknij5 = ui->BZamknij5;
    BZamknij6 = ui->BZamknij6;

    // One page at a time: the tabs are never shown.
    PageControl->tabBar()->hide();
    ProgressBar->hide();
    // Shown with a reason only.
    REUpdateFileReason->hide();
    // Fixing the size after setupUi and the hides locks the window to the size the form defines.
    setFixedSize(size());

    // Each page's picture label gets a standard style icon at 48 by 48 pixels.
    const std::pair<QLabel *, QStyle::StandardPixmap> pictures[] = {
        {ui->ImageSprawdz, QStyle::SP_BrowserReload},
        {ImagePobierz, QStyle::SP_ArrowDown},
        {ui->ImagePobieranie, QStyle::SP_ArrowDown},
        {ui->ImagePobrano, QStyle::SP_DialogApplyButton},
        {ui->ImageAktualna, QStyle::SP_DialogApplyButton},
        {ui->ImageError, QStyle::SP_MessageBoxWarning},
        {ui->ImageCancelled, QStyle::SP_MessageBoxWarning},
        {ui->ImageFileCorrupted, QStyle::SP_MessageBoxCritical},
        {ui->ImageInstalowanie, QStyle::SP_BrowserReload},
        {ui->ImageBrakZip, QStyle::SP_MessageBoxCritical},
        {ui->ImageSignatureUnavailable, QStyle::SP_MessageBoxWarning},
        {ui->ImageBadVersion, QStyle::SP_MessageBoxWarning}};
    for (const auto &[label, icon] : pictures)
        label->setPixmap(style()->standardIcon(icon).pixmap(48, 48));
    // The texts read as part of the window, not as input fields.
    for (QTextEdit *t : findChildren<QTextEdit *>())
        t->viewport()->setAutoFillBackground(false);
    QFont link = LDownload->font();
    link.setUnderline(true);
    LDownload->setFont(link);
    ImagePobierz->setCursor(Qt::PointingHandCursor);
    // The filter turns clicks on the picture into the same action as the download button.
    ImagePobierz->installEventFilter(this);

    connect(LDownload, &QPushButton::clicked, this, &TCheckUpdate::ImagePobierzClick);
    connect(SBCloseWindow, &QPushButton::clicked, this, &TCheckUpdate::SBCloseWindowClick);
    connect(SBAbortDownload, &QPushButton::clicked, this, &TCheckUpdate::SBAbortDownloadClick);
    connect(SBRestartApp, &QPushButton::clicked, this,
            &TCheckUpdate::ButtonRestartApplicationClick);
    connect(SpeedButtonRestartUpdate, &QPushButton::clicked, this,
            &TCheckUpdate::SpeedButtonRestartUpdateClick);
    // All seven close buttons share one handler, which only closes the window.
    for (QPushButton *b :
         {BZamknij, BZamknij1, BZamknij2, BZamknij3, BZamknij4, BZamknij5, BZamknij6})
        connect(b, &QPushButton::clicked, this, &TCheckUpdate::BZamknij1Click);

    // FormCreate then switches to the check page, so the dialog opens on that page.
    PageControl->setCurrentWidget(TabSheetPobierzTeraz);
    if (!CheckUpdate.existing())
        CheckUpdate = this;
    FormCreate();
}

TCheckUpdate::~TCheckUpdate()
{
    if (CheckUpdate == this)
        CheckUpdate = nullptr;
}

QWidget *TCheckUpdate::ActivePage() const
{
    return PageControl->currentWidget();
}

void TCheckUpdate::SetActivePage(QWidget *page)
{
    PageControl->setCurrentWidget(page);
}

void TCheckUpdate::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The dialog is centred on its screen's available area each time it is shown.
    if (QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
}

bool TCheckUpdate::eventFilter(QObject *watched, QEvent *event)
{
    // A left-button release or double click on the picture starts the download. Returning true
    // keeps the label from handling it.
    if (watched == ImagePobierz
        && (event->type() == QEvent::MouseButtonRelease
            || event->type() == QEvent::MouseButtonDblClick)
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        ImagePobierzClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TCheckUpdate::FormCreate()
{
    SetActivePage(TabSheetSprawdz);
}

void TCheckUpdate::ImagePobierzClick()
{
    // A second click while the download page shows starts nothing new.
    if (ActivePage() == TabSheetPobieranie)
        return;
    SetActivePage(TabSheetPobieranie);
    emit downloadRequested();
}

void TCheckUpdate::SBCloseWindowClick()
{
    // The window closes first, then the signal is emitted. The abort button does the reverse,
    // emitting before it closes.
    close();
    emit closedUntilLater();
}

void TCheckUpdate::SBAbortDownloadClick()
{
    emit downloadAbortRequested();
    close();
}

void TCheckUpdate::BZamknij1Click()
{
    close();
}

void TCheckUpdate::SpeedButtonRestartUpdateClick()
{
    emit checkAgainRequested();
}

void TCheckUpdate::ButtonRestartApplicationClick()
{
    emit restartRequested();
}

// ---------------------------------------------------------------------------

TCheckUpdateThread::TCheckUpdateThread(Callback callback) : UpdateCallback(std::move(callback))
{
    // The thread starts at once and deletes itself after run() returns, so whoever creates it
    // keeps no pointer to free.
    connect(this, &QThread::finished, this, &QObject::deleteLater);
    start(QThread::LowestPriority);
}

TCheckUpdateThread::~TCheckUpdateThread()
{
    // Waiting in the destructor makes run() finish before the callback member is destroyed.
    wait();
}

void TCheckUpdateThread::run()
{
    // Waits until the GUI thread has made the call (or dropped it at exit).
    QMetaObject::invokeMethod(
        qApp, [this] { InvokeCallback(); }, Qt::BlockingQueuedConnection);
}

void TCheckUpdateThread::InvokeCallback()
{
    // An empty callback does nothing, and the thread simply ends.
    if (UpdateCallback)
        UpdateCallback();
}
