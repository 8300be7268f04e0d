// The baseline of bench_startup: a bare Qt main window as any small program
// has it (a menu bar, a tool bar, a status bar and a table in the middle),
// linked with Qt Widgets only. It prints "painted" at its first paint and ends.

#include "FirstPaint.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTableWidget>
#include <QToolBar>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    FirstPaint firstPaint;
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare"));
    for (const char *title : {"File", "Edit", "Tools", "Window", "Help"}) {
        QMenu *menu = window.menuBar()->addMenu(QString::fromLatin1(title));
        for (int i = 0; i < 5; ++i)
            menu->addAction(QStringLiteral("Command %1").arg(i + 1));
    }
    QToolBar *tools = window.addToolBar(QStringLiteral("Tools"));
    for (QStyle::StandardPixmap icon :
         {QStyle::SP_DialogOpenButton, QStyle::SP_DialogSaveButton, QStyle::SP_BrowserReload})
        tools->addAction(window.style()->standardIcon(icon), QStringLiteral("Command"));
    window.statusBar()->showMessage(QStringLiteral("Ready"));
    auto *table = new QTableWidget(20, 8, &window);
    window.setCentralWidget(table);
    window.installEventFilter(&firstPaint);
    if (QScreen *screen = window.screen())
        window.setGeometry(screen->availableGeometry());
    window.showMaximized();
    return app.exec();
}
