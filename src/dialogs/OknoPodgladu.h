#pragma once
// The log preview: shows the program log file "Solvarenko.log" that the
// service panel's "Pokaż log" loads into it. The caller fills Memo1 and shows
// the window modally.

#include <QDialog>

class QPlainTextEdit;
class QToolButton;

class TFOknoPodgladu : public QDialog {
    Q_OBJECT
public:
    explicit TFOknoPodgladu(QWidget *parent = nullptr);
    ~TFOknoPodgladu() override;

    QPlainTextEdit *Memo1 = nullptr;
    QToolButton *SpeedButton1 = nullptr; // "Zamknij"

    void FormShow();
    void SpeedButton1Click();

protected:
    void showEvent(QShowEvent *event) override;
};

// The program's log preview (null until created).
extern TFOknoPodgladu *FOknoPodgladu;
