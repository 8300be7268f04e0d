// The lists of the filter combo boxes: each value once, as the list's own
// search (whole text, letter case ignored) tells values apart, filled in
// batches.
#include "records/FilterList.h"

#include <QSignalSpy>
#include <QtTest>
#include <memory>
#include <vector>

class TestFilterList : public QObject {
    Q_OBJECT
private slots:
    // Whether a second value joins the list is exactly what the case-blind
    // comparison of Qt says, for the letters and scripts of the welders.
    void sameValueIgnoringCase_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("Latin") << "Jan"
                               << "JAN";
        QTest::newRow("Polish") << "Łukasz Żółć"
                                << "łUKASZ żÓŁĆ";
        QTest::newRow("Greek final sigma") << "ΟΔΟΣ"
                                           << "οδος";
        QTest::newRow("outside the BMP")
            << QString::fromUtf8("\xF0\x90\x90\x80") << QString::fromUtf8("\xF0\x90\x90\xA8");
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("leading blank") << " Jan"
                                       << "Jan";
        QTest::newRow("sharp s is no ss") << "Straße"
                                          << "STRASSE";
        QTest::newRow("other letters") << "Łukasz"
                                       << "Lukasz";
    }
    void sameValueIgnoringCase()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        const bool same = first.compare(second, Qt::CaseInsensitive) == 0;
        FilterListModel list;
        list.add(first);
        list.add(second);
        QCOMPARE(list.rowCount(), same ? 1 : 2);
        QCOMPARE(list.indexOf(second), same ? 0 : 1);
        QCOMPARE(list.items().first(), first);

        // The same when the first comes as a cell of the table (held as
        // Windows-1250 bytes where it has them), as a load adds it.
        GridData g(1, 2);
        g.setCell(0, 1, first);
        FilterListModel fromCell;
        fromCell.add(g.cellView(0, 1));
        fromCell.add(second);
        QCOMPARE(fromCell.rowCount(), same ? 1 : 2);
        QCOMPARE(fromCell.indexOf(second), same ? 0 : 1);
    }

    // A batch enters the list at once: views hear of it once, and values
    // repeated inside the batch are kept once.
    void batchEntersTogether()
    {
        FilterListModel list;
        list.add(QStringLiteral("v0"));
        QSignalSpy inserted(&list, &QAbstractItemModel::rowsInserted);
        list.beginBatch();
        list.beginBatch(); // nested: the outer one counts
        for (int n = 0; n < 20000; ++n)
            list.add(QStringLiteral("V%1").arg(n % 5000));
        list.endBatch();
        QCOMPARE(list.rowCount(), 1);
        QVERIFY(list.contains(QStringLiteral("v4999")));
        list.endBatch();
        // "V0" was there as "v0": 4999 new values.
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(inserted[0][1].toInt(), 1);
        QCOMPARE(inserted[0][2].toInt(), 4999);
        QCOMPARE(list.rowCount(), 5000);
        QCOMPARE(list.data(list.index(4999), Qt::DisplayRole).toString(), QStringLiteral("V4999"));
        for (int n = 0; n < 5000; n += 97)
            QCOMPARE(list.indexOf(QStringLiteral("v%1").arg(n)), n);
    }

    // A cell of the table, held as bytes or as UTF-16, adds its text.
    void cellsAddTheirTexts()
    {
        GridData g(3, 2);
        g.setRowCells(1, {QStringLiteral("Żółw"), QStringLiteral("Ωmega"), QString()});
        FilterListModel list;
        list.add(g.cellView(0, 1));
        list.add(g.cellView(1, 1));
        list.add(g.cellView(2, 1));
        list.add(QStringLiteral("ŻÓŁW"));
        QCOMPARE(list.items(), (QStringList{"Żółw", "Ωmega", ""}));
    }

    // Lists filled side by side from the rows of a table hold what adding
    // row by row gives them, in the same order; each hears of its new rows
    // once, and what was given to do meanwhile is done.
    void rowsFillListsSideBySide()
    {
        constexpr int Rows = 3000;
        GridData g(3, Rows + 1);
        for (int r = 1; r <= Rows; ++r)
            g.setRowCells(r, {QStringLiteral("Żółw %1").arg(r % 700),
                              (r % 3 ? QStringLiteral("ab%1") : QStringLiteral("AB%1")).arg(r % 50),
                              QStringLiteral("Ωx%1").arg(r % 11)});
        g.setRowCells(Rows / 2, {}); // a row without cells: empty values
        CellView (*const tail)(CellView) = [](CellView cell) {
            return cell.isEmpty() ? cell : cell.sliced(1);
        };

        FilterListModel expected[3];
        for (int r = 1; r <= Rows; ++r)
            for (int c = 0; c < 3; ++c)
                expected[c].add(c == 1 ? tail(g.cellView(c, r)) : g.cellView(c, r));

        FilterListModel lists[3];
        lists[0].add(QStringLiteral("żółw 5")); // held already: stays first
        std::vector<std::unique_ptr<QSignalSpy>> inserted;
        for (FilterListModel &list : lists)
            inserted.push_back(
                std::make_unique<QSignalSpy>(&list, &QAbstractItemModel::rowsInserted));
        const FilterListModel::Source sources[] = {
            {&lists[0], 0}, {&lists[1], 1, tail}, {&lists[2], 2}};
        bool ranMeanwhile = false;
        FilterListModel::addRows(g, 1, Rows, sources, [&] { ranMeanwhile = true; });
        QVERIFY(ranMeanwhile);

        QStringList first = expected[0].items();
        first.removeOne(QStringLiteral("Żółw 5"));
        QCOMPARE(lists[0].items(), QStringList{QStringLiteral("żółw 5")} + first);
        QCOMPARE(lists[1].items(), expected[1].items());
        QCOMPARE(lists[2].items(), expected[2].items());
        for (const auto &spy : inserted)
            QCOMPARE(spy->size(), 1);
        QCOMPARE(lists[1].rowCount(), 50 + 1); // "b0".."b49" and the empty row's value
        QCOMPARE(lists[2].indexOf(QStringLiteral("ΩX10")), 9); // met at row 10
    }

    // Items put in the way a combo box puts them (a row, then its text), and
    // taken out again: the search and the index follow.
    void editedThroughTheModel()
    {
        FilterListModel list;
        for (const char *text : {"Adam", "Ewa", "adam", "Jan"}) {
            const int row = list.rowCount();
            QVERIFY(list.insertRows(row, 1));
            QVERIFY(list.setData(list.index(row), QString::fromLatin1(text), Qt::EditRole));
        }
        QCOMPARE(list.rowCount(), 4); // the combo box itself may repeat a value
        auto search = [&list](const QString &text) {
            const QModelIndexList found =
                list.match(list.index(0), Qt::DisplayRole, text, 1, Qt::MatchFixedString);
            return found.isEmpty() ? -1 : found.first().row();
        };
        QCOMPARE(search(QStringLiteral("ADAM")), 0); // the first of the two
        QCOMPARE(search(QStringLiteral("jan")), 3);
        QCOMPARE(search(QStringLiteral("Ja")), -1);
        list.add(QStringLiteral("EWA"));
        QCOMPARE(list.rowCount(), 4);

        QVERIFY(list.removeRows(0, 2));
        QCOMPARE(list.items(), (QStringList{"adam", "Jan"}));
        QCOMPARE(search(QStringLiteral("Adam")), 0);
        QCOMPARE(search(QStringLiteral("Ewa")), -1);
        QVERIFY(list.setData(list.index(1), QStringLiteral("Zenon"), Qt::EditRole));
        QCOMPARE(list.indexOf(QStringLiteral("jan")), -1);
        QCOMPARE(list.indexOf(QStringLiteral("ZENON")), 1);
        // A search the hash does not serve is answered as any model does.
        const QModelIndexList contains =
            list.match(list.index(0), Qt::DisplayRole, QStringLiteral("en"), -1, Qt::MatchContains);
        QCOMPARE(contains.size(), 1);

        QSignalSpy removed(&list, &QAbstractItemModel::rowsRemoved);
        list.clear();
        QCOMPARE(removed.size(), 1);
        QCOMPARE(list.rowCount(), 0);
        QVERIFY(!list.contains(QStringLiteral("adam")));
    }
};

QTEST_GUILESS_MAIN(TestFilterList)
#include "tst_filterlist.moc"
