#include "link/Klawiatura.h"

#include "link/KeyPress.h"
#include "link/LinkSession.h"
#include "transfers/ExchangeGuard.h"

#include "ui_Klawiatura.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QToolButton>

WindowPointer<TFormKeypad> FormKeypad;

// Outside the anonymous namespace: the resource's initialiser is a global.
static QPixmap picture(const char *name)
{
    // The pictures live in the UI library: they are brought in by hand.
    [[maybe_unused]] static const bool loaded = [] {
        Q_INIT_RESOURCE(KeypadImages);
        return true;
    }();
    return QPixmap(QStringLiteral(":/keypad/images/%1.png").arg(QLatin1String(name)));
}

namespace {

// Starts the status timer again when the key press ends, however it ends:
// left off, the status panel and the connection colour would stop following
// the link.
class StatusTimerPause {
public:
    explicit StatusTimerPause(QTimer &timer) : timer_(timer), wasRunning_(timer.isActive())
    {
        timer_.stop();
    }
    ~StatusTimerPause()
    {
        if (wasRunning_)
            timer_.start();
    }
    StatusTimerPause(const StatusTimerPause &) = delete;
    StatusTimerPause &operator=(const StatusTimerPause &) = delete;

private:
    QTimer &timer_;
    const bool wasRunning_;
};

} // namespace

TFormKeypad::TFormKeypad(std::unique_ptr<KeypadHost> host, QWidget *parent)
    : QWidget(parent, Qt::Tool), ui_(std::make_unique<Ui::FormKeypad>()), host_(std::move(host))
{
    ui_->setupUi(this);
    // A yellow window. The keys keep the usual window colour that their
    // frames are drawn in; the yellow shows through around them.
    const QColor usual = palette().color(QPalette::Window);
    QPalette yellow = palette();
    yellow.setColor(QPalette::Window, Qt::yellow);
    setPalette(yellow);
    setAutoFillBackground(true);
    QPalette keys = ui_->Keys->palette();
    keys.setColor(QPalette::Window, usual);
    ui_->Keys->setPalette(keys);

    ui_->Image1->setPixmap(picture("keypad_left"));
    ui_->Image2->setPixmap(picture("keypad_right"));
    ui_->Image3->setIcon(picture("keypad_centre"));
    ui_->Image4->setIcon(picture("keypad_up"));
    ui_->Image5->setIcon(picture("keypad_down"));

    for (QAbstractButton *key : Keys()) {
        if (qobject_cast<QToolButton *>(key)) // the pictures of the arrow cross
            connect(key, &QAbstractButton::clicked, this, [this, key] { Image3Click(key); });
        else
            connect(key, &QAbstractButton::clicked, this, [this, key] { Button1Click(key); });
    }
    connect(ui_->SpeedButton1, &QToolButton::clicked, this, &TFormKeypad::SpeedButton1Click);
    host_->Exchanges().addCommand(ui_->Keys);

    if (!FormKeypad.existing())
        FormKeypad = this;
}

TFormKeypad::~TFormKeypad()
{
    if (FormKeypad == this)
        FormKeypad = nullptr;
}

QList<QAbstractButton *> TFormKeypad::Keys() const
{
    QList<QAbstractButton *> keys;
    for (QAbstractButton *b :
         ui_->Keys->findChildren<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly))
        if (b->property("Tag").isValid())
            keys << b;
    return keys;
}

void TFormKeypad::showEvent(QShowEvent *event)
{
    if (!event->spontaneous()) {
        if (QScreen *s = screen())
            move(s->availableGeometry().center() - rect().center());
    }
    QWidget::showEvent(event);
}

bool TFormKeypad::WyslijKodKlawisza(quint8 code)
{
    if (host_->Exchanges().active())
        return false;
    const StatusTimerPause pause(host_->StatusTimer());
    LinkSession session = host_->KeySession();
    SendKeyPress(session, code);
    return true;
}

void TFormKeypad::Button1Click(QObject *sender)
{
    WyslijKodKlawisza(quint8(sender->property("Tag").toInt()));
}

void TFormKeypad::Image3Click(QObject *sender)
{
    Button1Click(sender);
}

void TFormKeypad::SpeedButton1Click()
{
    close();
    host_->OpenServicePanel();
}
