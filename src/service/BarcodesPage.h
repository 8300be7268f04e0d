#pragma once
// The page "Barcodes": the six service barcodes sent to the welder as if
// scanned, and the change of one field of a stored weld (the weld selected
// in the main window's table fills in its number).

#include "service/ServicePanelPage.h"

#include <memory>

namespace Ui {
class BarcodesPage;
}

class BarcodesPage : public ServicePanelPage {
    Q_OBJECT
public:
    explicit BarcodesPage(ServicePanelContext &context, QWidget *parent = nullptr);
    ~BarcodesPage() override;

    void selectedWeldChanged(const QString &weldNumber) override;

    // The service barcode of combo C1..C6 (the button's Tag 0..5).
    void BZerujLicznikDziennyClick(int tag);
    // Changes field ModyfIndex of weld ModyfZgrzew to ModyfVal.
    void BWyslikModyfClick();

private:
    std::unique_ptr<Ui::BarcodesPage> ui_;
    // The technician typed a weld number: a selection no longer fills it in.
    bool weldTyped_ = false;
};
