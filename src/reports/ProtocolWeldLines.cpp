#include "reports/ProtocolWeldLines.h"

#include "app/Mainform.h"
#include "records/GridData.h"
#include "records/StringGrid.h"

#include <QStringList>
#include <QTextEdit>
#include <exception>

namespace {

// The full text report into Editor.
// TODO(text reports): TMForm::BuildTextReport(0) takes this one's place.
void fullTextReport(TMForm &form)
{
    form.Editor->clear();
    const StringGrid *grid = form.ShownGrid();
    if (!grid)
        return;
    const GridData &cells = grid->cellsData();
    QStringList lines;
    lines.reserve(cells.rowCount());
    for (int r = 1; r < cells.rowCount(); ++r) {
        lines.append(cells.rowCells(r).join(QLatin1Char('|')));
    }
    form.Editor->setPlainText(lines.join(QLatin1Char('\n')));
}

WeldLinesBuilder &builder()
{
    static WeldLinesBuilder b;
    return b;
}

} // namespace

bool BuildProtocolWeldLines(TMForm &form)
{
    try {
        if (builder())
            builder()(form);
        else
            fullTextReport(form);
        return true;
    } catch (const std::exception &) {
        return false;
    } catch (...) {
        return false;
    }
}

WeldLinesBuilder installWeldLinesBuilder(WeldLinesBuilder b)
{
    std::swap(builder(), b);
    return b;
}
