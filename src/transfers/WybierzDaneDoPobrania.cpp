/*
 * Builds the modal start dialog of the weld download: a tick box for measurements plus Start and
 * Cancel buttons, whose clicks set Tag before closing. FormStartPobierania holds the instance: the
 * constructor registers the first one built, the destructor clears it, and startDialog creates it
 * on first use. execute resets Tag to cancel, runs the dialog, and copies the tick box out only on
 * Start.
 */
#include "transfers/WybierzDaneDoPobrania.h"

#include <QCheckBox>
#include <QCommandLinkButton>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TFormStartPobierania *FormStartPobierania = nullptr;

// CustomizeWindowHint with only WindowTitleHint gives a title bar without a close button, so
// Start, Cancel and Esc are the ways out.
TFormStartPobierania::TFormStartPobierania(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("FormStartPobierania"));
    setWindowTitle(QStringLiteral("Wybierz zakres danych do pobrania"));
    setModal(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::yellow);
    setPalette(pal);

    CBPobierzPomiary = new QCheckBox(
        QStringLiteral("Pobierz również pomiary parametrów zgrzewania (Pobieranie danych będzie "
                       "trwało dwa razy dłużej)"),
        this);
    CBPobierzPomiary->setObjectName(QStringLiteral("CBPobierzPomiary"));
    Button1 = new QCommandLinkButton(QStringLiteral("Start"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setAccessibleName(QStringLiteral("Start"));
    Button1->setDefault(true);
    BitBtn1 = new QPushButton(QStringLiteral("Anuluj"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setAccessibleName(QStringLiteral("Anuluj"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(CBPobierzPomiary);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Button1, 1);
    buttons->addWidget(BitBtn1);
    layout->addLayout(buttons);

    connect(Button1, &QAbstractButton::clicked, this, [this] { Button1Click(); });
    connect(BitBtn1, &QAbstractButton::clicked, this, [this] { BitBtn1Click(); });
    if (!FormStartPobierania)
        FormStartPobierania = this;
}

TFormStartPobierania::~TFormStartPobierania()
{
    if (FormStartPobierania == this)
        FormStartPobierania = nullptr;
}

int TFormStartPobierania::execute(bool &measurementsWanted)
{
    // A dialog closed any way other than Start reports TagCancel, and the caller's flag is left
    // unchanged.
    Tag = TagCancel;
    measurementsWanted_ = measurementsWanted;
    exec();
    if (Tag == TagStart)
        measurementsWanted = measurementsWanted_;
    return Tag;
}

void TFormStartPobierania::showEvent(QShowEvent *event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TFormStartPobierania::FormShow()
{
    CBPobierzPomiary->setChecked(measurementsWanted_);
    // Keeps the current width if it is wider than needed and a height of at least 165, then
    // centres the dialog on the primary screen.
    resize(std::max(width(), sizeHint().width()), std::max(165, sizeHint().height()));
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TFormStartPobierania::Button1Click()
{
    measurementsWanted_ = CBPobierzPomiary->isChecked();
    Tag = TagStart;
    accept();
}

void TFormStartPobierania::BitBtn1Click()
{
    Tag = TagCancel;
    QDialog::reject();
}

// Esc and any other reject go through BitBtn1Click, so Tag becomes TagCancel there too.
void TFormStartPobierania::reject()
{
    BitBtn1Click();
}

TFormStartPobierania &startDialog(QWidget *owner)
{
    // owner matters only on the first call; the constructor stores the new dialog in
    // FormStartPobierania, which is then returned.
    if (!FormStartPobierania)
        new TFormStartPobierania(owner);
    return *FormStartPobierania;
}
