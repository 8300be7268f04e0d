// The service panel's command templates and the texts it puts into frames and
// takes out of replies.

#include "service/PanelCommands.h"
#include "service/PanelEntries.h"

#include <QtTest>

using namespace PanelEntries;

namespace {

// Hands back the frame as a QByteArray so that QCOMPARE can show the bytes and tests can slice
// them with left().
QByteArray frameBytes(const CommandFrame &f)
{
    return CommandFrameBytes(f);
}

} // namespace

class TestPanelEntries : public QObject {
    Q_OBJECT
private slots:
    // Every entry of the 78-entry table must fit in bytes 0 to 25. The frame built from it then
    // has bytes 26 and 27 still blank and ends with CR LF in bytes 28 and 29.
    void templatesAreWholeFrames()
    {
        const auto table = PanelCommandTable();
        QCOMPARE(int(table.size()), 78);
        for (const PanelCommandSpec &spec : table) {
            QVERIFY2(spec.templateBytes.size() <= 26, spec.handler);
            QVERIFY2(spec.templateBytes.startsWith("TZ"), spec.handler);
            const CommandFrame f = PanelCommandFrame(spec.command);
            QCOMPARE(f[28], quint8('\r'));
            QCOMPARE(f[29], quint8('\n'));
            QCOMPARE(f[26], quint8(' '));
        }
    }

    // Each expected frame is its template padded with blanks to 28 bytes. For example, "TZS" is
    // followed by 25 blanks.
    void templates_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QByteArray>("bytes"); // bytes 0..27
        const QByteArray blanks(28, ' ');
        auto row = [&](const char *name, PanelCommand c, QByteArray lead) {
            QTest::newRow(name) << int(c) << lead + blanks.mid(lead.size());
        };
        row("operators read", PanelCommand::Button20Click, "TZVAXXXXXXX-XXXXXXXXXXXX");
        row("operator write", PanelCommand::BZerujLicznClick, "TZS");
        row("owner read", PanelCommand::PageControl1Change, "TZVZRXXXXXX-XXXXXXXXXXXX");
        row("config word", PanelCommand::RadioButton2MouseDown, "TZVZWXXXXXX-XXXXXXXXXXXX");
        // The length 24 is given so that the zero byte after "TZVP" does not end the literal. The
        // frame must carry that zero through and not turn it into a blank.
        row("zero byte kept", PanelCommand::BitBtn1Click,
            QByteArray("TZVP\0XXXXXX-XXXXXXXXXXXX", 24));
        // Six bytes, the last of them zero. Byte 5 stays 0 and only bytes 6 to 27 are blanks.
        row("raw bytes", PanelCommand::SpeedButton50Click, QByteArray("TZV5\x04\x00", 6));
        // Twenty-six bytes, the longest a template may be, so only bytes 26 and 27 are padding.
        row("long filler", PanelCommand::Button37Click, "TZAXXXXXXXXXXXXXXXXXXXXXXY");
    }
    void templates()
    {
        QFETCH(int, command);
        QFETCH(QByteArray, bytes);
        QCOMPARE(frameBytes(PanelCommandFrame(PanelCommand(command))).left(28), bytes);
    }

    // Each spec holds four things: the drain done before sending, the timer it stops, the reader
    // that takes the reply, and whether the frame is enciphered. Button37Click is the unsealed
    // case.
    void tableCarriesTheExchangeOfEachCommand()
    {
        const PanelCommandSpec &read = PanelCommandSpecOf(PanelCommand::Button28Click);
        QCOMPARE(int(read.drain), int(PanelDrain::Bounded));
        QCOMPARE(int(read.stops), int(PanelTimer::Monitor));
        QCOMPARE(int(read.reader), int(PanelReader::ReadFieldReply));
        const PanelCommandSpec &prescalers =
            PanelCommandSpecOf(PanelCommand::BPodajProeskaleryClick);
        QCOMPARE(int(prescalers.drain), int(PanelDrain::Purge));
        QCOMPARE(int(prescalers.stops), int(PanelTimer::Usart));
        QVERIFY(!PanelCommandSpecOf(PanelCommand::Button37Click).sealed);
        QVERIFY(PanelCommandSpecOf(PanelCommand::Button45ClickLine2).sealed);
    }

    // The limit is checked after trailing blanks and control characters are dropped. A leading
    // blank still counts. For example, 19 'x' followed by tab, CR and blank is 19 characters
    // against a limit of 19, so it passes and is sent as 19 'x'. The "sent" column shows that
    // EntryText does not change a refused text such as "a}b".
    void entries_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("problem");
        QTest::addColumn<QString>("sent");
        const int ok = int(EntryProblem::None), tooLong = int(EntryProblem::TooLong),
                  national = int(EntryProblem::NationalCharacters);
        QTest::newRow("20 characters") << QString(20, 'a') << 20 << ok << QString(20, 'a');
        QTest::newRow("21 characters") << QString(21, 'a') << 20 << tooLong << QString(21, 'a');
        QTest::newRow("trailing blanks don't count")
            << QStringLiteral("abcdef   ") << 20 << ok << QStringLiteral("abcdef");
        QTest::newRow("trailing control characters don't count")
            << QString(19, 'x') + QStringLiteral("\t\r ") << 19 << ok << QString(19, 'x');
        QTest::newRow("leading blank counts and stays")
            << QStringLiteral(" ") + QString(19, 'b') << 19 << tooLong
            << QStringLiteral(" ") + QString(19, 'b');
        QTest::newRow("empty") << QString() << 20 << ok << QString();
        QTest::newRow("bar passes") << QStringLiteral("a|b") << 20 << ok << QStringLiteral("a|b");
        QTest::newRow("brace refused")
            << QStringLiteral("a}b") << 20 << national << QStringLiteral("a}b");
        QTest::newRow("tilde refused")
            << QStringLiteral("a~b") << 20 << national << QStringLiteral("a~b");
        QTest::newRow("pasted Polish letter")
            << QStringLiteral("Łukasz") << 20 << national << QStringLiteral("Łukasz");
        QTest::newRow("tab inside")
            << QStringLiteral("a\tb") << 20 << national << QStringLiteral("a\tb");
    }
    // CheckEntry and EntryText are tested apart. Even a refused entry still has its sent form
    // checked.
    void entries()
    {
        QFETCH(QString, text);
        QFETCH(int, limit);
        QFETCH(int, problem);
        QFETCH(QString, sent);
        QCOMPARE(int(CheckEntry(text, limit)), problem);
        QCOMPARE(EntryText(text), sent);
    }

    // Printable ASCII and backspace pass. Other control characters and letters outside ASCII are
    // refused.
    void keyFilter()
    {
        for (char16_t c : {u' ', u'!', u'A', u'|', u'\b'})
            QVERIFY(KeyPasses(QChar(c)));
        // "}" and "~" would come back from the welder as blanks.
        for (char16_t c : {u'}', u'~', u'ł', u'ą', u'\r', u'\x1b', u'\x7f'})
            QVERIFY(!KeyPasses(QChar(c)));
    }

    // The byte at SlotPosition and the text are laid over the "TZS" template. "abcdef" fills bytes
    // 4 to 9 and blanks remain through byte 27.
    void textGoesIntoItsBytesAndNoFurther()
    {
        CommandFrame f = PanelCommandFrame(PanelCommand::BZerujLicznClick);
        f[SlotPosition] = 4;
        PutText(f, IdentificationTextAt, QStringLiteral("abcdef"));
        QCOMPARE(frameBytes(f).left(28), QByteArray("TZS\x04"
                                                    "abcdef",
                                                    10)
                                             + QByteArray(18, ' '));

        // Never over the CRC, whatever the caller hands over.
        CommandFrame g = PanelCommandFrame(PanelCommand::Button47Click);
        // Forty characters are offered at OwnerTextAt. They are cut at byte 25, so byte 26 keeps
        // its blank and byte 28 keeps its CR.
        PutText(g, OwnerTextAt, QString(40, 'z'));
        QCOMPARE(g[25], quint8('z'));
        QCOMPARE(g[26], quint8(' '));
        QCOMPARE(g[28], quint8('\r'));
    }

    // SplitFields reads fixed 20-byte fields with one separator byte between them, whatever that
    // byte is. It always returns the count asked for, filling the rest with empty strings. For
    // example, 20 + 1 + 20 + 1 + 2 bytes give fields from bytes 0 to 19, 21 to 40, and "xy" from
    // 42 on.
    void fields_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QStringList>("fields");
        const QByteArray a = QByteArray("Jan Kowalski").leftJustified(20, ' ');
        const QByteArray b = QByteArray("Anna Nowak").leftJustified(20, ' ');
        QTest::newRow("three characters")
            << QByteArray("abc") << QStringList{"abc", "", "", "", ""};
        QTest::newRow("nine characters")
            << QByteArray("123456789") << QStringList{"123456789", "", "", "", ""};
        QTest::newRow("two fields and a short third")
            << a + ";" + b + ";xy" << QStringList{QString(a), QString(b), "xy", "", ""};
        QTest::newRow("separator ignored whatever it is")
            << a + "|" + b << QStringList{QString(a), QString(b), "", "", ""};
        QTest::newRow("empty") << QByteArray() << QStringList{"", "", "", "", ""};
    }
    void fields()
    {
        QFETCH(QByteArray, line);
        QFETCH(QStringList, fields);
        QCOMPARE(SplitFields(line, 5), fields);
    }

    // WithBit sets or clears a single bit. TraceabilityBit is 0x0002, since 0x0110 goes to 0x0112.
    // OwnerStartScreenBit is 0x0010, since 0x0102 goes to 0x0112. PutConfigWord writes the low
    // byte at 5 and the high byte at 6, and leaves byte 7 as the template's 'X'.
    void configWord()
    {
        QCOMPARE(WithBit(0x0110, TraceabilityBit, true), 0x0112);
        QCOMPARE(WithBit(0x0112, TraceabilityBit, false), 0x0110);
        QCOMPARE(WithBit(0x0102, OwnerStartScreenBit, true), 0x0112);
        CommandFrame f = PanelCommandFrame(PanelCommand::CBCzytajTraceabilityMouseDown);
        PutConfigWord(f, 0x0112);
        QCOMPARE(f[5], quint8(0x12));
        QCOMPARE(f[6], quint8(0x01));
        QCOMPARE(f[7], quint8('X'));
    }

    // MonitorText keeps an unfinished line between feeds and hands out lines cut at CR. The LF
    // that follows a CR is dropped, and zero bytes stay in the text.
    void monitorCutsLinesAtCr()
    {
        MonitorText monitor;
        QCOMPARE(monitor.feed("ab\r"), QList<QByteArray>{"ab"});
        QCOMPARE(monitor.feed("cd"), QList<QByteArray>{});
        QCOMPARE(monitor.pending(), QByteArray("cd"));
        QCOMPARE(monitor.feed("e\r\nline two\r\n"), (QList<QByteArray>{"cde", "line two"}));
        // The LF of a CR LF split between two reads goes with its CR.
        QCOMPARE(monitor.feed("x\r"), QList<QByteArray>{"x"});
        // The leading LF belongs to the CR at the end of the last feed, so only "y" is given.
        QCOMPARE(monitor.feed("\ny\r"), QList<QByteArray>{"y"});
        QCOMPARE(monitor.feed(QByteArray("z\0z\r", 4)), QList<QByteArray>{QByteArray("z\0z", 3)});
    }

    // With no CR in sight, the pending text is cut into a line each time it reaches PendingLimit.
    // Feeding twice that plus 5 bytes gives two full lines and leaves 5 bytes pending.
    void monitorPendingTextIsBounded()
    {
        MonitorText monitor;
        const QByteArray babble(MonitorText::PendingLimit * 2 + 5, 'q');
        const QList<QByteArray> lines = monitor.feed(babble);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0].size(), MonitorText::PendingLimit);
        QCOMPARE(monitor.pending().size(), 5);
    }
};

// The entry functions are tested alone, so no application object is made.
QTEST_APPLESS_MAIN(TestPanelEntries)
#include "tst_panelentries.moc"
