/*
 * Deep copies for bands and templates, which own their children through unique_ptr, plus name
 * lookup and page size. Copying a band copies each object through its virtual clone, so each copy
 * has its own objects of the same classes. Copying a template copies each band this way.
 * FindObject searches the bands in order.
 */
#include "platform/ReportTemplate.h"

ReportBand::ReportBand(const ReportBand &other)
    : ReportComponent(other), Kind(other.Kind), Height(other.Height), Visible(other.Visible),
      Grows(other.Grows), AllowSplit(other.AllowSplit)
{
    Objects.reserve(other.Objects.size());
    for (const auto &o : other.Objects)
        Objects.emplace_back(static_cast<ReportView *>(o->clone().release()));
}

ReportBand &ReportBand::operator=(const ReportBand &other)
{
    if (this != &other) {
        // Copying first means that if a clone throws, this band stays as it was.
        ReportBand copy(other);
        Name = copy.Name;
        Kind = copy.Kind;
        Height = copy.Height;
        Visible = copy.Visible;
        Grows = copy.Grows;
        AllowSplit = copy.AllowSplit;
        Objects = std::move(copy.Objects);
    }
    return *this;
}

ReportTemplate::ReportTemplate(const ReportTemplate &other)
    : PaperWidth(other.PaperWidth), PaperHeight(other.PaperHeight), Margin(other.Margin),
      Orientation(other.Orientation)
{
    Bands.reserve(other.Bands.size());
    for (const auto &b : other.Bands)
        Bands.push_back(std::make_unique<ReportBand>(*b));
}

ReportTemplate &ReportTemplate::operator=(const ReportTemplate &other)
{
    if (this != &other) {
        // Copies, then moves the copy in, so a throw while copying leaves this template untouched.
        ReportTemplate copy(other);
        *this = std::move(copy);
    }
    return *this;
}

ReportBand *ReportTemplate::addBand(const QString &name, ReportBandKind kind, double height)
{
    Bands.push_back(std::make_unique<ReportBand>(name, kind, height));
    return Bands.back().get();
}

ReportComponent *ReportTemplate::FindObject(const QString &name) const
{
    for (const auto &band : Bands) {
        // The first match wins, and a band's name is checked before the names of its objects; with
        // duplicate names the earlier one is found.
        if (band->Name == name)
            return band.get();
        for (const auto &object : band->Objects)
            if (object->Name == name)
                return object.get();
    }
    return nullptr;
}

double ReportTemplate::pageWidth() const
{
    // Landscape swaps the paper's sides: A4 in landscape is 297 mm wide.
    return Orientation == ReportOrientation::Landscape ? PaperHeight : PaperWidth;
}

double ReportTemplate::pageHeight() const
{
    return Orientation == ReportOrientation::Landscape ? PaperWidth : PaperHeight;
}
