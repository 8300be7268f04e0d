// Time of one filter run over a table of 100,000 welds.

#include "records/Filters.h"
#include "records/GridData.h"

#include <QElapsedTimer>
#include <QString>
#include <cstdio>
#include <vector>

int main()
{
    constexpr int Welds = 100000;
    GridData grid(41, Welds + 1);
    const QString operators[] = {QStringLiteral("Jan Kowalski"), QStringLiteral("Adam Nowak"),
                                 QStringLiteral("Ewa Lis")};
    const QString locations[] = {QStringLiteral("01 Budowa A"), QStringLiteral("02 Budowa B")};
    for (int r = 1; r <= Welds; ++r) {
        for (int c = 0; c < 41; ++c)
            grid.setCell(c, r, QString::number(r * 41 + c));
        grid.setCell(1, r,
                     QStringLiteral("%1-%2-%3")
                         .arg(r % 28 + 1, 2, 10, QLatin1Char('0'))
                         .arg(r % 12 + 1, 2, 10, QLatin1Char('0'))
                         .arg(2015 + r % 7));
        grid.setCell(3, r, operators[r % 3]);
        grid.setCell(4, r, locations[r % 2]);
        grid.setCell(22, r, QString::number(r % 7 == 0 ? 16 : 0));
    }

    struct Case {
        const char *name;
        Filters::Criteria criteria;
    } cases[] = {
        {"no filter", {}},
        {"operator + location + date range",
         {Filters::ByOperator | Filters::ByLocation | Filters::FromDate | Filters::ToDate,
          operators[0],
          QStringLiteral("Budowa A"),
          {},
          {},
          QStringLiteral("01-03-2016"),
          QStringLiteral("31-08-2019"),
          QStringLiteral("DAT")}},
        {"error code",
         {Filters::ByErrorCode, {}, {}, {}, QStringLiteral("16"), {}, {}, QStringLiteral("DAT")}},
    };

    GridData target(41, 2);
    std::vector<int> sourceRows;
    for (const Case &c : cases) {
        qint64 best = -1, first = 0;
        for (int run = 0; run < 5; ++run) {
            if (run == 0)
                target = GridData(41, 2); // first run into an empty copy
            QElapsedTimer timer;
            timer.start();
            Filters::applyFilter(grid, c.criteria, target, sourceRows);
            const qint64 ns = timer.nsecsElapsed();
            if (run == 0)
                first = ns;
            best = best < 0 || ns < best ? ns : best;
        }
        std::printf("%-34s %7d rows passed  first %8.2f ms  best %8.2f ms\n", c.name,
                    int(sourceRows.size()) - 1, first / 1e6, best / 1e6);
    }
    return 0;
}
