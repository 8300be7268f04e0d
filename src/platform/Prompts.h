#pragma once
// Modal questions and file choices go through this seam, so that tests can
// answer them without a person. The program installs the Qt dialogs; a test
// installs a scripted stand-in (tests/support/ScriptedPrompts.h).

#include "platform/Prompt.h"

#include <QString>
#include <memory>
#include <optional>

class QWidget;

class Prompts {
public:
    virtual ~Prompts() = default;

    // A modal message box; returns the button pressed (one of `buttons`).
    // Closing the box without a button gives Cancel when offered, else No,
    // else the only button. `defaultButton` is the one Enter presses (for a
    // question whose Yes changes the welder, No). The box's title is `title`
    // when given (empty is an empty title), else the program's name.
    virtual Prompt::Button ask(QWidget *parent, Prompt::Kind kind, const QString &text, int buttons,
                               Prompt::Button defaultButton = Prompt::NoButton,
                               const std::optional<QString> &title = std::nullopt) = 0;

    // File dialogs; an empty result means the user cancelled.
    virtual QString chooseOpenFile(QWidget *parent, const QString &title, const QString &folder,
                                   const QString &filter) = 0;
    virtual QString chooseSaveFile(QWidget *parent, const QString &title, const QString &fileName,
                                   const QString &filter) = 0;
};

// The prompts in force. Never null: until something is installed the Qt
// dialogs are used.
Prompts &prompts();

// Installs `p` and returns the previous one (so a test can put it back).
std::unique_ptr<Prompts> installPrompts(std::unique_ptr<Prompts> p);

// Shorthands.
inline Prompt::Button askQuestion(QWidget *parent, const QString &text, int buttons,
                                  Prompt::Button defaultButton = Prompt::NoButton)
{
    return prompts().ask(parent, Prompt::Kind::Confirmation, text, buttons, defaultButton);
}
inline void showInformation(QWidget *parent, const QString &text)
{
    prompts().ask(parent, Prompt::Kind::Information, text, Prompt::Ok);
}
inline void showWarning(QWidget *parent, const QString &text)
{
    prompts().ask(parent, Prompt::Kind::Warning, text, Prompt::Ok);
}
inline void showError(QWidget *parent, const QString &text)
{
    prompts().ask(parent, Prompt::Kind::Error, text, Prompt::Ok);
}
