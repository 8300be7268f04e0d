// One filter run over a table of 100,000 welds: the first into an empty
// filtered copy (as the first File > Open of a session makes it) and the best
// of the runs after it, against a plain loop that compares the same cells held
// as QStrings; the same run over 1,000,000 welds, which must take ten times
// as long. Then one filter through the details panel of the shown main window
// until painted, as the user makes it: File > Open, the filter page brought
// to front, the operator box ticked, an operator chosen in its list; the first
// choice of the process and the median of the ones after it. Last the first
// filter after a table was filled into the full table (as a download leaves
// it), where the filtered table takes the full one's place.

#include "../tests/support/PaintCounter.h"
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
#include <QTabWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int Welds = 100000;

// Lets the window do what it has left to do, as it does while the user moves
// to the next control.
void settle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, ms);
}

// The filter page of the details panel of a shown main window.
struct FilterPage {
    explicit FilterPage(TMForm &form)
        : form(form),
          box(form.DetailsPanel->findChild<QCheckBox *>(QStringLiteral("CheckBoxFiltrOperator"))),
          list(form.DetailsPanel->findChild<QComboBox *>(QStringLiteral("ComboOperator")))
    {
        auto *pages = form.DetailsPanel->findChild<QTabWidget *>(QStringLiteral("PageControl1"));
        auto *page = form.DetailsPanel->findChild<QWidget *>(QStringLiteral("TabSheet6"));
        if (!pages || !page || !box || !list || list->count() < 12)
            qFatal("no operator filter");
        pages->setCurrentWidget(page);
        settle(100);
        box->click(); // the operator box filters at the next choice in the list
        settle(100);
    }

    // Chooses operator `choice` in the list; the milliseconds until the
    // handler returned and until the filtered table was painted.
    std::pair<double, double> choose(int choice)
    {
        settle(150);
        const PaintCounter painted(form.StringGridFiltr->viewport());
        QElapsedTimer t;
        t.start();
        list->setCurrentIndex(choice);
        emit list->activated(choice);
        const double handler = double(t.nsecsElapsed()) / 1e6;
        QApplication::processEvents();
        const double total = double(t.nsecsElapsed()) / 1e6;
        if (form.StringGridFiltr->isHidden() || !form.Grid->isHidden()
            || form.StringGridFiltr->rowCount() > Welds / 10)
            qFatal("the filter did not filter");
        if (painted.paints == 0)
            qFatal("the filtered table was not painted");
        return {handler, total};
    }

    TMForm &form;
    QCheckBox *box;
    QComboBox *list;
};

TMForm *shownMainWindow()
{
    auto *form = new TMForm;
    form->resize(1280, 900);
    form->show();
    settle(100);
    return form;
}

// File > Open of `name` in the shown main window, then `choices` operators
// chosen one after another, each until painted.
void filterThroughPanel(const QString &name, int choices, double filterAlone)
{
    installPrompts(std::make_unique<bench::SilentPrompts>(name));
    const std::unique_ptr<TMForm> form(shownMainWindow());
    form->Otwrz1->trigger();
    settle(100);
    FilterPage page(*form);
    std::vector<double> totals, handlers;
    for (int n = 0; n < choices; ++n) {
        const auto [handler, total] = page.choose(1 + n % (page.list->count() - 1));
        handlers.push_back(handler);
        totals.push_back(total);
    }
    std::printf("\nOne filter through the panel of the shown main window until painted\n"
                "(File > Open of %d welds, then %d operators chosen one after another):\n",
                Welds, choices);
    std::printf("  of which the handler: first %.2f ms, median %.2f ms\n", handlers.front(),
                bench::median({handlers.begin() + 1, handlers.end()}));
    bench::printFigure("panel filter: operator, first", totals.front(), "ms",
                       "the filter run alone", filterAlone, "under 25 ms");
    bench::printFigure("panel filter: operator, median",
                       bench::median({totals.begin() + 1, totals.end()}), "ms",
                       "the filter run alone", filterAlone, "under 25 ms");
}

// The table filled into the full table of a shown main window, as a download
// leaves it; the first filter puts the filtered table in its place.
void firstFilterAfterDownload(const QString &name, double filterAlone)
{
    const std::unique_ptr<TMForm> form(shownMainWindow());
    if (!form->LoadReportFile(name) || form->Grid->isHidden())
        qFatal("cannot load %s", qPrintable(name));
    settle(100);
    FilterPage page(*form);
    const auto [handler, total] = page.choose(1);
    std::printf("  first filter with the full table shown (the tables change places): handler "
                "%.2f ms\n",
                handler);
    bench::printFigure("panel filter: first, full table shown", total, "ms", "the filter run alone",
                       filterAlone, "under 25 ms");
}

// The filter's own work grows with the rows: one run over `small` and over ten
// times as many welds.
void filterGrowth(const GridData &small, const Filters::Criteria &criteria)
{
    const GridData large =
        bench::weldTable(10 * (small.rowCount() - 1), bench::Texts::Repeating, false);
    GridData target(41, 2);
    std::vector<int> sourceRows;
    const auto run = [&](const GridData &grid) {
        return bench::bestMs(5, [&] { Filters::applyFilter(grid, criteria, target, sourceRows); });
    };
    const double smallMs = run(small);
    const double largeMs = run(large);
    std::printf("\nGrowth of one filter run (operator), %d -> %d welds:\n", small.rowCount() - 1,
                large.rowCount() - 1);
    bench::printFigure("filter: operator, 10x the welds", largeMs, "ms",
                       "10 x the run over the smaller table", 10 * smallMs, "about 1 (linear)");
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
    filterGrowth(grid, byOperator);

    const QTemporaryDir folder;
    const QString name = folder.path() + QStringLiteral("/welds.dat");
    if (!WriteReportFile(name, grid, QStringLiteral("YJ90BSC 0123")).ok())
        qFatal("cannot write %s", qPrintable(name));
    // BENCH_FILTER_CHOICES gives more choices, for a profile.
    const int choices = std::max(12, qEnvironmentVariableIntValue("BENCH_FILTER_CHOICES"));
    filterThroughPanel(name, choices, alone);
    firstFilterAfterDownload(name, alone);
    return 0;
}
