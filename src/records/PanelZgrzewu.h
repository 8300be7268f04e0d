#pragma once
// The weld details panel below the weld table: every field of the selected
// weld on three pages, and the filter page. It only shows what
// WeldDetails::computeView worked out and reads the filter choices; the main
// window decides when (records/WeldDetailsPanel.cpp).

#include "records/FilterList.h"
#include "records/Filters.h"
#include "records/WeldDetails.h"

#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class QLineEdit;

namespace Ui {
class PanelZgrzewu;
}

class TPanelZgrzewu : public QWidget {
    Q_OBJECT
public:
    explicit TPanelZgrzewu(QWidget *parent = nullptr);
    ~TPanelZgrzewu() override;

    Ui::PanelZgrzewu &ui() { return *ui_; }

    // Puts a computed view on the pages.
    void showView(const WeldDetails::View &view);

    // Paint the pictures white.
    void ClearFittingImage();
    void ClearScannerImage();

    // The picture of a fitting type (FittingType::picture) or setting kind.
    static QPixmap fittingPicture(int index);
    static QPixmap settingPicture(int index);

    // ---- Filter page ----
    // The choices of the filter page for a table of `dataKind`.
    Filters::Criteria filterCriteria(const QString &dataKind) const;
    void setDateRange(const QString &from, const QString &to);
    // Adds the values of a weld row to the four lists (each value once,
    // letter case ignored, as the list's own search compares).
    void addToFilterLists(const QString &operatorName, const QString &locationDisplay,
                          const QString &reference, const QString &errorCode);
    // The same from row `row` of a table of `dataKind`: its operator, its
    // location's display text, its reference and its error code.
    void addToFilterLists(const GridData &grid, int row, const QString &dataKind);
    // The same for rows firstRow..lastRow at once (a load), the four lists
    // filled side by side while `meanwhile` runs (FilterListModel::addRows).
    void addToFilterLists(const GridData &grid, int firstRow, int lastRow, const QString &dataKind,
                          const std::function<void()> &meanwhile);
    void clearFilterLists();
    // While a batch lives, the values added enter the lists together when it
    // ends (a download adds its rows in one go).
    class FilterListBatch {
    public:
        explicit FilterListBatch(TPanelZgrzewu *panel);
        ~FilterListBatch();
        FilterListBatch(const FilterListBatch &) = delete;
        FilterListBatch &operator=(const FilterListBatch &) = delete;

    private:
        TPanelZgrzewu *panel_;
    };
    void untickFilters();
    // Shows or hides the page of measurement series.
    void setMeasurementTabVisible(bool visible);

    // ---- Editing the operator, location and reference (E1, E2, E3) ----
    // The edits are read-only (white) until opened (yellow). The panel only
    // reports what the user does with them; the main window decides.
    // The edit of table column 3, 4 or 5; null for any other column.
    QLineEdit *weldFieldEdit(int column) const;
    // Brings the page "Dane zgrzewu" to the front, opens the edit of `column`
    // and gives it the focus.
    void openWeldFieldEdit(int column);
    // Closes the edit of `column`; false when it was not open.
    bool closeWeldFieldEdit(int column);
    bool isWeldFieldEditOpen(int column) const;
    // Yellow and writable.
    static void EnableEditField(QLineEdit *edit);

signals:
    // A choice in one of the four lists, or a click on "Od daty", "Do daty"
    // or "Kod błędu": the filters are to be applied.
    void filtersChanged();
    // The date-range button was pressed.
    void timePeriodRequested();

    // The edit of `column` (3, 4, 5) was double-clicked.
    void weldFieldDoubleClicked(int column);
    // A key with a character (Enter too) was pressed in the edit of
    // `column`, open or not.
    void weldFieldKeyPressed(int column, int key);
    // The focus went from the edit of `column` to another control of the
    // window (not to a dialog, another window or a pop-up menu).
    void weldFieldLeft(int column);
    // The user changed the text of the open edit of `column`.
    void weldFieldEdited(int column, const QString &text);
    // Typed or pasted text that would have put a refused character into
    // the edit of `column` was taken back.
    void weldFieldInputRefused(int column);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // 3, 4 or 5 for E1, E2, E3; -1 for anything else.
    int weldFieldColumn(const QObject *object) const;
    void takeWeldFieldEdit(int column, const QString &text);
    std::array<FilterListModel *, 4> filterLists() const;

    std::unique_ptr<Ui::PanelZgrzewu> ui_;
    // The last text of each edit without a refused character the user added.
    std::array<QString, 3> acceptedText_;
    FilterListModel *operatorList_;
    FilterListModel *locationList_;
    FilterListModel *referenceList_;
    FilterListModel *errorCodeList_;
};
