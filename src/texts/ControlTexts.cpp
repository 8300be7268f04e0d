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
    auto *widget = qobject_cast<QWidget *>(control);
    switch (property) {
    case TextProperty::Caption:
        if (auto *a = qobject_cast<QAction *>(control))
            a->setText(text);
        else if (auto *m = qobject_cast<QMenu *>(control))
            m->setTitle(text);
        else if (auto *b = qobject_cast<QAbstractButton *>(control))
            b->setText(text);
        else if (auto *l = qobject_cast<QLabel *>(control))
            l->setText(text);
        else if (auto *g = qobject_cast<QGroupBox *>(control))
            g->setTitle(text);
        else if (widget && widget->isWindow())
            widget->setWindowTitle(text);
        else if (control)
            control->setProperty("text", text);
        break;
    case TextProperty::Hint:
        if (auto *a = qobject_cast<QAction *>(control)) {
            a->setToolTip(text);
        } else if (widget) {
            widget->setToolTip(text);
            auto *b = qobject_cast<QAbstractButton *>(control);
            if (b && b->text().isEmpty())
                b->setAccessibleName(text);
        }
        break;
    case TextProperty::Text:
        if (auto *t = qobject_cast<QTextEdit *>(control))
            t->setPlainText(text);
        else if (auto *p = qobject_cast<QPlainTextEdit *>(control))
            p->setPlainText(text);
        else if (auto *l = qobject_cast<QLabel *>(control))
            l->setText(text);
        else if (auto *e = qobject_cast<QLineEdit *>(control))
            e->setText(text);
        break;
    case TextProperty::PageCaption:
        if (auto *t = qobject_cast<QTabWidget *>(control)) {
            if (index >= 0 && index < t->count())
                t->setTabText(index, text);
        } else if (auto *box = qobject_cast<QToolBox *>(control)) {
            if (index >= 0 && index < box->count())
                box->setItemText(index, text);
        }
        break;
    case TextProperty::MenuItem:
        if (auto *m = qobject_cast<QMenu *>(control)) {
            const QList<QAction *> items = m->actions();
            if (index >= 0 && index < items.size())
                items[index]->setText(text);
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
