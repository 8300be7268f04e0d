/*
 * Implements Prompts with Qt message boxes and file dialogs. The implementation in force lives in
 * a function-local static that installPrompts swaps; installing null puts a new DialogPrompts
 * there, so prompts() always has one.
 */
#include "platform/Prompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace {

class DialogPrompts final : public Prompts {
public:
    Prompt::Button ask(QWidget *parent, Prompt::Kind kind, const QString &text, int buttons,
                       Prompt::Button defaultButton, const std::optional<QString> &title) override
    {
        QMessageBox box(parent);
        switch (kind) {
        case Prompt::Kind::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case Prompt::Kind::Warning:
            box.setIcon(QMessageBox::Warning);
            break;
        case Prompt::Kind::Error:
            box.setIcon(QMessageBox::Critical);
            break;
        case Prompt::Kind::Confirmation:
            box.setIcon(QMessageBox::Question);
            break;
        }
        box.setWindowTitle(title.value_or(QApplication::applicationName()));
        // Plain text, so that any markup in a message shows as written.
        box.setTextFormat(Qt::PlainText);
        box.setText(text);
        // One table maps the program's buttons to Qt's and back, both for the buttons offered and
        // for the answer.
        static const struct {
            Prompt::Button ours;
            QMessageBox::StandardButton qt;
        } map[] = {
            {Prompt::Yes, QMessageBox::Yes},       {Prompt::No, QMessageBox::No},
            {Prompt::Ok, QMessageBox::Ok},         {Prompt::Cancel, QMessageBox::Cancel},
            {Prompt::Retry, QMessageBox::Retry},   {Prompt::Abort, QMessageBox::Abort},
            {Prompt::Ignore, QMessageBox::Ignore},
        };
        QMessageBox::StandardButtons qtButtons;
        for (const auto &m : map)
            if (buttons & m.ours)
                qtButtons |= m.qt;
        // An empty set of buttons still gets an Ok button, so the box can be closed.
        if (!qtButtons)
            qtButtons = QMessageBox::Ok;
        box.setStandardButtons(qtButtons);
        // A default that is not among the offered buttons is ignored.
        for (const auto &m : map)
            if (defaultButton == m.ours && (buttons & m.ours))
                box.setDefaultButton(m.qt);
        // An answer that matches no table entry falls through to the rules below.
        const int result = box.exec();
        for (const auto &m : map)
            if (result == m.qt)
                return m.ours;
        if (buttons & Prompt::Cancel)
            return Prompt::Cancel;
        if (buttons & Prompt::No)
            return Prompt::No;
        // buttons & -buttons keeps the lowest set bit: Yes|Retry is 2|16 = 18, which gives Yes
        // (2); no buttons gives Ok.
        return static_cast<Prompt::Button>(buttons ? (buttons & -buttons) : Prompt::Ok);
    }

    QString chooseOpenFile(QWidget *parent, const QString &title, const QString &folder,
                           const QString &filter) override
    {
        return QFileDialog::getOpenFileName(parent, title, folder, filter);
    }

    QString chooseSaveFile(QWidget *parent, const QString &title, const QString &fileName,
                           const QString &filter) override
    {
        // The commands ask about replacing a file themselves, in their own words.
        return QFileDialog::getSaveFileName(parent, title, fileName, filter, nullptr,
                                            QFileDialog::DontConfirmOverwrite);
    }
};

std::unique_ptr<Prompts> &current()
{
    static std::unique_ptr<Prompts> p = std::make_unique<DialogPrompts>();
    return p;
}

} // namespace

Prompts &prompts()
{
    return *current();
}

std::unique_ptr<Prompts> installPrompts(std::unique_ptr<Prompts> p)
{
    // Null gives new Qt dialogs, so that prompts() never dereferences an empty pointer.
    if (!p)
        p = std::make_unique<DialogPrompts>();
    current().swap(p);
    return p;
}
