// One filter run over a table of 100,000 welds: the first into an empty
// filtered copy (as the first File > Open of a session makes it) and the best
// of the runs after it, against a plain loop that compares the same cells held
// as QStrings. Then one filter through the details panel of the shown main
// window (an operator chosen in its list, the box ticked) until painted: the
// first of the process and the median of the ones after it.

#include "BenchTables.h"
#include "BenchWindow.h"

#include "app/Mainform.h"
#include "platform/Paths.h"
#include "records/Filters.h"
#include "records/PanelZgrzewu.h"
#include "records/ReportFile.h"
#include "records/StringGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int Welds = 100000;

// Chooses operators in the filter panel of a shown main window holding
// `grid`; prints the first choice and the median of the later ones.
void filterThroughPanel(const GridData &grid, double filterAlone)
{
    const QTemporaryDir folder;
    const QString name = folder.path() + QStringLiteral("/welds.dat");
    if (!WriteReportFile(name, grid, QStringLiteral("YJ90BSC 0123")).ok())
        qFatal("cannot write %s", qPrintable(name));
    TMForm form;
    form.resize(1280, 900);
    form.show();
    QApplication::processEvents();
    form.LoadReportFile(name);
    form.ComboOperatorChange();
    QApplication::processEvents();
    // The operator box ticked, then an operator chosen in its list: each
    // choice filters the table.
    auto *box = form.DetailsPanel->findChild<QCheckBox *>(QStringLiteral("CheckBoxFiltrOperator"));
    auto *list = form.DetailsPanel->findChild<QComboBox *>(QStringLiteral("ComboOperator"));
    if (!box || !list || list->count() < 12)
        qFatal("no operator filter");
    box->click();
    QApplication::processEvents();
    std::vector<double> ticks;
    for (int n = 1; n <= 11; ++n) {
        QElapsedTimer t;
        t.start();
        list->setCurrentIndex(n);
        emit list->activated(n);
        QApplication::processEvents();
        ticks.push_back(double(t.nsecsElapsed()) / 1e6);
        if (form.StringGridFiltr->isHidden() || form.StringGridFiltr->rowCount() > Welds / 10)
            qFatal("the filter did not filter");
    }
    const double first = ticks.front();
    const double later = bench::median({ticks.begin() + 1, ticks.end()});
    std::printf("\nOne filter through the panel of the shown main window until painted:\n");
    bench::printFigure("panel filter: operator, first", first, "ms", "the filter run alone",
                       filterAlone, "under 25 ms");
    bench::printFigure("panel filter: operator, median", later, "ms", "the filter run alone",
                       filterAlone, "under 25 ms");
}

} // namespace

int main(int argc, char **argv)
{
    const bench::WindowBench windows(argc, argv);
    const GridData grid = bench::weldTable(Welds, bench::Texts::Repeating, false);
    // The plain table: the same cells as separate QStrings.
    std::vector<std::vector<QString>> plain(Welds + 1);
    for (int r = 1; r <= Welds; ++r)
        for (int c : {1, 3, 4, 22})
            plain[size_t(r)].resize(41), plain[size_t(r)][size_t(c)] = grid.cell(c, r);

    const QString op = grid.cell(3, 1);
    const QString location = Filters::LocationDisplayText(grid.cell(4, 1));
    struct Case {
        const char *name;
        Filters::Criteria criteria;
    } cases[] = {
        {"filter: none ticked (full copy)", {}},
        {"filter: operator + location + dates",
         {Filters::ByOperator | Filters::ByLocation | Filters::FromDate | Filters::ToDate,
          op,
          location,
          {},
          {},
          QStringLiteral("01-03-2016"),
          QStringLiteral("31-08-2019"),
          QStringLiteral("DAT")}},
        {"filter: error code",
         {Filters::ByErrorCode, {}, {}, {}, QStringLiteral("16"), {}, {}, QStringLiteral("DAT")}},
    };

    std::printf("One filter run over %d welds; wall clock.\n", Welds);
    for (const Case &c : cases) {
        GridData target(41, 2); // an empty copy: the first run
        std::vector<int> sourceRows;
        QElapsedTimer t;
        t.start();
        Filters::applyFilter(grid, c.criteria, target, sourceRows);
        const double first = double(t.nsecsElapsed()) / 1e6;
        const double best =
            bench::bestMs(5, [&] { Filters::applyFilter(grid, c.criteria, target, sourceRows); });

        // The plain loop: the same comparisons on QStrings, the passing rows noted.
        const auto from = Filters::dateKey(c.criteria.fromDate);
        const auto to = Filters::dateKey(c.criteria.toDate);
        std::vector<int> passed;
        const double plainMs = bench::bestMs(5, [&] {
            passed.clear();
            const int mask = c.criteria.mask;
            for (int r = 1; r <= Welds; ++r) {
                const auto &cells = plain[size_t(r)];
                if ((mask & Filters::ByOperator) && cells[3] != c.criteria.operatorName)
                    continue;
                if ((mask & Filters::ByLocation)
                    && Filters::LocationDisplayText(cells[4]) != c.criteria.location)
                    continue;
                if ((mask & Filters::ByErrorCode) && cells[22] != c.criteria.errorCode)
                    continue;
                if (mask & (Filters::FromDate | Filters::ToDate)) {
                    const auto key = Filters::dateKey(cells[1]);
                    if (!key || (from && *key < *from) || (to && *key > *to))
                        continue;
                }
                passed.push_back(r);
            }
        });
        if (passed.size() + 1 != sourceRows.size() && !(passed.empty() && sourceRows.size() == 2))
            std::printf("  (the plain loop passed %zu rows, the filter %zu)\n", passed.size(),
                        sourceRows.size() - 1);
        std::printf("  %zu rows passed\n", sourceRows.size() - 1);
        bench::printFigure((std::string(c.name) + ", first").c_str(), first, "ms",
                           "plain loop over QStrings", plainMs, "under 50 ms");
        bench::printFigure((std::string(c.name) + ", best").c_str(), best, "ms",
                           "plain loop over QStrings", plainMs, "under 50 ms");
    }

    const Filters::Criteria byOperator{Filters::ByOperator,  op, {}, {}, {}, {}, {},
                                       QStringLiteral("DAT")};
    GridData target(41, 2);
    std::vector<int> sourceRows;
    const double alone =
        bench::bestMs(5, [&] { Filters::applyFilter(grid, byOperator, target, sourceRows); });
    filterThroughPanel(grid, alone);
    return 0;
}
