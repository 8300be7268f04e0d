/*
 * The progress window shown during the longer exchanges with the welder: a yellow tool window with
 * an icon, a cancel button and a text panel. The first one built becomes the program-wide
 * FPobieranieDanych. Showing it resets its text and the cancel request and centres it; hiding it
 * emits closed. The exchanges poll CancelRequest, which the button sets to 1, and the no-reply
 * display turns the window red for NoReplyDisplayMs.
 */
#include "transfers/PobieranieDanych.h"

#include "platform/Clock.h"
#include "texts/ControlTexts.h"

#include <QApplication>
#include <QHideEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

TFPobieranieDanych *FPobieranieDanych = nullptr;

namespace {

const QColor kYellow(Qt::yellow);
const QColor kRed(Qt::red);

// The text of an opened window; the transfers replace it with their own.
const TextPair TxtProgressOpened{u"Pobieranie danych...", u"Loading data..."};

} // namespace

TFPobieranieDanych::TFPobieranieDanych(QWidget *parent) : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("FPobieranieDanych"));
    setWindowTitle(QStringLiteral("Solvarenko"));
    // Without auto-fill the palette's Window colour would not paint the background, and setColour
    // and IsRed would have nothing to show.
    setAutoFillBackground(true);
    setColour(kYellow);

    auto *layout = new QVBoxLayout(this);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_BrowserReload).pixmap(48, 48));
    Image1->setAccessibleName(QStringLiteral("Solvarenko"));
    layout->addWidget(Image1);

    Button = new QPushButton(QStringLiteral("Anuluj"), this);
    Button->setObjectName(QStringLiteral("Button"));
    Button->setAccessibleName(Button->text());
    Button->setProperty("Tag", 0);
    layout->addWidget(Button, 0, Qt::AlignHCenter);
    connect(Button, &QPushButton::clicked, this, &TFPobieranieDanych::ButtonClick);

    Panel1 = new QLabel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Raised);
    Panel1->setMinimumHeight(36);
    QFont f = Panel1->font();
    f.setPointSizeF(f.pointSizeF() * 1.4);
    Panel1->setFont(f);
    layout->addWidget(Panel1);

    resize(320, 170);
    // Only the first window built becomes the global one; a later one leaves it in place.
    if (!FPobieranieDanych)
        FPobieranieDanych = this;
}

TFPobieranieDanych::~TFPobieranieDanych()
{
    // A window that never became the global one leaves the pointer alone when destroyed.
    if (FPobieranieDanych == this)
        FPobieranieDanych = nullptr;
}

int TFPobieranieDanych::CancelRequest() const
{
    return Button->property("Tag").toInt();
}

void TFPobieranieDanych::setCancelRequest(int value)
{
    Button->setProperty("Tag", value);
}

void TFPobieranieDanych::ButtonClick()
{
    setCancelRequest(1);
}

void TFPobieranieDanych::setColour(const QColor &colour)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, colour);
    setPalette(p);
}

bool TFPobieranieDanych::IsRed() const
{
    // Compares with the exact red that setColour sets, so this is true only during the no-reply
    // display.
    return palette().color(QPalette::Window) == kRed;
}

void TFPobieranieDanych::FormShow()
{
    Panel1->setText(uiText(TxtProgressOpened));
    setCancelRequest(0);
    // Centred on the screen.
    if (QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
}

void TFPobieranieDanych::FormClose()
{
    emit closed();
}

void TFPobieranieDanych::showEvent(QShowEvent *event)
{
    // Shows that come from the window system (spontaneous ones) keep the current text and cancel
    // request.
    if (!event->spontaneous())
        FormShow();
    QWidget::showEvent(event);
}

void TFPobieranieDanych::hideEvent(QHideEvent *event)
{
    // Closing only hides the window; either way the transfer's bar goes.
    if (!event->spontaneous())
        FormClose();
    QWidget::hideEvent(event);
}

void TFPobieranieDanych::SignalWelderNotResponding(const std::function<void()> &meanwhile)
{
    if (!isVisible()) {
        show();
        raise();
    }
    setColour(kRed);
    Panel1->setText(uiText(TxtWelderNotResponding));
    // The red and the text are painted and pending events handled now, since the plain sleep below
    // handles none.
    repaint();
    QCoreApplication::processEvents();
    if (!meanwhile) {
        Clock::Sleep(NoReplyDisplayMs);
    } else {
        constexpr quint64 SliceMs = 30;
        const quint64 start = Clock::GetTickCount();
        for (quint64 passed = 0; passed < quint64(NoReplyDisplayMs);
             passed = Clock::Elapsed(start)) {
            meanwhile();
            // Sleeps in slices of up to 30 ms so that meanwhile runs often; the last slice is cut
            // to what remains, so 1990 ms passed gives a 10 ms slice.
            Clock::Sleep(int(qMin(SliceMs, quint64(NoReplyDisplayMs) - passed)));
        }
    }
    setColour(kYellow);
}

void SignalWelderNotResponding()
{
    // Nothing happens while no progress window exists.
    if (FPobieranieDanych)
        FPobieranieDanych->SignalWelderNotResponding();
}
