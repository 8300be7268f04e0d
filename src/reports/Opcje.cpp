/*
 * The options window edits a working copy of the settings: on each fresh opening FormShow makes
 * WorkSettings, a new TSettings under the host's ini base name, and Opcje::ShowOptions returns the
 * state that showState puts into the controls. Most handlers write straight into that copy, except
 * while filling_ is set. Preview and save first check the welds font size; save hands the copy,
 * the host's settings and the keyring to Opcje::SaveOptions, while cancel drops the copy. The
 * global FormOpcje points at the live window.
 */
#include "reports/Opcje.h"

#include "online/PlatformWeb.h"
#include "platform/Keyring.h"
#include "platform/KeyringWaitDialog.h"
#include "platform/Prompts.h"
#include "platform/Shell.h"
#include "reports/OptionsHost.h"
#include "settings/Settings.h"
#include "texts/ControlTexts.h"
#include "texts/Tekstyekranowe.h"
#include "ui_Opcje.h"

#include <QDir>
#include <QFileInfo>
#include <QHideEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTreeWidgetItemIterator>

// Set by the constructor and cleared by the destructor only while it still points at that window,
// so a newer window's pointer outlives an older one's destruction.
WindowPointer<TFormOpcje> FormOpcje;

using namespace Opcje;

namespace {

using namespace Opcje;

// The window's error boxes speak Polish in both languages.
const QString kCannotOpenFile = QStringLiteral("Nie udało się otworzyć pliku!");
// Also shown when a chosen logo is not a picture or its copy does not load.
const QString kCannotSaveConfiguration =
    QStringLiteral("Nie udało się zapisać konfiguracji. Uruchom program w trybie administratora!");

// A sheet of paper with lines, upright or lying.
QIcon pageIcon(bool landscape)
{
    // Landscape swaps width and height; lines every 5 px from y 9 while above the bottom margin
    // give 5 lines upright (40 px tall) and 4 lying (32 px).
    const QSize size = landscape ? QSize(40, 32) : QSize(32, 40);
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::darkGray, 1.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(2, 2, size.width() - 4, size.height() - 4));
    p.setPen(QPen(QColor(0x40, 0x60, 0xA0), 1));
    for (int y = 9; y < size.height() - 6; y += 5)
        p.drawLine(7, y, size.width() - 7, y);
    return QIcon(pixmap);
}

// The update switch: a pill, grey and knob left when off, green and knob right when on.
QIcon switchIcon(bool on)
{
    QPixmap pixmap(56, 28);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(on ? QColor(0x3C, 0xA0, 0x3C) : QColor(0xA0, 0xA0, 0xA0));
    p.drawRoundedRect(QRectF(1, 1, 54, 26), 13, 13);
    p.setBrush(Qt::white);
    // The knob, 22 px wide, sits at x 31 when on, reaching the pill's right end, or at x 3 when
    // off.
    p.drawEllipse(QRectF(on ? 31 : 3, 3, 22, 22));
    return QIcon(pixmap);
}

// The platform login picture: the system's key icon, or a drawn key.
QIcon loginIcon()
{
    // The drawn key is used only when the theme has no such icon.
    const QIcon themed = QIcon::fromTheme(QStringLiteral("dialog-password"));
    if (!themed.isNull())
        return themed;
    QPixmap pixmap(48, 48);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xB0, 0x80, 0x10), 5));
    p.drawEllipse(QRectF(6, 14, 18, 18));
    p.drawLine(24, 23, 44, 23);
    p.drawLine(38, 23, 38, 31);
    return QIcon(pixmap);
}

bool isPicture(const QByteArray &bytes)
{
    // A file counts as a picture when QImage can decode its bytes; CopyLogo gets this as its
    // check.
    return !QImage::fromData(bytes).isNull();
}

QStringList linesOf(const QTextEdit &edit)
{
    // Split on line feeds, keeping empty lines: an empty editor gives one empty line.
    return edit.toPlainText().split(QLatin1Char('\n'));
}

} // namespace

TFormOpcje::TFormOpcje(std::unique_ptr<OptionsHost> host, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFormOpcje>()), host_(std::move(host))
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FormOpcje"));
    FormOpcje = this;
    // The pages are chosen through the tree, so the tab bar is hidden.
    ui->PageControl->tabBar()->hide();
    ui->Tree->setCurrentItem(ui->Tree->topLevelItem(0));
    ui->OpientacjaPionowa->setIcon(pageIcon(false));
    ui->OrientacjaPozioma->setIcon(pageIcon(true));
    ui->ImagzAvizavada->setIcon(loginIcon());
    // The "Tag" property holds the update switch, 1 on and 0 off; it starts on until showState
    // sets the stored value.
    ui->ImageAktualizacja->setProperty("Tag", 1);
    ui->ImageAktualizacja->setIcon(switchIcon(true));
    ui->Logo->hide();
    // Without auto-default, Enter in a field does not press Cancel or a save button.
    ui->SBCancel->setAutoDefault(false);
    ui->SBSave->setAutoDefault(false);
    ui->SBSaveClose->setAutoDefault(false);

    connect(ui->Tree, &QTreeWidget::currentItemChanged, this, &TFormOpcje::TreeChange);
    connect(ui->SBChooseLogoPicture, &QPushButton::clicked, this, &TFormOpcje::WybierzLogoClick);
    connect(ui->StretchLogo, &QCheckBox::toggled, this, &TFormOpcje::StretchLogoClick);
    connect(ui->CheckBoxShowSubtitle, &QCheckBox::toggled, this,
            &TFormOpcje::CheckBoxShowSubtitleClick);
    connect(ui->CheckBoxShowLineNumbering, &QCheckBox::toggled, this,
            &TFormOpcje::CheckBoxShowLineNumberingClick);
    connect(ui->CheckBoxReportSummary, &QCheckBox::toggled, this,
            &TFormOpcje::CheckBoxReportSummaryClick);
    connect(ui->CompanyFontSize, &QComboBox::currentTextChanged, this,
            &TFormOpcje::CompanyFontSizeChange);
    connect(ui->SubtitleFontSize, &QComboBox::currentTextChanged, this,
            &TFormOpcje::SubtitleFontSizeChange);
    // The welds font size is checked when an entry is chosen or an edit ends, not at each
    // keystroke, so a half-typed number is not refused.
    connect(ui->WeldsTableFontSize, &QComboBox::activated, this,
            &TFormOpcje::WeldsTableFontSizeChange);
    connect(ui->WeldsTableFontSize->lineEdit(), &QLineEdit::editingFinished, this,
            &TFormOpcje::WeldsTableFontSizeChange);
    // Both orientation buttons share one handler, which reads the landscape button.
    connect(ui->RadioButtonPionowa, &QRadioButton::clicked, this,
            &TFormOpcje::RadioButtonPionowaClick);
    connect(ui->RadioButtonPozioma, &QRadioButton::clicked, this,
            &TFormOpcje::RadioButtonPionowaClick);
    connect(ui->OpientacjaPionowa, &QToolButton::clicked, this,
            &TFormOpcje::OpientacjaPionowaClick);
    connect(ui->OrientacjaPozioma, &QToolButton::clicked, this,
            &TFormOpcje::OrientacjaPoziomaClick);
    connect(ui->CheckShowChars, &QCheckBox::toggled, this, &TFormOpcje::CheckShowCharsClick);
    connect(ui->BEnterPassord, &QPushButton::clicked, this, &TFormOpcje::BEnterPassordClick);
    connect(ui->OpenRegistrationPage, &QPushButton::clicked, this,
            &TFormOpcje::OpenRegistrationPageClick);
    connect(ui->ButtonResetPassword, &QPushButton::clicked, this,
            &TFormOpcje::ButtonResetPasswordClick);
    connect(ui->ImagzAvizavada, &QToolButton::clicked, this, &TFormOpcje::ImagzAvizavadaClick);
    connect(ui->ImageAktualizacja, &QToolButton::clicked, this,
            &TFormOpcje::ImageAktualizacjaClick);
    connect(ui->SBPreview, &QPushButton::clicked, this, &TFormOpcje::SBPreviewClick);
    connect(ui->SBPreview2, &QPushButton::clicked, this, &TFormOpcje::SBPreviewClick);
    connect(ui->SBSave, &QPushButton::clicked, this, &TFormOpcje::SBSaveClick);
    connect(ui->SBSaveClose, &QPushButton::clicked, this, &TFormOpcje::SBSaveCloseClick);
    connect(ui->SBCancel, &QPushButton::clicked, this, &TFormOpcje::SBCancelClick);
}

TFormOpcje::~TFormOpcje()
{
    if (FormOpcje == this)
        FormOpcje = nullptr;
}

void TFormOpcje::ApplyLanguageTexts(int language)
{
    setWindowTitle(MenuMainTexts[4].text(language));
    int node = 0;
    // At most four tree items, named in iteration order from the same table as the four page tabs.
    for (QTreeWidgetItemIterator it(ui->Tree); *it && node < 4; ++it, ++node)
        (*it)->setText(0, OptionsTreeTexts[node].text(language));
    for (int i = 0; i < 4; ++i)
        ui->PageControl->setTabText(i, OptionsTreeTexts[i].text(language));
    ApplyControlTexts(this, OptionsWindowTexts, language);
    // The picture buttons are named by what they choose.
    ui->OpientacjaPionowa->setAccessibleName(ui->RadioButtonPionowa->text());
    ui->OrientacjaPozioma->setAccessibleName(ui->RadioButtonPozioma->text());
    ui->ImagzAvizavada->setAccessibleName(MainToolBarTexts[6].text.text(language));
    ui->ImagzAvizavada->setToolTip(MainToolBarTexts[6].text.text(language));
    ui->ImageAktualizacja->setAccessibleName(ui->LabelAktualizacja->text());
    // The language switch sets the label's "off" text; the switch decides.
    ShowAutoupdateState();
}

void TFormOpcje::showEvent(QShowEvent *event)
{
    // The working copy is made when the window opens; a restore from the
    // task bar shows the window again with what was edited.
    if (!opened_) {
        opened_ = true;
        FormShow();
    }
    QDialog::showEvent(event);
}

void TFormOpcje::hideEvent(QHideEvent *event)
{
    // Minimising hides the window spontaneously; closing it does not.
    if (!event->spontaneous())
        opened_ = false;
    QDialog::hideEvent(event);
}

void TFormOpcje::FormShow()
{
    // Without host settings the window keeps whatever it showed before.
    TSettings *settings = host_->settings();
    if (!settings)
        return;
    WorkSettings = std::make_unique<TSettings>(settings->IniBaseName());
    state_ = Opcje::ShowOptions(*settings, *WorkSettings, state_,
                                [](const QString &f) { return QFileInfo::exists(f); });
    // A password typed during an earlier opening no longer counts.
    passwordEntered_ = false;
    showState(state_);
    ShowAutoupdateState();
}

void TFormOpcje::showState(const Opcje::OptionsState &s)
{
    // The control signals raised while the values are filled in would otherwise write them back
    // into the working copy.
    filling_ = true;
    ui->WeldsTableFontSize->setCurrentText(s.weldsFontSize);
    // The logo shows only when its file loads, scaled to the panel less 8 px and keeping its
    // proportions.
    if (!s.logoFile.isEmpty() && !QPixmap(s.logoFile).isNull()) {
        ui->Logo->setPixmap(QPixmap(s.logoFile)
                                .scaled(ui->Panel5->size() - QSize(8, 8), Qt::KeepAspectRatio,
                                        Qt::SmoothTransformation));
        ui->Logo->show();
    } else {
        ui->Logo->clear();
        ui->Logo->hide();
    }
    ui->EdytorDaneFirmy->setPlainText(s.companyLines.join(QLatin1Char('\n')));
    ui->CompanyFontSize->setCurrentText(QString::number(s.companyFontSize));
    // setFontPointSize acts on text typed later; the font set below sizes the text already there.
    ui->EdytorDaneFirmy->setFontPointSize(s.companyFontSize);
    QFont font = ui->EdytorDaneFirmy->font();
    font.setPointSize(s.companyFontSize);
    ui->EdytorDaneFirmy->setFont(font);
    ui->StretchLogo->setChecked(s.stretchLogo);
    ui->CheckBoxShowSubtitle->setChecked(s.showSubtitle);
    ui->CheckBoxShowLineNumbering->setChecked(s.showLineNumbering);
    ui->CheckBoxReportSummary->setChecked(s.showReportSummary);
    ui->EditorSubtitle->setPlainText(s.subtitleLines.join(QLatin1Char('\n')));
    ui->SubtitleFontSize->setCurrentText(QString::number(s.subtitleFontSize));
    font = ui->EditorSubtitle->font();
    font.setPointSize(s.subtitleFontSize);
    ui->EditorSubtitle->setFont(font);
    (s.landscape ? ui->RadioButtonPozioma : ui->RadioButtonPionowa)->setChecked(true);
    ui->EditLogin->setText(s.login);

    ui->EditPassword->setEchoMode(QLineEdit::Password);
    ui->EditPassword->setEnabled(false);
    // A stored password shows as the mask in a disabled field that only BEnterPassord opens for a
    // new entry; the login picture button appears only with a stored password.
    if (s.passwordStored) {
        ui->EditPassword->setText(QString::fromUtf16(Opcje::StoredPasswordMask));
        ui->CheckShowChars->setChecked(false);
        ui->CheckShowChars->setEnabled(false);
        ui->ImagzAvizavada->show();
    } else {
        ui->EditPassword->clear();
        ui->CheckShowChars->setChecked(false);
        ui->CheckShowChars->setEnabled(true);
        ui->ImagzAvizavada->hide();
    }
    // Only the tag is set here; FormShow's following ShowAutoupdateState draws the switch and its
    // label.
    ui->ImageAktualizacja->setProperty("Tag", s.autoupdate ? 1 : 0);
    filling_ = false;
}

void TFormOpcje::TreeChange()
{
    // Top-level item n shows page n; a child item gives -1 and the page stays.
    const int index = ui->Tree->indexOfTopLevelItem(ui->Tree->currentItem());
    if (index >= 0 && index < ui->PageControl->count())
        ui->PageControl->setCurrentIndex(index);
}

void TFormOpcje::writeFlag(const QString &key, bool value)
{
    // Nothing is written while the controls are being filled or before a working copy exists.
    if (!filling_ && WorkSettings)
        WorkSettings->WriteValue(key, Opcje::FlagText(value));
}

void TFormOpcje::StretchLogoClick()
{
    writeFlag(kStretchLogo, ui->StretchLogo->isChecked());
}

void TFormOpcje::CheckBoxShowSubtitleClick()
{
    writeFlag(kShowSubtitle, ui->CheckBoxShowSubtitle->isChecked());
}

void TFormOpcje::CheckBoxShowLineNumberingClick()
{
    writeFlag(kShowLineNumbering, ui->CheckBoxShowLineNumbering->isChecked());
}

void TFormOpcje::CheckBoxReportSummaryClick()
{
    writeFlag(kShowReportSummary, ui->CheckBoxReportSummary->isChecked());
}

void TFormOpcje::setFontSize(const QString &key, int size)
{
    // Not guarded by filling_: each caller checks it first.
    if (WorkSettings)
        WorkSettings->WriteValue(key, QString::number(size));
}

void TFormOpcje::CompanyFontSizeChange()
{
    if (filling_)
        return;
    const std::optional<int> size = Opcje::FontSizeFromText(ui->CompanyFontSize->currentText());
    QFont font = ui->EdytorDaneFirmy->font();
    // An unreadable size shows the editor at 11 points but writes nothing, so the working copy
    // keeps its previous size.
    font.setPointSize(size.value_or(11));
    ui->EdytorDaneFirmy->setFont(font);
    if (size)
        setFontSize(kCompanyFontSize, *size);
}

void TFormOpcje::SubtitleFontSizeChange()
{
    if (filling_)
        return;
    const std::optional<int> size = Opcje::FontSizeFromText(ui->SubtitleFontSize->currentText());
    QFont font = ui->EditorSubtitle->font();
    font.setPointSize(size.value_or(11));
    ui->EditorSubtitle->setFont(font);
    if (size)
        setFontSize(kSubtitleFontSize, *size);
}

// Returns false only when the typed size is refused; while filling or with no working copy it
// accepts. Preview and save stop on false.
bool TFormOpcje::WeldsTableFontSizeChange()
{
    if (filling_ || !WorkSettings)
        return true;
    const std::optional<int> size = Opcje::FontSizeFromText(ui->WeldsTableFontSize->currentText());
    if (size) {
        setFontSize(kWeldsFontSize, *size);
        return true;
    }
    // The combo shows the size in force before the message takes the focus
    // (which ends the edit once more).
    filling_ = true;
    // filling_ keeps the restored text from counting as an edit; when the message takes the focus
    // and the edit ends again, the handler meets the restored size, not the refused one.
    ui->WeldsTableFontSize->setCurrentText(WorkSettings->ReadValue(kWeldsFontSize));
    filling_ = false;
    showError(this, uiText(TxtWeldsFontSizeRange).arg(FontSizeMin).arg(FontSizeMax));
    return false;
}

void TFormOpcje::RadioButtonPionowaClick()
{
    // The flag skips filling like the others, but state_.landscape is kept in step each time.
    writeFlag(kLandscape, ui->RadioButtonPozioma->isChecked());
    state_.landscape = ui->RadioButtonPozioma->isChecked();
}

void TFormOpcje::OpientacjaPionowaClick()
{
    // The picture button checks its radio button and runs the shared handler by hand, since
    // setChecked emits no clicked signal.
    ui->RadioButtonPionowa->setChecked(true);
    RadioButtonPionowaClick();
}

void TFormOpcje::OrientacjaPoziomaClick()
{
    ui->RadioButtonPozioma->setChecked(true);
    RadioButtonPionowaClick();
}

void TFormOpcje::CheckShowCharsClick()
{
    ui->EditPassword->setEchoMode(ui->CheckShowChars->isChecked() ? QLineEdit::Normal
                                                                  : QLineEdit::Password);
}

void TFormOpcje::BEnterPassordClick()
{
    // Marks the field as a new entry, so SaveOptions receives passwordEntered true with whatever
    // is typed, even nothing.
    passwordEntered_ = true;
    ui->EditPassword->clear();
    ui->EditPassword->setEnabled(true);
    ui->CheckShowChars->setEnabled(true);
    ui->EditPassword->setFocus();
}

void TFormOpcje::OpenRegistrationPageClick()
{
    Shell::openUrl(PlatformWeb::RegistrationUrl());
}

void TFormOpcje::ButtonResetPasswordClick()
{
    Shell::openUrl(PlatformWeb::PasswordResetUrl());
}

void TFormOpcje::ImagzAvizavadaClick()
{
    // Closing is not spontaneous, so the next opening builds a new working copy and edits not yet
    // saved are gone.
    host_->login();
    close();
}

void TFormOpcje::ToggleAutoupdate()
{
    // Any tag other than 1 becomes 1.
    const int tag = ui->ImageAktualizacja->property("Tag").toInt();
    ui->ImageAktualizacja->setProperty("Tag", tag == 1 ? 0 : 1);
}

void TFormOpcje::ShowAutoupdateState()
{
    // Any nonzero tag means on; the label is rebuilt from its current text, which may be the off
    // text ApplyLanguageTexts has just set.
    const bool on = ui->ImageAktualizacja->property("Tag").toInt() != 0;
    state_.autoupdate = on;
    ui->LabelAktualizacja->setText(Opcje::AutoupdateLabel(ui->LabelAktualizacja->text(), on));
    // The choice goes into the working copy at once, also when only the language changed.
    if (WorkSettings)
        WorkSettings->WriteValue(kAutoupdate, Opcje::AutoupdateText(on));
    ui->ImageAktualizacja->setIcon(switchIcon(on));
    ui->ImageAktualizacja->setAccessibleName(ui->LabelAktualizacja->text());
    ui->ImageAktualizacja->update();
}

void TFormOpcje::ImageAktualizacjaClick()
{
    ToggleAutoupdate();
    ShowAutoupdateState();
}

void TFormOpcje::StoreMemoTexts()
{
    // Only preview uses this; save takes the editors' lines through SaveEntries instead.
    if (WorkSettings)
        Opcje::StoreMemoTexts(*WorkSettings, linesOf(*ui->EdytorDaneFirmy),
                              linesOf(*ui->EditorSubtitle));
}

void TFormOpcje::PreviewReport()
{
    // A refused font size stops the preview before anything is stored.
    if (!WorkSettings || !WeldsTableFontSizeChange())
        return;
    StoreMemoTexts();
    // The preview uses the working copy, so unsaved edits show in it.
    host_->previewProtocol(*WorkSettings);
}

void TFormOpcje::SBPreviewClick()
{
    PreviewReport();
}

void TFormOpcje::WybierzLogoClick()
{
    const QString chosen = prompts().chooseOpenFile(
        this, QString(), QString(), QStringLiteral("Obrazy (*.png *.jpg *.jpeg *.bmp *.gif);;*.*"));
    if (chosen.isEmpty() || !WorkSettings)
        return;
    // The logo is copied into the current directory, and the copy, not the chosen file, is what
    // state_ and the working copy keep.
    const Opcje::LogoResult copied = Opcje::CopyLogo(chosen, QDir::currentPath(), isPicture);
    switch (copied.problem) {
    case Opcje::LogoProblem::None:
        break;
    case Opcje::LogoProblem::Missing:
        showError(this, kCannotOpenFile);
        return;
    case Opcje::LogoProblem::CopyFailed:
        showError(this, copied.message);
        return;
    case Opcje::LogoProblem::NotPicture:
        showError(this, kCannotSaveConfiguration);
        return;
    }
    const QPixmap picture(copied.copy);
    // The copy passed CopyLogo's QImage check but must still load as a QPixmap to be shown.
    if (picture.isNull()) {
        showError(this, kCannotSaveConfiguration);
        return;
    }
    ui->Logo->setPixmap(picture.scaled(ui->Panel5->size() - QSize(8, 8), Qt::KeepAspectRatio,
                                       Qt::SmoothTransformation));
    ui->Logo->show();
    state_.logoFile = copied.copy;
    WorkSettings->WriteValue(kLogoFilename, copied.copy);
}

bool TFormOpcje::SBSaveClick()
{
    // Returns true only when the settings were saved, which is what save-and-close waits for.
    TSettings *settings = host_->settings();
    // A refused font size saves nothing: the message says why.
    if (!WorkSettings || !settings || !WeldsTableFontSizeChange())
        return false;
    Opcje::SaveEntries entries;
    entries.companyLines = linesOf(*ui->EdytorDaneFirmy);
    entries.subtitleLines = linesOf(*ui->EditorSubtitle);
    entries.login = ui->EditLogin->text();
    entries.passwordEntered = passwordEntered_;
    entries.password = ui->EditPassword->text();
    Opcje::SaveResult saved;
    {
        // The wait dialog lives only within the braces, around the keyring work in SaveOptions.
        const KeyringWaitDialog wait(this);
        saved = Opcje::SaveOptions(entries, *WorkSettings, *settings, keyring());
    }
    switch (saved.problem) {
    case Opcje::SaveProblem::None:
        // On success a keyring note, when there is one, is shown as information rather than as an
        // error.
        if (saved.keyring)
            showInformation(this, KeyringPasswordInFileText(*saved.keyring));
        break;
    case Opcje::SaveProblem::Unencodable:
        showError(this, uiText(TxtPlatformLoginUnencodable));
        return false;
    case Opcje::SaveProblem::KeyringError:
        showError(this, uiText(TxtKeyringRemoveFailed) + KeyringProblemText(*saved.keyring));
        return false;
    case Opcje::SaveProblem::SaveFailed:
        showError(this, uiText(TxtSettingsNotSaved) + saved.message);
        return false;
    }
    if (passwordEntered_ && !entries.password.isEmpty()) {
        // The new password is stored; the field shows the mask again.
        passwordEntered_ = false;
        ui->EditPassword->setEchoMode(QLineEdit::Password);
        ui->EditPassword->setText(QString::fromUtf16(Opcje::StoredPasswordMask));
        ui->EditPassword->setEnabled(false);
        ui->CheckShowChars->setChecked(false);
        ui->CheckShowChars->setEnabled(false);
        ui->ImagzAvizavada->show();
    }
    return true;
}

void TFormOpcje::SBSaveCloseClick()
{
    if (SBSaveClick())
        close();
}

void TFormOpcje::SBCancelClick()
{
    // Dropping the copy makes every handler guarded by WorkSettings write nothing until the next
    // opening; reject() is not spontaneous, so that opening builds a new copy.
    WorkSettings.reset();
    reject();
}
