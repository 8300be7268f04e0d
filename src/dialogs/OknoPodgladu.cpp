/*
 * Shows the end of a log file in a text box, with buttons to close, to copy the log to the
 * clipboard, or to delete it. ShowLogFile checks the file and loads at most PreviewBytes of its
 * end through ReadLogTail. It adds a note first when the start is cut, then runs the dialog
 * modally, and showEvent puts the caret at the top. The copy and delete buttons act on the file
 * itself; tailShown_ tells the copy button whether the box holds the whole log.
 */
#include "dialogs/OknoPodgladu.h"

#include "platform/Prompts.h"
#include "texts/ControlTexts.h"
#include "util/LogText.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QTextCursor>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

WindowPointer<TFOknoPodgladu> FOknoPodgladu;

namespace {
// The window's texts are Polish in either interface language.
constexpr int Polish = 0;
} // namespace

TFOknoPodgladu::TFOknoPodgladu(QWidget *parent, QString logFileName)
    : QDialog(parent), logFileName_(std::move(logFileName))
{
    setObjectName(QStringLiteral("FOknoPodgladu"));
    setWindowTitle(QStringLiteral("Log"));
    auto *layout = new QVBoxLayout(this);
    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    layout->addWidget(bar);
    SpeedButton1 = addButton("SpeedButton1", QStringLiteral("Zamknij"));
    SpeedButton2 = addButton("SpeedButton2", QStringLiteral("Kopiuj do schowka i zamknij okno"));
    SpeedButton3 = addButton("SpeedButton3", QStringLiteral("Wykasuj log i zamknij okno"));
    for (QToolButton *b : {SpeedButton1, SpeedButton2, SpeedButton3})
        bar->addWidget(b);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setAccessibleName(QStringLiteral("Log"));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(Memo1);

    connect(SpeedButton1, &QToolButton::clicked, this, &TFOknoPodgladu::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TFOknoPodgladu::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TFOknoPodgladu::SpeedButton3Click);
    resize(700, 500);
    // The first dialog made registers itself in the global; later ones leave it as it is.
    if (!FOknoPodgladu.existing())
        FOknoPodgladu = this;
}

TFOknoPodgladu::~TFOknoPodgladu()
{
    if (FOknoPodgladu == this)
        FOknoPodgladu = nullptr;
}

QToolButton *TFOknoPodgladu::addButton(const char *name, const QString &caption)
{
    auto *button = new QToolButton(this);
    button->setObjectName(QLatin1String(name));
    button->setText(caption);
    button->setAccessibleName(caption);
    return button;
}

void TFOknoPodgladu::ShowLogFile()
{
    // Errors are shown over the parent when there is one, since this dialog is not on screen yet.
    QWidget *owner = parentWidget() ? parentWidget() : this;
    if (!QFile::exists(logFileName_)) {
        showError(owner, uiText(TxtLogFileMissing));
        return;
    }
    LogTail tail = ReadLogTail(logFileName_, PreviewBytes);
    if (!tail.error.isEmpty()) {
        showError(owner, tail.error);
        return;
    }
    // leftOut is the number of bytes at the file's start that were not loaded; any positive count
    // marks the box as holding only the tail.
    tailShown_ = tail.leftOut > 0;
    if (tailShown_) {
        const QLocale polish(QLocale::Polish);
        const auto size = [&](qint64 bytes) {
            // Sizes get one decimal in Polish number format, with the traditional 1024-based
            // units.
            return polish.formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
        };
        tail.text.prepend(
            TxtLogStartLeftOut.text(Polish).arg(size(tail.leftOut), size(tail.fileSize))
            + QLatin1Char('\n'));
    }
    Memo1->setPlainText(tail.text);
    // exec() blocks until the dialog closes; its show event runs FormShow first.
    exec();
}

void TFOknoPodgladu::showEvent(QShowEvent *event)
{
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TFOknoPodgladu::FormShow()
{
    // The caret at the start, nothing selected.
    QTextCursor cursor = Memo1->textCursor();
    cursor.movePosition(QTextCursor::Start);
    Memo1->setTextCursor(cursor);
}

void TFOknoPodgladu::SpeedButton1Click()
{
    close();
}

void TFOknoPodgladu::SpeedButton2Click()
{
    // The whole text, also when it is empty (a copy of a selection would
    // leave the clipboard as it was then).
    QString text;
    if (tailShown_) {
        // When the box shows only the tail, the whole file is read again, so the clipboard also
        // gets the left-out start.
        QFile file(logFileName_);
        if (!file.open(QIODevice::ReadOnly)) {
            showError(this, file.errorString());
            return;
        }
        text = DecodeLogText(file.readAll());
    } else {
        text = Memo1->toPlainText();
    }
    QGuiApplication::clipboard()->setText(text);
    close();
}

void TFOknoPodgladu::SpeedButton3Click()
{
    // No is the default answer, so Enter alone never deletes the log.
    if (prompts().ask(this, Prompt::Kind::Warning, TxtDeleteLogFile.text(Polish),
                      Prompt::Yes | Prompt::No, Prompt::No, QString())
        != Prompt::Yes)
        return;
    QFile file(logFileName_);
    // A file that is already gone counts as deleted, and the window still clears and closes.
    if (file.exists() && !file.remove()) {
        showError(this, TxtCannotDeleteLogFile.text(Polish).arg(logFileName_, file.errorString()));
        return;
    }
    Memo1->clear();
    tailShown_ = false;
    close();
}
