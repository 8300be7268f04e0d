#include "ScriptedPrompts.h"

Prompt::Button ScriptedPrompts::ask(QWidget *, Prompt::Kind kind, const QString &text, int buttons,
                                    Prompt::Button defaultButton,
                                    const std::optional<QString> &title)
{
    asked.append(
        {kind, text, buttons, defaultButton, title.has_value(), title.value_or(QString())});
    if (!answers.empty()) {
        const Prompt::Button a = answers.front();
        answers.pop_front();
        return a;
    }
    if (buttons & fallback)
        return fallback;
    // Lowest offered button: buttons & -buttons keeps only the lowest set bit, so a mask of 0b0110
    // gives 0b0010; a question with no buttons at all gets Ok.
    return static_cast<Prompt::Button>(buttons ? (buttons & -buttons) : Prompt::Ok);
}

QString ScriptedPrompts::chooseOpenFile(QWidget *, const QString &title, const QString &,
                                        const QString &)
{
    fileTitles << title;
    if (files.empty())
        return {};
    QString f = files.front();
    files.pop_front();
    return f;
}

QString ScriptedPrompts::chooseSaveFile(QWidget *, const QString &title, const QString &fileName,
                                        const QString &)
{
    proposedNames << fileName;
    return chooseOpenFile(nullptr, title, {}, {});
}

std::unique_ptr<ScriptedPrompts::Guard> ScriptedPrompts::install(ScriptedPrompts *&out)
{
    auto p = std::make_unique<ScriptedPrompts>();
    out = p.get();
    return std::make_unique<Guard>(installPrompts(std::move(p)));
}
