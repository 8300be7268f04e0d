#pragma once
// The download start dialog: asks whether the measurements are downloaded
// with the welds. Polish texts only. Its Tag is the result: 1 start, 2 cancel.

#include <QDialog>

class QCheckBox;
class QCommandLinkButton;
class QPushButton;

class TFormStartPobierania : public QDialog {
    Q_OBJECT
public:
    explicit TFormStartPobierania(QWidget *parent = nullptr);
    ~TFormStartPobierania() override;

    enum : int { TagStart = 1, TagCancel = 2 };
    int Tag = TagCancel;

    QCheckBox *CBPobierzPomiary;
    QCommandLinkButton *Button1;
    QPushButton *BitBtn1;

    // Shows the dialog modally, the box ticked as `measurementsWanted`, and
    // returns its Tag; a start puts the box's state into `measurementsWanted`.
    int execute(bool &measurementsWanted);

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override; // Esc: cancel

private:
    void FormShow();
    void Button1Click();
    void BitBtn1Click();

    bool measurementsWanted_ = false;
};

// The dialog, created on first use (a window of `owner`).
extern TFormStartPobierania *FormStartPobierania;
TFormStartPobierania &startDialog(QWidget *owner = nullptr);
