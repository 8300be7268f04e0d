// Putting the screen texts into the windows' controls.

#include "texts/ControlTexts.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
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

// Visits the objects of `parent`'s window in the order a search by name takes
// them: its children, then each child's own in turn, never entering another
// window (dialogs, pop-ups keep their own controls). Ends when `visit` says
// it has what it looked for.
template <typename Visit> bool visitControls(QObject *parent, Visit &visit)
{
    const QObjectList &children = parent->children();
    for (QObject *child : children)
        if (visit(child))
            return true;
    for (QObject *child : children) {
        auto *w = qobject_cast<QWidget *>(child);
        if (w && w->isWindow())
            continue;
        if (visitControls(child, visit))
            return true;
    }
    return false;
}

} // namespace

QObject *FindControl(QWidget *root, const QString &name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    QObject *found = nullptr;
    auto match = [&](QObject *o) {
        if (o->objectName() != name)
            return false;
        found = o;
        return true;
    };
    visitControls(root, match);
    return found;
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
    // One walk of the window finds the controls of every name of the table,
    // each the one FindControl gives: a window is not searched again for
    // each of its texts.
    QHash<QString, QPointer<QObject>> controls;
    controls.reserve(qsizetype(count));
    for (std::size_t i = 0; i < count; ++i)
        controls.insert(QString::fromLatin1(table[i].name), nullptr);
    qsizetype missing = controls.size();
    auto take = [&](QObject *o) {
        const auto it = controls.find(o->objectName());
        if (it != controls.end() && !*it) {
            *it = o;
            --missing;
        }
        return missing == 0;
    };
    if (!take(root))
        visitControls(root, take);
    for (std::size_t i = 0; i < count; ++i) {
        const ControlText &t = table[i];
        if (QObject *c = controls.value(QString::fromLatin1(t.name)))
            SetControlText(c, t.property, t.index, t.text.text(language));
    }
}
