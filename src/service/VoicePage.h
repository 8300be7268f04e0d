#pragma once
// The page "Komunikaty głosowe": the voice files of the folder "sounds"
// listed with their message numbers and texts, the header of the chosen
// file, its programming into the welder's memory page by page (the button
// reads "Przerwij" meanwhile and a press asks the run to stop after the page
// under way) and its playing.

#include "service/ServicePanelPage.h"

#include <memory>

class VoicePlayer;
namespace Ui {
class VoicePage;
}

class VoicePage : public ServicePanelPage {
    Q_OBJECT
public:
    explicit VoicePage(ServicePanelContext &context, QWidget *parent = nullptr);
    ~VoicePage() override;

    void SBOdswierzClick();               // "Odświerz": list the messages
    void SBKomunikatySelectCell(int row); // a row of the list chosen (0: the first)
    void SBZaprogramujClick();            // "Zaprogramuj", or "Przerwij" while it runs
    void SpeedButton63Click();            // "Odtwórz komunikat"

    bool programming() const { return programming_; }
    // Puts another player in place of the sound device's (tests).
    void setPlayer(std::unique_ptr<VoicePlayer> player);

    QList<QObject *> lockedWhileBusy() override;
    void panelClosed() override;

private:
    class Run;
    void setCell(int row, int column, const QString &text);
    QString cell(int row, int column) const;
    void sizeColumns();

    std::unique_ptr<Ui::VoicePage> ui_;
    std::unique_ptr<VoicePlayer> player_;
    bool programming_ = false;
    bool stopAsked_ = false;
};
