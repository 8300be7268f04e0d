// The service panel's exchanges against the simulated welder in memory on a
// manual clock: the identification lists, the owner texts and the
// configuration word, written and read back, and welders that leave a frame
// unanswered.

#include "PanelRigs.h"
#include "link/ExchangeSeams.h"
#include "link/LinkSession.h"
#include "service/IdentificationDataExchange.h"
#include "service/OwnerDataExchange.h"
#include "service/PanelLink.h"
#include "texts/Tekstyekranowe.h"

#include <QtTest>

using weldersim::SimulatorOptions;

namespace {

struct Rig : MemoryPanelRig {
    using MemoryPanelRig::MemoryPanelRig;
    weldersim::PanelTexts texts() { return link.engine().panelTexts(); }
    InMemoryWelder &welder = link;
};

QString field(const QString &text)
{
    return text.leftJustified(20, QLatin1Char(' '));
}

} // namespace

class TestPanelExchanges : public QObject {
    Q_OBJECT
private slots:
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
        QCOMPARE(rig.commands(), QStringList(entries.size(), command));
        QCOMPARE(rig.progress.log, QStringList(entries.size(), "OK"));
        const auto back = exchange.ReadList(IdentificationList(list));
        QVERIFY(back);
        QCOMPARE(back->size(), stored.size());
        for (int k = 0; k < stored.size(); ++k)
            QCOMPARE(back->at(k), stored[k].leftJustified(20, QLatin1Char(' ')));
    }

    void anyUnansweredSlotIsNoReply()
    {
        SimulatorOptions o;
        o.silentFrames = {2}; // slot 1 of five
        Rig rig(o);
        const QList<int> unanswered =
            IdentificationDataExchange(rig.channel)
                .WriteList(IdentificationList::Operators, {"a", "b", "c", "d", "e"});
        QCOMPARE(unanswered, QList<int>{1});
        QCOMPARE(rig.progress.notResponding, 1);
        // Every slot was still sent, each after the reply to the one before.
        QCOMPARE(rig.commands().size(), 5);
        QCOMPARE(rig.texts().operators, (QList<QByteArray>{"a", "Anna Nowak", "c", "d", "e"}));
    }

    void ownerTextsReadWithAFreshFrameEach()
    {
        Rig rig;
        const auto owner = OwnerDataExchange(rig.channel).ReadOwnerTexts();
        QVERIFY(owner.complete);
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
        QVERIFY(exchange.WriteOwnerLines(QString(19, 'o'), QStringLiteral("")));
        QVERIFY(exchange.WriteInventoryNumber(QStringLiteral("INV 9  ")));
        QCOMPARE(rig.commands(), (QStringList{"VLW", "VMW", "VNW"}));
        const auto owner = exchange.ReadOwnerTexts();
        // An empty owner line is an answer, not a missing one.
        QVERIFY(owner.complete);
        QCOMPARE(owner.texts[0], QByteArray(19, 'o'));
        QCOMPARE(owner.texts[1], QByteArray());
        QCOMPARE(owner.texts[2], QByteArray("INV 9"));
        QCOMPARE(rig.progress.notResponding, 0);
    }

    void ownerLineUnansweredIsNoReply_data()
    {
        QTest::addColumn<int>("silentFrame");
        QTest::newRow("first line") << 1;
        QTest::newRow("second line") << 2;
    }
    void ownerLineUnansweredIsNoReply()
    {
        QFETCH(int, silentFrame);
        SimulatorOptions o;
        o.silentFrames = {silentFrame};
        Rig rig(o);
        QVERIFY(!OwnerDataExchange(rig.channel).WriteOwnerLines("one", "two"));
        QCOMPARE(rig.progress.notResponding, 1);
        QCOMPARE(rig.commands(), (QStringList{"VLW", "VMW"}));
    }

    void ownerTextMissingIsNoReply()
    {
        SimulatorOptions o;
        o.silentFrames = {1};
        Rig rig(o);
        const auto owner = OwnerDataExchange(rig.channel).ReadOwnerTexts();
        QVERIFY(!owner.complete);
        QVERIFY(owner.texts[0].isEmpty());
        QCOMPARE(owner.texts[2], QByteArray("INW-0042"));
        QCOMPARE(rig.progress.notResponding, 1);
    }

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

QTEST_GUILESS_MAIN(TestPanelExchanges)
#include "tst_panelexchanges.moc"
