#pragma once
// The log preview: shows the program log file "Solvarenko.log" of the
// working folder and lets the user copy it to the clipboard or delete it.
// The program only reads and deletes that file; it never writes it. Polish
// only.

#include "platform/WindowPointer.h"

#include <QDialog>
#include <QString>

class QPlainTextEdit;
class QToolButton;

class TFOknoPodgladu : public QDialog {
    Q_OBJECT
public:
    // `logFileName`: the log file, relative to the working folder.
    explicit TFOknoPodgladu(QWidget *parent = nullptr,
                            QString logFileName = QStringLiteral("Solvarenko.log"));
    ~TFOknoPodgladu() override;

    QPlainTextEdit *Memo1 = nullptr;
    QToolButton *SpeedButton1 = nullptr; // "Zamknij"
    QToolButton *SpeedButton2 = nullptr; // "Kopiuj do schowka i zamknij okno"
    QToolButton *SpeedButton3 = nullptr; // "Wykasuj log i zamknij okno"

    const QString &LogFileName() const { return logFileName_; }
    // Loads the log file into Memo1 and shows the window modally. A long log
    // shows its end (the latest events, at most `PreviewBytes` of the file)
    // after a line saying how much of its start is left out. A missing or
    // unreadable file is reported instead.
    void ShowLogFile();
    static constexpr qint64 PreviewBytes = 1 << 20;

    void FormShow();
    void SpeedButton1Click();
    // Copies the whole log, also the part a long log's preview leaves out.
    void SpeedButton2Click();
    // Asks, then deletes the log file and closes. A file that exists and
    // can't be deleted is reported; the text and the window stay.
    void SpeedButton3Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QToolButton *addButton(const char *name, const QString &caption);

    QString logFileName_;
    // Memo1 shows only the end of the log file.
    bool tailShown_ = false;
};

// The program's log preview; made at its first use.
extern WindowPointer<TFOknoPodgladu> FOknoPodgladu;
