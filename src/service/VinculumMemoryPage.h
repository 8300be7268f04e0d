#pragma once
// The page "Vinculum i Pamięć zgrzewów": the weld memory (dumps of a stored
// weld or a memory page into the log, the weld count, the device type, the
// write pointer and counters, the EEPROM lock and memory tests), the
// presence check and the measurement series of one weld, and the commands
// of the welder's USB host chip.

#include "service/ServicePanelPage.h"
#include "service/WeldMemoryFrames.h"

#include <functional>
#include <memory>
#include <optional>

class PanelChannel;
class QLineEdit;
namespace Ui {
class VinculumMemoryPage;
}

class VinculumMemoryPage : public ServicePanelPage {
    Q_OBJECT
public:
    explicit VinculumMemoryPage(ServicePanelContext &context, QWidget *parent = nullptr);
    ~VinculumMemoryPage() override;

    // ---- Weld memory ----
    void Button3Click();       // dump weld Edit1
    void SpeedButton64Click(); // previous weld
    void SpeedButton65Click(); // next weld
    void Button4Click();       // dump memory page Edit2 of chip Edit11
    void Button11Click();      // weld count
    void Button6Click();       // device type
    void SpeedButton3Click();  // read the pointer and counters
    void SpeedButton2Click();  // write the pointer
    void SpeedButton6Click();  // write the number of welds made
    void SpeedButton8Click();  // write the weld counter
    void Button26Click();      // lock the EEPROM writes
    void Button27Click();      // unlock them
    void BitBtn1Click();       // memory test, EEPROM 0
    void BitBtn2Click();       // memory test, EEPROM 1

    // ---- Presence and measurement series ----
    void Button5Click();
    void BPobierzDanePomiaroweClick();

    // ---- USB host chip (the buttons' Tags) ----
    void WyslilPolecenieDoVinculum(int tag);
    void BB_VNCL_DATAREQ_OnClick(int tag);
    void BBVNCL_CTS_OnClick(int tag);
    void SBTrackingOnClick(int tag);

private:
    // The number in `edit`, 0..max; nothing (with the message shown) otherwise.
    std::optional<int> entry(QLineEdit *edit, const QString &field, int max);
    // Runs `work` as the panel's exchange; true when it ran to its end.
    bool run(const std::function<void(PanelChannel &)> &work);
    bool fetchWeld(int weld);
    void writeCounter(WeldMemory::WeldCounter counter, QLineEdit *edit, const QString &field);
    void increment(QLineEdit *edit);

    std::unique_ptr<Ui::VinculumMemoryPage> ui_;
};
