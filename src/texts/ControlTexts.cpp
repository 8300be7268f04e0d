// Putting the screen texts into the windows' controls.

#include "texts/ControlTexts.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBox>

namespace {
const int *uiLanguageSource = nullptr;
}

void SetUiLanguageSource(const int *language)
{
    uiLanguageSource = language;
}

const int *UiLanguageSource()
{
    return uiLanguageSource;
}

int currentUiLanguage()
{
    return uiLanguageSource ? *uiLanguageSource : 0;
}

QString uiText(const TextPair &pair)
{
    return pair.text(currentUiLanguage());
}

namespace {

QObject *findIn(QObject *parent, const QString &name)
{
    for (QObject *child : parent->children()) {
        if (child->objectName() == name)
            return child;
    }
    for (QObject *child : parent->children()) {
        // Other windows (dialogs, pop-ups) keep their own controls.
        auto *w = qobject_cast<QWidget *>(child);
        if (w && w->isWindow())
            continue;
        if (QObject *found = findIn(child, name))
            return found;
    }
    return nullptr;
}

} // namespace

QObject *FindControl(QWidget *root, const QString &name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    return findIn(root, name);
}

QWidget *FindWindow(const QString &name)
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows)
        if (w->objectName() == name)
            return w;
    return nullptr;
}

void SetControlText(QObject *control, TextProperty property, int index, const QString &text)
{
    // Texts are put in again at every refresh of a window: a control whose text
    // is already this one is left alone, so that nothing is laid out or
    // painted again for it.
    const auto put = [&text](auto *target, auto get, auto set) {
        if ((target->*get)() != text)
            (target->*set)(text);
    };
    auto *widget = qobject_cast<QWidget *>(control);
    switch (property) {
    case TextProperty::Caption:
        if (auto *a = qobject_cast<QAction *>(control))
            put(a, &QAction::text, &QAction::setText);
        else if (auto *m = qobject_cast<QMenu *>(control))
            put(m, &QMenu::title, &QMenu::setTitle);
        else if (auto *b = qobject_cast<QAbstractButton *>(control))
            put(b, &QAbstractButton::text, &QAbstractButton::setText);
        else if (auto *l = qobject_cast<QLabel *>(control))
            put(l, &QLabel::text, &QLabel::setText);
        else if (auto *g = qobject_cast<QGroupBox *>(control))
            put(g, &QGroupBox::title, &QGroupBox::setTitle);
        else if (widget && widget->isWindow())
            put(widget, &QWidget::windowTitle, &QWidget::setWindowTitle);
        else if (control && control->property("text") != QVariant(text))
            control->setProperty("text", text);
        break;
    case TextProperty::Hint:
        if (auto *a = qobject_cast<QAction *>(control)) {
            put(a, &QAction::toolTip, &QAction::setToolTip);
        } else if (widget) {
            put(widget, &QWidget::toolTip, &QWidget::setToolTip);
            auto *b = qobject_cast<QAbstractButton *>(control);
            if (b && b->text().isEmpty())
                put(b, &QWidget::accessibleName, &QWidget::setAccessibleName);
        }
        break;
    case TextProperty::Text:
        if (auto *t = qobject_cast<QTextEdit *>(control))
            put(t, &QTextEdit::toPlainText, &QTextEdit::setPlainText);
        else if (auto *p = qobject_cast<QPlainTextEdit *>(control))
            put(p, &QPlainTextEdit::toPlainText, &QPlainTextEdit::setPlainText);
        else if (auto *l = qobject_cast<QLabel *>(control))
            put(l, &QLabel::text, &QLabel::setText);
        else if (auto *e = qobject_cast<QLineEdit *>(control))
            put(e, &QLineEdit::text, &QLineEdit::setText);
        break;
    case TextProperty::PageCaption:
        if (auto *t = qobject_cast<QTabWidget *>(control)) {
            if (index >= 0 && index < t->count() && t->tabText(index) != text)
                t->setTabText(index, text);
        } else if (auto *box = qobject_cast<QToolBox *>(control)) {
            if (index >= 0 && index < box->count() && box->itemText(index) != text)
                box->setItemText(index, text);
        }
        break;
    case TextProperty::MenuItem:
        if (auto *m = qobject_cast<QMenu *>(control)) {
            const QList<QAction *> items = m->actions();
            if (index >= 0 && index < items.size())
                put(items[index], &QAction::text, &QAction::setText);
        }
        break;
    }
}

void ApplyControlTexts(QWidget *root, const ControlText *table, std::size_t count, int language)
{
    if (!root)
        return;
    for (std::size_t i = 0; i < count; ++i) {
        const ControlText &t = table[i];
        if (QObject *c = FindControl(root, QString::fromLatin1(t.name)))
            SetControlText(c, t.property, t.index, t.text.text(language));
    }
}
