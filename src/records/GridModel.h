#pragma once
// The weld table as an item model: the cells of a GridData (row 0 the header
// row, rows 1.. the welds; grid row r is model row r - 1), with the change
// notifications every view needs. Loaders may fill cells() directly and call
// refresh() once; transfers append rows one by one with setRowCount(), inside
// a BatchedUpdates so that the views hear of them a few times a second rather
// than for every row.
//
// Looks (colours, icons) are not the model's: the view answers those roles
// through the role hook.

#include "records/GridData.h"

#include <QAbstractTableModel>
#include <QTimer>
#include <functional>

class GridModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridModel(int colCount = 41, QObject *parent = nullptr);

    GridData &cells() { return data_; }
    const GridData &cells() const { return data_; }
    // After changing cells() directly: every view reads the table again.
    void refresh();
    // After changing the cells of one row (row 0: the header row) of cells().
    void refreshRow(int row);

    QString cell(int col, int row) const { return data_.cell(col, row); }
    void setCell(int col, int row, const QString &text);
    int gridRowCount() const { return data_.rowCount(); }
    // Rows added or dropped at the end, never fewer than GridData::MinRowCount.
    void setGridRowCount(int n);
    int gridColCount() const { return data_.colCount(); }
    void setGridColCount(int n);

    // Answers the roles other than the texts (decoration, colours, ...) for
    // the cell (col, grid row); an invalid value leaves the role unset.
    using RoleHook = std::function<QVariant(int col, int row, int role)>;
    // Setting it drops the cell-roles hook, which answers for the role hook
    // it was set with.
    void setRoleHook(RoleHook hook)
    {
        roleHook_ = std::move(hook);
        cellRolesHook_ = nullptr;
    }
    // The same for all the roles a view asks of one cell at once: fills the
    // roles of `roles` it answers (the texts are filled already). Set, it
    // takes the role hook's place in multiData().
    using CellRolesHook = std::function<void(int col, int row, QModelRoleDataSpan roles)>;
    void setCellRolesHook(CellRolesHook hook) { cellRolesHook_ = std::move(hook); }

    // While one lives, rows added at the end and changed rows reach the views
    // together, at most UpdatesPerSecond times a second (from the event loop),
    // and the rest when the last one goes. The cells themselves change at once.
    class BatchedUpdates {
    public:
        explicit BatchedUpdates(GridModel &model);
        ~BatchedUpdates();
        BatchedUpdates(const BatchedUpdates &) = delete;
        BatchedUpdates &operator=(const BatchedUpdates &) = delete;

    private:
        GridModel &model_;
    };
    // A few times a second: each batch lays out and paints the views again.
    static constexpr int UpdatesPerSecond = 5;
    // What is held back reaches the views now.
    void flushUpdates();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    void multiData(const QModelIndex &index, QModelRoleDataSpan roleDataSpan) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    void holdUpdates();
    void releaseUpdates();
    void noteChangedRows(int first, int last);

    GridData data_;
    int holds_ = 0;
    int shownRows_ = 0; // grid rows the views know of while updates are held
    int changedFirst_ = 0, changedLast_ = -1;
    QTimer flushTimer_;
    RoleHook roleHook_;
    CellRolesHook cellRolesHook_;
};
