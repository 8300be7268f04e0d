/*
 * Builds the About dialog and keeps the first instance in the global AboutBox pointer until that
 * dialog is destroyed. It fills the version line each time the program itself shows the dialog.
 * The interface language is read through the callback at that moment, so a language switch between
 * shows is picked up without rebuilding the dialog. Before showing, the dialog is fitted to its
 * contents and centred on its screen's available area.
 */
#include "app/AboutBox.h"

#include "app/CommandIcons.h"
#include "online/UpdateManifest.h"
#include "texts/Tekstyekranowe.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

WindowPointer<TAboutBox> AboutBox;

QIcon ProgramIcon()
{
    return DrawingIcon(QStringLiteral(":/icons/solvarenko.png"));
}

TAboutBox::TAboutBox(std::function<int()> uiLanguage, QWidget *parent)
    : QDialog(parent), uiLanguage_(std::move(uiLanguage))
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("O Programie"));
    setWindowIcon(::ProgramIcon());

    // The member ProgramIcon hides the free function of the same name, which is why the picture is
    // taken from ::ProgramIcon.
    ProgramIcon = new QLabel(this);
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    ProgramIcon->setPixmap(::ProgramIcon().pixmap(64, 64));
    ProgramIcon->setAccessibleName(QStringLiteral("SolvarenkoX"));

    auto *name = new QLabel(QStringLiteral("SolvarenkoX"), this);
    QFont bold = name->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.4);
    name->setFont(bold);
    Version = new QLabel(this);
    Version->setObjectName(QStringLiteral("Version"));

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setAccessibleName(OKButton->text());
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    auto *texts = new QVBoxLayout;
    texts->addWidget(name);
    texts->addWidget(Version);
    auto *top = new QHBoxLayout;
    top->addWidget(ProgramIcon);
    top->addSpacing(12);
    top->addLayout(texts, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(OKButton, 0, Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize); // a dialog frame: no resizing

    // Only the first box registers itself; a later one leaves the global pointing at the earlier
    // box.
    if (!AboutBox.existing())
        AboutBox = this;
}

TAboutBox::~TAboutBox()
{
    if (AboutBox == this)
        AboutBox = nullptr;
}

void TAboutBox::showEvent(QShowEvent *event)
{
    // Shows started by the window system are spontaneous and leave the text and position alone;
    // only the program's own show refreshes them.
    if (!event->spontaneous()) {
        FormShow();
        adjustSize();
        if (QScreen *s = screen())
            move(s->availableGeometry().center() - rect().center());
    }
    QDialog::showEvent(event);
}

void TAboutBox::FormShow()
{
    Version->setText(TxtVersion.text(uiLanguage_ ? uiLanguage_() : 0) + RunningVersionText());
}
