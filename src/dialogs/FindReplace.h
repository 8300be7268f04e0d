#pragma once
// Find and replace in a text control (the Edit menu's "Szukaj..." and
// "Zastąp"): a small window that works on the text control that had the focus
// when it was opened.

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class QPlainTextEdit;

class TFindReplace : public QDialog {
    Q_OBJECT
public:
    explicit TFindReplace(QWidget *parent = nullptr);

    // Opens for `target` (a QTextEdit or QPlainTextEdit); `replace` shows the
    // replace field and buttons.
    void Open(QWidget *target, bool replace);

    // The commands, also for tests. Each returns whether something was found.
    bool FindNext();
    bool ReplaceOne();
    int ReplaceAll();

    QLineEdit *FindText = nullptr;
    QLineEdit *ReplaceText = nullptr;
    QCheckBox *MatchCase = nullptr;

private:
    bool findIn(bool wrap);
    void applyTexts();

    QPointer<QWidget> target_;
    QLabel *findLabel_, *replaceLabel_;
    QPushButton *findButton_, *replaceButton_, *replaceAllButton_, *closeButton_;
};
