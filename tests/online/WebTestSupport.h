#pragma once
// What the browser tests share: the start of a test program with the web
// engine, the shell opener that records, and a page's state on loopback.

#include "online/WebPage.h"
#include "platform/Keyring.h"
#include "platform/Shell.h"

#include <QApplication>
#include <QWebEnginePage>
#include <QtTest>

// Web engine tests don't run in the sanitizer build: the engine's own
// allocator and threads are not instrumented and abort under AddressSanitizer.
#if defined(__SANITIZE_ADDRESS__)
#define SOLVARENKO_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SOLVARENKO_ASAN 1
#endif
#endif

#ifdef SOLVARENKO_ASAN
#define SKIP_WEB_ENGINE_UNDER_ASAN()                                                               \
    QSKIP("the web engine (Chromium) is not built for AddressSanitizer; these cases run in the "   \
          "plain build")
#else
#define SKIP_WEB_ENGINE_UNDER_ASAN()
#endif

#define WEB_TEST_MAIN(TestClass)                                                                   \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        PrepareWebEngine();                                                                        \
        QApplication app(argc, argv);                                                              \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }

// Records the addresses the program opens in the default browser.
class RecordingOpener {
public:
    RecordingOpener()
    {
        previous_ = Shell::setOpener([this](const QUrl &url) {
            opened.append(url);
            return true;
        });
    }
    ~RecordingOpener() { Shell::setOpener(previous_); }
    QList<QUrl> opened;

private:
    Shell::Opener previous_;
};

// A keyring that is not there: the password stays in the settings file.
class NoKeyring : public Keyring {
public:
    bool isAvailable() override { return false; }
    Result read(const QString &) override { return {}; }
    Result write(const QString &, const QString &) override { return {}; }
    Result remove(const QString &) override { return {}; }
};

inline constexpr int WebWaitMs = 20000;

// The requests of a server but the browser's own asks for a site icon.
template <typename Server> auto pagesAsked(const Server &server)
{
    auto asked = server.requests;
    asked.removeIf([](const auto &r) { return r.path == "/favicon.ico"; });
    return asked;
}

// Runs a script in the page (the program itself never does).
inline void runScript(QWebEnginePage *page, const QString &script)
{
    page->runJavaScript(script);
}
