/*
 * Fills the weld details panel from a WeldDetails::View, feeds four filter combo lists, reads the
 * filter ticks and texts back as Filters::Criteria, and runs the three editable weld fields for
 * operator, location and reference. The fields are read-only and white until openWeldFieldEdit
 * makes one writable and yellow. Each change the user then makes passes takeWeldFieldEdit, which
 * either keeps it in acceptedText_ and emits weldFieldEdited, or restores the last accepted text
 * and emits weldFieldInputRefused. The event filter turns double clicks, keys and focus loss in
 * these fields into signals, and closing is left to the caller through closeWeldFieldEdit.
 */
#include "records/PanelZgrzewu.h"

#include "records/TableEditing.h"
#include "records/WeldTable.h"
#include "ui_PanelZgrzewu.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QListView>
#include <QPainter>
#include <QPalette>
#include <algorithm>

namespace {

// Both roles are set so that labels (WindowText) and line edits (Text) turn red alike; false sets
// black, not the style's own colour.
void setRed(QWidget *w, bool red)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, red ? QColor(Qt::red) : QColor(Qt::black));
    pal.setColor(QPalette::Text, red ? QColor(Qt::red) : QColor(Qt::black));
    w->setPalette(pal);
}

QPixmap whitePixmap(int w, int h)
{
    QPixmap pix(w, h);
    pix.fill(Qt::white);
    return pix;
}

// Indexed by the view's picture number; fittingPicture() gives an empty pixmap outside 0..6.
const char *const FittingPictures[] = {"fitting_elbow",   "fitting_coupler", "fitting_tapping_tee",
                                       "fitting_reducer", "fitting_saddle",  "fitting_tee",
                                       "fitting_endcap"};
const char *const SettingPictures[] = {"setting_manual", "setting_automatic"};

QPixmap picture(const char *name)
{
    return QPixmap(QStringLiteral(":/details/images/%1.png").arg(QLatin1String(name)));
}

// The background of an editable field: white closed, yellow open.
void setFieldColour(QLineEdit *edit, const QColor &colour)
{
    QPalette pal = edit->palette();
    pal.setColor(QPalette::Base, colour);
    // Text is kept black so that it stays readable on an open field's yellow.
    pal.setColor(QPalette::Text, Qt::black);
    edit->setPalette(pal);
}

// A filter combo box over its list model. Its width does not follow its
// items, and its pop-up does not measure them one by one: the lists may hold
// 100,000 texts.
void setFilterList(QComboBox *combo, FilterListModel *list)
{
    combo->setModel(list);
    // The width comes from 16 characters, not from the items, and uniform item sizes let the list
    // view size its rows from one item.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(16);
    if (auto *view = qobject_cast<QListView *>(combo->view()))
        view->setUniformItemSizes(true);
}

} // namespace

// The pictures live in a static library: register them before first use.
static void initPictures()
{
    // The lambda runs once, for the first panel; the function sits outside the anonymous namespace
    // because Q_INIT_RESOURCE cannot be used inside a namespace.
    static const bool done = [] {
        Q_INIT_RESOURCE(WeldDetailsImages);
        return true;
    }();
    (void)done;
}

TPanelZgrzewu::TPanelZgrzewu(QWidget *parent)
    : QWidget(parent), ui_(new Ui::PanelZgrzewu), operatorList_(new FilterListModel(this)),
      locationList_(new FilterListModel(this)), referenceList_(new FilterListModel(this)),
      errorCodeList_(new FilterListModel(this))
{
    initPictures();
    ui_->setupUi(this);
    setFilterList(ui_->ComboOperator, operatorList_);
    setFilterList(ui_->ComboLokalizacja, locationList_);
    setFilterList(ui_->ComboNrRef, referenceList_);
    setFilterList(ui_->ComboKodBledu, errorCodeList_);
    ui_->ButtonKsztaltka->setAutoFillBackground(true);
    ui_->ButtonSkaner->setAutoFillBackground(true);
    ClearFittingImage();
    ClearScannerImage();
    ui_->FiltrujDaneButton->hide();

    // A choice in any of the four lists emits filtersChanged at once.
    for (QComboBox *combo :
         {ui_->ComboOperator, ui_->ComboLokalizacja, ui_->ComboNrRef, ui_->ComboKodBledu})
        connect(combo, &QComboBox::activated, this, &TPanelZgrzewu::filtersChanged);
    // "Operator", "Lokalizacja" and "Nr referencyjny" take effect at the next
    // choice in a list or click on one of these three.
    for (QAbstractButton *box : {static_cast<QAbstractButton *>(ui_->CheckBoxFiltrOd),
                                 static_cast<QAbstractButton *>(ui_->CheckBoxFiltrDo),
                                 static_cast<QAbstractButton *>(ui_->CheckBoxFiltrKodBledu)})
        connect(box, &QAbstractButton::clicked, this, &TPanelZgrzewu::filtersChanged);
    connect(ui_->SBTimePeriod, &QToolButton::clicked, this, &TPanelZgrzewu::timePeriodRequested);

    namespace Dat = WeldTable::Dat;
    // Each weld field starts closed and white. The filter reports its double clicks, keys and
    // focus loss, and textEdited, which fires for the user's typing but not for setText, passes
    // each change to takeWeldFieldEdit.
    for (int column : {int(Dat::Operator), int(Dat::Location), int(Dat::Reference)}) {
        QLineEdit *edit = weldFieldEdit(column);
        edit->installEventFilter(this);
        setFieldColour(edit, Qt::white);
        connect(edit, &QLineEdit::textEdited, this,
                [this, column](const QString &text) { takeWeldFieldEdit(column, text); });
    }
}

TPanelZgrzewu::~TPanelZgrzewu() = default;

QPixmap TPanelZgrzewu::fittingPicture(int index)
{
    if (index < 0 || index >= int(std::size(FittingPictures)))
        return {};
    return picture(FittingPictures[index]);
}

QPixmap TPanelZgrzewu::settingPicture(int index)
{
    if (index < 0 || index >= int(std::size(SettingPictures)))
        return {};
    return picture(SettingPictures[index]);
}

void TPanelZgrzewu::ClearFittingImage()
{
    ui_->ButtonKsztaltka->setPixmap(whitePixmap(121, 100));
}

void TPanelZgrzewu::ClearScannerImage()
{
    ui_->ButtonSkaner->setPixmap(whitePixmap(100, 100));
}

void TPanelZgrzewu::showView(const WeldDetails::View &v)
{
    Ui::PanelZgrzewu &u = *ui_;
    u.Edit1->setText(v.weldNumber);
    u.L1->setText(v.date);
    u.L2->setText(v.time);
    u.E1->setText(v.operatorName);
    u.E2->setText(v.location);
    u.E3->setText(v.reference);
    // The texts shown become the accepted ones that new typing is compared against.
    acceptedText_ = {v.operatorName, v.location, v.reference};
    u.L4->setText(v.fittingMaker);

    // The picture is blanked first, so a negative fittingPicture leaves the button white.
    ClearFittingImage();
    u.L5->setText(v.fittingName);
    if (v.fittingPicture >= 0)
        u.ButtonKsztaltka->setPixmap(fittingPicture(v.fittingPicture));

    u.L6->setText(v.diameter1);
    u.L7->setText(v.diameter2);
    u.L8->setText(v.voltageSet);
    u.L11->setText(v.voltageAverage);
    u.L9->setText(v.weldTimeSet);
    u.L12->setText(v.weldTimeDone);
    setRed(u.L12, v.weldTimeRed);
    u.L10->setText(v.coolTimeSet);
    u.L13->setText(v.coolTimeDone);
    setRed(u.L13, v.coolTimeRed);
    u.L14->setText(v.ambientTemperature);
    u.L15->setText(v.resistance);
    u.L16->setText(v.errorText);
    setRed(u.L16, v.errorRed);

    // Without supply values (or codes, below), those fields keep the text of the weld shown
    // before.
    if (v.supply) {
        u.U1->setText(v.supply->voltageMin);
        u.U2->setText(v.supply->voltageMax);
        u.U3->setText(v.supply->voltageAverage);
        u.F1->setText(v.supply->freqMin);
        u.F2->setText(v.supply->freqMax);
        u.F3->setText(v.supply->freqAverage);
    }
    u.US->setText(v.weldVoltageAverage);
    u.Imin->setText(v.currentMinLabel);
    u.Imax->setText(v.currentMaxLabel);

    u.ComboStatus->clear();
    u.ComboStatus->addItems(v.statusItems);
    u.ComboStatus->setCurrentIndex(v.statusSelected);
    // The edit text is set after the index, so the combo can show a status text other than the
    // chosen item; without a statusRed value the status label keeps its colour.
    u.ComboStatus->setEditText(v.statusText);
    if (v.statusRed)
        setRed(u.LStatus, *v.statusRed);

    if (v.codes) {
        u.EKKresk->setText(v.codes->barcode);
        u.Tr1->setText(v.codes->traceability[0]);
        u.Tr2->setText(v.codes->traceability[1]);
        u.Tr3->setText(v.codes->traceability[2]);
        u.Tr4->setText(v.codes->traceability[3]);
    }

    u.LNapZgrz->setText(v.series[0]);
    u.LPradZgrz->setText(v.series[1]);
    u.LNapSieci->setText(v.series[2]);
    u.LCzestotlSieci->setText(v.series[3]);

    ClearScannerImage();
    // An index outside 0..1 gives an empty pixmap, which replaces the white one.
    u.ButtonSkaner->setPixmap(settingPicture(v.settingPicture));
    u.LDopuszczalnyPradZgrzewania->setText(v.currentRange);
    u.LRezystancja->setText(v.resistanceRange);
    setRed(u.Imin, v.currentMinRed);
}

Filters::Criteria TPanelZgrzewu::filterCriteria(const QString &dataKind) const
{
    const Ui::PanelZgrzewu &u = *ui_;
    Filters::Criteria c;
    // The ticks go to buildMask in the order of its parameters; the texts are taken whether ticked
    // or not.
    c.mask = Filters::buildMask(
        u.CheckBoxFiltrOperator->isChecked(), u.CheckBoxFiltrLokalizacja->isChecked(),
        u.CheckBoxNrReferencyjny->isChecked(), u.CheckBoxFiltrKodBledu->isChecked(),
        u.CheckBoxFiltrOd->isChecked(), u.CheckBoxFiltrDo->isChecked());
    c.operatorName = u.ComboOperator->currentText();
    c.location = u.ComboLokalizacja->currentText();
    c.reference = u.ComboNrRef->currentText();
    c.errorCode = u.ComboKodBledu->currentText();
    c.fromDate = u.LOd->text();
    c.toDate = u.LDo->text();
    c.dataKind = dataKind;
    return c;
}

void TPanelZgrzewu::setDateRange(const QString &from, const QString &to)
{
    ui_->LOd->setText(from);
    ui_->LDo->setText(to);
}

void TPanelZgrzewu::addToFilterLists(const QString &operatorName, const QString &locationDisplay,
                                     const QString &reference, const QString &errorCode)
{
    operatorList_->add(operatorName);
    locationList_->add(locationDisplay);
    referenceList_->add(reference);
    errorCodeList_->add(errorCode);
}

void TPanelZgrzewu::addToFilterLists(const GridData &grid, int row, const QString &dataKind)
{
    namespace Dat = WeldTable::Dat;
    // Views are passed rather than copies; the location goes in as its display text, and the
    // error-code column depends on the data kind.
    operatorList_->add(grid.cellView(Dat::Operator, row));
    locationList_->add(Filters::LocationDisplayText(grid.cellView(Dat::Location, row)));
    referenceList_->add(grid.cellView(Dat::Reference, row));
    errorCodeList_->add(grid.cellView(WeldTable::errorCodeColumn(dataKind), row));
}

void TPanelZgrzewu::addToFilterLists(const GridData &grid, int firstRow, int lastRow,
                                     const QString &dataKind,
                                     const std::function<void()> &meanwhile)
{
    namespace Dat = WeldTable::Dat;
    // Operators, locations and references may differ from row to row; error
    // codes are a handful.
    for (FilterListModel *list : {operatorList_, locationList_, referenceList_})
        list->reserve(lastRow - firstRow + 1);
    // One entry per list: the list, the column it reads and, for locations, the function making
    // the display text; addRows reads firstRow..lastRow with these and gets meanwhile as given.
    const FilterListModel::Source sources[] = {
        {operatorList_, Dat::Operator},
        {locationList_, Dat::Location, &Filters::LocationDisplayText},
        {referenceList_, Dat::Reference},
        {errorCodeList_, WeldTable::errorCodeColumn(dataKind)},
    };
    FilterListModel::addRows(grid, firstRow, lastRow, sources, meanwhile);
}

std::array<FilterListModel *, 4> TPanelZgrzewu::filterLists() const
{
    // The error-code list comes first; clearing and FilterListBatch act on all four in this order.
    return {errorCodeList_, operatorList_, locationList_, referenceList_};
}

void TPanelZgrzewu::clearFilterLists()
{
    for (FilterListModel *list : filterLists())
        list->clear();
}

TPanelZgrzewu::FilterListBatch::FilterListBatch(TPanelZgrzewu *panel) : panel_(panel)
{
    // Every list begins a batch here and ends it in the destructor, so a batch spans one scope; a
    // null panel does nothing.
    if (panel_)
        for (FilterListModel *list : panel_->filterLists())
            list->beginBatch();
}

TPanelZgrzewu::FilterListBatch::~FilterListBatch()
{
    if (panel_)
        for (FilterListModel *list : panel_->filterLists())
            list->endBatch();
}

void TPanelZgrzewu::setMeasurementTabVisible(bool visible)
{
    ui_->PageControl1->setTabVisible(ui_->PageControl1->indexOf(ui_->TabPomiary), visible);
}

void TPanelZgrzewu::untickFilters()
{
    // setChecked does not emit clicked, so unticking does not emit filtersChanged.
    for (QCheckBox *box :
         {ui_->CheckBoxFiltrKodBledu, ui_->CheckBoxFiltrOperator, ui_->CheckBoxFiltrLokalizacja,
          ui_->CheckBoxNrReferencyjny, ui_->CheckBoxFiltrOd, ui_->CheckBoxFiltrDo})
        box->setChecked(false);
}

QLineEdit *TPanelZgrzewu::weldFieldEdit(int column) const
{
    namespace Dat = WeldTable::Dat;
    // Only the operator, location and reference columns have a field; any other column gives null,
    // which callers take as no weld field.
    switch (column) {
    case Dat::Operator:
        return ui_->E1;
    case Dat::Location:
        return ui_->E2;
    case Dat::Reference:
        return ui_->E3;
    default:
        return nullptr;
    }
}

int TPanelZgrzewu::weldFieldColumn(const QObject *object) const
{
    namespace Dat = WeldTable::Dat;
    for (int column : {int(Dat::Operator), int(Dat::Location), int(Dat::Reference)})
        if (object == weldFieldEdit(column))
            return column;
    return -1;
}

void TPanelZgrzewu::EnableEditField(QLineEdit *edit)
{
    setFieldColour(edit, Qt::yellow);
    edit->setReadOnly(false);
}

void TPanelZgrzewu::openWeldFieldEdit(int column)
{
    QLineEdit *edit = weldFieldEdit(column);
    if (!edit)
        return;
    // The data tab is shown first, so that the edit taking the focus is visible.
    ui_->PageControl1->setCurrentWidget(ui_->TabDaneZgrzewu);
    // acceptedText_ is indexed by the column's distance from Dat::Operator; the field's current
    // text becomes the baseline for refusals.
    acceptedText_[static_cast<size_t>(column - WeldTable::Dat::Operator)] = edit->text();
    EnableEditField(edit);
    edit->setFocus(Qt::OtherFocusReason);
}

bool TPanelZgrzewu::closeWeldFieldEdit(int column)
{
    QLineEdit *edit = weldFieldEdit(column);
    // False means nothing was closed: no weld field, or one already read-only.
    if (!edit || edit->isReadOnly())
        return false;
    setFieldColour(edit, Qt::white);
    edit->setReadOnly(true);
    return true;
}

bool TPanelZgrzewu::isWeldFieldEditOpen(int column) const
{
    const QLineEdit *edit = weldFieldEdit(column);
    return edit && !edit->isReadOnly();
}

void TPanelZgrzewu::takeWeldFieldEdit(int column, const QString &text)
{
    QLineEdit *edit = weldFieldEdit(column);
    QString &accepted = acceptedText_[static_cast<size_t>(column - WeldTable::Dat::Operator)];
    // Refused characters the cell held already may stay; new ones are taken back.
    if (TableEditing::refusedCharacterCount(text) > TableEditing::refusedCharacterCount(accepted)) {
        // With "abc" accepted and a refused character typed at position 2, text is 4 long and the
        // cursor at 3; it moves back by the one added character to 2, clamped into the restored
        // text.
        const int cursor = edit->cursorPosition() - int(text.size() - accepted.size());
        // setText does not emit textEdited, so restoring the text does not come back here.
        edit->setText(accepted);
        edit->setCursorPosition(std::clamp(cursor, 0, int(accepted.size())));
        emit weldFieldInputRefused(column);
        return;
    }
    accepted = text;
    emit weldFieldEdited(column, text);
}

bool TPanelZgrzewu::eventFilter(QObject *watched, QEvent *event)
{
    // Objects other than the three fields go straight to the base filter.
    const int column = weldFieldColumn(watched);
    if (column < 0)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonDblClick:
        emit weldFieldDoubleClicked(column);
        break;
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Only keys that type text, and Return or Enter, are reported; arrows or modifiers alone
        // are not.
        if (!key->text().isEmpty() || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            emit weldFieldKeyPressed(column, key->key());
        break;
    }
    case QEvent::FocusOut: {
        // A dialog, another window or a pop-up menu (the edit's own included)
        // takes the focus only for a while: the edit stays open.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            emit weldFieldLeft(column);
        break;
    }
    default:
        break;
    }
    // The event is never eaten: the edit still handles every click, key and focus change after the
    // signals.
    return QWidget::eventFilter(watched, event);
}
