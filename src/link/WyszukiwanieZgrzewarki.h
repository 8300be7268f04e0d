#pragma once
// The search window: a log of the ports tried and an abort button, shown
// without being modal while the welder search (TMForm::SBWyszukajZgrzewarkeClick)
// runs.

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TWyszukaj : public QWidget {
    Q_OBJECT
public:
    explicit TWyszukaj(QWidget *parent = nullptr);
    ~TWyszukaj() override;

    QPlainTextEdit *Memo1;
    QPushButton *SBPrzerwij;
    QLabel *Label2;
    QLabel *Image1;

    void addLine(const QString &line);
    // The user pressed the abort button since the window was last shown.
    bool abortRequested() const { return abortRequested_; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormShow();
    void SBPrzerwijClick();

    bool abortRequested_ = false;
};

extern TWyszukaj *Wyszukaj;
// The search window, created on first use (a window of `owner`).
TWyszukaj &searchWindow(QWidget *owner = nullptr);
