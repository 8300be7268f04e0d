#include "dialogs/OknoPodgladu.h"

#include <QPlainTextEdit>
#include <QShowEvent>
#include <QTextCursor>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

TFOknoPodgladu *FOknoPodgladu = nullptr;

TFOknoPodgladu::TFOknoPodgladu(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FOknoPodgladu"));
    setWindowTitle(QStringLiteral("Log"));
    auto *layout = new QVBoxLayout(this);
    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    SpeedButton1 = new QToolButton(bar);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("Zamknij"));
    SpeedButton1->setAccessibleName(SpeedButton1->text());
    bar->addWidget(SpeedButton1);
    layout->addWidget(bar);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setAccessibleName(QStringLiteral("Log"));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(Memo1);

    connect(SpeedButton1, &QToolButton::clicked, this, &TFOknoPodgladu::SpeedButton1Click);
    resize(700, 500);
    if (!FOknoPodgladu)
        FOknoPodgladu = this;
}

TFOknoPodgladu::~TFOknoPodgladu()
{
    if (FOknoPodgladu == this)
        FOknoPodgladu = nullptr;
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
