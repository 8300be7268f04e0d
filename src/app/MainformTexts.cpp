// The main window's screen texts: menus, tool bars, the windows whose texts it
// puts in, and the language buttons.

#include "app/FirstStepsHint.h"
#include "app/Mainform.h"

#include "app/Application.h"

#include "records/StringGrid.h"
#include "reports/Opcje.h"
#include "settings/Settings.h"
#include "texts/ControlTexts.h"

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

namespace {

template <std::size_t N>
void applyMenuTexts(QMenu *menu, const std::array<TextPair, N> &texts, int language)
{
    const QList<QAction *> items = menu->actions();
    for (int i = 0; i < items.size() && i < static_cast<int>(N); ++i)
        if (!items[i]->isSeparator())
            items[i]->setText(texts[i].text(language));
}

} // namespace

QString TMForm::LanguageUrlParameter() const
{
    return UiLanguage == 0 ? QStringLiteral("lang=PL") : QStringLiteral("lang=EN");
}

void TMForm::setTopMenuTexts(int language)
{
    Plik1->setTitle(MenuMainTexts[0].text(language));
    Edycja1->setTitle(MenuMainTexts[1].text(language));
    Poczzezgrzewark1->setText(MenuMainTexts[2].text(language));
    Narzdzia1->setTitle(MenuMainTexts[3].text(language));
    Opcje1->setText(MenuMainTexts[4].text(language));
    Okno1->setTitle(MenuMainTexts[5].text(language));
    Pomoc2->setTitle(MenuMainTexts[6].text(language));
}

void TMForm::UpdateCommandStates()
{
    // What can be done depends on what the window shows.
    const bool gridShown = !Grid->isHidden() || !StringGridFiltr->isHidden();
    // A protocol being built keeps its commands off until it is done.
    const bool protocolCommands = !WeldingProtocolBusy();
    if (gridShown) {
        Eksportujdoplikutekstowegojakoraportpeny1->setEnabled(true);
        Eksportujdoplikutekstowegojakoraportuproszczony1->setEnabled(true);
        Zapiszjako1->setEnabled(true);
        Usuzaznaczonezgrzewy1->setEnabled(true);
        if (protocolCommands) {
            GenerujProtokZgrzewania->setEnabled(true);
            GenerujProtokolButton->setEnabled(true);
        }
        Wyczyekran1->setEnabled(false);
        ToolBarEdycjaPlikuTekstowego->hide();
        Drukuj1->setEnabled(false);
    } else {
        Wyczyekran1->setEnabled(true);
        Eksportujdoplikutekstowegojakoraportpeny1->setEnabled(false);
        Eksportujdoplikutekstowegojakoraportuproszczony1->setEnabled(false);
        Usuzaznaczonezgrzewy1->setEnabled(false);
        if (protocolCommands) {
            GenerujProtokZgrzewania->setEnabled(false);
            GenerujProtokolButton->setEnabled(false);
        }
        if (!Pulpit->isHidden()) {
            Drukuj1->setEnabled(true);
            if (!Pulpit->document()->isEmpty())
                Zapiszjako1->setEnabled(true);
        }
    }
    // A running exchange keeps its commands disabled.
    exchangeLock_.reapply();
    // The connection status puts back what it enables while a welder is connected.
    ConnectionStatusChanged();
}

void TMForm::ApplyLanguageTexts()
{
    const int lang = UiLanguage;
    UseQtTranslations(lang);
    SetGridHeaders();

    UpdateCommandStates();

    // Connection state. The transfer tool bar is the newer protocol's.
    if (WelderConnected) {
        setPanelConnectionColor(QColor(0x00, 0xFF, 0x00));
        Narzdzia1->menuAction()->setEnabled(true);
        ToolBarPobieranieDanych->setVisible(NewerProtocol);
    } else {
        setPanelConnectionColor(QColor(0xFF, 0x00, 0x00));
        ToolBarPobieranieDanych->hide();
        Narzdzia1->menuAction()->setEnabled(false);
    }
    if (!WelderPortIsOpen || !WelderPortIsOpen())
        setStatusText(0, QString());

    // Menus.
    setTopMenuTexts(lang);
    applyMenuTexts(Plik1, MenuPlikTexts, lang);
    applyMenuTexts(Edycja1, MenuEdycjaTexts, lang);
    applyMenuTexts(Okno1, MenuOknoTexts, lang);
    applyMenuTexts(Pomoc2, MenuPomocTexts, lang);
    for (int page : {0, 1})
        SetControlText(MainPageControl, TextProperty::PageCaption, page,
                       MenuOknoTexts[size_t(page)].text(lang));

    // Options window (one made later takes the language then).
    if (FormOpcje.existing())
        FormOpcje->ApplyLanguageTexts(lang);

    // Main window: platform browser and tool bars.
    ApplyControlTexts(this, MainToolBarTexts, lang);
    // The language buttons show "PL" and "EN"; people using a screen reader
    // hear their hints.
    SBPolski->setToolTip(TxtHintPolski.text(lang));
    SBPolski->setAccessibleName(TxtHintPolski.text(lang));
    SBAngielski->setToolTip(TxtHintAngielski.text(lang));
    SBAngielski->setAccessibleName(TxtHintAngielski.text(lang));

    // Update window (one made later takes the language then).
    ApplyControlTexts(FindWindow(QStringLiteral("CheckUpdate")), UpdateWindowTexts, lang);

    // Main window: details panel and filters, and the empty page's line.
    ApplyControlTexts(this, DetailsPanelTexts, lang);
    if (FirstSteps)
        FirstSteps->applyLanguage(lang, WelderConnected, Pobierzzgrzewydotabeli1->text());

    SetGridHeaders();
    // A running exchange keeps its commands disabled through every refresh.
    exchangeLock_.reapply();
}

void TMForm::SBPolskiClick()
{
    UiLanguage = 0;
    ApplyLanguageTexts();
    ShowSelectedWeldAgain();
    AppSettings->WriteValue(QStringLiteral("Language"), QStringLiteral("0"));
    AppSettings->Save(); // a failure reaches the application's error display
}

void TMForm::SBAngielskiClick()
{
    UiLanguage = 1;
    ApplyLanguageTexts();
    ShowSelectedWeldAgain();
    AppSettings->WriteValue(QStringLiteral("Language"), QStringLiteral("1"));
    AppSettings->Save();
}
