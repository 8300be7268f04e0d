#pragma once
// Answers the program's modal questions and file dialogs from a script, and
// records what was asked. Install it with ScriptedPrompts::install(); the
// returned guard puts the previous prompts back.

#include "platform/Prompts.h"

#include <QStringList>
#include <deque>

class ScriptedPrompts final : public Prompts {
public:
    struct Asked {
        Prompt::Kind kind;
        QString text;
        int buttons;
        Prompt::Button defaultButton = Prompt::NoButton;
        bool titled = false; // a title of its own (else the program's name) ...
        QString title;       // ... which is this
    };

    // Answers given in order; when the script runs out, questions get
    // `fallback` if offered, else the first offered button.
    std::deque<Prompt::Button> answers;
    Prompt::Button fallback = Prompt::Cancel;
    std::deque<QString> files; // answers for the file dialogs; empty = cancelled
    QList<Asked> asked;
    QStringList fileTitles;
    QStringList proposedNames; // the names the save dialogs offered

    Prompt::Button ask(QWidget *, Prompt::Kind kind, const QString &text, int buttons,
                       Prompt::Button defaultButton, const std::optional<QString> &title) override;
    QString chooseOpenFile(QWidget *, const QString &title, const QString &,
                           const QString &) override;
    QString chooseSaveFile(QWidget *, const QString &title, const QString &,
                           const QString &) override;

    class Guard {
    public:
        explicit Guard(std::unique_ptr<Prompts> previous) : previous_(std::move(previous)) {}
        ~Guard() { installPrompts(std::move(previous_)); }
        Guard(const Guard &) = delete;
        Guard &operator=(const Guard &) = delete;

    private:
        std::unique_ptr<Prompts> previous_;
    };

    // Installs a new ScriptedPrompts; `out` points at it while the guard lives.
    [[nodiscard]] static std::unique_ptr<Guard> install(ScriptedPrompts *&out);
};
