/*
 * The non-modal search window shows a read-only log of the ports tried, a large label, an icon and
 * an abort button. The global Wyszukaj points to the first window made, and searchWindow creates
 * one on first use. Each time the window is shown, FormShow sets its texts in the current
 * language, clears the abort flag and centres it over its owner. The abort button sets the flag
 * and closes the window, which the search then reads through abortRequested.
 */
#include "link/WyszukiwanieZgrzewarki.h"

#include "texts/ControlTexts.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

TWyszukaj *Wyszukaj = nullptr;

// ---- The search window ----

TWyszukaj::TWyszukaj(QWidget *parent) : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("Wyszukaj"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::yellow);
    setPalette(pal);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setAccessibleName(QStringLiteral("Serial ports"));
    SBPrzerwij = new QPushButton(this);
    SBPrzerwij->setObjectName(QStringLiteral("SBPrzerwij"));
    SBPrzerwij->setText(uiText(TxtAbort)); // named from the start; FormShow follows the language
    Label2 = new QLabel(QStringLiteral("?"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    QFont big = Label2->font();
    // With a point size of 9, the label's font becomes 27.
    big.setPointSize(big.pointSize() * 3);
    big.setBold(true);
    Label2->setFont(big);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(48, 48));

    auto *side = new QVBoxLayout;
    side->addWidget(Image1);
    side->addWidget(Label2, 0, Qt::AlignHCenter);
    side->addStretch(1);
    side->addWidget(SBPrzerwij);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(Memo1, 1);
    layout->addLayout(side);
    resize(420, 220);

    connect(SBPrzerwij, &QAbstractButton::clicked, this, [this] { SBPrzerwijClick(); });
    // Only the first window becomes the global; later windows do not replace it, and the
    // destructor clears it only for that one.
    if (!Wyszukaj)
        Wyszukaj = this;
}

TWyszukaj::~TWyszukaj()
{
    if (Wyszukaj == this)
        Wyszukaj = nullptr;
}

void TWyszukaj::addLine(const QString &line)
{
    Memo1->appendPlainText(line);
}

void TWyszukaj::showEvent(QShowEvent *event)
{
    FormShow();
    QWidget::showEvent(event);
}

void TWyszukaj::FormShow()
{
    setWindowTitle(uiText(TxtSearchingWelder));
    SBPrzerwij->setText(uiText(TxtAbort));
    SBPrzerwij->setAccessibleName(SBPrzerwij->text());
    // Cleared on every show, so abortRequested reports only presses made since the window last
    // appeared.
    abortRequested_ = false;
    // The window's centre is placed on the owner's frame centre; a window without a parent keeps
    // its place.
    if (QWidget *owner = parentWidget())
        move(owner->frameGeometry().center() - rect().center());
}

void TWyszukaj::closeEvent(QCloseEvent *event)
{
    // Closing is always allowed.
    event->accept();
}

void TWyszukaj::SBPrzerwijClick()
{
    abortRequested_ = true;
    // With no delete-on-close attribute set here, close only hides the window, so the flag stays
    // readable after it goes.
    close();
}

TWyszukaj &searchWindow(QWidget *owner)
{
    // The constructor registers the new window as Wyszukaj. Its owner deletes it, and the
    // destructor then clears the global. While a window exists, `owner` is ignored.
    if (!Wyszukaj)
        new TWyszukaj(owner);
    return *Wyszukaj;
}
