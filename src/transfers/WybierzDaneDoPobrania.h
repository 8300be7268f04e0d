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

    // Shows the dialog modally and returns its Tag.
    int execute();

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override; // Esc: cancel

private:
    void FormShow();
    void Button1Click();
    void BitBtn1Click();
};

// The dialog, created on first use.
extern TFormStartPobierania *FormStartPobierania;
TFormStartPobierania &startDialog();
