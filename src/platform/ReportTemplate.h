#pragma once
// The report template: a page with named bands, each holding named objects
// (memos, rich texts, pictures and lines). Objects are found by name and
// checked by class, then configured in place; a template lives as long as the
// report that holds it, so what one build sets stays for the next.
//
// Only data here: laying the bands out on pages and drawing them is the
// report engine's work (ReportEngine.h). Sizes and positions are millimetres,
// relative to the band's top left corner inside the page margins.

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <memory>
#include <vector>

// A font as the template names it; the engine resolves the family.
struct ReportFont {
    QString Family;
    double PointSize = 10.0;
    bool Bold = false;

    // A size given in pixels at 96 dpi, as point size.
    static double pixelsToPoints(double pixels) { return pixels * 72.0 / 96.0; }
    bool operator==(const ReportFont &) const = default;
};

enum class ReportObjectClass { Band, Memo, RichText, Picture, Line };

// Where an object sits across its band: at its own left and width, stretched
// over the whole printable width, or kept at the right edge.
enum class ReportAlign { None, Width, Right };

enum class ReportTextAlign { Left, Center, Right };

class ReportComponent {
public:
    explicit ReportComponent(const QString &name) : Name(name) {}
    virtual ~ReportComponent() = default;
    virtual ReportObjectClass objectClass() const = 0;
    virtual std::unique_ptr<ReportComponent> clone() const = 0;

    QString Name;

protected:
    ReportComponent(const ReportComponent &) = default;
    ReportComponent &operator=(const ReportComponent &) = default;
};

// An object placed in a band.
class ReportView : public ReportComponent {
public:
    using ReportComponent::ReportComponent;
    double Left = 0, Top = 0, Width = 0, Height = 0;
    ReportAlign Align = ReportAlign::None;
};

// One text in one font. "[PAGE#]" and "[TOTALPAGES#]" in the text are the
// page number and the page count. With AutoWidth the memo is as wide as its
// text, keeping its right edge where Align puts it.
class ReportMemo final : public ReportView {
public:
    using ReportView::ReportView;
    ReportObjectClass objectClass() const override { return ReportObjectClass::Memo; }
    std::unique_ptr<ReportComponent> clone() const override
    {
        return std::make_unique<ReportMemo>(*this);
    }
    QString Text;
    ReportFont Font;
    ReportTextAlign TextAlign = ReportTextAlign::Left;
    quint32 TextColor = 0xFF000000; // ARGB
    quint32 FillColor = 0;          // ARGB; alpha 0: no fill
    bool AutoWidth = false;
};

// Lines of text in one font. A growing rich text takes the height its lines
// need (wrapped at its width); its band grows with it.
class ReportRichText final : public ReportView {
public:
    using ReportView::ReportView;
    ReportObjectClass objectClass() const override { return ReportObjectClass::RichText; }
    std::unique_ptr<ReportComponent> clone() const override
    {
        return std::make_unique<ReportRichText>(*this);
    }
    QStringList Lines;
    ReportFont Font;
    bool Grows = false;
    // The font shrinks so that the widest line fits the width without
    // wrapping; Font's size is the largest it takes.
    bool FitWidth = false;
    // When set, a line made of this character alone ends a block of lines,
    // and a band that splits across pages keeps each block on one page where
    // it fits on one.
    QChar BlockSeparator;
};

// A picture: the encoded image file (PNG, JPEG, ...) as loaded. Stretched
// scales it into its frame; otherwise it keeps its own size, clipped to the
// frame. Centred puts it in the middle of the frame.
class ReportPicture final : public ReportView {
public:
    using ReportView::ReportView;
    ReportObjectClass objectClass() const override { return ReportObjectClass::Picture; }
    std::unique_ptr<ReportComponent> clone() const override
    {
        return std::make_unique<ReportPicture>(*this);
    }
    QByteArray ImageData;
    bool Stretched = false;
    bool KeepAspectRatio = true;
    bool Centered = true;
    bool HighQuality = true;
    bool Transparent = false;
};

// A horizontal line of its width, drawn at its top.
class ReportLine final : public ReportView {
public:
    using ReportView::ReportView;
    ReportObjectClass objectClass() const override { return ReportObjectClass::Line; }
    std::unique_ptr<ReportComponent> clone() const override
    {
        return std::make_unique<ReportLine>(*this);
    }
    double PenWidth = 0.3; // mm
};

enum class ReportBandKind {
    ReportTitle,   // once, at the top of the first page
    PageHeader,    // at the top of every page (below the title on the first)
    MasterData,    // once each, in template order
    ReportSummary, // after the last master-data band
};

class ReportBand final : public ReportComponent {
public:
    ReportBand(const QString &name, ReportBandKind kind, double height)
        : ReportComponent(name), Kind(kind), Height(height)
    {
    }
    ReportBand(const ReportBand &other);
    ReportBand &operator=(const ReportBand &other);
    ReportObjectClass objectClass() const override { return ReportObjectClass::Band; }
    std::unique_ptr<ReportComponent> clone() const override
    {
        return std::make_unique<ReportBand>(*this);
    }

    // Adds `object` and returns it.
    template <typename T> T *add(std::unique_ptr<T> object)
    {
        T *raw = object.get();
        Objects.push_back(std::move(object));
        return raw;
    }

    ReportBandKind Kind;
    double Height; // the design height; a growing band is never lower
    bool Visible = true;
    bool Grows = false;      // takes the height of its growing objects
    bool AllowSplit = false; // may continue on the next page
    std::vector<std::unique_ptr<ReportView>> Objects;
};

enum class ReportOrientation { Portrait, Landscape };

class ReportTemplate {
public:
    ReportTemplate() = default;
    ReportTemplate(const ReportTemplate &other);
    ReportTemplate &operator=(const ReportTemplate &other);
    ReportTemplate(ReportTemplate &&) = default;
    ReportTemplate &operator=(ReportTemplate &&) = default;

    // The paper in portrait (A4), the orientation and the margins, in mm.
    double PaperWidth = 210.0;
    double PaperHeight = 297.0;
    double Margin = 10.0;
    ReportOrientation Orientation = ReportOrientation::Portrait;

    std::vector<std::unique_ptr<ReportBand>> Bands;

    ReportBand *addBand(const QString &name, ReportBandKind kind, double height);

    // A band or an object by name; null when there is none.
    ReportComponent *FindObject(const QString &name) const;
    // The same, only when it is of class T.
    template <typename T> T *FindObjectAs(const QString &name) const
    {
        return dynamic_cast<T *>(FindObject(name));
    }

    // The page's size as laid out (landscape swaps the paper's sides).
    double pageWidth() const;
    double pageHeight() const;
    double printableWidth() const { return pageWidth() - 2 * Margin; }
    double printableHeight() const { return pageHeight() - 2 * Margin; }
};
