#include "reports/WaitInfoWindow.h"

#include "texts/ControlTexts.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

TFormLoading *FormLoading = nullptr;

namespace {

// Eight dots on a circle; the dot of the frame's own position is dark and the
// ones behind it fade out, so stepping through the frames turns the ring.
QPixmap spinnerFrame(int frame, int frameCount)
{
    constexpr int size = 64;
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const double radius = 22.0;
    const double dot = 6.0;
    for (int i = 0; i < frameCount; ++i) {
        const int age = (frame - i + frameCount) % frameCount;
        const int shade = 40 + age * (200 / frameCount);
        painter.setBrush(QColor(shade, shade, std::min(255, shade + 40)));
        const double angle = 2.0 * M_PI * i / frameCount - M_PI / 2.0;
        const QPointF centre(size / 2.0 + radius * std::cos(angle),
                             size / 2.0 + radius * std::sin(angle));
        painter.drawEllipse(centre, dot, dot);
    }
    return pixmap;
}

} // namespace

TFormLoading::TFormLoading(QWidget *parent)
    // A tool window of the main window: it stays over the main window, but
    // not over the windows shown after it (the protocol's preview above all).
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    // Qt keeps frameless tool windows on top unless told otherwise.
    setWindowFlag(Qt::WindowStaysOnTopHint, false);
    FormLoading = this;
    setObjectName(QStringLiteral("FormLoading"));
    setWindowTitle(QStringLiteral("Tworzenie protokołu zgrzewania"));
    setFixedSize(424, 248);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);

    auto *layout = new QVBoxLayout(this);
    PanelMessage = new QLabel(this);
    PanelMessage->setObjectName(QStringLiteral("PanelMessage"));
    PanelMessage->setAlignment(Qt::AlignCenter);
    PanelMessage->setWordWrap(true);
    QFont messageFont(QStringLiteral("Tahoma"));
    messageFont.setPixelSize(15);
    PanelMessage->setFont(messageFont);
    layout->addWidget(PanelMessage, 1);

    ImageLoading = new QLabel(this);
    ImageLoading->setObjectName(QStringLiteral("ImageLoading"));
    ImageLoading->setFixedSize(64, 64);
    ImageLoading->setAccessibleName(QStringLiteral("Loading"));
    layout->addWidget(ImageLoading, 0, Qt::AlignHCenter);

    STWait = new QLabel(this);
    STWait->setObjectName(QStringLiteral("STWait"));
    STWait->setAlignment(Qt::AlignCenter);
    layout->addWidget(STWait);

    for (int i = 0; i < FrameCount; ++i)
        Loading[static_cast<size_t>(i)] = spinnerFrame(i, FrameCount);

    LoadingTimer = new QTimer(this);
    LoadingTimer->setInterval(FrameIntervalMs);
    connect(LoadingTimer, &QTimer::timeout, this, &TFormLoading::ShowNextFrame);
}

TFormLoading::~TFormLoading()
{
    if (FormLoading == this)
        FormLoading = nullptr;
}

void TFormLoading::ShowText(const QString &text)
{
    PanelMessage->setText(text);
    STWait->setText(uiText(TxtWait));
    if (!isVisible()) {
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            QRect area = screen->availableGeometry();
            move(area.center() - QPoint(width() / 2, height() / 2));
        }
    }
    show();
    raise();
    // One timer, restarted: an animation of an earlier call never runs beside this one.
    LoadingTimer->start();
    QCoreApplication::processEvents();
}

void TFormLoading::ShowNextFrame()
{
    if (LoadingFrameIndex < 0 || LoadingFrameIndex >= FrameCount)
        LoadingFrameIndex = 0;
    ImageLoading->clear();
    ImageLoading->setPixmap(Loading[static_cast<size_t>(LoadingFrameIndex)]);
    ++LoadingFrameIndex;
    if (LoadingFrameIndex >= FrameCount)
        LoadingFrameIndex = 0;
}

bool TFormLoading::animationRunning() const
{
    return LoadingTimer->isActive();
}

void TFormLoading::hideEvent(QHideEvent *event)
{
    LoadingTimer->stop();
    QWidget::hideEvent(event);
}

TFormLoading &formLoading(QWidget *owner)
{
    if (!FormLoading)
        new TFormLoading(owner);
    return *FormLoading;
}
