/*
 * Checks the helpers that join text lines with "<br/>" tags and split them back, split a field
 * list at one delimiter, and break a line into words. JoinWithBreakTags trims each line, drops the
 * lines left empty and ends every kept line with a tag. SplitAtBreakTags keeps only the text that
 * a tag closes. SplitByDelimiter and SplitTokens clear the result list before filling it.
 */
#include "util/Myutils.h"

#include <QtTest>

class TestSplitters : public QObject {
    Q_OBJECT
private slots:
    void joinWithBreakTags_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("text");
        // The empty line is dropped and the blanks and tab around the address are trimmed.
        QTest::newRow("name, empty line, address")
            << QStringList{"Firma Sp. z o.o.", "", "  ul. Polna 5 \t"}
            << "Firma Sp. z o.o.<br/>ul. Polna 5<br/>";
        QTest::newRow("control characters trimmed, inner blanks kept")
            << QStringList{"\r\n\x01 a  b \x1F"} << "a  b<br/>";
        QTest::newRow("only blank lines") << QStringList{" ", "\t", ""} << QString();
        QTest::newRow("no lines") << QStringList{} << QString();
    }
    void joinWithBreakTags()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, text);
        QCOMPARE(JoinWithBreakTags(lines), text);
    }

    void splitAtBreakTags_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("two tagged lines") << "a<br/>b<br/>" << QStringList{"a", "b"};
        // Text after the last tag is dropped, so a string with no tag at all gives no lines.
        QTest::newRow("last tag missing") << "a<br/>b" << QStringList{"a"};
        QTest::newRow("no tag") << "abc" << QStringList{};
        QTest::newRow("two tags in a row") << "<br/><br/>" << QStringList{"", ""};
        // Only lower-case "<br/>" is a tag, so '<BR/>' stays inside the line.
        QTest::newRow("letter case counts") << "a<BR/>b<br/>" << QStringList{"a<BR/>b"};
        QTest::newRow("partial tag") << "a<br>b<br/" << QStringList{};
    }
    void splitAtBreakTags()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QCOMPARE(SplitAtBreakTags(text), lines);
    }

    void joinedLinesSplitBack()
    {
        const QStringList lines{"Zakład Gazowniczy", "ul. Długa 1", "00-001 Warszawa"};
        // The round trip holds only because these lines have no blanks at their ends and none is
        // empty, which JoinWithBreakTags would change.
        QCOMPARE(SplitAtBreakTags(JoinWithBreakTags(lines)), lines);
    }

    void splitByDelimiter_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QChar>("delimiter");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("two fields") << "a\tb" << QChar('\t') << QStringList{"a", "b"};
        // Each empty field, including the one after the trailing tab, is stored as a single blank,
        // so four fields are counted.
        QTest::newRow("empty fields become blanks")
            << "a\t\tb\t" << QChar('\t') << QStringList{"a", " ", "b", " "};
        QTest::newRow("empty source") << "" << QChar('\t') << QStringList{" "};
        QTest::newRow("no delimiter") << "abc" << QChar('\t') << QStringList{"abc"};
        QTest::newRow("plus, leading delimiter")
            << "+12+x y" << QChar('+') << QStringList{" ", "12", "x y"};
    }
    void splitByDelimiter()
    {
        QFETCH(QString, source);
        QFETCH(QChar, delimiter);
        QFETCH(QStringList, fields);
        // The "left over" entry shows that the list is cleared before filling, and the return
        // value must equal the field count.
        QStringList result{"left over"};
        QCOMPARE(SplitByDelimiter(source, delimiter, result), fields.size());
        QCOMPARE(result, fields);
    }

    void splitTokens_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("tokens");
        QTest::newRow("runs of blanks") << "  ZGRZ  1234 " << QStringList{"ZGRZ", "1234"};
        QTest::newRow("blanks only") << "   " << QStringList{};
        QTest::newRow("empty") << "" << QStringList{};
        QTest::newRow("one word") << "abc" << QStringList{"abc"};
        // Only the given delimiter splits; runs of it and blanks at the ends give no empty tokens.
        QTest::newRow("tab is not a delimiter") << "a\tb c" << QStringList{"a\tb", "c"};
    }
    void splitTokens()
    {
        QFETCH(QString, source);
        QFETCH(QStringList, tokens);
        QStringList result{"left over"};
        SplitTokens(source, ' ', result);
        QCOMPARE(result, tokens);
    }
};

QTEST_APPLESS_MAIN(TestSplitters)
#include "tst_splitters.moc"
