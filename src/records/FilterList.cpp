#include "records/FilterList.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <system_error>
#include <thread>
#include <utility>

namespace {

constexpr int Free = -1;
constexpr size_t InitialSlots = 16;
constexpr size_t BlockSize = 256 * 1024;

// The case folding of one unit as the case-blind comparison of QString does
// it, with a fast way for ASCII.
inline char32_t folded(char32_t ucs4)
{
    if (ucs4 < 0x80)
        return ucs4 >= 'A' && ucs4 <= 'Z' ? ucs4 + 32 : ucs4;
    return QChar::toCaseFolded(ucs4);
}

// folded() of the character of each Windows-1250 byte.
const std::array<char32_t, 256> FoldedBytes = [] {
    std::array<char32_t, 256> table{};
    for (int b = 0; b < 256; ++b)
        table[size_t(b)] = folded(Cp1250::decodeUnit(static_cast<unsigned char>(b)));
    return table;
}();

// The characters of a text as UTF-16, decoded into `buffer` when it is held
// as Windows-1250 bytes.
QStringView utf16Of(CellView text, std::vector<char16_t> &buffer)
{
    if (text.utf16() || text.isEmpty())
        return QStringView(text.utf16(), text.size());
    buffer.resize(size_t(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i)
        buffer[size_t(i)] = text.at(i).unicode();
    return QStringView(buffer.data(), text.size());
}

quint32 finishHash(quint64 h)
{
    h ^= h >> 29;
    h *= 0xbf58476d1ce4e5b9ull;
    h ^= h >> 32;
    return quint32(h);
}

} // namespace

// The texts of the items, packed one after another in large blocks; the text
// an item leaves behind when it changes stays until the list is emptied.
struct FilterListModel::Pool {
    std::vector<std::unique_ptr<char[]>> blocks;
    size_t used = BlockSize; // in the last block; full: the next text starts a block

    // Room for `bytes` bytes (aligned for UTF-16): the block and the offset.
    std::pair<quint32, quint32> room(size_t bytes)
    {
        used = (used + 1) & ~size_t(1);
        if (blocks.empty() || used + bytes > blockSize.back()) {
            const size_t size = std::max(BlockSize, bytes);
            blocks.push_back(std::make_unique<char[]>(size));
            blockSize.push_back(size);
            used = 0;
        }
        const auto at = std::make_pair(quint32(blocks.size() - 1), quint32(used));
        used += bytes;
        return at;
    }
    char *at(quint32 block, quint32 offset) const { return blocks[block].get() + offset; }

    std::vector<size_t> blockSize;
};

FilterListModel::FilterListModel(QObject *parent)
    : QAbstractListModel(parent), pool_(std::make_unique<Pool>())
{
    slots_.assign(InitialSlots, Free);
}

FilterListModel::~FilterListModel() = default;

// The hash of the text's case folding, unit by unit as the case-insensitive
// comparison folds it (a low surrogate with the code point of its pair), so
// texts that compare equal hash alike.
quint32 FilterListModel::hashOf(CellView text)
{
    quint64 h = 0xcbf29ce484222325ull;
    if (const char *bytes = text.cp1250()) {
        // No surrogates in the code page.
        for (qsizetype i = 0; i < text.size(); ++i)
            h = (h ^ FoldedBytes[static_cast<unsigned char>(bytes[i])]) * 0x100000001b3ull;
        return finishHash(h);
    }
    char32_t last = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        char32_t ucs4 = unit;
        if (QChar::isLowSurrogate(ucs4) && QChar::isHighSurrogate(last))
            ucs4 = QChar::surrogateToUcs4(char16_t(last), unit);
        last = unit;
        h = (h ^ folded(ucs4)) * 0x100000001b3ull;
    }
    return finishHash(h);
}

CellView FilterListModel::textOf(const Item &item) const
{
    const char *p = pool_->at(item.block, item.offset);
    if (item.wide)
        return CellView::fromUtf16(reinterpret_cast<const char16_t *>(p), item.size);
    return CellView::fromBytes(p, item.size);
}

bool FilterListModel::sameText(const Item &item, CellView text) const
{
    const CellView held = textOf(item);
    if (held.size() != text.size())
        return false; // the case-blind comparison folds unit by unit
    return utf16Of(held, scratch_[0]).compare(utf16Of(text, scratch_[1]), Qt::CaseInsensitive) == 0;
}

int FilterListModel::find(CellView text, quint32 hash) const
{
    // The list's own items (put in through the combo box) may repeat a value:
    // the first one counts, as in a search from the top.
    int found = -1;
    const size_t mask = slots_.size() - 1;
    for (size_t i = hash & mask; slots_[i] != Free; i = (i + 1) & mask) {
        const int item = slots_[i];
        if ((found < 0 || item < found) && items_[size_t(item)].hash == hash
            && sameText(items_[size_t(item)], text))
            found = item;
    }
    return found;
}

int FilterListModel::indexOf(QStringView text) const
{
    const CellView view =
        CellView::fromUtf16(reinterpret_cast<const char16_t *>(text.utf16()), text.size());
    return find(view, hashOf(view));
}

void FilterListModel::store(CellView text, quint32 hash, Item &out)
{
    const quint32 size = quint32(text.size());
    if (const char *bytes = text.cp1250()) {
        const auto [block, offset] = pool_->room(size_t(text.size()));
        std::memcpy(pool_->at(block, offset), bytes, size_t(text.size()));
        out = Item{block, offset, size, 0, hash};
        return;
    }
    // Windows-1250 bytes where every character has one.
    bool narrow = true;
    for (qsizetype i = 0; i < text.size() && narrow; ++i) {
        char b;
        narrow = Cp1250::tryEncode(text.at(i).unicode(), b);
    }
    const size_t bytes = size_t(text.size()) * (narrow ? 1 : 2);
    const auto [block, offset] = pool_->room(bytes);
    char *dst = pool_->at(block, offset);
    if (narrow) {
        for (qsizetype i = 0; i < text.size(); ++i)
            Cp1250::tryEncode(text.at(i).unicode(), dst[i]);
    } else if (bytes > 0) {
        std::memcpy(dst, text.utf16(), bytes);
    }
    out = Item{block, offset, size, narrow ? 0u : 1u, hash};
}

QString FilterListModel::item(int row) const
{
    if (row < 0 || size_t(row) >= items_.size())
        return {};
    return textOf(items_[size_t(row)]).toString();
}

QStringList FilterListModel::items() const
{
    QStringList out;
    out.reserve(shown_);
    for (int row = 0; row < shown_; ++row)
        out << item(row);
    return out;
}

void FilterListModel::insertIndex(int item)
{
    const size_t mask = slots_.size() - 1;
    size_t i = items_[size_t(item)].hash & mask;
    while (slots_[i] != Free)
        i = (i + 1) & mask;
    slots_[i] = item;
}

void FilterListModel::eraseIndex(int item)
{
    const size_t mask = slots_.size() - 1;
    size_t i = items_[size_t(item)].hash & mask;
    while (slots_[i] != item) {
        if (slots_[i] == Free)
            return;
        i = (i + 1) & mask;
    }
    slots_[i] = Free;
    // The entries after it in the same run move up where their probe allows.
    for (size_t j = (i + 1) & mask; slots_[j] != Free; j = (j + 1) & mask) {
        const int moved = std::exchange(slots_[j], Free);
        insertIndex(moved);
    }
}

void FilterListModel::growIndex(size_t items)
{
    // Twice the room at least, and room for `items` at most half full; the
    // places are visited in order, so the new table is written nearly in
    // order too.
    size_t size = slots_.size() * 2;
    while (size < items * 2 + 2)
        size *= 2;
    std::vector<Slot> old(size, Free);
    old.swap(slots_);
    for (const int item : old)
        if (item != Free)
            insertIndex(item);
}

void FilterListModel::reserve(int more)
{
    // Only the list's room: the index grows with the values that do come,
    // which are often a handful however many rows bring them.
    items_.reserve(items_.size() + size_t(std::max(0, more)));
}

void FilterListModel::rebuildIndex()
{
    size_t size = InitialSlots;
    while (size < items_.size() * 2 + 2)
        size *= 2;
    slots_.assign(size, Free);
    for (size_t item = 0; item < items_.size(); ++item)
        insertIndex(int(item));
}

void FilterListModel::addText(CellView text)
{
    const quint32 hash = hashOf(text);
    if (find(text, hash) >= 0)
        return;
    Item item{};
    store(text, hash, item);
    items_.push_back(item);
    if (items_.size() * 2 > slots_.size())
        growIndex();
    insertIndex(int(items_.size()) - 1);
    if (batches_ == 0)
        commitPending();
}

void FilterListModel::add(QStringView text)
{
    addText(CellView::fromUtf16(reinterpret_cast<const char16_t *>(text.utf16()), text.size()));
}

void FilterListModel::add(CellView text)
{
    addText(text);
}

void FilterListModel::commitPending()
{
    if (size_t(shown_) == items_.size())
        return;
    beginInsertRows({}, shown_, int(items_.size()) - 1);
    shown_ = int(items_.size());
    endInsertRows();
}

void FilterListModel::endBatch()
{
    if (batches_ > 0 && --batches_ == 0)
        commitPending();
}

void FilterListModel::addRows(const GridData &grid, int firstRow, int lastRow,
                              std::span<const Source> sources,
                              const std::function<void()> &meanwhile)
{
    // The batches end however this ends, so that later values still enter.
    struct Batches {
        std::span<const Source> sources;
        explicit Batches(std::span<const Source> s) : sources(s)
        {
            for (const Source &source : sources)
                source.list->beginBatch();
        }
        ~Batches()
        {
            for (const Source &source : sources)
                source.list->endBatch();
        }
    } batches(sources);
    // What went wrong on a thread (memory ran out) is thrown again here.
    std::vector<std::exception_ptr> failures(sources.size());
    // After a sample of the rows, the index grows at once to what the rest
    // will likely need: many values do not make it grow step by step, a few
    // cost no room.
    const qint64 rows = qint64(lastRow) - firstRow + 1;
    const int sampleEnd = firstRow + int(std::max<qint64>(1024, rows / 16));
    auto fill = [&](size_t k) {
        try {
            FilterListModel &list = *sources[k].list;
            const size_t before = list.items_.size();
            for (int r = firstRow; r <= lastRow; ++r) {
                if (r == sampleEnd) {
                    const double seen = double(list.items_.size() - before);
                    const auto likely = size_t(seen * double(rows) / double(r - firstRow));
                    if ((before + likely) * 2 > list.slots_.size())
                        list.growIndex(before + likely);
                }
                const CellView cell = grid.cellView(sources[k].column, r);
                list.addText(sources[k].value ? sources[k].value(cell) : cell);
            }
        } catch (...) {
            failures[k] = std::current_exception();
        }
    };
    {
        // A list is touched by its own thread only, and nothing else happens
        // to it until the threads are joined; the batch keeps every signal
        // for the end.
        std::vector<std::jthread> threads;
        threads.reserve(sources.size());
        for (size_t k = 0; k < sources.size(); ++k) {
            try {
                threads.emplace_back(fill, k);
            } catch (const std::system_error &) {
                fill(k); // no thread to be had: this one does it
            }
        }
        if (meanwhile)
            meanwhile();
    }
    for (const std::exception_ptr &failure : failures)
        if (failure)
            std::rethrow_exception(failure);
}

void FilterListModel::clear()
{
    // Rows going, as a combo box's own list reports them.
    const bool hadRows = shown_ > 0;
    if (hadRows)
        beginRemoveRows({}, 0, shown_ - 1);
    items_.clear();
    *pool_ = Pool();
    shown_ = 0;
    slots_.assign(InitialSlots, Free);
    if (hadRows)
        endRemoveRows();
}

int FilterListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : shown_;
}

QVariant FilterListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= shown_)
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return item(index.row());
    return {};
}

bool FilterListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.row() >= shown_
        || (role != Qt::DisplayRole && role != Qt::EditRole))
        return false;
    commitPending();
    const int row = index.row();
    eraseIndex(row);
    const QString text = value.toString();
    const CellView view =
        CellView::fromUtf16(reinterpret_cast<const char16_t *>(text.utf16()), text.size());
    store(view, hashOf(view), items_[size_t(row)]);
    insertIndex(row);
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

Qt::ItemFlags FilterListModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

bool FilterListModel::insertRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || count < 1 || row < 0 || row > shown_)
        return false;
    commitPending();
    beginInsertRows({}, row, row + count - 1);
    const bool atEnd = row == shown_;
    const Item empty{0, 0, 0, 0, hashOf(CellView())};
    items_.insert(items_.begin() + row, size_t(count), empty);
    shown_ += count;
    if (!atEnd || items_.size() * 2 > slots_.size()) {
        rebuildIndex();
    } else {
        for (int item = row; item < shown_; ++item)
            insertIndex(item);
    }
    endInsertRows();
    return true;
}

bool FilterListModel::removeRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || count < 1 || row < 0 || row + count > shown_)
        return false;
    commitPending();
    if (row == 0 && count == shown_) {
        clear();
        return true;
    }
    beginRemoveRows({}, row, row + count - 1);
    items_.erase(items_.begin() + row, items_.begin() + row + count);
    shown_ -= count;
    rebuildIndex();
    endRemoveRows();
    return true;
}

QModelIndexList FilterListModel::match(const QModelIndex &start, int role, const QVariant &value,
                                       int hits, Qt::MatchFlags flags) const
{
    const bool comboSearch = flags == Qt::MatchFixedString && start.isValid() && start.row() == 0
                             && start.column() == 0
                             && (role == Qt::DisplayRole || role == Qt::EditRole) && hits == 1;
    if (!comboSearch)
        return QAbstractListModel::match(start, role, value, hits, flags);
    const int item = indexOf(value.toString());
    if (item < 0 || item >= shown_)
        return {};
    return {index(item)};
}
