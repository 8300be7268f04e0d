#pragma once
// The About box: the program's icon and its version, in the interface
// language of the moment it is shown.

#include "platform/WindowPointer.h"

#include <QDialog>
#include <QIcon>
#include <functional>

class QLabel;
class QPushButton;

// The program's icon (our own drawing): the About box's picture and the
// windows' icon.
QIcon ProgramIcon();

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    // `uiLanguage` gives the interface language (0 Polish, 1 English) at each show.
    explicit TAboutBox(std::function<int()> uiLanguage, QWidget *parent = nullptr);
    ~TAboutBox() override;

    QLabel *ProgramIcon = nullptr;
    QLabel *Version = nullptr;
    QPushButton *OKButton = nullptr;

    // The version line: TxtVersion and the version of the build.
    void FormShow();

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::function<int()> uiLanguage_;
};

// The program's About box (null until created).
extern WindowPointer<TAboutBox> AboutBox;
