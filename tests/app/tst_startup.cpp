#include "ScriptedPrompts.h"
#include "app/AboutBox.h"
#include "app/CommandIcons.h"
#include "app/Mainform.h"
#include "app/StartUp.h"
#include "dialogs/Kalendarz.h"
#include "dialogs/OknoPodgladu.h"
#include "link/HIDDevice.h"
#include "link/Klawiatura.h"
#include "link/WyszukiwanieZgrzewarki.h"
#include "link/ZwrotnicaDanych.h"
#include "online/Help.h"
#include "online/MapPanel.h"
#include "online/PlatformBrowser.h"
#include "online/Update.h"
#include "online/UpdateSignature.h"
#include "online/WebPage.h"
#include "records/PanelZgrzewu.h"
#include "reports/Opcje.h"
#include "reports/WaitInfoWindow.h"
#include "service/PanelSerwis.h"
#include "service/VoicePlayer.h"
#include "texts/ControlTexts.h"
#include "texts/Tekstyekranowe.h"
#include "transfers/PobieranieDanych.h"
#include "transfers/WybierzDaneDoPobrania.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTabBar>
#include <QTemporaryFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QToolButton>
#include <QtTest>

namespace {

// What a screen reader says for a widget.
QString accessibleName(QWidget *w)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->text(QAccessible::Name).trimmed() : QString();
}

bool isOperable(QWidget *w)
{
    return qobject_cast<QAbstractButton *>(w) || qobject_cast<QComboBox *>(w)
           || qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QCalendarWidget *>(w)
           || (qobject_cast<QLineEdit *>(w) && !qobject_cast<QComboBox *>(w->parentWidget())
               && !qobject_cast<QAbstractSpinBox *>(w->parentWidget()));
}

// Parts of composite Qt widgets (the calendar's own navigation, a table's
// corner button, a tab bar's scroll buttons) are Qt's own business.
bool insideQtComposite(QWidget *w)
{
    if (QByteArrayView(w->metaObject()->className()) == "QTableCornerButton")
        return true;
    for (QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<QCalendarWidget *>(p) || qobject_cast<QTabBar *>(p))
            return true;
    return false;
}

template <std::size_t N> QStringList namesOf(const std::array<ControlText, N> &table)
{
    QStringList names;
    for (const ControlText &t : table)
        names << QString::fromLatin1(t.name);
    names.removeDuplicates();
    return names;
}

// The windows made when first needed, made now (as their first use does).
void makeDeferredWindows()
{
    for (QWidget *w :
         std::initializer_list<QWidget *>{AboutBox, FormCalendar, FormKeypad, PanelSerwisowy,
                                          FormOpcje, FormHelp, CheckUpdate, FOknoPodgladu})
        QVERIFY(w);
    // The windows their callers ask for with the main window as owner.
    searchWindow(MForm);
    startDialog(MForm);
    formLoading(MForm);
    QVERIFY(MForm->platformPage());
    QVERIFY(MForm->DetailsPanel);
}

// Whether the process has mapped a library whose file name holds `name`.
bool libraryLoaded(const char *name)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}

// The text a screen-text table gives the control `name` in `language`.
template <std::size_t N>
QString tableText(const std::array<ControlText, N> &table, const char *name, int language)
{
    for (const ControlText &t : table)
        if (QByteArrayView(t.name) == name)
            return t.text.text(language);
    return {};
}

} // namespace

class TestStartUp : public QObject {
    Q_OBJECT
private slots:
    void windowsExistAndAreReachable()
    {
        ApplicationWindows w = CreateApplicationWindows();
        QCOMPARE(MForm, w.mainWindow.get());
        QCOMPARE(HID_Device, w.hidDevice.get());
        QCOMPARE(ZwrotnicaPortuDanych, w.dataPortSwitch.get());
        QCOMPARE(FPobieranieDanych, w.progressWindow.get());
        QVERIFY(!w.mainWindow->PlatformPage);

        // The windows not shown at start are made at their first use, once,
        // hidden and owned by the main window.
        const QList<std::pair<QString, std::function<QWidget *()>>> deferred = {
            {"AboutBox", [] { return AboutBox.existing(); }},
            {"FormCalendar", [] { return FormCalendar.existing(); }},
            {"FormKeypad", [] { return FormKeypad.existing(); }},
            {"PanelSerwisowy", [] { return PanelSerwisowy.existing(); }},
            {"FormOpcje", [] { return FormOpcje.existing(); }},
            {"FormHelp", [] { return FormHelp.existing(); }},
            {"CheckUpdate", [] { return CheckUpdate.existing(); }},
            {"FOknoPodgladu", [] { return FOknoPodgladu.existing(); }},
            {"FormStartPobierania", [] { return FormStartPobierania; }},
            {"Wyszukaj", [] { return Wyszukaj; }},
            {"FormLoading", [] { return FormLoading; }}};
        for (const auto &[name, existing] : deferred)
            QVERIFY2(!existing(), qPrintable(name + " is made at start"));
        makeDeferredWindows();
        for (const auto &[name, existing] : deferred) {
            QWidget *window = existing();
            QVERIFY2(window, qPrintable(name));
            QCOMPARE(window->objectName(), name);
            QCOMPARE(window->parentWidget(), w.mainWindow.get());
            QVERIFY(!window->isVisible());
        }
        QWidget *help = FormHelp;
        QCOMPARE(FormHelp.get(), help); // made once
    }

    // Our drawings are read when first drawn or measured, and then draw as
    // the files do: at every size, in every mode, in copies changed apart.
    void drawingIconsDrawAsTheirFiles_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("size");
        QTest::newRow("program, large") << QStringLiteral(":/icons/solvarenko.png") << 64;
        QTest::newRow("program, small") << QStringLiteral(":/icons/solvarenko.png") << 16;
        QTest::newRow("command") << QStringLiteral(":/icons/edit-delete.png") << 24;
    }
    void drawingIconsDrawAsTheirFiles()
    {
        QFETCH(QString, path);
        QFETCH(int, size);
        const QIcon drawing = DrawingIcon(path);
        const QIcon file(path);
        QVERIFY(!drawing.isNull());
        QCOMPARE(drawing.availableSizes(), file.availableSizes());
        QCOMPARE(drawing.actualSize(QSize(size, size)), file.actualSize(QSize(size, size)));
        for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Selected})
            QCOMPARE(drawing.pixmap(size, mode).toImage(), file.pixmap(size, mode).toImage());

        QImage painted(size, size, QImage::Format_ARGB32_Premultiplied);
        QImage expected = painted;
        for (auto [icon, image] : {std::pair{&drawing, &painted}, std::pair{&file, &expected}}) {
            image->fill(Qt::transparent);
            QPainter painter(image);
            icon->paint(&painter, image->rect());
        }
        QCOMPARE(painted, expected);

        QIcon changed = drawing;
        QPixmap red(8, 8);
        red.fill(Qt::red);
        changed.addPixmap(red);
        QVERIFY(changed.availableSizes().contains(QSize(8, 8)));
        QVERIFY(!drawing.availableSizes().contains(QSize(8, 8)));
    }

    // The window shown at start makes nothing it does not show: the details
    // panel comes at its first use, the web engine, the sound player and the
    // signature check with their modules at theirs.
    void startMakesOnlyWhatIsShown()
    {
        ApplicationWindows w = CreateApplicationWindows();
        ShowMainWindow(w);
        QVERIFY(QTest::qWaitForWindowExposed(w.mainWindow.get()));
        QVERIFY(!w.mainWindow->DetailsPanel.existing());
        makeDeferredWindows();
        for (const char *library :
             {"libQt6WebEngine", "libsolvarenko_webengine", "libQt6Multimedia",
              "libsolvarenko_sound", "libcrypto.so", "libsolvarenko_signature"})
            QVERIFY2(!libraryLoaded(library), library);

        // A package checked against a key: the module comes and says no.
        QTemporaryFile package;
        QVERIFY(package.open());
        package.write("package");
        package.close();
        const SignatureCheck check = VerifyPackageSignature(
            package.fileName(), QStringLiteral("2.3"), QByteArray(Ed25519SignatureSize, 's'),
            QByteArray(Ed25519PublicKeySize, 'k'));
        QVERIFY(!check.ok);
        QVERIFY2(!check.reason.contains(QStringLiteral("not available")), qPrintable(check.reason));
        QVERIFY(libraryLoaded("libsolvarenko_signature"));

        ScriptedPrompts *prompts = nullptr;
        const auto guard = ScriptedPrompts::install(prompts);
        SoundEffectPlayer player;
        player.play(QStringLiteral("/nonexistent/voice.wav"), w.mainWindow.get());
        QVERIFY(libraryLoaded("libsolvarenko_sound"));
        // No sound device or no file: either way the user is told.
        QCOMPARE(prompts->asked.size(), 1);

#if defined(__SANITIZE_ADDRESS__)
        QSKIP("the web engine (Chromium) is not built for AddressSanitizer");
#endif
        // The map's first load makes its browser on the engine.
        w.mainWindow->PanelMap->load(QUrl(QStringLiteral("about:blank")));
        QTRY_VERIFY_WITH_TIMEOUT(w.mainWindow->PanelMap->page(), 20000);
        QVERIFY(libraryLoaded("libsolvarenko_webengine"));
        QVERIFY(libraryLoaded("libQt6WebEngineCore"));
        QVERIFY(w.mainWindow->PanelMap->findChild<QWidget *>("WebBrowserMap"));
    }

    // The report view, hidden at start, takes its columns when first shown:
    // a report put in while it was hidden shows in the fixed font, unwrapped.
    void reportViewTakesItsLayoutWhenShown()
    {
        ApplicationWindows w = CreateApplicationWindows();
        ShowMainWindow(w);
        QVERIFY(QTest::qWaitForWindowExposed(w.mainWindow.get()));
        QTextEdit *view = w.mainWindow->Pulpit;
        QVERIFY(view->isHidden());
        const QString line = QString(400, u'x');
        view->setPlainText(line + u'\n' + line);
        view->show();
        QCOMPARE(view->lineWrapMode(), QTextEdit::NoWrap);
        QCOMPARE(view->font().family(),
                 QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
        QCOMPARE(view->document()->defaultFont().family(), view->font().family());
        QVERIFY(view->document()->size().width() > view->viewport()->width());
        QCOMPARE(view->document()->firstBlock().layout()->lineCount(), 1);
    }

    // A window made late is in the state it would have had from the start:
    // the options window in the language chosen since.
    void deferredWindowsTakeTheStateOfTheirTime_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("Polish") << 0;
        QTest::newRow("English") << 1;
    }
    void deferredWindowsTakeTheStateOfTheirTime()
    {
        QFETCH(int, language);
        ApplicationWindows w = CreateApplicationWindows();
        w.mainWindow->UiLanguage = language;
        w.mainWindow->ApplyLanguageTexts();
        QVERIFY(!FormOpcje.existing());
        QCOMPARE(FormOpcje->windowTitle(), MenuMainTexts[4].text(language));

        // The update window: on its check page, in the language, its buttons
        // bound to the main window.
        QVERIFY(!CheckUpdate.existing());
        QCOMPARE(CheckUpdate->windowTitle(), tableText(UpdateWindowTexts, "CheckUpdate", language));
        QCOMPARE(CheckUpdate->ActivePage(), CheckUpdate->TabSheetSprawdz);
        QVERIFY(w.mainWindow->SBNowaWersja->isHidden());
        emit CheckUpdate->closedUntilLater();
        QVERIFY(!w.mainWindow->SBNowaWersja->isHidden());

        // The platform page: made when its page is first shown, with its hints.
        QVERIFY(!w.mainWindow->PlatformPage);
        w.mainWindow->HarvoquinONLINE1Click();
        QCOMPARE(w.mainWindow->MainPageControl->currentWidget(), w.mainWindow->TabSheet2);
        TPlatformPage *page = w.mainWindow->PlatformPage;
        QVERIFY(page);
        QCOMPARE(page->parentWidget(), w.mainWindow->TabSheet2);
        QCOMPARE(page->SpeedButtonLogin->toolTip(),
                 tableText(MainToolBarTexts, "SpeedButtonLogin", language));
        QCOMPARE(w.mainWindow->platformPage(), page); // made once

        // The weld details panel: in its place, in the language, the current
        // and resistance ranges hidden.
        QVERIFY(!w.mainWindow->DetailsPanel.existing());
        TPanelZgrzewu *panel = w.mainWindow->DetailsPanel;
        QVERIFY(panel);
        QCOMPARE(w.mainWindow->DetailsPanel.get(), panel); // made once
        QCOMPARE(panel->parentWidget(), w.mainWindow->PanelZgrzewu);
        QVERIFY(w.mainWindow->PanelZgrzewu->isHidden());
        QCOMPARE(panel->findChild<QLabel *>("LOperatorName")->text(),
                 tableText(DetailsPanelTexts, "LOperatorName", language));
        QCOMPARE(panel->findChild<QTabWidget *>("PageControl1")->tabText(3),
                 language == 0 ? QStringLiteral("Filtrowanie danych")
                               : QStringLiteral("Data filtering"));
        for (const char *range : {"LDopuszczalnyPradZgrzewania", "LRezystancja"})
            QVERIFY2(panel->findChild<QWidget *>(range)->isHidden(), range);
    }

    // The names the program looks controls up by at run time (the screen-text
    // tables, and the few controls one window reaches in another) all name
    // controls that exist, in every window this build has.
    void namesLookedUpAtRunTimeResolve()
    {
        ApplicationWindows w = CreateApplicationWindows();
        makeDeferredWindows();
        const QList<std::pair<QString, QStringList>> lookups = {
            {"MForm", namesOf(MainToolBarTexts) + namesOf(DetailsPanelTexts)
                          + QStringList{"LDopuszczalnyPradZgrzewania", "LRezystancja"}},
            {"FormCalendar", namesOf(CalendarTexts)},
            {"CheckUpdate", namesOf(UpdateWindowTexts)},
            {"FormOpcje", namesOf(OptionsWindowTexts) + QStringList{"Tree", "PageControl"}},
            {"PanelSerwisowy", {"Memo1", "PageControl1", "ToolBar1"}},
        };
        // Every window and control looked up by name is in this build.
        const QStringList notInThisBuild;
        const QStringList controlsNotInThisBuild;
        QStringList missing;
        for (const auto &[window, names] : lookups) {
            QWidget *root = window == "MForm" ? w.mainWindow.get() : FindWindow(window);
            if (!root) {
                QVERIFY2(notInThisBuild.contains(window), qPrintable(window));
                continue;
            }
            QVERIFY2(!notInThisBuild.contains(window), qPrintable(window + " is built now"));
            for (const QString &name : names)
                if (!FindControl(root, name))
                    missing << window + "." + name;
        }
        QCOMPARE(missing, controlsNotInThisBuild);
    }

    // A button that shows only an icon shows one: the theme's, or our own drawing.
    void iconOnlyButtonsShowTheirIcon()
    {
        ApplicationWindows w = CreateApplicationWindows();
        makeDeferredWindows();
        QStringList blank;
        for (QWidget *top : QApplication::topLevelWidgets())
            for (QToolButton *b : top->findChildren<QToolButton *>()) {
                // Qt's own buttons and the main window's hidden result button aside.
                if (!b->text().isEmpty() || b->objectName().startsWith("qt_")
                    || insideQtComposite(b) || b->objectName() == "BPobierzRejKonfZgrzewarki")
                    continue;
                if (b->icon().pixmap(24).isNull())
                    blank << b->objectName();
            }
        QVERIFY2(blank.isEmpty(), qPrintable(blank.join(", ")));
    }

    // Screen readers and UI automation find every control a person uses: by
    // its caption, or by its hint where it shows only an icon.
    void everyControlHasAnAccessibleName_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("Polish") << 0;
        QTest::newRow("English") << 1;
    }
    void everyControlHasAnAccessibleName()
    {
        QFETCH(int, language);
        ApplicationWindows w = CreateApplicationWindows();
        makeDeferredWindows();
        w.mainWindow->UiLanguage = language;
        w.mainWindow->ApplyLanguageTexts();
        QStringList unnamed;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            QList<QWidget *> widgets = top->findChildren<QWidget *>();
            widgets.prepend(top);
            for (QWidget *c : widgets) {
                if (!isOperable(c) || insideQtComposite(c) || c->objectName().startsWith("qt_"))
                    continue;
                if (accessibleName(c).isEmpty())
                    unnamed << QStringLiteral("%1 (%2 in %3)")
                                   .arg(c->objectName(), c->metaObject()->className(),
                                        top->objectName());
            }
        }
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
    }
};

int main(int argc, char *argv[])
{
    PrepareWebEngine(); // as main() does: a browser may be made here
    QApplication app(argc, argv);
    TestStartUp test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_startup.moc"
