// The program's first browser, in the maximised main window on a display:
// from the platform page's home button to the first paint of its page,
// and the longest pause of the GUI thread meanwhile (a timer ticking every
// 5 ms on the GUI thread, the longest gap between two ticks, up to a second
// after the view's first paint). The view shows when its page has loaded (the
// page's panel lies over it until then); the page comes from a loopback
// server on a thread of its own, which also answers the internet check.
//
// The baseline is the first browser made the way the program made it before:
// the shared OpenGL context, the engine's module, the engine and the view,
// all at once on the GUI thread. Each run is a process of its own (the first
// browser comes once per process); baseline and program alternate.
//
//   bench_browser [rounds, default 8]

#include "BenchTables.h"
#include "BenchWindow.h"
#include "app/Application.h"
#include "app/Mainform.h"
#include "app/StartUp.h"
#include "online/PlatformBrowser.h"
#include "online/PlatformWeb.h"
#include "online/WebPage.h"
#include "platform/Module.h"
#include "util/InternetCheck.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QOpenGLContext>
#include <QProcess>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);

namespace {

// The engine's view is a QWebEngineView named "WebBrowser"; its first paint
// is that of the widget the engine draws the page in, a child of the view.
class ViewPaint final : public QObject {
public:
    std::function<void()> painted;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && painted) {
            auto *w = qobject_cast<QWidget *>(watched);
            for (QWidget *p = w; p; p = p->parentWidget())
                if (p->objectName() == QLatin1String("WebBrowser")) {
                    std::exchange(painted, {})();
                    break;
                }
        }
        return false;
    }
};

// Answers every request on a loopback port with one small page, on a thread
// of its own (not the GUI thread the figures are about).
quint16 servePage()
{
    const int server = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (server < 0 || ::bind(server, reinterpret_cast<sockaddr *>(&address), size) != 0
        || ::listen(server, 16) != 0
        || ::getsockname(server, reinterpret_cast<sockaddr *>(&address), &size) != 0) {
        std::fprintf(stderr, "no loopback port for the page\n");
        std::exit(1);
    }
    std::thread([server] {
        static const char page[] = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n"
                                   "Content-Length: 60\r\nConnection: close\r\n\r\n"
                                   "<html><head><title>landing</title></head><body>x</body></html>";
        for (;;) {
            const int client = ::accept(server, nullptr, nullptr);
            if (client < 0)
                return;
            char request[8192];
            if (::read(client, request, sizeof request) > 0
                && ::write(client, page, sizeof page - 1) < 0)
                std::fprintf(stderr, "the page was not sent\n");
            ::close(client);
        }
    }).detach();
    return ntohs(address.sin_port);
}

// The first browser as the program made it before, in one go.
void makeBrowserAtOnce(TPlatformPage *page)
{
    auto *context = new QOpenGLContext;
    context->setFormat(QSurfaceFormat::defaultFormat());
    context->create();
    qt_gl_set_global_share_context(context);
    const auto prepare = reinterpret_cast<BrowserEngine::PrepareEngine>(
        ModuleEntry(BrowserEngine::ModuleFile, BrowserEngine::PrepareEntry));
    const auto make = reinterpret_cast<BrowserEngine::MakeBrowser>(
        ModuleEntry(BrowserEngine::ModuleFile, BrowserEngine::ModuleEntry));
    if (!prepare || !make) {
        std::fprintf(stderr, "the web engine's module can't be loaded\n");
        std::exit(1);
    }
    prepare();
    // The page's panel as the program's page handles it.
    BrowserEngine::Hooks hooks;
    hooks.rule = [](const QUrl &) { return true; };
    hooks.loadFinished = [page](bool) { page->ShowInternetState(); };
    auto *area = page->findChild<QWidget *>(QStringLiteral("BrowserArea"));
    BrowserEngine::Browser *browser = make(page, area, QStringLiteral("WebBrowser"), hooks);
    page->PanelBrowserInfo->raise();
    browser->setUrl(PlatformWeb::LandingPageUrl());
}

int runCase(int &argc, char **argv, bool program)
{
    PrepareWebEngine();
    TApplication app(argc, argv);
    Paths::enterWorkingFolder();
    installPrompts(std::make_unique<bench::SilentPrompts>());
    const quint16 port = servePage();
    PlatformWeb::SetBaseUrl(QStringLiteral("http://127.0.0.1:%1").arg(port));
    SetInternetCheckTarget(InternetCheckTarget{QStringLiteral("127.0.0.1"), port});
    ApplicationWindows windows = CreateApplicationWindows();
    ShowMainWindow(windows);
    TMForm *main = windows.mainWindow.get();

    QElapsedTimer clock, gap;
    qint64 longest = 0;
    QByteArray pauses; // each over 100 ms, in their order
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    ticks.setInterval(5);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        longest = std::max(longest, gap.nsecsElapsed());
        if (gap.nsecsElapsed() > 100'000'000)
            pauses += QByteArray::number(double(gap.nsecsElapsed()) / 1e6, 'f', 0) + ' ';
        gap.restart();
    });
    ViewPaint viewPaint;
    app.installEventFilter(&viewPaint);

    // The platform page first (its own widgets, no browser), then a second
    // of quiet before the home button.
    main->HarvoquinONLINE1Click();
    QTimer::singleShot(1500, main, [&] {
        ticks.start();
        gap.start();
        clock.start();
        viewPaint.painted = [&] {
            const double shown = double(clock.nsecsElapsed()) / 1e6;
            QTimer::singleShot(1000, main, [&, shown] {
                longest = std::max(longest, gap.nsecsElapsed());
                std::printf("%.1f %.1f\n%s\n", shown, double(longest) / 1e6, pauses.constData());
                std::fflush(stdout);
                std::_Exit(0);
            });
        };
        if (program)
            main->platformPage()->ToolButtonHome->click();
        else
            makeBrowserAtOnce(main->platformPage());
    });
    QTimer::singleShot(60000, main, [] {
        std::fprintf(stderr, "the view was not painted within a minute\n");
        std::_Exit(1);
    });
    return app.exec();
}

} // namespace

int main(int argc, char **argv)
{
    if (!bench::drawOnDisplay(argv))
        return 1;
    if (argc >= 3 && QByteArrayView(argv[1]) == "--case")
        return runCase(argc, argv, QByteArrayView(argv[2]) == "program");

    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 8;
    const bench::PrivateHome home;
    const QString self = QString::fromLocal8Bit(argv[0]);
    // [case][figure]: time to shown, longest pause
    std::vector<double> figures[2][2];
    QByteArray pausesOfRuns;
    for (int r = 0; r < rounds; ++r)
        for (int c = 0; c < 2; ++c) {
            QProcess p;
            p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p.start(self, {QStringLiteral("--case"),
                           c == 0 ? QStringLiteral("baseline") : QStringLiteral("program")});
            p.waitForFinished(90000);
            const QList<QByteArray> lines = p.readAllStandardOutput().split('\n');
            const QList<QByteArray> out = lines.value(0).split(' ');
            if (out.size() != 2)
                continue;
            if (c == 1)
                pausesOfRuns += "  " + lines.value(1).trimmed() + '\n';
            figures[c][0].push_back(out[0].toDouble());
            figures[c][1].push_back(out[1].toDouble());
        }
    std::printf("platform %s, main window maximised, %d rounds alternated, medians, load "
                "average %s\n",
                bench::platformName().constData(), rounds, bench::loadAverage().constData());
    if (figures[0][0].empty() || figures[1][0].empty()) {
        std::fprintf(stderr, "%s did not show its view\n",
                     figures[0][0].empty() ? "the baseline" : "the program");
        return 1;
    }
    std::printf("%-48s %10s %10s %7s\n", "", "program", "baseline", "ratio");
    const char *names[2] = {"first browser: home button to page shown",
                            "longest pause of the GUI thread"};
    for (int f = 0; f < 2; ++f) {
        const double program = bench::median(figures[1][f]),
                     baseline = bench::median(figures[0][f]);
        std::printf("%-48s %7.1f ms %7.1f ms %7.2f\n", names[f], program, baseline,
                    program / baseline);
    }
    std::printf("runs: %zu program, %zu baseline; the program's pauses over 100 ms (ms, in "
                "their order), run by run:\n%s",
                figures[1][0].size(), figures[0][0].size(), pausesOfRuns.constData());
    return 0;
}
