// The service panel's exchanges against the simulated welder in memory on a
// manual clock: the identification lists, the owner texts and the
// configuration word, written and read back, and welders that leave a frame
// unanswered.

#include "PanelChannelRig.h"
#include "link/ExchangeSeams.h"
#include "link/LinkSession.h"
#include "service/IdentificationDataExchange.h"
#include "service/OwnerDataExchange.h"
#include "service/PanelLink.h"
#include "texts/Tekstyekranowe.h"

#include <QtTest>

using weldersim::SimulatorOptions;

namespace {

using Rig = PanelChannelRig;

// List replies carry each entry as a 20-character field padded with blanks, so expected values are
// padded the same way.
QString field(const QString &text)
{
    return text.leftJustified(20, QLatin1Char(' '));
}

} // namespace

class TestPanelExchanges : public QObject {
    Q_OBJECT
private slots:
    // Operators are read with "VA" and come back as five fields. References are read with "VQ" and
    // come back as three. Both are answered, so the no-reply count stays 0.
    void readListAsTheWelderHoldsIt()
    {
        Rig rig;
        const auto operators =
            IdentificationDataExchange(rig.channel).ReadList(IdentificationList::Operators);
        QVERIFY(operators);
        QCOMPARE(*operators, (QStringList{field("Jan Kowalski"), field("Anna Nowak"),
                                          field("Piotr Wisniewski"), field(""), field("")}));
        const auto references =
            IdentificationDataExchange(rig.channel).ReadList(IdentificationList::References);
        QVERIFY(references);
        QCOMPARE(references->size(), 3);
        QCOMPARE(rig.commands(), (QStringList{"VA", "VQ"}));
        QCOMPARE(rig.progress.notResponding, 0);
    }

    // Each entry goes out in its own frame with the list's command: "S", "1" or "2". Trailing
    // blanks and tabs are dropped before sending. A leading blank and empty slots are sent as they
    // stand. "stored" is each entry before the read-back padding.
    void writtenListsReadBack_data()
    {
        QTest::addColumn<int>("list");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("stored"); // what the welder keeps
        QTest::addColumn<QString>("command");
        QTest::newRow("operators")
            << int(IdentificationList::Operators)
            << QStringList{QString(20, 'A'), " lead", "", "x=y", "Ola   "}
            << QStringList{QString(20, 'A'), " lead", "", "x=y", "Ola"} << "S";
        QTest::newRow("locations")
            << int(IdentificationList::Locations) << QStringList{"07 Krakow", "", "", "09 Torun"}
            << QStringList{"07 Krakow", "", "", "09 Torun"} << "1";
        QTest::newRow("references")
            << int(IdentificationList::References) << QStringList{"R-1", "R-2\t", "R-3"}
            << QStringList{"R-1", "R-2", "R-3"} << "2";
    }
    void writtenListsReadBack()
    {
        QFETCH(int, list);
        QFETCH(QStringList, entries);
        QFETCH(QStringList, stored);
        QFETCH(QString, command);
        Rig rig;
        IdentificationDataExchange exchange(rig.channel);
        QVERIFY(exchange.WriteList(IdentificationList(list), entries).isEmpty());
        // One frame per entry and one logged "OK" per frame, including the frames for empty
        // entries.
        QCOMPARE(rig.commands(), QStringList(entries.size(), command));
        QCOMPARE(rig.progress.log, QStringList(entries.size(), "OK"));
        const auto back = exchange.ReadList(IdentificationList(list));
        QVERIFY(back);
        QCOMPARE(back->size(), stored.size());
        // The read-back fields come padded to 20 characters, so the stored value is padded before
        // comparing.
        for (int k = 0; k < stored.size(); ++k)
            QCOMPARE(back->at(k), stored[k].leftJustified(20, QLatin1Char(' ')));
    }

    // Every slot is sent whatever the ones before got; only the last slot's
    // reply decides whether the no-reply display shows.
    void unansweredSlots_data()
    {
        QTest::addColumn<int>("silentSlot");
        QTest::addColumn<int>("notResponding");
        QTest::newRow("slot 1 of five") << 1 << 0;
        QTest::newRow("the last slot") << 4 << 1;
    }
    void unansweredSlots()
    {
        QFETCH(int, silentSlot);
        QFETCH(int, notResponding);
        SimulatorOptions o;
        // Simulator frames are counted from 1 and slot 0 is the first frame, so slot k is frame
        // k+1.
        o.silentFrames = {silentSlot + 1};
        Rig rig(o);
        const QList<int> unanswered =
            IdentificationDataExchange(rig.channel)
                .WriteList(IdentificationList::Operators, {"a", "b", "c", "d", "e"});
        // WriteList returns the slot numbers whose frames got no reply.
        QCOMPARE(unanswered, QList<int>{silentSlot});
        QCOMPARE(rig.progress.notResponding, notResponding);
        QCOMPARE(rig.commands().size(), 5);
        // The silent slot keeps what the welder held; the others took theirs.
        const QList<QByteArray> held = rig.texts().operators;
        for (int slot = 0; slot < 5; ++slot)
            QCOMPARE(held.value(slot) == QByteArray(1, "abcde"[slot]), slot != silentSlot);
    }

    // Each owner text has its own read command: "VLR", "VMR" and "VNR". A bad-frame count of 0
    // shows every frame passed the welder's check.
    void ownerTextsReadWithAFreshFrameEach()
    {
        Rig rig;
        const auto owner = OwnerDataExchange(rig.channel).ReadOwnerTexts();
        QVERIFY(owner.inventoryAnswered);
        QCOMPARE(owner.texts[0], QByteArray("SOLVA Serwis"));
        QCOMPARE(owner.texts[1], QByteArray("ul. Spawalnicza 7"));
        QCOMPARE(owner.texts[2], QByteArray("INW-0042"));
        QCOMPARE(rig.commands(), (QStringList{"VLR", "VMR", "VNR"}));
        QCOMPARE(rig.welder.engine().badFrames(), 0);
    }

    void ownerTextsWrittenAndReadBack()
    {
        Rig rig;
        OwnerDataExchange exchange(rig.channel);
        // WriteOwnerLines sends "VLW" and "VMW", and WriteInventoryNumber sends "VNW". The
        // trailing blanks of "INV 9  " are dropped, as the read-back shows.
        QVERIFY(exchange.WriteOwnerLines(QString(19, 'o'), QStringLiteral("")));
        QVERIFY(exchange.WriteInventoryNumber(QStringLiteral("INV 9  ")));
        QCOMPARE(rig.commands(), (QStringList{"VLW", "VMW", "VNW"}));
        const auto owner = exchange.ReadOwnerTexts();
        // An empty owner line is an answer, not a missing one.
        QVERIFY(owner.inventoryAnswered);
        QCOMPARE(owner.texts[0], QByteArray(19, 'o'));
        QCOMPARE(owner.texts[1], QByteArray());
        QCOMPARE(owner.texts[2], QByteArray("INV 9"));
        QCOMPARE(rig.progress.notResponding, 0);
    }

    // The owner lines go out 600 ms apart and one reply is read, after the
    // second: the first line waiting. Only a welder that answers neither is
    // not responding. A second reply is logged then, not left on the link
    // for the next request.
    void ownerLinesReadOneReply_data()
    {
        // Frames 1 and 2 are the "VLW" and "VMW" frames. "logged" is how many replies reach the
        // progress log.
        QTest::addColumn<QList<int>>("silentFrames");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<int>("logged");
        QTest::newRow("both answered") << QList<int>{} << true << 2;
        QTest::newRow("only the second answered") << QList<int>{1} << true << 1;
        QTest::newRow("only the first answered") << QList<int>{2} << true << 1;
        QTest::newRow("neither") << QList<int>{1, 2} << false << 0;
    }
    void ownerLinesReadOneReply()
    {
        QFETCH(QList<int>, silentFrames);
        QFETCH(bool, answered);
        QFETCH(int, logged);
        SimulatorOptions o;
        o.silentFrames = QSet<int>(silentFrames.begin(), silentFrames.end());
        Rig rig(o);
        const quint64 start = rig.clock.ticks();
        QCOMPARE(OwnerDataExchange(rig.channel).WriteOwnerLines("one", "two"), answered);
        QCOMPARE(rig.progress.notResponding, answered ? 0 : 1);
        QCOMPARE(rig.commands(), (QStringList{"VLW", "VMW"}));
        // The two writes must be at least OwnerLineGapMs apart on the clock.
        QVERIFY(rig.clock.ticks() - start >= quint64(OwnerDataExchange::OwnerLineGapMs));
        QCOMPARE(int(rig.progress.log.size()), logged);
        // A second later the link is empty, so no reply from these writes is left waiting.
        rig.clock.advance(1000);
        QCOMPARE(rig.link.BytesAvailable(), 0);
    }

    // Only the last read, the inventory number, decides whether the welder
    // answered; an owner line without a reply just reads empty.
    void ownerTextMissing_data()
    {
        QTest::addColumn<int>("silentFrame");
        QTest::addColumn<bool>("inventoryAnswered");
        QTest::newRow("owner line 1") << 1 << true;
        QTest::newRow("inventory number") << 3 << false;
    }
    void ownerTextMissing()
    {
        QFETCH(int, silentFrame);
        QFETCH(bool, inventoryAnswered);
        SimulatorOptions o;
        o.silentFrames = {silentFrame};
        Rig rig(o);
        const auto owner = OwnerDataExchange(rig.channel).ReadOwnerTexts();
        QCOMPARE(owner.inventoryAnswered, inventoryAnswered);
        QVERIFY(owner.texts[silentFrame - 1].isEmpty());
        QCOMPARE(owner.texts[1], QByteArray("ul. Spawalnicza 7"));
        QCOMPARE(rig.progress.notResponding, inventoryAnswered ? 0 : 1);
    }

    // A written word lands in the simulator's register. When the one frame goes unanswered, the
    // write fails and counts once as not responding.
    void configWord()
    {
        SimulatorOptions o;
        o.configRegister = 0x0110;
        Rig rig(o);
        QVERIFY(OwnerDataExchange(rig.channel)
                    .WriteConfigWord(PanelCommand::RadioButton2MouseDown, 0x0112));
        QCOMPARE(rig.welder.engine().configRegister(), 0x0112);

        SimulatorOptions silent;
        silent.silentFrames = {1};
        Rig quiet(silent);
        QVERIFY(!OwnerDataExchange(quiet.channel)
                     .WriteConfigWord(PanelCommand::CBCzytajTraceabilityMouseDown, 0x0002));
        QCOMPARE(quiet.progress.notResponding, 1);
    }
};

// The exchanges run on a manual clock with no windows shown, so a GUI-less main is enough.
QTEST_GUILESS_MAIN(TestPanelExchanges)
#include "tst_panelexchanges.moc"
