/*
 * Lists the serial ports and USB HID devices the program can see, and shows them in a dialog as
 * two expanded groups. ListSerialPorts reads the pinned port names in the settings folder and the
 * kernel's tty listing in sysfs, without opening any port. ListHidDevices walks hidapi's
 * enumeration. TDeviceList builds its tree and Refresh button once; each Refresh then clears and
 * refills the tree and re-applies the texts for the current interface language.
 */
#include "dialogs/DeviceList.h"

#include "platform/Paths.h"
#include "texts/ControlTexts.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <hidapi/hidapi.h>

namespace {

// A built-in 8250 port is listed by the kernel whether or not it exists;
// only a port whose type is known (not 0) is there. Read from sysfs, so the
// port is not opened (opening raises its modem lines).
bool uartPresent(const QString &sysEntry)
{
    QFile type(sysEntry + QStringLiteral("/type"));
    // A missing or unreadable type file counts as no port, so that ttyS entry is left out.
    if (!type.open(QIODevice::ReadOnly))
        return false;
    bool ok = false;
    // The sysfs value ends in a newline, hence trimmed(); text that is not a number also counts as
    // absent.
    const int t = type.readAll().trimmed().toInt(&ok);
    return ok && t != 0;
}

QString wide(const wchar_t *s)
{
    // hidapi may leave a string null; that gives an empty field.
    return s ? QString::fromWCharArray(s) : QString();
}

} // namespace

QStringList ListSerialPorts(const QString &sysClassTty)
{
    QStringList ports;
    const QDir pinned(Paths::settingsFolder() + QStringLiteral("/ports"));
    // Each file or link in the pinned folder is shown as "name -> target", sorted by name. A
    // symlink shows the path it points at; a plain entry shows its own path.
    for (const QFileInfo &f : pinned.entryInfoList(QDir::Files | QDir::System, QDir::Name))
        ports << QStringLiteral("%1 -> %2")
                     .arg(f.fileName(), f.isSymLink() ? f.symLinkTarget() : f.filePath());

    const QDir sys(sysClassTty);
    // This is one list sorted by name across all three patterns, so ttyACM0 comes before ttyS0,
    // and ttyS0 before ttyUSB0.
    const QStringList names = sys.entryList(
        {QStringLiteral("ttyUSB*"), QStringLiteral("ttyACM*"), QStringLiteral("ttyS*")},
        QDir::Dirs | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : names) {
        // Only entries with a device link behind them are listed.
        if (!QFileInfo::exists(sys.filePath(name + QStringLiteral("/device"))))
            continue;
        const QString device = QStringLiteral("/dev/") + name;
        if (name.startsWith(QLatin1String("ttyS")) && !uartPresent(sys.filePath(name)))
            continue;
        ports << device;
    }
    return ports;
}

QStringList ListHidDevices()
{
    QStringList devices;
    hid_device_info *all = hid_enumerate(0, 0);
    for (hid_device_info *d = all; d; d = d->next) {
        // Vendor and product ids are written as four hex digits, e.g. vendor 0x46d gives "046d".
        devices << QStringLiteral("%1:%2  %3  %4  (%5)")
                       .arg(d->vendor_id, 4, 16, QLatin1Char('0'))
                       .arg(d->product_id, 4, 16, QLatin1Char('0'))
                       .arg(wide(d->manufacturer_string), wide(d->product_string),
                            QString::fromLocal8Bit(d->path));
    }
    // The list is freed only after every field has been copied into QStrings.
    hid_free_enumeration(all);
    return devices;
}

TDeviceList::TDeviceList(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DeviceList"));
    resize(640, 400);
    auto *layout = new QVBoxLayout(this);
    list_ = new QTreeWidget(this);
    list_->setHeaderHidden(true);
    list_->setAccessibleName(QStringLiteral("Devices"));
    layout->addWidget(list_);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    auto *refresh = buttons->addButton(QStringLiteral("↻"), QDialogButtonBox::ActionRole);
    refresh->setObjectName(QStringLiteral("BRefresh"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    connect(refresh, &QPushButton::clicked, this, &TDeviceList::Refresh);
    Refresh();
}

void TDeviceList::Refresh()
{
    const int lang = currentUiLanguage();
    setWindowTitle(lang == 0 ? QStringLiteral("Urządzenia") : QStringLiteral("Devices"));
    // The button is found by the object name set in the constructor, so its label follows the
    // language on each refresh.
    if (auto *refresh = findChild<QPushButton *>(QStringLiteral("BRefresh"))) {
        refresh->setText(lang == 0 ? QStringLiteral("Odśwież") : QStringLiteral("Refresh"));
    }
    list_->clear();
    auto addGroup = [this](const QString &title, const QStringList &items, const QString &none) {
        auto *group = new QTreeWidgetItem(list_, {title});
        for (const QString &i : items)
            new QTreeWidgetItem(group, {i});
        // An empty group still gets one "(none)" row.
        if (items.isEmpty())
            new QTreeWidgetItem(group, {none});
        group->setExpanded(true);
    };
    const QString none = lang == 0 ? QStringLiteral("(brak)") : QStringLiteral("(none)");
    addGroup(lang == 0 ? QStringLiteral("Porty szeregowe") : QStringLiteral("Serial ports"),
             ListSerialPorts(), none);
    addGroup(lang == 0 ? QStringLiteral("Urządzenia USB HID") : QStringLiteral("USB HID devices"),
             ListHidDevices(), none);
}
