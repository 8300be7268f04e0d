#pragma once
// The application object: an exception that escapes an event handler is shown
// in an error box and the program goes on.

#include <QApplication>

class TApplication : public QApplication {
public:
    TApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

// Qt's own texts (standard buttons, file dialogs) in the interface language
// (0 Polish, 1 English): Polish installs Qt's Polish translation from the
// system's Qt translations, English removes it. Cheap when the language is
// the one already in use; without the translation Qt speaks English.
void UseQtTranslations(int language);

// Shows an exception's message the way the application does (an error box).
void ShowException(const QString &message);
// The message of the exception being handled (inside a catch block): the
// text of a std::exception, else empty. A settings file that could not be
// saved and a serial port error are told in the interface language, with the
// system's reason.
QString CurrentExceptionMessage();

class ECommError;
// A serial port error as the user reads it, in `language` (0 Polish, 1 English).
QString CommErrorMessage(const ECommError &error, int language);
