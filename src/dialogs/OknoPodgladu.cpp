#include "dialogs/OknoPodgladu.h"

#include "platform/Prompts.h"
#include "texts/ControlTexts.h"
#include "util/Cp1250.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QTextCursor>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

TFOknoPodgladu *FOknoPodgladu = nullptr;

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
    if (!FOknoPodgladu)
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
    QWidget *owner = parentWidget() ? parentWidget() : this;
    QFile file(logFileName_);
    if (!file.exists()) {
        showError(owner, uiText(TxtLogFileMissing));
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        showError(owner, file.errorString());
        return;
    }
    QString text = Cp1250::decode(file.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Memo1->setPlainText(text);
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
    QGuiApplication::clipboard()->setText(Memo1->toPlainText());
    close();
}

void TFOknoPodgladu::SpeedButton3Click()
{
    if (prompts().ask(this, Prompt::Kind::Warning, TxtDeleteLogFile.text(Polish),
                      Prompt::Yes | Prompt::No, Prompt::No, QString())
        != Prompt::Yes)
        return;
    QFile file(logFileName_);
    if (file.exists() && !file.remove()) {
        showError(this, TxtCannotDeleteLogFile.text(Polish).arg(logFileName_, file.errorString()));
        return;
    }
    Memo1->clear();
    close();
}
