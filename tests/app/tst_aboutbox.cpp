// The About box, opened from the Help menu of the main window.

#include "ScriptedPrompts.h"
#include "app/AboutBox.h"
#include "app/Mainform.h"
#include "platform/Paths.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

// Tests the About box opened through the main window's menu: its version line follows the form's
// interface language, and its fixed controls are set up as expected.
class TestAboutBox : public QObject {
    Q_OBJECT

    // Opens the box from the menu, as the user does; returns the version line
    // it showed.
    static QString openFromMenu(TMForm &form, TAboutBox &box)
    {
        QString shown;
        // The check and the OK click are queued on the event loop so they run while the box is
        // shown; the click closes it and lets trigger() return with the captured version line.
        QTimer::singleShot(0, &box, [&] {
            shown = box.Version->text();
            QVERIFY(box.isVisible());
            box.OKButton->click();
        });
        form.Oprogramie1->trigger();
        return shown;
    }

private slots:
    void initTestCase() { Paths::enterWorkingFolder(); }

    void versionFollowsTheLanguage()
    {
        ScriptedPrompts *prompts = nullptr;
        const auto guard = ScriptedPrompts::install(prompts);
        TMForm form;
        // Language 0 gives the Polish line. The box reads the language through the lambda each
        // time it opens, so after SBAngielskiClick the next opening shows the English line while
        // the title stays the same.
        form.UiLanguage = 0;
        auto *box = new TAboutBox([&form] { return form.UiLanguage; }, &form);
        QCOMPARE(openFromMenu(form, *box), QString("Wersja: 2.2"));
        QCOMPARE(box->result(), int(QDialog::Accepted));
        QCOMPARE(box->windowTitle(), QString("O Programie"));

        form.SBAngielskiClick();
        QCOMPARE(openFromMenu(form, *box), QString("Version: 2.2"));
        QCOMPARE(box->windowTitle(), QString("O Programie"));
        // Neither opening raised a prompt.
        QVERIFY(prompts->asked.isEmpty());
    }

    void controls()
    {
        TAboutBox box([] { return 1; });
        QCOMPARE(box.objectName(), QString("AboutBox"));
        QVERIFY(box.OKButton->isDefault());
        QCOMPARE(box.OKButton->text(), QString("OK"));
        QVERIFY(!box.ProgramIcon->pixmap().isNull());
        QVERIFY(!box.windowIcon().isNull());
        QVERIFY(!ProgramIcon().isNull());
    }
};

QTEST_MAIN(TestAboutBox)
#include "tst_aboutbox.moc"
