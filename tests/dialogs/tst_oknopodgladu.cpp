// The log preview: showing the log file, copying it and deleting it.

#include "Fixtures.h"
#include "ScriptedPrompts.h"
#include "dialogs/OknoPodgladu.h"
#include "texts/Tekstyekranowe.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

// Each slot runs against a log path inside one temporary folder that lives as long as the test
// object, with scripted prompts installed by init and removed by cleanup.
class TestOknoPodgladu : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    // Handed to ScriptedPrompts::install in init and dereferenced by the slots afterwards, so no
    // slot may use it before init has run.
    ScriptedPrompts *prompts_ = nullptr;
    // cleanup resets this after every slot, so each slot starts with a fresh install from init and
    // no answers or questions carried over.
    std::unique_ptr<ScriptedPrompts::Guard> promptsGuard_;

    // Same file name as the default LogFileName checked in texts(), but inside the temporary
    // folder, so the tests never touch a log in the working directory.
    QString logName() const { return folder_.filePath("Solvarenko.log"); }

    // The window with `text` shown, as "Pokaż log" leaves it.
    std::unique_ptr<TFOknoPodgladu> shown(const QString &text)
    {
        // Given the temporary log path explicitly, so copy and delete act on the test's own file.
        auto window = std::make_unique<TFOknoPodgladu>(nullptr, logName());
        // The text is set directly rather than loaded, so the button tests do not depend on what
        // the file holds.
        window->Memo1->setPlainText(text);
        window->show();
        return window;
    }

private slots:
    void init()
    {
        // Removes a log left by an earlier slot; the "no file" row of yesDeletesTheFile relies on
        // starting without one.
        QFile::remove(logName());
        promptsGuard_ = ScriptedPrompts::install(prompts_);
    }
    void cleanup() { promptsGuard_.reset(); }

    void texts()
    {
        TFOknoPodgladu window;
        QCOMPARE(window.objectName(), QString("FOknoPodgladu"));
        QCOMPARE(window.windowTitle(), QString("Log"));
        QCOMPARE(window.LogFileName(), QString("Solvarenko.log"));
        QCOMPARE(window.SpeedButton1->text(), QString("Zamknij"));
        QCOMPARE(window.SpeedButton2->text(), QString("Kopiuj do schowka i zamknij okno"));
        QCOMPARE(window.SpeedButton3->text(), QString("Wykasuj log i zamknij okno"));
        QCOMPARE(window.Memo1->lineWrapMode(), QPlainTextEdit::NoWrap);
    }

    // Older logs are Windows-1250, newer ones UTF-8.
    void loadsTheFileAndPutsTheCaretAtTheStart_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("windows-1250") << QByteArray("pierwsza \xb9\xea\r\ndruga\r\n");
        QTest::newRow("utf-8") << QByteArray("pierwsza \xc4\x85\xc4\x99\r\ndruga\r\n");
    }
    void loadsTheFileAndPutsTheCaretAtTheStart()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(writeFileBytes(logName(), bytes));
        TFOknoPodgladu window(nullptr, logName());
        window.Memo1->setPlainText("old text");
        window.Memo1->selectAll();
        // Queued before ShowLogFile, so the click on Zamknij lands once control reaches the event
        // loop; the isHidden check below confirms the window was closed that way.
        QTimer::singleShot(0, &window, [&] { window.SpeedButton1->click(); });
        window.ShowLogFile();
        // Both encodings must decode to the same Polish letters, and CRLF line ends become plain
        // LF.
        QCOMPARE(window.Memo1->toPlainText(), QString("pierwsza ąę\ndruga\n"));
        QCOMPARE(window.Memo1->textCursor().position(), 0);
        QVERIFY(!window.Memo1->textCursor().hasSelection());
        QVERIFY(window.isHidden());

        // Every show, also with a selection made meanwhile.
        window.Memo1->selectAll();
        // Showing again resets the caret and drops the selection, not only the first time after
        // loading.
        window.show();
        QCOMPARE(window.Memo1->textCursor().position(), 0);
        QVERIFY(!window.Memo1->textCursor().hasSelection());
    }

    // A long log shows its end after a line saying what is left out; copy
    // and delete take the whole file.
    void longLogShowsItsEnd()
    {
        QByteArray bytes;
        // Numbered CRLF lines with multibyte UTF-8 letters, added until the file is at least three
        // times PreviewBytes, so only its tail can be previewed and each line is distinct.
        for (int n = 0; bytes.size() < 3 * TFOknoPodgladu::PreviewBytes; ++n)
            bytes +=
                "zdarzenie " + QByteArray::number(n) + " za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87\r\n";
        QVERIFY(writeFileBytes(logName(), bytes));
        TFOknoPodgladu window(nullptr, logName());
        QTimer::singleShot(0, &window, [&] { window.SpeedButton1->click(); });
        window.ShowLogFile();

        const QString shown = window.Memo1->toPlainText();
        const QString first = shown.section('\n', 0, 0);
        // The header must name the omitted beginning with the counts 2 and 3, which match a file
        // built to just over three PreviewBytes.
        QVERIFY2(first.contains("pominięto jego początek, 2") && first.contains(" z 3"),
                 qPrintable(first));
        // The preview, header included, stays under PreviewBytes in length.
        QVERIFY(shown.size() < TFOknoPodgladu::PreviewBytes);
        QVERIFY(shown.section('\n', 1, 1).startsWith("zdarzenie "));
        const QString whole = QString::fromUtf8(bytes).replace("\r\n", "\n");
        // Everything after the header is a suffix of the file with CRLF turned into LF, so the
        // preview is the file's real end.
        QVERIFY(whole.endsWith(shown.section('\n', 1)));

        window.show();
        window.SpeedButton2->click();
        // Copy takes the whole file, not just the shown tail.
        QCOMPARE(QGuiApplication::clipboard()->text(), whole);

        prompts_->answers = {Prompt::Yes};
        window.show();
        window.SpeedButton3->click();
        QVERIFY(!QFile::exists(logName()));
    }

    void copyPutsTheWholeTextOnTheClipboard_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("log") << QString("line one\nline two\n");
        QTest::newRow("empty") << QString();
    }
    void copyPutsTheWholeTextOnTheClipboard()
    {
        QFETCH(QString, text);
        QGuiApplication::clipboard()->setText("what was there before");
        auto window = shown(text);
        window->SpeedButton2->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), text);
        QVERIFY(window->isHidden());
    }

    void noLeavesEverythingAsItWas()
    {
        QVERIFY(writeFileBytes(logName(), "kept\r\n"));
        prompts_->answers = {Prompt::No};
        auto window = shown("kept\n");
        window->SpeedButton3->click();

        // Exactly one question, with its wording, Warning kind, Yes/No buttons, No as the default
        // and an empty title all fixed here.
        QCOMPARE(prompts_->asked.size(), 1);
        const ScriptedPrompts::Asked &q = prompts_->asked[0];
        QCOMPARE(q.text, QString("Jesteś pewien że chcesz wymazać plik logu Solvarenko?"));
        QCOMPARE(q.kind, Prompt::Kind::Warning);
        QCOMPARE(q.buttons, int(Prompt::Yes | Prompt::No));
        QCOMPARE(q.defaultButton, Prompt::No);
        QVERIFY(q.titled);
        QCOMPARE(q.title, QString());
        QVERIFY(QFile::exists(logName()));
        QCOMPARE(window->Memo1->toPlainText(), QString("kept\n"));
        // Answering No leaves the file, the text and the open window as they were.
        QVERIFY(window->isVisible());
    }

    void yesDeletesTheFile_data()
    {
        QTest::addColumn<bool>("fileThere");
        QTest::newRow("file") << true;
        QTest::newRow("no file") << false;
    }
    void yesDeletesTheFile()
    {
        QFETCH(bool, fileThere);
        if (fileThere)
            QVERIFY(writeFileBytes(logName(), "gone\r\n"));
        prompts_->answers = {Prompt::Yes};
        auto window = shown("gone\n");
        window->SpeedButton3->click();
        // A missing file counts as deleted: only the question is asked, with no error prompt after
        // it.
        QCOMPARE(prompts_->asked.size(), 1); // the question, and no error
        QVERIFY(!QFile::exists(logName()));
        // A successful delete also empties the shown text.
        QVERIFY(window->Memo1->toPlainText().isEmpty());
        QVERIFY(window->isHidden());
    }

    // A log that exists and can't be deleted (here a folder by its name):
    // the window says why and keeps the text.
    void failedDeleteKeepsTextAndWindow()
    {
        // A non-empty folder under the log's name makes the delete fail.
        QVERIFY(QDir(folder_.path()).mkpath("Solvarenko.log/inside"));
        prompts_->answers = {Prompt::Yes};
        auto window = shown("still here\n");
        window->SpeedButton3->click();
        // The second prompt is the error, and its text includes the full log path.
        QCOMPARE(prompts_->asked.size(), 2);
        QCOMPARE(prompts_->asked[1].kind, Prompt::Kind::Error);
        QVERIFY2(prompts_->asked[1].text.contains(logName()), qPrintable(prompts_->asked[1].text));
        QCOMPARE(window->Memo1->toPlainText(), QString("still here\n"));
        QVERIFY(window->isVisible());
        // QFile::remove in init cannot remove a folder, so it is removed here to keep later slots
        // working.
        QDir(logName()).removeRecursively();
    }
};

QTEST_MAIN(TestOknoPodgladu)
#include "tst_oknopodgladu.moc"
