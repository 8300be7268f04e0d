/*
 * Turns one row of the weld table into everything the details panel shows, and holds the lookup
 * tables other records code shares: error texts by code, welder status bit texts, fitting types
 * and the automatic-setting names. computeView reads cells either at their DAT index directly or
 * through WeldTable::columnFor. It then classifies the values with the lookups below: the error
 * code through rowErrorCode and errorText, the status through statusTexts or a '+' split, and an
 * automatic barcode through the fitting barcode decoder.
 */
#include "records/WeldDetails.h"

#include "records/BarcodeDecoder.h"
#include "records/GridData.h"
#include "records/WeldTable.h"

// The slot index is the error code: 23 slots for codes 0..22, with texts only at 0..10, 16 and 22.
// Callers reach a slot only through errorCodeTexts, which checks the index first.
const std::array<std::optional<WeldErrorCodeTexts>, 23> WeldErrorCodes = {
    WeldErrorCodeTexts{
        {u"Zgrzew prawidlowy", u"Welding correct  "},
        {u"0 - Zgrzew prawidlowy.", u"0 - Welding correct, user inspected the joint."}},
    WeldErrorCodeTexts{{u"1.Brak ksztaltki", u"1.No fitting    "},
                       {u"1 - Przerwa w obwodzie zgrzewania lub brak kształtki.",
                        u"1 - Fitting open circuit (no fitting)"}},
    WeldErrorCodeTexts{{u"2.Awaria zgrzewarki ", u"2.Welder malfunction"},
                       {u"2 - Awaria zgrzewarki.", u"2 - Welder malfunction."}},
    WeldErrorCodeTexts{
        {u"3.Zgrzewanie przerwane  ", u"3.Weld. stopped by user."},
        {u"3 - Przerwanie zgrzewania klawiszem STOP.", u"3 - Welding interruped by the user."}},
    WeldErrorCodeTexts{{u"4.Nap. zgrzew. za niskie", u"4.Weld. voltage too low "},
                       {u"4 - Zbyt niskie napięcie zgrzewania", u"4 - Output voltage too low."}},
    WeldErrorCodeTexts{{u"5.Nap.zgrzew. za wysokie", u"5.Weld. voltage too high"},
                       {u"5 - Zbyt wysokie napięcie zgrzewania.", u"5 - Output voltage too high."}},
    WeldErrorCodeTexts{{u"6.Za wysoki prad zgrzew.", u"6.Weld.current too high."},
                       {u"6 - Zbyt wysoki prąd zgrzewania.", u"6 - Output current too high."}},
    WeldErrorCodeTexts{{u"7.Przerwa zasilania.", u"7.Power supply fail."},
                       {u"7 - Przerwa zasilania.", u"7 - Power supply failure."}},
    WeldErrorCodeTexts{
        {u"8.Zwarcie elektrozlaczki", u"8.Fitting turns shorted."},
        {u"8 - Zwarcie uzwojeń elektrozłączki.", u"8 - Shorted turn detected in fitting."}},
    WeldErrorCodeTexts{{u"9.Zwarcie przew.grzewcz.", u"9.Output cables shorted."},
                       {u"9 - Zwarcie w obwodzie zgrzewania.", u"9 - Welding cables shorted."}},
    WeldErrorCodeTexts{{u"10.Nap.zasil.zbyt niskie", u"10.Supply volt. too low."},
                       {u"10- Napięcie zasilania zbyt niskie.", u"10- Supply voltage too low."}},
    std::nullopt,
    std::nullopt,
    std::nullopt,
    std::nullopt,
    std::nullopt,
    WeldErrorCodeTexts{{u"16.Zgrzewarka przegrzana", u"16.Welder too hot.      "},
                       {u"16 - Zgrzewarka przegrzana.", u"16- Welder too hot."}},
    std::nullopt,
    std::nullopt,
    std::nullopt,
    std::nullopt,
    std::nullopt,
    WeldErrorCodeTexts{
        {u"22.Awaria zgrzewarki.   ", u"22.Welder malfunction.  "},
        {u"22- Awaria ukladu pomiarowego zgrzewarki.", u"22- Welder measurement unit fail."}},
};

// Indexed by bit number: statusTexts emits entry n when bit n of the mask is set, so this order is
// the bit order.
const std::array<TextPair, 16> WelderStatusTexts = {{
    {u"Awaria czujnika temperatury otoczenia", u"Ambient temperature sensor fault"},
    {u"Awaria czujnika temperatury wewnętrznej", u"Transformer temperature sensor fault"},
    {u"Zbyt niskie napięcie zgrzewania", u"Output voltage too low"},
    {u"Zbyt wysokie napięcie zgrzewania", u"Output voltage too high"},
    {u"Zbyt wysoki prąd zgrzewania", u"Output current too high"},
    {u"Zbyt niskie napięcie zasilania", u"Supply voltage too low"},
    {u"Zbyt wysokie napięcie zasilania", u"Supply voltage too high"},
    {u"Błąd pomiaru", u"Voltage measurement fault"},
    {u"Zbyt niska częstotliwość nap. zasilania", u"Supply frequency too low"},
    {u"Zbyt wysoka częstotliwość nap. zasilania", u"Supply frequency too high"},
    {u"Błąd zapisu do pamięci wewnętrznej", u"Internal memory write error"},
    {u"Zadziałał wyłącznik termiczny trafa", u"Toroid thermal switch tripped"},
    {u"1 test kształtki:brak kształtki.", u"Output test 1.No fitting."},
    {u"2 test obwodu:awaria triaka.", u"Output test 2.Triac fault."},
    {u"2 test obwodu:brak kształtki.", u"Output test 2.No fitting."},
    {u"Przerwa zasilania.", u"Power supply interrupted."},
}};

// Searched front to back by findFittingType, so the first match wins; the last field is copied to
// View::fittingPicture.
const std::array<FittingType, 7> FittingTypeTable = {{
    {95, {u"MUFA", u"Coupler"}, {u"Mufa", u"Coupler"}, 1},
    {92, {u"SIODLO", u"Saddle"}, {u"Siodło", u"Saddle"}, 4},
    {97, {u"TROJNIK", u"Tee"}, {u"Trójnik", u"Tee"}, 5},
    {94, {u"TROJNIK GWINTOWANY", u"Tapping Tee"}, {u"Trójn. z nawiert", u"Tapping Tee"}, 2},
    {96, {u"ZASLEPKA", u"Socket"}, {u"Zaślepka", u"Socket"}, 6},
    {93, {u"REDUKCJA", u"Reducer"}, {u"Redukcja", u"Reducer"}, 3},
    {98, {u"KOLANO", u"Elbow"}, {u"Kolano", u"Elbow"}, 0},
}};

const TextPair AutomaticSettingNames = {u"Automatyczna", u"Automatic"};

namespace WeldDetails {

namespace {

// Trims surrounding whitespace first; text that does not convert, empty text included, gives
// nothing rather than 0, so an unreadable cell is not mistaken for code 0.
std::optional<int> toInt(const QString &text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

// Accepts a comma as the decimal mark: "3,5" becomes "3.5" and reads as 3.5.
std::optional<double> toNumber(QString text)
{
    text = text.trimmed();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

} // namespace

namespace {
// The texts of an error code, or null for a code that is none of the welder's.
const WeldErrorCodeTexts *errorCodeTexts(int code)
{
    // Negative codes and codes 23 and above have no slot; slots left as nullopt (11..15, 17..21)
    // also give null.
    if (code < 0 || code >= static_cast<int>(WeldErrorCodes.size()))
        return nullptr;
    const auto &texts = WeldErrorCodes[static_cast<size_t>(code)];
    return texts ? &*texts : nullptr;
}
} // namespace

// Nothing for any code errorCodeTexts rejects, so each caller decides what an unknown code shows.
std::optional<QString> errorText(int code, int language)
{
    const WeldErrorCodeTexts *texts = errorCodeTexts(code);
    return texts ? std::optional<QString>(texts->text.text(language)) : std::nullopt;
}

std::optional<QString> errorLegendText(int code, int language)
{
    const WeldErrorCodeTexts *texts = errorCodeTexts(code);
    return texts ? std::optional<QString>(texts->legend.text(language)) : std::nullopt;
}

// Worked cases: "Zgrzew prawidlowy" gives 0 from its first letter; "16.Zgrzewarka przegrzana"
// splits at the first dot and "16" gives 16; text without a dot, or like "abc.d" with no number
// before it, gives nothing.
std::optional<int> ErrorTextToCode(QStringView text)
{
    if (text.startsWith(u'Z'))
        return 0;
    const qsizetype dot = text.indexOf(u'.');
    if (dot < 0)
        return std::nullopt;
    // Read in place: the colour marks ask for every cell they draw.
    bool ok = false;
    const int code = text.left(dot).trimmed().toInt(&ok);
    return ok ? std::optional<int>(code) : std::nullopt;
}

// DAT keeps the number itself, while XLS keeps the short error text, which is turned back into a
// code. Any other kind counts as code 0, a correct weld.
std::optional<int> rowErrorCode(const GridData &grid, int row, const QString &dataKind)
{
    if (dataKind == WeldTable::KindDat)
        return toInt(grid.cell(WeldTable::Dat::ErrorCode, row));
    if (dataKind == WeldTable::KindXls)
        return ErrorTextToCode(grid.cell(WeldTable::errorCodeColumn(dataKind), row));
    return 0;
}

// Bits 16 and up are ignored. Example: mask 5 (bits 0 and 2) gives the ambient sensor text, then
// the output-voltage-too-low text.
QStringList statusTexts(unsigned mask, int language)
{
    QStringList out;
    for (int bit = 0; bit < 16; ++bit)
        if (mask & (1u << bit))
            out << WelderStatusTexts[static_cast<size_t>(bit)].text(language);
    return out;
}

// Exact comparison, in table order: "95" matches the coupler by code; a name with other case or
// extra blanks matches nothing.
const FittingType *findFittingType(const QString &cell, int language)
{
    for (const FittingType &type : FittingTypeTable) {
        if (cell == QString::number(type.code) || cell == type.upperName.text(0)
            || cell == type.upperName.text(language))
            return &type;
    }
    return nullptr;
}

// Also exact: only "A", the Polish name or the name in language count as automatic; anything else,
// empty included, is manual.
bool isAutomaticSetting(const QString &cell, int language)
{
    return cell == QLatin1String("A") || cell == AutomaticSettingNames.text(0)
           || cell == AutomaticSettingNames.text(language);
}

QString cellPositionText(int column, int row, int language)
{
    if (language == 0)
        return QStringLiteral("Kolumna: %1  Wiersz: %2").arg(column).arg(row);
    return QStringLiteral("Column: %1  Row: %2").arg(column).arg(row);
}

// Drops every leading character whose code is at or below a space, so tabs and control characters
// go too; the end of the text is kept as it stands.
QString trimLeft(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).unicode() <= ' ')
        ++i;
    return text.mid(i);
}

// raw takes a DAT column index as the grid column. cell maps the DAT column through columnFor, so
// an XLS table finds it at its own position. Optional members left empty leave the panel as it
// was.
View computeView(const GridData &grid, int row, const QString &dataKind, int language)
{
    namespace Dat = WeldTable::Dat;
    const bool dat = dataKind == WeldTable::KindDat;
    const bool xls = dataKind == WeldTable::KindXls;
    auto cell = [&](int datColumn) {
        return grid.cell(WeldTable::columnFor(dataKind, datColumn), row);
    };
    auto raw = [&](int column) { return grid.cell(column, row); };

    View v;
    v.weldNumber = raw(Dat::WeldNo);
    v.date = raw(Dat::Date);
    v.time = raw(Dat::Time);
    // These three lose leading blanks only; the fitting maker is trimmed on both sides.
    v.operatorName = trimLeft(raw(Dat::Operator));
    v.location = trimLeft(raw(Dat::Location));
    v.reference = trimLeft(raw(Dat::Reference));
    v.fittingMaker = raw(Dat::FittingMaker).trimmed();

    // Without a matching type, fittingName stays empty and fittingPicture stays -1.
    if (const FittingType *type = findFittingType(raw(Dat::FittingType), language)) {
        v.fittingName = type->displayName.text(language);
        v.fittingPicture = type->picture;
    }

    v.diameter1 = raw(Dat::Diameter1);
    v.diameter2 = raw(Dat::Diameter2);
    v.voltageSet = raw(Dat::VoltageSet);
    v.voltageAverage = raw(Dat::VoltageAvg);
    v.weldTimeSet = raw(Dat::WeldTimeSet);
    v.weldTimeDone = raw(Dat::WeldTimeDone);
    // A text comparison, not a numeric one: "60" against "60.0" turns red.
    v.weldTimeRed = v.weldTimeDone != v.weldTimeSet;
    v.coolTimeSet = raw(Dat::CoolTimeSet);
    v.coolTimeDone = raw(Dat::CoolTimeDone);
    v.coolTimeRed = v.coolTimeDone != v.coolTimeSet;
    v.ambientTemperature = raw(Dat::AmbientTemp);
    v.resistance = raw(Dat::Resistance);

    // An error code without a text (also one that is not a number) shows "??"
    // in red; it never passes for a correct weld.
    const std::optional<int> code = rowErrorCode(grid, row, dataKind);
    const std::optional<QString> error = code ? errorText(*code, language) : std::nullopt;
    v.errorText = error.value_or(UnknownErrorText);
    v.errorRed = v.errorText != *errorText(0, language);

    if (dat || xls) {
        v.supply = View::Supply{cell(Dat::SupplyMin), cell(Dat::SupplyMax), cell(Dat::SupplyAvg),
                                cell(Dat::FreqMin),   cell(Dat::FreqMax),   cell(Dat::FreqAvg)};
    }
    v.weldVoltageAverage = raw(Dat::VoltageAvg);
    v.currentMinLabel = raw(Dat::CurrentMax);
    v.currentMaxLabel = raw(Dat::CurrentMin);

    if (dat) {
        const QString status = raw(Dat::WelderStatus);
        if (!status.isEmpty()) {
            if (const std::optional<int> mask = toInt(status)) {
                v.statusItems = statusTexts(static_cast<unsigned>(*mask) & 0xFFFFu, language);
                v.statusRed = !v.statusItems.isEmpty();
                if (v.statusItems.isEmpty()) {
                    v.statusText = QStringLiteral("OK");
                } else {
                    v.statusSelected = 0;
                    v.statusText = TxtError.text(language);
                }
            } else {
                v.statusText = QStringLiteral("???");
            }
        }
    } else if (xls) {
        // XLS joins the status texts with '+'. Empty pieces, single blanks and repeats are
        // dropped, so "A+ +A+B" lists A and B. statusRed is not set here, so LStatus keeps its
        // colour.
        const QStringList parts = cell(Dat::WelderStatus).split(QLatin1Char('+'));
        for (const QString &part : parts) {
            if (part.isEmpty() || part == QLatin1String(" ") || v.statusItems.contains(part))
                continue;
            v.statusItems << part;
        }
        if (!v.statusItems.isEmpty()) {
            v.statusSelected = 0;
            v.statusText = v.statusItems.first();
        }
    }

    if (dat || xls) {
        v.codes = View::Codes{
            cell(Dat::Barcode),
            {cell(Dat::Trace1), cell(Dat::Trace2), cell(Dat::Trace3), cell(Dat::Trace4)}};
    }

    // The series sit in the last four columns of the kind's layout.
    v.series = {cell(Dat::SeriesWeldVoltage), cell(Dat::SeriesWeldCurrent),
                cell(Dat::SeriesSupplyVoltage), cell(Dat::SeriesSupplyFreq)};

    // Decoding runs only for an automatic setting with a barcode of exactly 24 characters;
    // otherwise both range labels stay empty.
    const bool automatic = isAutomaticSetting(raw(Dat::SettingMode), language);
    v.settingPicture = automatic ? AutomaticSetting : ManualSetting;
    const QString barcode = cell(Dat::Barcode);
    if (automatic && barcode.size() == 24) {
        FittingBarcodeData data;
        // DecodeFittingBarcode returning 0 counts as success. A failure at either step shows "b/d"
        // in the resistance label.
        if (Barcode::DigitsFromText(barcode, data.Digits)
            && DecodeFittingBarcode(data, Barcode::ReferenceTemperature, v.diagnostics) == 0) {
            using Barcode::FixedTwo;
            // No current range without a resistance or for codes that set the
            // current themselves.
            const bool currents = (data.ResistanceWhole != 0 || data.ResistanceHundredths != 0)
                                  && !Barcode::IsCurrentControlled(data.Digits);
            if (currents) {
                v.currentRange = FixedTwo(data.MinCurrent) + QStringLiteral(" < ")
                                 + FixedTwo(data.NominalCurrent) + QStringLiteral(" < ")
                                 + FixedTwo(data.MaxCurrent);
                // Reads the same cell as currentMinLabel, with comma decimals accepted. An
                // unreadable value, or one below the barcode's minimum current, marks Imin red.
                const std::optional<double> weldMin = toNumber(raw(Dat::CurrentMax));
                v.currentMinRed = !weldMin || *weldMin < data.MinCurrent;
            }
            v.resistanceRange = QStringLiteral(" Rmin=") + FixedTwo(data.MinResistance)
                                + QStringLiteral(" Rnom=") + FixedTwo(data.NominalResistance)
                                + QStringLiteral(" Rmax=") + FixedTwo(data.MaxResistance)
                                + QStringLiteral(" R[%]=") + QString::number(data.TolerancePercent);
        } else {
            v.resistanceRange = QStringLiteral("b/d");
        }
    }

    // Unlike weldNumber, this copy is trimmed on both sides.
    v.serviceWeldNumber = raw(Dat::WeldNo).trimmed();
    v.positionText = raw(Dat::Trace3).trimmed();
    return v;
}

} // namespace WeldDetails
