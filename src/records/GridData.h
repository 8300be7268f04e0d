#pragma once
// The cells of a string grid, without any widget: row 0 is the header row,
// rows 1.. hold one weld each. Every cell is text. Formats, filters and
// reports work on this; StringGrid shows it.
//
// Storage: a row is one block holding the end offsets of its cells and their
// texts, in Windows-1250 bytes when every character of the row has one (the
// texts of files and welders always do), otherwise in UTF-16. The blocks lie
// one after another in large shared chunks, so filling 100,000 rows makes a
// few dozen allocations. A row of empty cells holds no block at all, trailing
// empty cells cost nothing, and copying a row (the filtered copy of the table)
// only shares its block; a block is never changed, a changed row gets a new
// one. Measurement series (32 numbers in fields of 7 characters) are held as
// their numbers and made text again when read. The room of blocks no row uses any more is given
// back when their chunk is no longer used, or when the grid packs its rows anew (it does when more
// than half of what it wrote is no longer used).
//
// cell() gives a copy of the text; loops over many rows read cellView(),
// which decodes nothing and allocates nothing.

#include "util/Cp1250.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <memory>
#include <utility>
#include <vector>

// A view of one cell's text inside a row block; valid until that row of the
// grid is changed (or the grid goes).
class CellView {
public:
    CellView() = default;
    static CellView fromBytes(const char *cp1250, qsizetype size)
    {
        return {cp1250, nullptr, size};
    }
    static CellView fromUtf16(const char16_t *text, qsizetype size)
    {
        return {nullptr, text, size};
    }

    qsizetype size() const { return size_; }
    bool isEmpty() const { return size_ == 0; }
    QChar at(qsizetype i) const
    {
        return bytes_ ? QChar(Cp1250::decodeUnit(static_cast<unsigned char>(bytes_[i])))
                      : QChar(utf16_[i]);
    }
    // A view of size n from position pos (both within the cell).
    CellView sliced(qsizetype pos, qsizetype n) const
    {
        return bytes_ ? CellView(bytes_ + pos, nullptr, n) : CellView(nullptr, utf16_ + pos, n);
    }
    CellView sliced(qsizetype pos) const { return sliced(pos, size_ - pos); }

    // The bytes of a Windows-1250 cell (null for a UTF-16 one) and the
    // characters of a UTF-16 cell (null for a Windows-1250 one).
    const char *cp1250() const { return bytes_; }
    const char16_t *utf16() const { return utf16_; }

    QString toString() const;
    bool operator==(QStringView text) const;
    // Writes the cell's Windows-1250 bytes at `to` (size() bytes; characters
    // outside the code page as '?', as Cp1250::encode writes them), each of
    // the bytes `blanked` holds (at most 3) as a blank; returns the end.
    char *writeCp1250(char *to, QByteArrayView blanked = {}) const;

private:
    CellView(const char *b, const char16_t *u, qsizetype n) : bytes_(b), utf16_(u), size_(n) {}
    const char *bytes_ = nullptr;
    const char16_t *utf16_ = nullptr;
    qsizetype size_ = 0;
};

class GridData {
public:
    static constexpr int MinRowCount = 2; // header row + one (possibly empty) row

    explicit GridData(int colCount = 41, int rowCount = MinRowCount);
    GridData(const GridData &other);
    GridData(GridData &&other) noexcept;
    GridData &operator=(const GridData &other);
    GridData &operator=(GridData &&other) noexcept;
    ~GridData();

    int colCount() const { return colCount_; }
    int rowCount() const { return static_cast<int>(rows().size()); }

    // Growing adds empty cells; shrinking drops rows/columns from the end.
    // The row count never goes below MinRowCount.
    void setColCount(int n);
    void setRowCount(int n);
    // Room for n rows, so that growing to them moves nothing (for a reader
    // that can tell about how many rows come).
    void reserveRows(int n);

    // Out-of-range reads give an empty text; out-of-range writes are ignored.
    QString cell(int col, int row) const;
    CellView cellView(int col, int row) const;
    // The views of the first `count` cells of row r at once (empty views past
    // the grid's columns or rows), for loops that read whole rows.
    void cellViews(int row, CellView *views, int count) const;
    void setCell(int col, int row, const QString &text);

    // The cells of one row (colCount() entries).
    QStringList rowCells(int r) const;
    std::vector<QString> row(int r) const;
    bool isRowEmpty(int r) const;
    // Writes the first colCount() entries; missing ones leave the cell empty.
    void setRowCells(int r, const QStringList &cells);
    void setRow(int r, const std::vector<QString> &cells);
    // Row r takes the cells of row `fromRow` of `from` (the two share them
    // until either changes); cells past colCount() are dropped.
    void copyRow(int r, const GridData &from, int fromRow);
    // Whether rows first..last of this grid and of `other` are the same rows
    // (shared, as a copy's rows are until either changes).
    bool sharesRows(const GridData &other, int first, int last) const;

    void clearCells();     // every cell empty, sizes kept
    void removeRow(int r); // keeps at least MinRowCount rows (clears the last instead)
    // Removes the rows given (any order, repeats allowed) in one pass; as
    // removeRow, at least MinRowCount rows stay.
    void removeRows(std::vector<int> rows);

    // Builds the cells of a row from left to right, for readers that fill
    // many rows: texts are copied once into the row's block. `colCount` is
    // the number of cells to make room for.
    class RowBuilder {
    public:
        explicit RowBuilder(int colCount = 41);
        int cellCount() const { return static_cast<int>(ends_.size()); }
        // The next cell from Windows-1250 bytes, after `leadingBlanks` blanks.
        void addCp1250(const char *bytes, qsizetype size, int leadingBlanks = 0);
        // The cells of Windows-1250 text in which each cell is ended by
        // `separator`, until the builder holds `maxCells`; text after the last
        // separator is left. Returns how many bytes were taken.
        qsizetype addCp1250Fields(const char *text, qsizetype size, char separator, int maxCells);
        void addText(QStringView text);
        void addCell(CellView text);
        void addEmpty() { ends_.push_back(textSize()); }
        // Starts again with no cells (the buffers are kept).
        void clear();

    private:
        friend class GridData;
        qsizetype textSize() const { return qsizetype(wide_ ? utf16_.size() : bytes_.size()); }
        void widen();
        // The cells kept (trailing empty ones are not), the size of their
        // block, and the block written at `to` (4-byte aligned).
        int keptCells(int limit) const;
        // Measurement series among the first `cells` are held packed, and
        // how the block holds their end offsets is chosen; then the block's
        // size and the block of the same cells.
        void packCells(int cells);
        void packCellsOnly(int cells);
        // A flag of the block's first byte (0: 16 bits each).
        char chooseOffsets(int cells) const;
        qsizetype blockSize(int cells) const;
        void writeBlock(int cells, char *to) const;

        bool wide_ = false;
        std::vector<char> bytes_;
        std::vector<char16_t> utf16_;
        std::vector<qsizetype> ends_;
        // The texts with the packed cells, when packCells packed any.
        quint64 packedMask_ = 0;
        char offsetsKind_ = 0;
        std::vector<char> packedBytes_;
        std::vector<qsizetype> packedEnds_;
    };
    // Row r takes the builder's cells (those past colCount() are dropped);
    // the builder is left empty for the next row.
    void setRow(int r, RowBuilder &builder);

private:
    struct Chunk;
    // A row's block and a share of the chunk it lies in.
    class RowRef {
    public:
        RowRef() = default;
        RowRef(Chunk *chunk, const char *block) : chunk_(chunk), block_(block) { share(chunk_); }
        RowRef(const RowRef &other) : chunk_(other.chunk_), block_(other.block_) { share(chunk_); }
        RowRef(RowRef &&other) noexcept
            : chunk_(std::exchange(other.chunk_, nullptr)),
              block_(std::exchange(other.block_, nullptr))
        {
        }
        RowRef &operator=(const RowRef &other)
        {
            RowRef copy(other);
            std::swap(chunk_, copy.chunk_);
            std::swap(block_, copy.block_);
            return *this;
        }
        RowRef &operator=(RowRef &&other) noexcept
        {
            if (this != &other) {
                unshare(std::exchange(chunk_, std::exchange(other.chunk_, nullptr)));
                block_ = std::exchange(other.block_, nullptr);
            }
            return *this;
        }
        ~RowRef() { unshare(chunk_); }
        const char *block() const { return block_; }
        bool isNull() const { return !block_; }

    private:
        static void share(Chunk *chunk)
        {
            if (chunk)
                addShare(chunk);
        }
        static void unshare(Chunk *chunk)
        {
            if (chunk)
                dropShare(chunk);
        }
        Chunk *chunk_ = nullptr;
        const char *block_ = nullptr;
    };
    static void addShare(Chunk *chunk);
    static void dropShare(Chunk *chunk);

    using Rows = std::vector<RowRef>;
    // The rows (none in a grid moved from), and the same to be changed: a
    // list shared with a copy is copied first.
    const Rows &rows() const;
    Rows &ownRows();

    // Writes the builder's cells (at most colCount()) as row r's block.
    void store(int r, RowBuilder &builder);
    void setRowRef(int r, RowRef ref, qsizetype size);
    void dropRow(RowRef &row);
    void packIfWasteful();

    int colCount_;
    // Copies of the grid share the list of its rows (as they share the rows'
    // blocks) until one of them changes it.
    std::shared_ptr<Rows> rows_;
    Chunk *spare_ = nullptr; // where new blocks go; a share of it is held
    qsizetype live_ = 0;     // bytes of the blocks the rows use
    qsizetype written_ = 0;  // bytes of the blocks written since the last packing
};
