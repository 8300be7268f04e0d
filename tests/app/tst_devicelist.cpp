/*
 * Checks the serial port listing and the device window. The port listing reads a temporary folder
 * laid out with one subfolder per tty name, plus links in the settings folder's ports subfolder. A
 * name with a device subfolder and no type file, or a nonzero type, is listed as a /dev path. A
 * link is listed with its name and target. The window shows the ports in a tree with two top-level
 * groups.
 */
#include "dialogs/DeviceList.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

class TestDeviceList : public QObject {
    Q_OBJECT

private slots:
    void serialPorts()
    {
        QTemporaryDir sys;
        // Makes one entry: its folder, a device subfolder when `device` is set, and a type file
        // only when `type` is given, since a null array means no file.
        auto entry = [&](const QString &name, bool device, const QByteArray &type = {}) {
            QDir(sys.path()).mkpath(name + (device ? QStringLiteral("/device") : QString()));
            if (!type.isNull()) {
                QFile f(sys.filePath(name + QStringLiteral("/type")));
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write(type);
            }
        };
        entry(QStringLiteral("ttyUSB0"), true);
        entry(QStringLiteral("ttyACM1"), true);
        // No device subfolder, so it must not appear.
        entry(QStringLiteral("ttyACM2"), false); // gone
        entry(QStringLiteral("ttyS0"), true, "4\n");
        // Type 0 keeps it out of the list even with a device subfolder.
        entry(QStringLiteral("ttyS1"), true, "0\n"); // listed by the kernel, no UART
        entry(QStringLiteral("tty5"), true);
        const QString ports = Paths::settingsFolder() + QStringLiteral("/ports");
        QDir().mkpath(ports);
        QFile::remove(ports + QStringLiteral("/COM3"));
        // The link's name and target come out as "COM3 -> /dev/pts/9", ahead of the /dev ports.
        QVERIFY(QFile::link(QStringLiteral("/dev/pts/9"), ports + QStringLiteral("/COM3")));

        // ttyACM2, ttyS1 and tty5 are absent.
        QCOMPARE(ListSerialPorts(sys.path()),
                 QStringList({"COM3 -> /dev/pts/9", "/dev/ttyACM1", "/dev/ttyS0", "/dev/ttyUSB0"}));
    }

    void windowListsBothKinds()
    {
        TDeviceList list;
        auto *tree = list.findChild<QTreeWidget *>();
        QVERIFY(tree);
        QCOMPARE(tree->topLevelItemCount(), 2);
        // Each group holds at least one device.
        QVERIFY(tree->topLevelItem(0)->childCount() >= 1);
        QVERIFY(tree->topLevelItem(1)->childCount() >= 1);
    }
};

QTEST_MAIN(TestDeviceList)
#include "tst_devicelist.moc"
