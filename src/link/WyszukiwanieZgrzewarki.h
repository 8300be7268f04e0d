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

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormShow();
    void SBPrzerwijClick();
};

extern TWyszukaj *Wyszukaj;
// The search window, created on first use.
TWyszukaj &searchWindow();
