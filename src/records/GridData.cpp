#include "records/GridData.h"

#include <QAtomicInt>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

// A row block:
//   byte 0      flags: WideText (texts in UTF-16), WideOffsets (32-bit offsets),
//               PackedCells (some cells held as series of samples),
//               ByteOffsets (offsets of 8 bits and a carry word)
//   byte 1      0
//   bytes 2-3   n, the number of cells held (the cells after them are empty)
//   then        with PackedCells: 8 bytes, bit c set where cell c is packed
//   then        n end offsets, 16 or 32 bits each, in text units from the
//               start of the texts (cell c spans end(c - 1) .. end(c));
//               with ByteOffsets (a Windows-1250 row of more than 8 and at
//               most 64 cells, none over 255 units, as a weld's row is), 8
//               bytes with bit c set where end(c) passes a multiple of 256
//               that end(c - 1) did not, then the low 8 bits of each end:
//               end(c) is the count of those bits up to c, times 256, plus
//               its low bits
//   then        the texts, one unit per byte or two
// A packed cell (rows of Windows-1250 texts only) is a measurement series as
// a download writes it, 32 numbers in fields of 7 characters, held as its
// numbers (SeriesPacking below) and written out as text when it is read.
// Blocks start at multiples of 4 in their chunk. A row of empty cells has no
// block.

namespace {

constexpr char WideText = 1;
constexpr char WideOffsets = 2;
constexpr char PackedCells = 4;
constexpr char ByteOffsets = 8;
constexpr qsizetype HeaderSize = 4;
constexpr qsizetype MaskSize = 8;
constexpr qsizetype CarriesSize = 8;
// Byte offsets save room from this many cells on.
constexpr int MinByteOffsetCells = CarriesSize + 1;
constexpr int MaxByteOffsetCells = 64;
constexpr qsizetype MaxByteOffsetCell = 0xFF;
constexpr int MaxColumns = 0xFFFF;

// A measurement series held as its numbers: a flags byte, then the 32 values
// in 12 bits each when they are all below Absent12 (49 bytes for the 224 of
// its text), else a spare byte and 32 16-bit values (66 bytes). Absent is the
// field's "???".
namespace SeriesPacking {
constexpr int Fields = 32;
constexpr int FieldWidth = 7;
constexpr qsizetype TextSize = Fields * FieldWidth;
constexpr qsizetype PackedSize = 2 + 2 * Fields;
constexpr qsizetype PackedSize12 = 1 + Fields * 3 / 2;
constexpr int Absent = -1;
constexpr int Absent12 = 0xFFF;
constexpr qint16 Absent16 = -32768;
constexpr char Tenths = 1;     // "12.5": the value in tenths
constexpr char RightAlign = 2; // blanks before the number, else after it
constexpr char Comma = 4;      // "12,5"
constexpr char Values12 = 8;   // 12 bits a value
constexpr int MaxPackedColumn = 63;

int valueAt(const char *packed, int f)
{
    if (packed[0] & Values12) {
        const auto *p = reinterpret_cast<const unsigned char *>(packed) + 1 + f / 2 * 3;
        const int v = f % 2 ? (p[1] >> 4) | (p[2] << 4) : p[0] | ((p[1] & 0xF) << 8);
        return v == Absent12 ? Absent : v;
    }
    qint16 v;
    std::memcpy(&v, packed + 2 + 2 * f, sizeof v);
    return v == Absent16 ? Absent : v;
}

// Writes the text of a packed series at `to` (TextSize bytes).
void unpack(const char *packed, char *to)
{
    const char flags = packed[0];
    const char point = (flags & Comma) ? ',' : '.';
    for (int f = 0; f < Fields; ++f, to += FieldWidth) {
        const int value = valueAt(packed, f);
        char digits[8];
        int n = 0;
        if (value == Absent) {
            digits[n++] = '?', digits[n++] = '?', digits[n++] = '?';
        } else {
            int whole = (flags & Tenths) ? value / 10 : value;
            char reversed[6];
            int k = 0;
            do {
                reversed[k++] = char('0' + whole % 10);
                whole /= 10;
            } while (whole > 0);
            while (k > 0)
                digits[n++] = reversed[--k];
            if (flags & Tenths) {
                digits[n++] = point;
                digits[n++] = char('0' + value % 10);
            }
        }
        const int blanks = FieldWidth - n;
        char *at = to;
        if (flags & RightAlign) {
            std::memset(at, ' ', size_t(blanks));
            at += blanks;
        }
        std::memcpy(at, digits, size_t(n));
        if (!(flags & RightAlign))
            std::memset(at + n, ' ', size_t(blanks));
    }
}

// Packs a series text into `packed` (room for PackedSize bytes) and gives
// the bytes used; 0 when the text is not one that unpacks to the same bytes.
qsizetype pack(const char *text, qsizetype size, char *packed)
{
    if (size != TextSize)
        return 0;
    int values[Fields];
    char flags = 0;
    bool flagsKnown[3] = {false, false, false}; // tenths, alignment, point
    auto settle = [&](int which, char flag, bool on) {
        if (flagsKnown[which])
            return bool(flags & flag) == on;
        flagsKnown[which] = true;
        if (on)
            flags |= flag;
        return true;
    };
    for (int f = 0; f < Fields; ++f) {
        const char *field = text + f * FieldWidth;
        int from = 0, to = FieldWidth;
        while (from < to && field[from] == ' ')
            ++from;
        while (to > from && field[to - 1] == ' ')
            --to;
        if (from == to || (from > 0 && to < FieldWidth))
            return false;
        if (from > 0 && !settle(1, RightAlign, true))
            return false;
        if (to < FieldWidth && !settle(1, RightAlign, false))
            return false;
        int value = Absent;
        if (!(to - from == 3 && std::memcmp(field + from, "???", 3) == 0)) {
            int v = 0, i = from;
            for (; i < to && field[i] >= '0' && field[i] <= '9'; ++i)
                v = v * 10 + (field[i] - '0');
            const bool tenths = i < to;
            if (i == from || !settle(0, Tenths, tenths))
                return false;
            if (tenths) {
                if (to - i != 2 || field[i + 1] < '0' || field[i + 1] > '9'
                    || (field[i] != '.' && field[i] != ',') || !settle(2, Comma, field[i] == ','))
                    return false;
                v = v * 10 + (field[i + 1] - '0');
            }
            if (v > 32767)
                return 0;
            value = v;
        }
        values[f] = value;
    }
    const bool small = std::all_of(values, values + Fields, [](int v) { return v < Absent12; });
    qsizetype used = PackedSize;
    if (small) {
        flags |= Values12;
        auto *p = reinterpret_cast<unsigned char *>(packed) + 1;
        for (int f = 0; f < Fields; f += 2, p += 3) {
            const int a = values[f] == Absent ? Absent12 : values[f];
            const int b = values[f + 1] == Absent ? Absent12 : values[f + 1];
            p[0] = static_cast<unsigned char>(a & 0xFF);
            p[1] = static_cast<unsigned char>((a >> 8) | ((b & 0xF) << 4));
            p[2] = static_cast<unsigned char>(b >> 4);
        }
        used = PackedSize12;
    } else {
        packed[1] = 0;
        for (int f = 0; f < Fields; ++f) {
            const qint16 v = values[f] == Absent ? Absent16 : qint16(values[f]);
            std::memcpy(packed + 2 + 2 * f, &v, sizeof v);
        }
    }
    packed[0] = flags;
    // Leading zeros and the like would not come back: only what does is packed.
    char back[TextSize];
    unpack(packed, back);
    return std::memcmp(back, text, size_t(TextSize)) == 0 ? used : 0;
}

// The texts of packed cells read lately; a view of one stays valid while
// fewer than Slots other packed cells are read on the thread.
const char *unpacked(const char *packed)
{
    constexpr int Slots = 256;
    thread_local char texts[Slots][TextSize];
    thread_local int next = 0;
    char *to = texts[next];
    next = (next + 1) % Slots;
    unpack(packed, to);
    return to;
}
} // namespace SeriesPacking

// The bits set in x, counted in a few steps (the processors the program is
// built for need not have an instruction for it, and a library call for
// every cell read costs).
inline qsizetype bitCount(quint64 x)
{
    x -= (x >> 1) & 0x5555555555555555ull;
    x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return qsizetype((x * 0x0101010101010101ull) >> 56);
}

struct Block {
    const char *p;
    int n;
    bool wideText;
    bool wideOffsets;
    bool byteOffsets;
    quint64 packed = 0;
    quint64 carries = 0;

    explicit Block(const char *block)
        : p(block), n(0), wideText(p[0] & WideText), wideOffsets(p[0] & WideOffsets),
          byteOffsets(p[0] & ByteOffsets)
    {
        quint16 count;
        std::memcpy(&count, p + 2, sizeof count);
        n = count;
        if (p[0] & PackedCells)
            std::memcpy(&packed, p + HeaderSize, sizeof packed);
        if (byteOffsets)
            std::memcpy(&carries, offsets() - CarriesSize, sizeof carries);
    }
    // The end offsets (after the carries of byte offsets).
    const char *offsets() const
    {
        return p + HeaderSize + (packed ? MaskSize : 0) + (byteOffsets ? CarriesSize : 0);
    }
    qsizetype end(int c) const
    {
        if (byteOffsets) {
            const quint64 upTo = c >= 63 ? ~quint64(0) : (quint64(2) << c) - 1;
            return bitCount(carries & upTo) << 8 | static_cast<unsigned char>(offsets()[c]);
        }
        if (wideOffsets) {
            quint32 v;
            std::memcpy(&v, offsets() + 4 * qsizetype(c), sizeof v);
            return v;
        }
        quint16 v;
        std::memcpy(&v, offsets() + 2 * qsizetype(c), sizeof v);
        return v;
    }
    const char *texts() const
    {
        return offsets() + qsizetype(n) * (byteOffsets ? 1 : wideOffsets ? 4 : 2);
    }
    bool isPacked(int c) const { return c < 64 && (packed >> c) & 1; }
    // The view of cell c whose units lie at start .. end.
    CellView view(int c, qsizetype start, qsizetype end) const
    {
        if (wideText)
            return CellView::fromUtf16(reinterpret_cast<const char16_t *>(texts()) + start,
                                       end - start);
        if (isPacked(c))
            return CellView::fromBytes(SeriesPacking::unpacked(texts() + start),
                                       SeriesPacking::TextSize);
        return CellView::fromBytes(texts() + start, end - start);
    }
    // The bytes the block takes in its chunk.
    qsizetype size() const
    {
        const qsizetype units = n > 0 ? end(n - 1) : 0;
        return roundUp(texts() - p + units * (wideText ? 2 : 1));
    }
    static qsizetype roundUp(qsizetype bytes) { return (bytes + 3) & ~qsizetype(3); }
    CellView cell(int c) const
    {
        if (c >= n)
            return {};
        if (byteOffsets) {
            // Both ends from one count (c < 64 here).
            const qsizetype high = bitCount(carries & ((quint64(1) << c) - 1));
            const auto *low = reinterpret_cast<const unsigned char *>(offsets());
            const qsizetype start = c > 0 ? high << 8 | low[c - 1] : 0;
            return view(c, start, (high + qsizetype((carries >> c) & 1)) << 8 | low[c]);
        }
        return view(c, c > 0 ? end(c - 1) : 0, end(c));
    }
};

// The cells a row's block holds and the bytes it takes; a row without a
// block holds none.
int cellsHeld(const char *block)
{
    return block ? Block(block).n : 0;
}

qsizetype blockBytes(const char *block)
{
    return block ? Block(block).size() : 0;
}

// Chunk sizes: small for small tables, growing to where the system backs
// them with large pages.
constexpr qsizetype FirstChunk = 16 * 1024;
constexpr qsizetype LargestChunk = 8 * 1024 * 1024;
constexpr qsizetype LargePage = 2 * 1024 * 1024;
// Packing anew once the room no row uses exceeds this and what rows use.
constexpr qsizetype PackAfter = 16 * 1024 * 1024;

} // namespace

// ---- CellView ----

QString CellView::toString() const
{
    if (bytes_)
        return Cp1250::decode(bytes_, size_);
    if (utf16_)
        return QString(reinterpret_cast<const QChar *>(utf16_), size_);
    return {};
}

bool CellView::operator==(QStringView text) const
{
    if (text.size() != size_)
        return false;
    if (size_ == 0)
        return true;
    if (utf16_)
        return std::memcmp(utf16_, text.utf16(), size_t(size_) * sizeof(char16_t)) == 0;
    for (qsizetype i = 0; i < size_; ++i)
        if (Cp1250::decodeUnit(static_cast<unsigned char>(bytes_[i])) != text[i].unicode())
            return false;
    return true;
}

char *CellView::writeCp1250(char *to, QByteArrayView blanked) const
{
    const char b0 = blanked.size() > 0 ? blanked[0] : '\0';
    const char b1 = blanked.size() > 1 ? blanked[1] : b0;
    const char b2 = blanked.size() > 2 ? blanked[2] : b0;
    const bool any = !blanked.isEmpty();
    for (qsizetype i = 0; i < size_; ++i) {
        const char b = bytes_ ? bytes_[i] : Cp1250::encodeChar(QChar(utf16_[i]));
        *to++ = any && (b == b0 || b == b1 || b == b2) ? ' ' : b;
    }
    return to;
}

// ---- RowBuilder ----

GridData::RowBuilder::RowBuilder(int colCount)
{
    ends_.reserve(static_cast<size_t>(std::max(0, colCount)));
}

void GridData::RowBuilder::clear()
{
    wide_ = false;
    bytes_.clear(); // keeps the buffer
    utf16_.clear();
    ends_.clear();
}

void GridData::RowBuilder::widen()
{
    utf16_.resize(bytes_.size());
    for (size_t i = 0; i < bytes_.size(); ++i)
        utf16_[i] = Cp1250::decodeUnit(static_cast<unsigned char>(bytes_[i]));
    bytes_.clear();
    wide_ = true;
}

void GridData::RowBuilder::addCp1250(const char *bytes, qsizetype size, int leadingBlanks)
{
    leadingBlanks = std::max(0, leadingBlanks);
    if (!wide_) {
        bytes_.insert(bytes_.end(), size_t(leadingBlanks), ' ');
        bytes_.insert(bytes_.end(), bytes, bytes + size);
    } else {
        utf16_.insert(utf16_.end(), static_cast<size_t>(leadingBlanks), u' ');
        for (qsizetype i = 0; i < size; ++i)
            utf16_.push_back(Cp1250::decodeUnit(static_cast<unsigned char>(bytes[i])));
    }
    ends_.push_back(textSize());
}

qsizetype GridData::RowBuilder::addCp1250Fields(const char *text, qsizetype size, char separator,
                                                int maxCells)
{
    const char *from = text;
    const char *const end = text + size;
    if (wide_) {
        while (cellCount() < maxCells) {
            const auto *at =
                static_cast<const char *>(std::memchr(from, separator, size_t(end - from)));
            if (!at)
                break;
            addCp1250(from, at - from);
            from = at + 1;
        }
        return from - text;
    }
    // The texts are the bytes less the separators: one copy each, no growing.
    const size_t start = bytes_.size();
    bytes_.resize(start + size_t(size));
    char *to = bytes_.data() + start;
    while (cellCount() < maxCells) {
        const auto *at =
            static_cast<const char *>(std::memchr(from, separator, size_t(end - from)));
        if (!at)
            break;
        std::memcpy(to, from, size_t(at - from));
        to += at - from;
        ends_.push_back(to - bytes_.data());
        from = at + 1;
    }
    bytes_.resize(size_t(to - bytes_.data()));
    return from - text;
}

void GridData::RowBuilder::addText(QStringView text)
{
    if (!wide_) {
        const size_t at = bytes_.size();
        bytes_.resize(at + size_t(text.size()));
        char *dst = bytes_.data() + at;
        bool narrow = true;
        for (qsizetype i = 0; i < text.size() && narrow; ++i)
            narrow = Cp1250::tryEncode(text[i].unicode(), dst[i]);
        if (narrow) {
            ends_.push_back(textSize());
            return;
        }
        bytes_.resize(at);
        widen();
    }
    const auto *units = reinterpret_cast<const char16_t *>(text.utf16());
    utf16_.insert(utf16_.end(), units, units + text.size());
    ends_.push_back(textSize());
}

void GridData::RowBuilder::addCell(CellView text)
{
    if (text.cp1250())
        addCp1250(text.cp1250(), text.size());
    else if (text.utf16())
        addText(QStringView(text.utf16(), text.size()));
    else
        addEmpty();
}

int GridData::RowBuilder::keptCells(int limit) const
{
    // Trailing empty cells are not kept.
    int n = std::min(cellCount(), limit);
    auto endOf = [this](int c) { return c > 0 ? ends_[static_cast<size_t>(c - 1)] : 0; };
    while (n > 0 && ends_[static_cast<size_t>(n - 1)] == endOf(n - 1))
        --n;
    return n;
}

void GridData::RowBuilder::packCells(int cells)
{
    packCellsOnly(cells);
    offsetsKind_ = chooseOffsets(cells);
}

void GridData::RowBuilder::packCellsOnly(int cells)
{
    packedMask_ = 0;
    if (wide_)
        return;
    const int last = std::min(cells, SeriesPacking::MaxPackedColumn + 1);
    qsizetype start = 0;
    for (int c = 0; c < last; ++c) {
        const qsizetype end = ends_[size_t(c)];
        char packed[SeriesPacking::PackedSize];
        const qsizetype used = end - start == SeriesPacking::TextSize
                                   ? SeriesPacking::pack(bytes_.data() + start, end - start, packed)
                                   : 0;
        if (used > 0) {
            if (!packedMask_) {
                // The cells before it as they are.
                packedBytes_.assign(bytes_.begin(), bytes_.begin() + start);
                packedEnds_.assign(ends_.begin(), ends_.begin() + c);
            }
            packedMask_ |= quint64(1) << c;
            packedBytes_.insert(packedBytes_.end(), packed, packed + used);
        } else if (packedMask_) {
            packedBytes_.insert(packedBytes_.end(), bytes_.begin() + start, bytes_.begin() + end);
        }
        if (packedMask_)
            packedEnds_.push_back(qsizetype(packedBytes_.size()));
        start = end;
    }
    if (packedMask_)
        for (int c = last; c < cells; ++c) {
            const qsizetype from = c > 0 ? ends_[size_t(c - 1)] : 0;
            packedBytes_.insert(packedBytes_.end(), bytes_.begin() + from,
                                bytes_.begin() + ends_[size_t(c)]);
            packedEnds_.push_back(qsizetype(packedBytes_.size()));
        }
}

char GridData::RowBuilder::chooseOffsets(int cells) const
{
    const std::vector<qsizetype> &ends = packedMask_ ? packedEnds_ : ends_;
    if (ends[static_cast<size_t>(cells - 1)] > 0xFFFF)
        return WideOffsets;
    // UTF-16 texts must start at an even byte, which an odd count of byte
    // offsets would not keep; a weld's row is Windows-1250 in any case.
    if (wide_ || cells < MinByteOffsetCells || cells > MaxByteOffsetCells)
        return 0;
    qsizetype start = 0;
    for (int c = 0; c < cells; ++c) {
        const qsizetype end = ends[static_cast<size_t>(c)];
        if (end - start > MaxByteOffsetCell)
            return 0;
        start = end;
    }
    return ByteOffsets;
}

qsizetype GridData::RowBuilder::blockSize(int cells) const
{
    if (cells == 0)
        return 0;
    const std::vector<qsizetype> &ends = packedMask_ ? packedEnds_ : ends_;
    const qsizetype units = ends[static_cast<size_t>(cells - 1)];
    const char kind = offsetsKind_;
    const qsizetype offsetsSize = kind == ByteOffsets   ? CarriesSize + cells
                                  : kind == WideOffsets ? 4 * qsizetype(cells)
                                                        : 2 * qsizetype(cells);
    return Block::roundUp(HeaderSize + (packedMask_ ? MaskSize : 0) + offsetsSize
                          + units * (wide_ ? 2 : 1));
}

void GridData::RowBuilder::writeBlock(int n, char *p) const
{
    const std::vector<qsizetype> &ends = packedMask_ ? packedEnds_ : ends_;
    const qsizetype units = ends[static_cast<size_t>(n - 1)];
    const char kind = offsetsKind_;
    const bool wideOffsets = kind == WideOffsets;
    const qsizetype offsetsSize =
        kind == ByteOffsets ? qsizetype(n) : qsizetype(n) * (wideOffsets ? 4 : 2);
    p[0] = char((wide_ ? WideText : 0) | kind | (packedMask_ ? PackedCells : 0));
    p[1] = 0;
    const quint16 count = static_cast<quint16>(n);
    std::memcpy(p + 2, &count, sizeof count);
    char *offsets = p + HeaderSize;
    if (packedMask_) {
        std::memcpy(offsets, &packedMask_, sizeof packedMask_);
        offsets += MaskSize;
    }
    if (kind == ByteOffsets) {
        quint64 carries = 0;
        qsizetype start = 0;
        for (int c = 0; c < n; ++c) {
            const qsizetype end = ends[static_cast<size_t>(c)];
            if (end >> 8 != start >> 8)
                carries |= quint64(1) << c;
            start = end;
        }
        std::memcpy(offsets, &carries, sizeof carries);
        offsets += CarriesSize;
    }
    for (int c = 0; c < n; ++c) {
        const qsizetype e = ends[static_cast<size_t>(c)];
        if (kind == ByteOffsets) {
            offsets[c] = static_cast<char>(e & 0xFF);
        } else if (wideOffsets) {
            const quint32 v = static_cast<quint32>(e);
            std::memcpy(offsets + 4 * qsizetype(c), &v, sizeof v);
        } else {
            const quint16 v = static_cast<quint16>(e);
            std::memcpy(offsets + 2 * qsizetype(c), &v, sizeof v);
        }
    }
    char *texts = offsets + offsetsSize;
    if (wide_)
        std::memcpy(texts, utf16_.data(), size_t(units) * 2);
    else
        std::memcpy(texts, (packedMask_ ? packedBytes_ : bytes_).data(), size_t(units));
}

// ---- Chunks ----

struct GridData::Chunk {
    QAtomicInt shares{1};
    qsizetype capacity = 0;
    qsizetype used = 0;
    qsizetype allocated = 0; // 0: from malloc, else the size of the mapping
    static constexpr qsizetype HeaderBytes = 64;

    char *data() { return reinterpret_cast<char *>(this) + HeaderBytes; }

    static Chunk *create(qsizetype capacity)
    {
        static_assert(sizeof(Chunk) <= HeaderBytes);
        qsizetype bytes = HeaderBytes + capacity;
        void *memory = nullptr;
        qsizetype mapped = 0;
#if defined(__linux__) && defined(MADV_HUGEPAGE)
        if (bytes >= LargePage) {
            // Large pages: a fault per 2 MB rather than per 4 kB while filling.
            // Mapped on a large page's boundary, so that every page of it
            // can be a large one.
            bytes = (bytes + LargePage - 1) / LargePage * LargePage;
            void *p = mmap(nullptr, size_t(bytes + LargePage), PROT_READ | PROT_WRITE,
                           MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (p != MAP_FAILED) {
                const auto at = reinterpret_cast<quintptr>(p);
                const quintptr aligned = (at + LargePage - 1) & ~quintptr(LargePage - 1);
                if (aligned > at)
                    munmap(p, size_t(aligned - at));
                munmap(reinterpret_cast<void *>(aligned + quintptr(bytes)),
                       size_t(quintptr(LargePage) - (aligned - at)));
                p = reinterpret_cast<void *>(aligned);
                madvise(p, size_t(bytes), MADV_HUGEPAGE);
                memory = p;
                mapped = bytes;
                capacity = bytes - HeaderBytes;
            }
        }
#endif
        if (!memory) {
            memory = std::malloc(size_t(HeaderBytes + capacity));
            if (!memory)
                throw std::bad_alloc();
        }
        Chunk *chunk = new (memory) Chunk;
        chunk->capacity = capacity;
        chunk->allocated = mapped;
        return chunk;
    }

    static void release(Chunk *chunk)
    {
        if (!chunk || chunk->shares.deref())
            return;
        const qsizetype mapped = chunk->allocated;
        chunk->~Chunk();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
        if (mapped) {
            munmap(chunk, size_t(mapped));
            return;
        }
#endif
        std::free(chunk);
    }
};

void GridData::addShare(Chunk *chunk)
{
    chunk->shares.ref();
}

void GridData::dropShare(Chunk *chunk)
{
    Chunk::release(chunk);
}

// ---- GridData ----

GridData::GridData(int colCount, int rowCount) : colCount_(std::clamp(colCount, 1, MaxColumns))
{
    setRowCount(rowCount);
}

GridData::GridData(const GridData &other)
    : colCount_(other.colCount_), rows_(other.rows_), live_(other.live_)
{
}

GridData::GridData(GridData &&other) noexcept
    : colCount_(other.colCount_), rows_(std::move(other.rows_)),
      spare_(std::exchange(other.spare_, nullptr)), live_(std::exchange(other.live_, 0)),
      written_(std::exchange(other.written_, 0))
{
}

GridData &GridData::operator=(const GridData &other)
{
    if (this != &other) {
        colCount_ = other.colCount_;
        rows_ = other.rows_;
        Chunk::release(std::exchange(spare_, nullptr)); // new blocks go to a chunk of our own
        live_ = other.live_;
        written_ = 0;
    }
    return *this;
}

GridData &GridData::operator=(GridData &&other) noexcept
{
    if (this != &other) {
        colCount_ = other.colCount_;
        rows_ = std::move(other.rows_);
        Chunk::release(std::exchange(spare_, std::exchange(other.spare_, nullptr)));
        live_ = std::exchange(other.live_, 0);
        written_ = std::exchange(other.written_, 0);
    }
    return *this;
}

GridData::~GridData()
{
    Chunk::release(spare_);
}

void GridData::store(int r, RowBuilder &builder)
{
    const int n = builder.keptCells(colCount_);
    // A row list shared with a copy is not copied for a change that changes
    // nothing (the copy's header row written again as it was).
    const bool shared = rows_ && rows_.use_count() > 1;
    const char *held = rows()[static_cast<size_t>(r)].block();
    if (n == 0) {
        if (!(shared && !held))
            setRowRef(r, RowRef(), 0);
        return;
    }
    builder.packCells(n);
    const qsizetype size = builder.blockSize(n);
    if (shared && held && Block(held).size() == size) {
        std::vector<char> same(static_cast<size_t>(size));
        builder.writeBlock(n, same.data());
        if (std::memcmp(same.data(), held, size_t(size)) == 0)
            return;
    }
    if (!spare_ || spare_->capacity - spare_->used < size) {
        const qsizetype next = spare_ ? std::min(spare_->capacity * 2, LargestChunk) : FirstChunk;
        Chunk::release(spare_);
        spare_ = Chunk::create(std::max(next, size));
    }
    char *block = spare_->data() + spare_->used;
    spare_->used += size;
    builder.writeBlock(n, block);
    written_ += size;
    setRowRef(r, RowRef(spare_, block), size);
}

const GridData::Rows &GridData::rows() const
{
    static const Rows none;
    return rows_ ? *rows_ : none;
}

GridData::Rows &GridData::ownRows()
{
    if (!rows_)
        rows_ = std::make_shared<Rows>();
    else if (rows_.use_count() > 1)
        rows_ = std::make_shared<Rows>(*rows_);
    return *rows_;
}

void GridData::setRowRef(int r, RowRef ref, qsizetype size)
{
    RowRef &row = ownRows()[static_cast<size_t>(r)];
    dropRow(row);
    row = std::move(ref);
    live_ += size;
    packIfWasteful();
}

void GridData::dropRow(RowRef &row)
{
    live_ -= blockBytes(row.block());
    row = RowRef();
}

void GridData::packIfWasteful()
{
    const qsizetype unused = written_ - live_;
    if (unused <= PackAfter || unused <= live_)
        return;
    // Every row's block written anew into fresh chunks: the old ones go as
    // soon as no other grid shares their blocks.
    Rows old;
    old.swap(ownRows());
    rows_->resize(old.size());
    Chunk::release(std::exchange(spare_, nullptr));
    live_ = 0;
    written_ = 0;
    RowBuilder builder(colCount_);
    for (size_t r = 0; r < old.size(); ++r) {
        if (old[r].isNull())
            continue;
        const Block b(old[r].block());
        builder.clear();
        for (int c = 0; c < b.n; ++c)
            builder.addCell(b.cell(c));
        old[r] = RowRef();
        store(static_cast<int>(r), builder);
    }
}

void GridData::setColCount(int n)
{
    n = std::clamp(n, 1, MaxColumns);
    const bool shrinking = n < colCount_;
    colCount_ = n;
    if (!shrinking)
        return; // the cells past a row's block read empty already
    RowBuilder builder(colCount_);
    for (size_t r = 0; r < rows().size(); ++r) {
        if (cellsHeld(rows()[r].block()) <= colCount_)
            continue;
        const Block block(rows()[r].block());
        builder.clear();
        for (int c = 0; c < colCount_; ++c)
            builder.addCell(block.cell(c));
        store(static_cast<int>(r), builder);
    }
}

void GridData::setRowCount(int n)
{
    n = std::max(n, MinRowCount);
    if (static_cast<size_t>(n) != rows().size()) {
        Rows &own = ownRows();
        if (static_cast<size_t>(n) < own.size()) {
            for (size_t r = static_cast<size_t>(n); r < own.size(); ++r)
                dropRow(own[r]);
        } else if (static_cast<size_t>(n) > own.capacity()) {
            own.reserve(std::max(static_cast<size_t>(n), own.capacity() * 2));
        }
        own.resize(static_cast<size_t>(n));
    }
    if (live_ == 0) {
        // Nothing is held any more: the next rows start in a small chunk.
        Chunk::release(std::exchange(spare_, nullptr));
        written_ = 0;
    }
}

void GridData::reserveRows(int n)
{
    if (n > 0 && static_cast<size_t>(n) > rows().capacity())
        ownRows().reserve(static_cast<size_t>(n));
}

CellView GridData::cellView(int col, int row) const
{
    if (row < 0 || row >= rowCount() || col < 0 || col >= colCount_)
        return {};
    const RowRef &block = rows()[static_cast<size_t>(row)];
    if (block.isNull())
        return {};
    return Block(block.block()).cell(col);
}

void GridData::cellViews(int row, CellView *views, int count) const
{
    int c = 0;
    if (row >= 0 && row < rowCount() && !rows()[static_cast<size_t>(row)].isNull()) {
        const Block block(rows()[static_cast<size_t>(row)].block());
        const int held = std::min({block.n, count, colCount_});
        const char *texts = block.texts();
        qsizetype start = 0;
        for (; c < held; ++c) {
            const qsizetype end = block.end(c);
            views[c] = block.packed || block.wideText
                           ? block.view(c, start, end)
                           : CellView::fromBytes(texts + start, end - start);
            start = end;
        }
    }
    for (; c < count; ++c)
        views[c] = CellView();
}

QString GridData::cell(int col, int row) const
{
    return cellView(col, row).toString();
}

void GridData::setCell(int col, int row, const QString &text)
{
    if (row < 0 || row >= rowCount() || col < 0 || col >= colCount_)
        return;
    const RowRef &block = rows()[static_cast<size_t>(row)];
    const int held = cellsHeld(block.block());
    if (col >= held && text.isEmpty())
        return; // already empty
    RowBuilder builder(colCount_);
    const int cells = std::max(held, col + 1);
    for (int c = 0; c < cells; ++c) {
        if (c == col)
            builder.addText(text);
        else
            builder.addCell(c < held ? Block(block.block()).cell(c) : CellView());
    }
    store(row, builder);
}

QStringList GridData::rowCells(int r) const
{
    QStringList out;
    if (r < 0 || r >= rowCount())
        return out;
    std::vector<CellView> views(static_cast<size_t>(colCount_));
    cellViews(r, views.data(), colCount_);
    out.reserve(colCount_);
    for (const CellView &view : views)
        out << view.toString();
    return out;
}

std::vector<QString> GridData::row(int r) const
{
    std::vector<QString> out;
    if (r < 0 || r >= rowCount())
        return out;
    std::vector<CellView> views(static_cast<size_t>(colCount_));
    cellViews(r, views.data(), colCount_);
    out.reserve(views.size());
    for (const CellView &view : views)
        out.push_back(view.toString());
    return out;
}

bool GridData::isRowEmpty(int r) const
{
    return r < 0 || r >= rowCount() || rows()[static_cast<size_t>(r)].isNull();
}

void GridData::setRowCells(int r, const QStringList &cells)
{
    if (r < 0 || r >= rowCount())
        return;
    RowBuilder builder(colCount_);
    for (qsizetype c = 0; c < cells.size() && c < colCount_; ++c)
        builder.addText(cells[c]);
    store(r, builder);
}

void GridData::setRow(int r, const std::vector<QString> &cells)
{
    if (r < 0 || r >= rowCount())
        return;
    RowBuilder builder(colCount_);
    for (size_t c = 0; c < cells.size() && c < static_cast<size_t>(colCount_); ++c)
        builder.addText(cells[c]);
    store(r, builder);
}

void GridData::copyRow(int r, const GridData &from, int fromRow)
{
    if (r < 0 || r >= rowCount())
        return;
    if (fromRow < 0 || fromRow >= from.rowCount()) {
        setRowRef(r, RowRef(), 0);
        return;
    }
    const RowRef &source = from.rows()[static_cast<size_t>(fromRow)];
    if (cellsHeld(source.block()) <= colCount_) {
        setRowRef(r, source, blockBytes(source.block())); // shared
        return;
    }
    RowBuilder builder(colCount_);
    const Block b(source.block());
    for (int c = 0; c < colCount_; ++c)
        builder.addCell(b.cell(c));
    store(r, builder);
}

bool GridData::sharesRows(const GridData &other, int first, int last) const
{
    if (first < 0 || last >= rowCount() || last >= other.rowCount())
        return false;
    for (int r = first; r <= last; ++r)
        if (rows()[size_t(r)].block() != other.rows()[size_t(r)].block())
            return false;
    return true;
}

void GridData::setRow(int r, RowBuilder &builder)
{
    if (r >= 0 && r < rowCount())
        store(r, builder);
    builder.clear();
}

void GridData::clearCells()
{
    if (live_ > 0)
        for (auto &r : ownRows())
            dropRow(r);
    Chunk::release(std::exchange(spare_, nullptr));
    live_ = 0;
    written_ = 0;
}

void GridData::removeRow(int r)
{
    if (r < 0 || r >= rowCount())
        return;
    if (rowCount() <= MinRowCount) {
        Rows &own = ownRows();
        dropRow(own[static_cast<size_t>(r)]);
        if (r == 0 && rowCount() > 1)
            std::swap(own[0], own[1]);
        return;
    }
    Rows &own = ownRows();
    dropRow(own[static_cast<size_t>(r)]);
    own.erase(own.begin() + r);
}

void GridData::removeRows(std::vector<int> rows)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    auto gone = rows.begin();
    size_t kept = 0;
    Rows &own = ownRows();
    for (size_t r = 0; r < own.size(); ++r) {
        while (gone != rows.end() && *gone < static_cast<int>(r))
            ++gone;
        if (gone != rows.end() && *gone == static_cast<int>(r)) {
            dropRow(own[r]);
            continue;
        }
        if (kept != r)
            own[kept] = std::move(own[r]);
        ++kept;
    }
    own.resize(kept);
    if (kept < static_cast<size_t>(MinRowCount))
        own.resize(static_cast<size_t>(MinRowCount));
}
