#include "platform/ReportEngine.h"

#include "BuildSettings.h"
#include "reports/ChunkedReport.h"
#include "texts/Tekstyekranowe.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImageReader>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTextLayout>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <future>
#include <memory>

namespace {

constexpr double MmPerInch = 25.4;
constexpr double DotsPerMm = ReportRender::DotsPerInch / MmPerInch;
constexpr double Epsilon = 1e-6;
// Room left and right of an auto-width memo's text.
constexpr double AutoWidthPadding = 1.0;
// Column width of the plain-text output (ten characters to the inch).
constexpr double PlainTextColumnMm = 2.54;
// The smallest size a text that fits its width shrinks to; a line wider
// still wraps.
constexpr double SmallestFittedPointSize = 4.0;
// One dot of the layout's resolution, in points: the step between font sizes.
constexpr double PointsPerDot = 72.0 / ReportRender::DotsPerInch;
// Lines of a growing text laid out between two looks at whether to go on.
constexpr int LinesBetweenLooks = 4096;
// From this many lines of text on, laying a report out and writing it are
// long steps: they show the progress window and can be stopped.
constexpr int ProgressFromLines = 10000;
// How often the windows run while the pages are laid out aside.
constexpr int LookEveryMs = 40;
// Pages written a piece (each piece waits for the one before to reach the
// disk); a PDF page takes some milliseconds, and a stop is looked at after
// each.
constexpr int PdfPagesPerPiece = 100;
constexpr int TextPagesPerPiece = 50;

const TextPair TxtPreparingPages{u"Przygotowywanie stron...", u"Preparing the pages..."};
const TextPair TxtWritingPages{u"Zapisywanie stron...", u"Writing the pages..."};
const TextPair TxtPrintingPages{u"Drukowanie stron...", u"Printing the pages..."};

// Runs `work` on a thread of its own while the windows run here: `progress`
// looks at it before it starts, every LookEveryMs and once more when done;
// the goOn `work` gets says stop from then on once the progress said so, and
// so does `stopped`. Whatever `work` reads must stay unchanged meanwhile.
template <typename Result>
Result runAside(ReportProgress &progress,
                const std::function<Result(const std::function<bool(int, int)> &goOn)> &work,
                bool &stopped)
{
    std::atomic<int> done{0}, total{0};
    std::atomic<bool> stop{!progress.goOn(0, 0)};
    std::future<Result> result = std::async(std::launch::async, [&] {
        return work([&](int d, int t) {
            done = d;
            total = t;
            return !stop.load();
        });
    });
    while (result.wait_for(std::chrono::milliseconds(LookEveryMs)) != std::future_status::ready)
        if (!stop && !progress.goOn(done, total))
            stop = true;
    // A cancel at the very end still counts.
    if (!stop && !progress.goOn(total, total))
        stop = true;
    stopped = stop;
    return result.get();
}

// The lines of text a report holds.
qsizetype textLines(const ReportTemplate &report)
{
    qsizetype lines = 0;
    for (const auto &band : report.Bands)
        for (const auto &object : band->Objects)
            if (object->objectClass() == ReportObjectClass::RichText)
                lines += static_cast<const ReportRichText &>(*object).Lines.size();
    return lines;
}

QString programName()
{
    return QLatin1String(BuildSettings::ProgramName);
}

QFont makeFont(const ReportFont &f)
{
    QFont font;
    font.setFamilies({f.Family});
    const QString lower = f.Family.toLower();
    if (lower.contains(QLatin1String("courier")) || lower.contains(QLatin1String("mono")))
        font.setStyleHint(QFont::TypeWriter);
    else
        font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(
        std::max(1, int(std::lround(f.PointSize * ReportRender::DotsPerInch / 72.0))));
    font.setBold(f.Bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QString resolvePageMacros(QString text, int page, int total)
{
    text.replace(QLatin1String("[PAGE#]"), QString::number(page));
    text.replace(QLatin1String("[TOTALPAGES#]"), QString::number(total));
    return text;
}

bool hasPageMacros(const QString &text)
{
    return text.contains(QLatin1String("[PAGE#]")) || text.contains(QLatin1String("[TOTALPAGES#]"));
}

// Breaks text lines to a width in one font.
class LineWrapper {
public:
    LineWrapper(const QFont &font, double widthMm)
        : font_(font), metrics_(font), width_(widthMm * DotsPerMm),
          fixedPitch_(QFontInfo(font).fixedPitch()),
          charAdvance_(metrics_.horizontalAdvance(QLatin1Char('M')))
    {
    }

    double lineHeightMm() const { return metrics_.lineSpacing() / DotsPerMm; }
    double ascentMm() const { return metrics_.ascent() / DotsPerMm; }

    void wrap(const QString &line, QStringList &out) const
    {
        if (line.isEmpty() || fits(line)) {
            out.append(line);
            return;
        }
        QTextLayout layout(line, font_);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.setCacheEnabled(false);
        layout.beginLayout();
        for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
            l.setLineWidth(std::max(width_, 1.0));
            out.append(line.mid(l.textStart(), l.textLength()));
        }
        layout.endLayout();
    }

private:
    // Most lines of a report are plain ASCII in a fixed-pitch font: their
    // width is their length.
    bool fits(const QString &line) const
    {
        if (fixedPitch_) {
            bool ascii = true;
            for (QChar c : line)
                if (c.unicode() < 0x20 || c.unicode() > 0x7E) {
                    ascii = false;
                    break;
                }
            if (ascii)
                return line.size() * charAdvance_ <= width_ + Epsilon;
        }
        return metrics_.horizontalAdvance(line) <= width_ + Epsilon;
    }

    QFont font_;
    QFontMetricsF metrics_;
    double width_;
    bool fixedPitch_;
    double charAdvance_;
};

// Whether `line` is made of `separator` alone.
bool isBlockSeparator(const QString &line, QChar separator)
{
    if (separator.isNull() || line.isEmpty())
        return false;
    for (QChar c : line)
        if (c != separator)
            return false;
    return true;
}

// The width of the widest of `lines` in `font`, in dots. In a fixed-pitch
// font the longest line is the widest; others are measured line by line.
double widestLine(const QFont &font, const QStringList &lines)
{
    const QFontMetricsF metrics(font);
    if (QFontInfo(font).fixedPitch()) {
        const QString *longest = nullptr;
        for (const QString &line : lines)
            if (!longest || line.size() > longest->size())
                longest = &line;
        if (!longest)
            return 0;
        return std::max(metrics.horizontalAdvance(*longest),
                        longest->size() * metrics.horizontalAdvance(QLatin1Char('M')));
    }
    double widest = 0;
    for (const QString &line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// The font of a rich text whose lines fit its width (`widthMm`): its own
// font when they fit at that size, else the largest size at which the widest
// line fits, but no smaller than SmallestFittedPointSize.
ReportFont fittedFont(const ReportRichText &text, double widthMm)
{
    ReportFont font = text.Font;
    if (!text.FitWidth || font.PointSize <= SmallestFittedPointSize)
        return font;
    const double available = widthMm * DotsPerMm + Epsilon;
    const double widest = widestLine(makeFont(font), text.Lines);
    if (widest <= available)
        return font;
    const double largest = font.PointSize;
    // The width grows with the size: start from the proportional size and
    // step down a dot at a time while the font's rounding leaves it too wide.
    font.PointSize = std::max(SmallestFittedPointSize, largest * available / widest);
    for (int step = 0; step < 100 && font.PointSize > SmallestFittedPointSize
                       && widestLine(makeFont(font), text.Lines) > available;
         ++step)
        font.PointSize = std::max(SmallestFittedPointSize, font.PointSize - PointsPerDot);
    return font;
}

class Layouter {
public:
    Layouter(const ReportTemplate &report, ReportLayout &out,
             std::function<bool(int done, int total)> goOn = {})
        : report_(report), out_(out), goOn_(std::move(goOn))
    {
        out_.pageWidth = report.pageWidth();
        out_.pageHeight = report.pageHeight();
        out_.orientation = report.Orientation;
        left_ = report.Margin;
        top_ = report.Margin;
        bottom_ = report.pageHeight() - report.Margin;
        width_ = report.printableWidth();
    }

    // False when goOn stopped it: the layout is then not whole.
    bool run()
    {
        const ReportBand *title = nullptr;
        const ReportBand *summary = nullptr;
        for (const auto &band : report_.Bands) {
            if (!band->Visible)
                continue;
            if (band->Kind == ReportBandKind::ReportTitle && !title)
                title = band.get();
            else if (band->Kind == ReportBandKind::PageHeader && !header_)
                header_ = band.get();
            else if (band->Kind == ReportBandKind::ReportSummary && !summary)
                summary = band.get();
        }

        out_.pages.emplace_back();
        y_ = top_;
        if (title) {
            placeStatic(*title, y_, title->Height, nullptr);
            y_ += title->Height;
            pageHasBody_ = true;
        }
        placeHeader();
        for (const auto &band : report_.Bands)
            if (band->Visible && band->Kind == ReportBandKind::MasterData && !stopped_)
                placeFlow(*band);
        if (summary && !stopped_)
            placeFlow(*summary);
        if (stopped_)
            return false;
        resolvePageNumbers();
        return true;
    }

private:
    int fontIndex(const ReportFont &f)
    {
        for (size_t i = 0; i < fontKeys_.size(); ++i)
            if (fontKeys_[i] == f)
                return int(i);
        fontKeys_.push_back(f);
        out_.fonts.push_back(makeFont(f));
        metrics_.emplace_back(out_.fonts.back());
        return int(out_.fonts.size() - 1);
    }

    ReportPage &page() { return out_.pages.back(); }

    void placeHeader()
    {
        if (!header_)
            return;
        placeStatic(*header_, y_, header_->Height, nullptr);
        y_ += header_->Height;
    }

    void newPage()
    {
        out_.pages.emplace_back();
        y_ = top_;
        pageHasBody_ = false;
        placeHeader();
    }

    QRectF objectRect(const ReportView &v, double bandTop) const
    {
        switch (v.Align) {
        case ReportAlign::Width:
            return {left_ + v.Left, bandTop + v.Top, std::max(0.0, width_ - v.Left), v.Height};
        case ReportAlign::Right:
            return {left_ + width_ - v.Width, bandTop + v.Top, v.Width, v.Height};
        case ReportAlign::None:
            break;
        }
        return {left_ + v.Left, bandTop + v.Top, v.Width, v.Height};
    }

    int pictureIndex(const ReportPicture &p)
    {
        for (const auto &[source, index] : pictureIndex_)
            if (source == &p)
                return index;
        QImage image;
        if (!p.ImageData.isEmpty())
            image.loadFromData(p.ImageData);
        out_.pictures.push_back(image);
        const int index = int(out_.pictures.size() - 1);
        pictureIndex_.emplace_back(&p, index);
        return index;
    }

    // The objects of `band` at `bandTop`, clipped to `height`, except `skip`.
    void placeStatic(const ReportBand &band, double bandTop, double height, const ReportView *skip)
    {
        const QRectF bandRect(left_, bandTop, width_, height);
        for (const auto &object : band.Objects) {
            if (object.get() == skip)
                continue;
            QRectF rect = objectRect(*object, bandTop);
            ReportPageItem item;
            item.object = object->Name;
            switch (object->objectClass()) {
            case ReportObjectClass::Memo: {
                const auto &m = static_cast<const ReportMemo &>(*object);
                item.kind = ReportPageItem::Kind::Text;
                item.font = fontIndex(m.Font);
                item.text = m.Text;
                item.align = m.TextAlign;
                item.color = m.TextColor;
                item.fill = m.FillColor;
                item.autoWidth = m.AutoWidth;
                item.hasPageMacros = hasPageMacros(m.Text);
                item.lineHeight = metrics_[size_t(item.font)].lineSpacing() / DotsPerMm;
                if (m.AutoWidth && !item.hasPageMacros)
                    rect = autoWidthRect(rect, item.font, m.Text);
                break;
            }
            case ReportObjectClass::RichText: {
                const auto &r = static_cast<const ReportRichText &>(*object);
                item.kind = ReportPageItem::Kind::Lines;
                item.font = fontIndex(fittedFont(r, rect.width()));
                const LineWrapper wrapper(out_.fonts[size_t(item.font)], rect.width());
                item.lineHeight = wrapper.lineHeightMm();
                item.ascent = wrapper.ascentMm();
                const int fitting = int(std::floor(rect.height() / item.lineHeight + Epsilon));
                for (const QString &line : r.Lines) {
                    if (item.lines.size() >= fitting)
                        break;
                    wrapper.wrap(line, item.lines);
                }
                if (item.lines.size() > fitting)
                    item.lines.resize(std::max(0, fitting));
                break;
            }
            case ReportObjectClass::Picture: {
                const auto &p = static_cast<const ReportPicture &>(*object);
                item.kind = ReportPageItem::Kind::Picture;
                item.picture = pictureIndex(p);
                const QImage &image = out_.pictures[size_t(item.picture)];
                if (image.isNull())
                    continue;
                item.target = pictureTarget(p, image, rect);
                item.smooth = p.HighQuality;
                item.fill = p.Transparent ? 0 : 0xFFFFFFFF;
                break;
            }
            case ReportObjectClass::Line: {
                const auto &l = static_cast<const ReportLine &>(*object);
                item.kind = ReportPageItem::Kind::Rule;
                item.penWidth = l.PenWidth;
                rect.setHeight(0);
                break;
            }
            case ReportObjectClass::Band:
                continue;
            }
            // Nothing is drawn outside its band.
            item.rect = item.kind == ReportPageItem::Kind::Rule
                            ? rect
                            : rect.intersected(bandRect.adjusted(-Epsilon, 0, Epsilon, 0));
            if (item.kind == ReportPageItem::Kind::Rule && rect.top() > bandRect.bottom() + Epsilon)
                continue;
            if (item.kind != ReportPageItem::Kind::Rule && item.rect.isEmpty())
                continue;
            page().items.push_back(std::move(item));
        }
    }

    QRectF autoWidthRect(const QRectF &rect, int font, const QString &text) const
    {
        const double w =
            metrics_[size_t(font)].horizontalAdvance(text) / DotsPerMm + 2 * AutoWidthPadding;
        QRectF r = rect;
        r.setLeft(rect.right() - w);
        return r;
    }

    static QRectF pictureTarget(const ReportPicture &p, const QImage &image, const QRectF &frame)
    {
        QSizeF size;
        if (p.Stretched) {
            size = frame.size();
            if (p.KeepAspectRatio) {
                const double scale =
                    std::min(frame.width() / image.width(), frame.height() / image.height());
                size = QSizeF(image.width() * scale, image.height() * scale);
            }
        } else {
            // The picture's own size: its resolution when it has one, else 96 dpi.
            const double dpmX = image.dotsPerMeterX() > 0 ? image.dotsPerMeterX() : 96 / 0.0254;
            const double dpmY = image.dotsPerMeterY() > 0 ? image.dotsPerMeterY() : 96 / 0.0254;
            size = QSizeF(image.width() / dpmX * 1000.0, image.height() / dpmY * 1000.0);
        }
        QRectF target(frame.topLeft(), size);
        if (p.Centered)
            target.moveCenter(frame.center());
        return target;
    }

    // A master-data or summary band at the current position. Its growing text
    // continues on the next pages when the band does not fit; a band that may
    // not split goes to the next page whole, and splits only when even a
    // fresh page cannot hold it, so no line is ever lost.
    void placeFlow(const ReportBand &band)
    {
        const ReportRichText *flow = nullptr;
        QStringList lines;
        // Where each block of lines ends (the index of the line after it).
        std::vector<int> blockEnds;
        double lineHeight = 0, ascent = 0;
        int font = -1;
        if (band.Grows) {
            for (const auto &object : band.Objects) {
                if (object->objectClass() != ReportObjectClass::RichText)
                    continue;
                const auto &r = static_cast<const ReportRichText &>(*object);
                if (!r.Grows)
                    continue;
                flow = &r;
                const double width = objectRect(r, 0).width();
                font = fontIndex(fittedFont(r, width));
                const LineWrapper wrapper(out_.fonts[size_t(font)], width);
                lineHeight = wrapper.lineHeightMm();
                ascent = wrapper.ascentMm();
                lines.reserve(r.Lines.size());
                const int total = int(r.Lines.size());
                for (int k = 0; k < total; ++k) {
                    const QString &line = r.Lines[k];
                    wrapper.wrap(line, lines);
                    if (isBlockSeparator(line, r.BlockSeparator))
                        blockEnds.push_back(int(lines.size()));
                    if ((k + 1) % LinesBetweenLooks == 0 && !goOn(k + 1, total))
                        return;
                }
                break;
            }
        }
        const int lineCount = int(lines.size());
        const double contentHeight = flow ? flow->Top + lineCount * lineHeight : 0;
        const double bandHeight = band.Grows ? std::max(band.Height, contentHeight) : band.Height;
        const double freshRoom = bottom_ - top_ - (header_ ? header_->Height : 0);

        auto placeLines = [&](double at, int from, int count) {
            if (count <= 0)
                return;
            ReportPageItem item;
            item.kind = ReportPageItem::Kind::Lines;
            item.object = flow->Name;
            item.font = font;
            item.lineHeight = lineHeight;
            item.ascent = ascent;
            QRectF rect = objectRect(*flow, 0);
            rect.moveTop(at);
            rect.setHeight(count * lineHeight);
            item.rect = rect;
            item.lines = lines.mid(from, count);
            page().items.push_back(std::move(item));
        };

        if (bandHeight > bottom_ - y_ + Epsilon && pageHasBody_ && (!band.AllowSplit || !flow)
            && bandHeight <= freshRoom + Epsilon)
            newPage();

        if (bandHeight <= bottom_ - y_ + Epsilon || !flow) {
            const double height = std::min(bandHeight, std::max(0.0, bottom_ - y_));
            placeStatic(band, y_, height, flow);
            if (flow)
                placeLines(y_ + flow->Top, 0, lineCount);
            y_ += height;
            pageHasBody_ = true;
            return;
        }

        // Split: the band's other objects go with its first part.
        int next = 0;
        bool first = true;
        for (;;) {
            const double room = bottom_ - y_;
            const double lineTop = first ? flow->Top : 0;
            int fitting = int(std::floor((room - lineTop) / lineHeight + Epsilon));
            const int remaining = lineCount - next;
            if (remaining <= fitting) {
                double height = lineTop + remaining * lineHeight;
                if (first)
                    height = std::max(height, band.Height);
                height = std::min(height, room);
                if (first)
                    placeStatic(band, y_, height, flow);
                placeLines(y_ + lineTop, next, remaining);
                y_ += height;
                pageHasBody_ = true;
                return;
            }
            if (fitting <= 0) {
                if (pageHasBody_) {
                    newPage();
                    continue;
                }
                fitting = 1; // a line higher than a page: it goes on a page of its own
            }
            if (!blockEnds.empty()) {
                // The page ends after the last block that fits on it whole.
                const auto after =
                    std::upper_bound(blockEnds.begin(), blockEnds.end(), next + fitting);
                if (after != blockEnds.begin() && *(after - 1) > next) {
                    fitting = *(after - 1) - next;
                } else {
                    // Not even the block at hand fits: it starts on a fresh
                    // page where it fits on one, else it splits here.
                    const int blockEnd = after == blockEnds.end() ? lineCount : *after;
                    const double blockHeight = lineTop + (blockEnd - next) * lineHeight;
                    if (pageHasBody_ && blockHeight <= freshRoom + Epsilon) {
                        newPage();
                        continue;
                    }
                }
            }
            if (first)
                placeStatic(band, y_, room, flow);
            placeLines(y_ + lineTop, next, fitting);
            next += fitting;
            first = false;
            newPage();
        }
    }

    // The second pass: the page count is known.
    void resolvePageNumbers()
    {
        const int total = out_.pageCount();
        for (int p = 0; p < total; ++p) {
            for (ReportPageItem &item : out_.pages[size_t(p)].items) {
                if (!item.hasPageMacros)
                    continue;
                item.text = resolvePageMacros(item.text, p + 1, total);
                item.hasPageMacros = false;
                if (item.autoWidth)
                    item.rect = autoWidthRect(item.rect, item.font, item.text);
            }
        }
    }

    // Asks goOn_ whether to go on; once it said no, never again.
    bool goOn(int done, int total)
    {
        if (!stopped_ && goOn_ && !goOn_(done, total))
            stopped_ = true;
        return !stopped_;
    }

    const ReportTemplate &report_;
    ReportLayout &out_;
    std::function<bool(int done, int total)> goOn_;
    bool stopped_ = false;
    std::vector<ReportFont> fontKeys_;
    std::vector<QFontMetricsF> metrics_;
    std::vector<std::pair<const ReportPicture *, int>> pictureIndex_;
    const ReportBand *header_ = nullptr;
    double left_ = 0, top_ = 0, bottom_ = 0, width_ = 0;
    double y_ = 0;
    bool pageHasBody_ = false;
};

QColor argb(quint32 c)
{
    return QColor::fromRgba(c);
}

QPageLayout pageLayoutOf(const ReportLayout &layout)
{
    const double w =
        layout.orientation == ReportOrientation::Landscape ? layout.pageHeight : layout.pageWidth;
    const double h =
        layout.orientation == ReportOrientation::Landscape ? layout.pageWidth : layout.pageHeight;
    const QPageSize size(QSizeF(w, h), QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
    return QPageLayout(size,
                       layout.orientation == ReportOrientation::Landscape ? QPageLayout::Landscape
                                                                          : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// A PDF text string (UTF-16 big-endian, hex).
QByteArray pdfString(const QString &text)
{
    QByteArray hex = "<FEFF";
    for (QChar c : text)
        hex += QByteArray::number(c.unicode() | 0x10000, 16).mid(1).toUpper();
    return hex + '>';
}

// Qt's PDF writer names no author and no subject. An incremental update
// (a new document information dictionary and a cross-reference section that
// points back to the first) adds them without touching what Qt wrote: the
// bytes to put after a PDF of `size` bytes whose last bytes are `tail`.
// Nothing when Qt's trailer can't be read: the PDF stays as it was.
QByteArray documentInfoUpdate(const QByteArray &tail, qint64 size, const QString &title)
{
    const qsizetype startXref = tail.lastIndexOf("startxref");
    const qsizetype trailer = tail.lastIndexOf("trailer", startXref);
    if (startXref < 0 || trailer < 0)
        return {};
    const QString text = QString::fromLatin1(tail.mid(trailer));
    const auto objects = QRegularExpression(QStringLiteral("/Size\\s+(\\d+)")).match(text);
    const auto root =
        QRegularExpression(QStringLiteral("/Root\\s+(\\d+\\s+\\d+\\s+R)")).match(text);
    const auto prev = QRegularExpression(QStringLiteral("startxref\\s+(\\d+)")).match(text);
    if (!objects.hasMatch() || !root.hasMatch() || !prev.hasMatch())
        return {};
    const int object = objects.captured(1).toInt();
    QByteArray pdf;
    if (!tail.endsWith('\n'))
        pdf += '\n';
    const qint64 infoOffset = size + pdf.size();
    const QString name = programName();
    pdf += QByteArray::number(object) + " 0 obj\n<<\n";
    pdf += "/Title " + pdfString(title) + '\n';
    pdf += "/Author " + pdfString(name) + '\n';
    pdf += "/Subject " + pdfString(name + QStringLiteral(" PDF export")) + '\n';
    pdf += "/Creator " + pdfString(name) + '\n';
    pdf += "/Producer " + pdfString(name) + '\n';
    pdf += "/CreationDate (D:"
           + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1()
           + "Z)\n>>\nendobj\n";
    const qint64 xrefOffset = size + pdf.size();
    pdf += "xref\n" + QByteArray::number(object) + " 1\n";
    pdf += QByteArray::number(infoOffset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<<\n/Size " + QByteArray::number(object + 1) + "\n/Root "
           + root.captured(1).toLatin1() + "\n/Info " + QByteArray::number(object) + " 0 R\n/Prev "
           + prev.captured(1).toLatin1() + "\n>>\nstartxref\n" + QByteArray::number(xrefOffset)
           + "\n%%EOF\n";
    return pdf;
}

// What Qt's PDF writer writes, handed on a piece at a time: the bytes since
// the last take, their count in all, and the last few kilobytes (the trailer).
class PdfBytes final : public QIODevice {
public:
    PdfBytes() { open(QIODevice::WriteOnly); }
    QByteArray take()
    {
        QByteArray out;
        std::swap(out, pending_);
        return out;
    }
    qint64 written() const { return written_; }
    const QByteArray &tail() const { return tail_; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 length) override
    {
        pending_.append(data, length);
        written_ += length;
        tail_.append(data, length);
        if (tail_.size() > 2 * KeptTail)
            tail_.remove(0, tail_.size() - KeptTail);
        return length;
    }

private:
    static constexpr qsizetype KeptTail = 64 * 1024;
    QByteArray pending_, tail_;
    qint64 written_ = 0;
};

// A font equal to `font` that shares nothing with it (a font caches what it
// draws with, so one drawn with on two threads must be two fonts).
QFont unsharedFont(const QFont &font)
{
    QFont copy(font);
    copy.setPixelSize(font.pixelSize() + 1); // a change makes it a font of its own
    copy.setPixelSize(font.pixelSize());
    return copy;
}

// The pages of a layout as a PDF, some pages a piece (a page is a row);
// `goOn`, when given, is asked after each page, and a stop ends the piece
// there. It draws with fonts of its own, so it may be written on another
// thread while the preview draws the same pages.
class PdfReport final : public ChunkedReport {
public:
    PdfReport(const ReportLayout &layout, QString title,
              std::function<bool(int done, int total)> goOn = {})
        : layout_(layout), title_(std::move(title)), goOn_(std::move(goOn))
    {
        for (QFont &font : layout_.fonts)
            font = unsharedFont(font);
    }
    int endRow() const override { return layout_.pageCount() + 1; }
    QByteArray head() override
    {
        writer_ = std::make_unique<QPdfWriter>(&bytes_);
        writer_->setCreator(programName());
        writer_->setTitle(title_);
        writer_->setPageLayout(pageLayoutOf(layout_));
        begun_ = painter_.begin(writer_.get());
        failed_ = !begun_;
        return bytes_.take();
    }
    QByteArray rows(int from, int to) override
    {
        const double dpi = writer_->resolution();
        for (int page = from - 1; begun_ && page < to - 1; ++page) {
            if (page > 0)
                writer_->newPage();
            ReportRender::drawPage(painter_, layout_, page, dpi, dpi);
            if (goOn_ && !goOn_(page + 1, layout_.pageCount()))
                break; // the writer's next look at goOn stops it
        }
        return bytes_.take();
    }
    QByteArray tail() override
    {
        if (!begun_ || !painter_.end())
            failed_ = true;
        writer_.reset();
        QByteArray out = bytes_.take();
        if (!failed_)
            out += documentInfoUpdate(bytes_.tail(), bytes_.written(), title_);
        return out;
    }
    bool broken() const override { return failed_; }

private:
    ReportLayout layout_;
    QString title_;
    std::function<bool(int done, int total)> goOn_;
    PdfBytes bytes_;
    std::unique_ptr<QPdfWriter> writer_;
    QPainter painter_;
    bool begun_ = false, failed_ = false;
};

// The plain text of a layout, a few pages a piece, as UTF-8.
class PlainTextReport final : public ChunkedReport {
public:
    explicit PlainTextReport(const ReportLayout &layout) : layout_(layout) {}
    int endRow() const override { return layout_.pageCount() + 1; }
    QByteArray head() override { return {}; }
    QByteArray rows(int from, int to) override
    {
        return ReportRender::plainText(layout_, from - 1, to - 1).toUtf8();
    }
    QByteArray tail() override { return {}; }

private:
    const ReportLayout &layout_;
};

ReportPresenter &presenter()
{
    static ReportPresenter p;
    return p;
}

} // namespace

// Defined with the preview window.
void ShowReportPreviewWindow(ReportEngine &engine, QWidget *parent);

namespace ReportRender {

ReportLayout layOut(const ReportTemplate &report)
{
    ReportLayout layout;
    Layouter(report, layout).run();
    return layout;
}

std::optional<ReportLayout> layOut(const ReportTemplate &report,
                                   const std::function<bool(int done, int total)> &goOn)
{
    ReportLayout layout;
    if (!Layouter(report, layout, goOn).run())
        return std::nullopt;
    return layout;
}

void drawPage(QPainter &painter, const ReportLayout &layout, int index, double dpiX, double dpiY)
{
    if (index < 0 || index >= layout.pageCount())
        return;
    painter.save();
    painter.scale(dpiX / ReportRender::DotsPerInch, dpiY / ReportRender::DotsPerInch);
    auto dots = [](const QRectF &mm) {
        return QRectF(mm.x() * DotsPerMm, mm.y() * DotsPerMm, mm.width() * DotsPerMm,
                      mm.height() * DotsPerMm);
    };
    for (const ReportPageItem &item : layout.pages[size_t(index)].items) {
        switch (item.kind) {
        case ReportPageItem::Kind::Text: {
            const QRectF r = dots(item.rect);
            if (qAlpha(item.fill) != 0)
                painter.fillRect(r, argb(item.fill));
            painter.setFont(layout.fonts[size_t(item.font)]);
            painter.setPen(argb(item.color));
            int flags = Qt::AlignVCenter | Qt::TextWordWrap;
            flags |= item.align == ReportTextAlign::Center  ? Qt::AlignHCenter
                     : item.align == ReportTextAlign::Right ? Qt::AlignRight
                                                            : Qt::AlignLeft;
            if (item.autoWidth)
                flags = (flags & ~Qt::AlignHorizontal_Mask) | Qt::AlignHCenter;
            painter.save();
            painter.setClipRect(r);
            painter.drawText(r, flags, item.text);
            painter.restore();
            break;
        }
        case ReportPageItem::Kind::Lines: {
            painter.setFont(layout.fonts[size_t(item.font)]);
            painter.setPen(Qt::black);
            painter.save();
            painter.setClipRect(dots(item.rect));
            const double x = item.rect.left() * DotsPerMm;
            for (qsizetype i = 0; i < item.lines.size(); ++i) {
                const double baseline =
                    (item.rect.top() + i * item.lineHeight + item.ascent) * DotsPerMm;
                painter.drawText(QPointF(x, baseline), item.lines[i]);
            }
            painter.restore();
            break;
        }
        case ReportPageItem::Kind::Rule: {
            QPen pen(Qt::black);
            pen.setWidthF(item.penWidth * DotsPerMm);
            painter.setPen(pen);
            const double y = item.rect.top() * DotsPerMm;
            painter.drawLine(QPointF(item.rect.left() * DotsPerMm, y),
                             QPointF(item.rect.right() * DotsPerMm, y));
            break;
        }
        case ReportPageItem::Kind::Picture: {
            const QImage &image = layout.pictures[size_t(item.picture)];
            painter.save();
            const QRectF frame = dots(item.rect);
            painter.setClipRect(frame);
            if (qAlpha(item.fill) != 0)
                painter.fillRect(frame, argb(item.fill));
            painter.setRenderHint(QPainter::SmoothPixmapTransform, item.smooth);
            painter.drawImage(dots(item.target), image);
            painter.restore();
            break;
        }
        }
    }
    painter.restore();
}

bool writePdf(const ReportLayout &layout, QIODevice &device, const QString &title)
{
    PdfReport pdf(layout, title);
    const QByteArray bytes = pdf.whole();
    return !pdf.broken() && device.write(bytes) == bytes.size();
}

QString plainText(const ReportLayout &layout)
{
    return plainText(layout, 0, layout.pageCount());
}

QString plainText(const ReportLayout &layout, int firstPage, int endPage)
{
    struct Row {
        double y;
        double x;
        QString text;
    };
    QString out;
    std::vector<Row> rows;
    for (int p = std::max(0, firstPage); p < std::min(endPage, layout.pageCount()); ++p) {
        const ReportPage &page = layout.pages[size_t(p)];
        rows.clear();
        double leftmost = layout.pageWidth;
        for (const ReportPageItem &item : page.items) {
            if (item.kind == ReportPageItem::Kind::Text) {
                const QStringList parts = item.text.split(QLatin1Char('\n'));
                for (qsizetype i = 0; i < parts.size(); ++i)
                    rows.push_back(
                        {item.rect.top() + i * item.lineHeight, item.rect.left(), parts[i]});
            } else if (item.kind == ReportPageItem::Kind::Lines) {
                for (qsizetype i = 0; i < item.lines.size(); ++i)
                    rows.push_back(
                        {item.rect.top() + i * item.lineHeight, item.rect.left(), item.lines[i]});
            } else {
                continue;
            }
            leftmost = std::min(leftmost, item.rect.left());
        }
        std::stable_sort(rows.begin(), rows.end(),
                         [](const Row &a, const Row &b) { return a.y < b.y; });
        // Texts less than half a millimetre apart in height share a text row,
        // each at the column of its left edge.
        for (size_t i = 0; i < rows.size();) {
            size_t end = i;
            while (end < rows.size() && rows[end].y - rows[i].y <= 0.5)
                ++end;
            std::stable_sort(rows.begin() + qsizetype(i), rows.begin() + qsizetype(end),
                             [](const Row &a, const Row &b) { return a.x < b.x; });
            QString line;
            for (; i < end; ++i) {
                qsizetype column = std::lround((rows[i].x - leftmost) / PlainTextColumnMm);
                if (!line.isEmpty())
                    column = std::max(column, line.size() + 1);
                if (line.size() < column)
                    line = line.leftJustified(column);
                line += rows[i].text;
            }
            // Trailing blanks go; a row with nothing to read is left out.
            qsizetype length = line.size();
            while (length > 0 && line.at(length - 1).isSpace())
                --length;
            if (length == 0)
                continue;
            out += QStringView(line).left(length);
            out += QLatin1String("\r\n");
        }
    }
    return out;
}

void setUpPrinter(const ReportLayout &layout, QPrinter &printer)
{
    const QPageLayout page = pageLayoutOf(layout);
    printer.setFullPage(true);
    printer.setPageSize(page.pageSize());
    printer.setPageOrientation(page.orientation());
}

bool print(const ReportLayout &layout, QPrinter &printer,
           const std::function<bool(int done, int total)> &goOn)
{
    setUpPrinter(layout, printer);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const int total = layout.pageCount();
    for (int i = 0; i < total; ++i) {
        if (i > 0)
            printer.newPage();
        drawPage(painter, layout, i, printer.logicalDpiX(), printer.logicalDpiY());
        if (goOn && !goOn(i + 1, total)) {
            printer.abort();
            painter.end();
            return false;
        }
    }
    return painter.end();
}

} // namespace ReportRender

namespace ReportImages {

bool loadImageFile(const QString &fileName, QByteArray &image)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (reader.read().isNull())
        return false;
    image = bytes;
    return true;
}

} // namespace ReportImages

ReportEngine::ReportEngine(QObject *parent) : QObject(parent) {}

ReportEngine::~ReportEngine() = default;

void ReportEngine::PrepareReport()
{
    prepared_ = Template;
    layout_ = ReportLayout();
    laidOut_ = false;
}

PreparedReportError ReportEngine::LoadPreparedReport(const QString &fileName)
{
    ReportTemplate loaded;
    const PreparedReportError error = LoadPreparedReportFile(fileName, loaded);
    if (error != PreparedReportError::None)
        return error;
    prepared_ = std::move(loaded);
    layout_ = ReportLayout();
    laidOut_ = false;
    return error;
}

bool ReportEngine::ShowPreparedReport(QWidget *parent)
{
    // Whatever happens in between, the close event follows the open event.
    struct Close {
        ReportEngine *engine;
        ~Close()
        {
            engine->previewOpen_ = false;
            if (engine->OnClosePreview)
                engine->OnClosePreview(engine);
        }
    } close{this};
    previewOpen_ = true;
    if (OnPreview)
        OnPreview(this);
    laidOut_ = false;
    if (!LayOutPages())
        return false;
    if (presenter())
        presenter()(*this, parent);
    else
        ShowReportPreviewWindow(*this, parent);
    return true;
}

bool ReportEngine::ShowReport(QWidget *parent)
{
    PrepareReport();
    return ShowPreparedReport(parent);
}

const ReportLayout &ReportEngine::Pages()
{
    if (!laidOut_) {
        layout_ = ReportRender::layOut(prepared_);
        laidOut_ = true;
    }
    return layout_;
}

std::unique_ptr<ReportProgress> ReportEngine::longStep(const TextPair &activity) const
{
    if (!Progress || textLines(prepared_) < ProgressFromLines)
        return nullptr;
    return Progress(activity);
}

bool ReportEngine::LayOutPages()
{
    if (laidOut_)
        return true;
    const std::unique_ptr<ReportProgress> progress = longStep(TxtPreparingPages);
    if (!progress) {
        Pages();
        return true;
    }
    // The pages are laid out aside from a copy of the report (its texts are
    // shared, not copied).
    const ReportTemplate report = prepared_;
    bool stopped = false;
    std::optional<ReportLayout> layout = runAside<std::optional<ReportLayout>>(
        *progress,
        [&report](const std::function<bool(int, int)> &goOn) {
            return ReportRender::layOut(report, goOn);
        },
        stopped);
    // A stop, even once the pages were done, shows none of them.
    if (!layout || stopped)
        return false;
    layout_ = std::move(*layout);
    laidOut_ = true;
    return true;
}

bool ReportEngine::SetPreviewPaper(double width, double height, ReportOrientation orientation)
{
    // Paper that leaves no room inside the margins is not taken.
    if (!(std::min(width, height) > 2 * prepared_.Margin + 1))
        return false;
    const double oldWidth = prepared_.PaperWidth, oldHeight = prepared_.PaperHeight;
    const ReportOrientation oldOrientation = prepared_.Orientation;
    const bool wasLaidOut = laidOut_;
    prepared_.PaperWidth = width;
    prepared_.PaperHeight = height;
    prepared_.Orientation = orientation;
    laidOut_ = false;
    if (LayOutPages())
        return true;
    // Stopped: the pages laid out before stay, on their paper.
    prepared_.PaperWidth = oldWidth;
    prepared_.PaperHeight = oldHeight;
    prepared_.Orientation = oldOrientation;
    laidOut_ = wasLaidOut;
    return false;
}

SafeSaveResult ReportEngine::SavePreparedReport(const QString &fileName)
{
    return SavePreparedReportFile(fileName, prepared_);
}

ReportFileResult ReportEngine::writeFile(const QString &fileName, const MakeReport &make,
                                         int pagesPerPiece, const TextPair &activity)
{
    if (!LayOutPages())
        return {true, {}};
    const std::unique_ptr<ReportProgress> progress = longStep(activity);
    if (!progress)
        return writeReportFile(fileName, *make(Pages(), {}), pagesPerPiece);
    // Made and written aside, pages and file (the report ends on the thread
    // it drew on); the preview only reads the pages. A stop once the file is
    // whole leaves it whole.
    bool stopped = false;
    const ReportLayout &pages = Pages();
    return runAside<ReportFileResult>(
        *progress,
        [&](const std::function<bool(int, int)> &goOn) {
            return writeReportFile(fileName, *make(pages, goOn), pagesPerPiece, goOn);
        },
        stopped);
}

ReportFileResult ReportEngine::ExportPdf(const QString &fileName)
{
    return writeFile(
        fileName,
        [this](const ReportLayout &pages, const std::function<bool(int, int)> &goOn) {
            return std::make_unique<PdfReport>(pages, DocumentTitle, goOn);
        },
        PdfPagesPerPiece, TxtWritingPages);
}

ReportFileResult ReportEngine::ExportText(const QString &fileName)
{
    return writeFile(
        fileName,
        [](const ReportLayout &pages, const std::function<bool(int, int)> &) {
            return std::make_unique<PlainTextReport>(pages);
        },
        TextPagesPerPiece, TxtWritingPages);
}

bool ReportEngine::Print(QPrinter &printer)
{
    if (!LayOutPages())
        return false;
    const std::unique_ptr<ReportProgress> progress = longStep(TxtPrintingPages);
    if (!progress)
        return ReportRender::print(Pages(), printer);
    return ReportRender::print(
        Pages(), printer, [&progress](int done, int total) { return progress->goOn(done, total); });
}

ReportPresenter installReportPresenter(ReportPresenter p)
{
    std::swap(presenter(), p);
    return p;
}
