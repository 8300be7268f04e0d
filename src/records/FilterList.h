#pragma once
// The list of a filter combo box (operators, locations, references, error
// codes): the values met while loading, each once, in the order met. Whether
// the list holds a value is told as the list's own search tells it (whole
// texts, letter case ignored), through a hash of what it holds, so filling it
// from 1,000,000 welds with as many different values stays linear. The texts
// are kept packed (Windows-1250 bytes where they have them), not one string
// each: a view asks only for the rows it shows.
//
// Values added while a batch is open enter the list together when the batch
// ends: the combo box and its views hear of them once.

#include "records/GridData.h"

#include <QAbstractListModel>
#include <QStringList>
#include <functional>
#include <memory>
#include <span>
#include <vector>

class FilterListModel final : public QAbstractListModel {
    Q_OBJECT
public:
    explicit FilterListModel(QObject *parent = nullptr);
    ~FilterListModel() override;

    // The row of `text` in the list (letter case ignored), or -1. Values of
    // an open batch count as held.
    int indexOf(QStringView text) const;
    bool contains(QStringView text) const { return indexOf(text) >= 0; }
    QString item(int row) const;
    QStringList items() const;

    // Adds a value unless the list holds it.
    void add(QStringView text);
    void add(CellView text);
    void clear();

    // Room for up to `more` values to come, so that the list need not move
    // on the way (a loader knows how many rows it adds).
    void reserve(int more);
    // Batches nest; the values enter the list when the outermost one ends.
    void beginBatch() { ++batches_; }
    void endBatch();

    // What a list takes from each row of a table: the cell of `column`, or
    // what `value` makes of it.
    struct Source {
        FilterListModel *list;
        int column;
        CellView (*value)(CellView cell) = nullptr;
    };
    // Adds to each list (each named once) the values of rows firstRow..lastRow
    // of `grid`, in row order, as add() does row by row. The lists are filled
    // side by side, each on a thread of its own, while `meanwhile` runs on
    // this one (it must not touch the lists or change the grid); they hear of
    // their new values together at the end, on this thread.
    static void addRows(const GridData &grid, int firstRow, int lastRow,
                        std::span<const Source> sources,
                        const std::function<void()> &meanwhile = {});

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool insertRows(int row, int count, const QModelIndex &parent = {}) override;
    bool removeRows(int row, int count, const QModelIndex &parent = {}) override;
    // The combo box's search (whole text, letter case ignored, from the
    // first row) through the hash; any other search as every model does it.
    QModelIndexList match(const QModelIndex &start, int role, const QVariant &value, int hits,
                          Qt::MatchFlags flags) const override;

private:
    // Where an item's text lies in the pool, and its hash.
    struct Item {
        quint32 block;
        quint32 offset;
        quint32 size : 31; // in characters
        quint32 wide : 1;  // UTF-16 (else Windows-1250 bytes)
        quint32 hash;
    };
    // A place of the index: an item number, or Free. The item's hash is
    // its own (4 bytes a place rather than 8: the index of 1,000,000
    // different values is 8 MB).
    using Slot = int;
    struct Pool;

    CellView textOf(const Item &item) const;
    bool sameText(const Item &item, CellView text) const;
    int find(CellView text, quint32 hash) const;
    void store(CellView text, quint32 hash, Item &out);
    void commitPending();
    void insertIndex(int item);
    void eraseIndex(int item);
    void rebuildIndex();
    void growIndex(size_t items = 0);
    void addText(CellView text);
    static quint32 hashOf(CellView text);

    std::unique_ptr<Pool> pool_;
    std::vector<Item> items_; // the list, then the values of an open batch
    int shown_ = 0;           // how many of items_ the list shows
    int batches_ = 0;
    std::vector<Slot> slots_;                  // open addressing, linear probing, at most half full
    mutable std::vector<char16_t> scratch_[2]; // decoded texts for comparing
};
