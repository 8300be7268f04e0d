#pragma once
// The options window: the welding protocol's settings, the platform login and
// the automatic update check, edited on a working copy of the settings that
// only Save puts into the program's settings and the INI file.
//
// The rules (what the controls show, what they write, Save, the logo's copy)
// are Opcje:: functions (reports/OpcjeSettings.h); the handlers here move
// values between the controls and those functions.

#include "platform/WindowPointer.h"
#include "reports/OpcjeSettings.h"

#include <QDialog>
#include <memory>

namespace Ui {
class TFormOpcje;
}
class OptionsHost;
class TSettings;
class TMyUtils;

class TFormOpcje : public QDialog {
    Q_OBJECT
public:
    TFormOpcje(std::unique_ptr<OptionsHost> host, QWidget *parent = nullptr);
    ~TFormOpcje() override;

    // The texts of the interface language (0 Polish, 1 English): the window
    // caption, tree and page captions, the controls' texts.
    void ApplyLanguageTexts(int language);

    // The working copy while the window is shown (null before the first show).
    TSettings *workSettings() const { return WorkSettings.get(); }

    // Handlers (public for the tests' sake: they are what the controls call).
    void FormShow();
    void TreeChange();
    void WybierzLogoClick();
    void StretchLogoClick();
    void CheckBoxShowSubtitleClick();
    void CheckBoxShowLineNumberingClick();
    void CheckBoxReportSummaryClick();
    void CompanyFontSizeChange();
    void SubtitleFontSizeChange();
    // Runs when an edit of the weld table's size ends (Enter, focus out, a
    // size chosen from the list, Save, Preview): sizes typed digit by digit
    // pass through values that are no size. False when the size is refused:
    // a message names the sizes allowed and the combo shows the size in
    // force again.
    bool WeldsTableFontSizeChange();
    void RadioButtonPionowaClick();
    void OpientacjaPionowaClick();
    void OrientacjaPoziomaClick();
    void CheckShowCharsClick();
    void BEnterPassordClick();
    void OpenRegistrationPageClick();
    void ButtonResetPasswordClick();
    void ImagzAvizavadaClick();
    void ImageAktualizacjaClick();
    void SBPreviewClick();
    // Save; false when nothing was saved (the window then stays open).
    bool SBSaveClick();
    void SBSaveCloseClick();
    void SBCancelClick();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void StoreMemoTexts();
    void PreviewReport();
    void ShowAutoupdateState();
    void ToggleAutoupdate();
    void showState(const Opcje::OptionsState &state);
    void setFontSize(const QString &key, int size);
    void writeFlag(const QString &key, bool value);

    std::unique_ptr<Ui::TFormOpcje> ui;
    std::unique_ptr<OptionsHost> host_;
    std::unique_ptr<TSettings> WorkSettings;
    Opcje::OptionsState state_;
    bool passwordEntered_ = false; // "Enter password" reopened the field
    bool filling_ = false;         // controls set from code run no handler
    bool opened_ = false;          // shown and not closed since (minimised counts as open)
};

extern WindowPointer<TFormOpcje> FormOpcje;
