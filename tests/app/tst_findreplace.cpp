/*
 * Checks the find-and-replace dialog on a rich and a plain text editor. Each test fills the
 * dialog's fields, then reads the editor's selection or text to see what FindNext, ReplaceOne and
 * ReplaceAll did.
 */
#include "dialogs/FindReplace.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QtTest>

class TestFindReplace : public QObject {
    Q_OBJECT

private slots:
    void findWrapsAndHonoursCase()
    {
        QTextEdit text;
        text.setPlainText(QStringLiteral("Zgrzew 1 OK\nzgrzew 2 błąd\nZgrzew 3 OK"));
        TFindReplace dialog;
        dialog.Open(&text, false);
        dialog.FindText->setText(QStringLiteral("zgrzew"));
        dialog.MatchCase->setChecked(true);
        QVERIFY(dialog.FindNext());
        // "Zgrzew 1 OK" is 11 characters plus the line break, so the only lower-case "zgrzew"
        // starts at 12; with MatchCase on, the capitalised ones are passed over.
        QCOMPARE(text.textCursor().selectionStart(), 12);
        QVERIFY(dialog.FindNext()); // wraps to the only match again
        QCOMPARE(text.textCursor().selectionStart(), 12);
        dialog.FindText->setText(QStringLiteral("brak"));
        QVERIFY(!dialog.FindNext());
    }

    void replace()
    {
        QPlainTextEdit text;
        text.setPlainText(QStringLiteral("OK, ok, Ok"));
        TFindReplace dialog;
        dialog.Open(&text, true);
        dialog.FindText->setText(QStringLiteral("ok"));
        dialog.ReplaceText->setText(QStringLiteral("dobrze"));
        QVERIFY(dialog.FindNext());
        // The first FindNext selected "OK" at 0, and ReplaceOne replaces that selection.
        QVERIFY(dialog.ReplaceOne());
        QCOMPARE(text.toPlainText(), QStringLiteral("dobrze, ok, Ok"));
        // The count is 2 because "ok" and "Ok" still match; MatchCase is never set in this test.
        QCOMPARE(dialog.ReplaceAll(), 2);
        QCOMPARE(text.toPlainText(), QStringLiteral("dobrze, dobrze, dobrze"));

        text.setReadOnly(true);
        dialog.FindText->setText(QStringLiteral("dobrze"));
        // A read-only editor takes no replacement, and ReplaceAll reports 0.
        QCOMPARE(dialog.ReplaceAll(), 0);
        QCOMPARE(text.toPlainText(), QStringLiteral("dobrze, dobrze, dobrze"));
    }
};

QTEST_MAIN(TestFindReplace)
#include "tst_findreplace.moc"
