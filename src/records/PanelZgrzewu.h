#pragma once
// The weld details panel below the weld table: every field of the selected
// weld on three pages, and the filter page. It only shows what
// WeldDetails::computeView worked out and reads the filter choices; the main
// window decides when (records/WeldDetailsPanel.cpp).

#include "records/Filters.h"
#include "records/WeldDetails.h"

#include <QWidget>
#include <memory>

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
    // Adds the values of a weld row to the four lists (each value once).
    void addToFilterLists(const QString &operatorName, const QString &locationDisplay,
                          const QString &reference, const QString &errorCode);
    void clearFilterLists();
    void untickFilters();
    // Shows or hides the page of measurement series.
    void setMeasurementTabVisible(bool visible);

signals:
    // A choice in one of the four lists, or a click on "Od daty", "Do daty"
    // or "Kod błędu": the filters are to be applied.
    void filtersChanged();
    // The date-range button was pressed.
    void timePeriodRequested();

private:
    std::unique_ptr<Ui::PanelZgrzewu> ui_;
};
