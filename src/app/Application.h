#pragma once
// The application object: an exception that escapes an event handler is shown
// in an error box and the program goes on.

#include <QApplication>

class TApplication : public QApplication {
public:
    TApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

// Shows an exception's message the way the application does (an error box).
void ShowException(const QString &message);
// The message of the exception being handled (inside a catch block): the
// text of a std::exception, else empty.
QString CurrentExceptionMessage();
