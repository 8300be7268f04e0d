#pragma once
// The identification data page: reads and writes the welder's operators,
// weld locations and reference numbers (IdentificationDataExchange).

#include "service/IdentificationDataExchange.h"
#include "service/ServicePanelPage.h"

#include <memory>

class QLineEdit;
namespace Ui {
class IdentificationPage;
}

class IdentificationPage : public ServicePanelPage {
    Q_OBJECT
public:
    explicit IdentificationPage(ServicePanelContext &context, QWidget *parent = nullptr);
    ~IdentificationPage() override;

    void Button20Click();      // read the operators
    void Button28Click();      // read the weld locations
    void Button34Click();      // read the reference numbers
    void BZerujLicznClick();   // write the operators
    void SpeedButton21Click(); // write the weld locations
    void SpeedButton22Click(); // write the reference numbers

    // The edits of each list, slot 0 first.
    QList<QLineEdit *> IdentificationEdits(IdentificationList list) const;

private:
    void ReadIdentificationList(IdentificationList list);
    void WriteIdentificationList(IdentificationList list);

    std::unique_ptr<Ui::IdentificationPage> ui_;
};
