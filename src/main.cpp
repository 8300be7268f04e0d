#include "app/Mainform.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("SolvarenkoX"));
    TMForm form;
    form.showMaximized();
    app.exec();
    return 0;
}
