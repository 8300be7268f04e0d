#include "app/Mainform.h"

#include "records/StringGrid.h"
#include "settings/Settings.h"

#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

TMForm *MForm = nullptr;

TMForm::TMForm(QWidget *parent) : QMainWindow(parent)
{
    MForm = this;
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    PanelConnection = new QFrame(central);
    PanelConnection->setObjectName(QStringLiteral("PanelConnection"));
    PanelConnection->setAutoFillBackground(true);
    layout->addWidget(PanelConnection);
    MainPageControl = new QTabWidget(central);
    MainPageControl->setObjectName(QStringLiteral("MainPageControl"));
    layout->addWidget(MainPageControl, 1);
    setCentralWidget(central);

    auto *page0 = new QWidget(MainPageControl);
    auto *page0Layout = new QVBoxLayout(page0);
    Grid = new StringGrid(page0);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setFixedFirstColumn(true);
    Grid->hide();
    StringGridFiltr = new StringGrid(page0);
    StringGridFiltr->setObjectName(QStringLiteral("StringGridFiltr"));
    StringGridFiltr->setDefaultColWidth(60);
    StringGridFiltr->hide();
    page0Layout->addWidget(Grid);
    page0Layout->addWidget(StringGridFiltr);
    Pulpit = new QTextEdit(page0);
    Pulpit->setObjectName(QStringLiteral("Pulpit"));
    Pulpit->hide();
    page0Layout->addWidget(Pulpit);
    MainPageControl->addTab(page0, QString());

    Editor = new QTextEdit(this);
    Editor->setObjectName(QStringLiteral("Editor"));
    Editor->hide();
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->hide();

    StatusBar = statusBar();
    const int widths[3] = {200, 500, 100};
    for (int i = 0; i < 3; ++i) {
        StatusPanels[i] = new QLabel(StatusBar);
        StatusPanels[i]->setMinimumWidth(widths[i]);
        StatusBar->addWidget(StatusPanels[i], i == 2 ? 1 : 0);
    }

    ProgressBar = new QProgressBar(central);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->hide();
    layout->addWidget(ProgressBar);

    USART = new QTimer(this);
    USART->setInterval(1);
    TimerStatusPolaczenia = new QTimer(this);
    TimerStatusPolaczenia->setInterval(1000);
}

TMForm::~TMForm()
{
    if (MForm == this)
        MForm = nullptr;
}

void TMForm::setStatusText(int panel, const QString &text)
{
    if (panel >= 0 && panel < 3)
        StatusPanels[panel]->setText(text);
}

QString TMForm::statusText(int panel) const
{
    return panel >= 0 && panel < 3 ? StatusPanels[panel]->text() : QString();
}
