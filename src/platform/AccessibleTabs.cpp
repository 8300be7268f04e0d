/*
 * Gives marked tab bars an accessible interface that lists only the tabs currently shown, followed
 * by the bar's direct tool-button children; unmarked bars keep Qt's default interface. Each tab
 * interface is looked up by its index and reads everything live from the bar, so a cached one
 * stays correct when tabs move or change. Tab interfaces are registered with QAccessible on first
 * request, cached by index in the bar's interface, and deleted with it.
 */
#include "platform/AccessibleTabs.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QTabBar>
#include <QToolButton>

namespace {

const char MarkProperty[] = "accessibleTabsShownOnly";

// The loop drops the '&' at i and then steps past the character that slid into its place, so a
// doubled '&' keeps one: "Save &&Quit" gives "Save &Quit" and "&File" gives "File".
QString withoutMnemonics(QString text)
{
    // "&&" stands for one "&"; a lone "&" marks the mnemonic.
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == QLatin1Char('&'))
            text.remove(i, 1);
    return text;
}

QString tabName(const QTabBar *bar, int index)
{
    const QString name = bar->accessibleTabName(index);
    return name.isEmpty() ? withoutMnemonics(bar->tabText(index)) : name;
}

// One tab of the bar, by its index.
class AccessibleTab final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // Only the index is stored, so this interface stands for whatever tab sits at that index when
    // asked; the QPointer lets every query see a deleted bar as invalid instead of touching freed
    // memory.
    AccessibleTab(QTabBar *bar, int index) : bar_(bar), index_(index) {}

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface
                   ? static_cast<QAccessibleActionInterface *>(this)
                   : nullptr;
    }
    QObject *object() const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    bool isValid() const override { return bar_ && index_ < bar_->count(); }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        if (QAccessibleInterface *p = parent())
            s = p->state();
        // The state starts as the bar's own. Focus and selection are then narrowed to the current
        // tab, and the tab's own hidden or disabled flag is added to the bar's.
        s.focused = s.focused && index_ == bar_->currentIndex();
        s.selectable = true;
        s.selected = index_ == bar_->currentIndex();
        s.invisible = s.invisible || !bar_->isTabVisible(index_);
        s.disabled = s.disabled || !bar_->isTabEnabled(index_);
        return s;
    }
    QRect rect() const override
    {
        if (!isValid() || !bar_->isTabVisible(index_))
            return {};
        const QRect r = bar_->tabRect(index_);
        // tabRect is in the bar's coordinates; accessibility clients expect screen coordinates.
        return QRect(bar_->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(bar_.data());
    }
    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        switch (t) {
        case QAccessible::Name:
            return tabName(bar_, index_);
        case QAccessible::Description:
            return bar_->tabToolTip(index_);
        case QAccessible::Help:
            return bar_->tabWhatsThis(index_);
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString &) override {}

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &name) override
    {
        // Pressing a disabled tab does nothing, so a tab the user cannot click cannot be activated
        // this way either.
        if (isValid() && name == pressAction() && bar_->isTabEnabled(index_))
            bar_->setCurrentIndex(index_);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

    int index() const { return index_; }

private:
    QPointer<QTabBar> bar_;
    int index_;
};

// The bar: its tabs that show, then its scroll buttons.
class AccessibleShownTabs final : public QAccessibleWidget {
public:
    explicit AccessibleShownTabs(QTabBar *bar) : QAccessibleWidget(bar, QAccessible::PageTabList) {}
    ~AccessibleShownTabs() override
    {
        for (const QAccessible::Id id : std::as_const(tabs_))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return int(shownTabs().size() + scrollButtons().size()); }
    // Children are the shown tabs, then the scroll buttons. With four tabs and tab 1 hidden, shown
    // is [0, 2, 3]: child(1) is tab 2 and child(3) is the first scroll button.
    QAccessibleInterface *child(int index) const override
    {
        const QList<int> shown = shownTabs();
        if (index < 0)
            return nullptr;
        if (index < shown.size())
            return tab(shown[index]);
        const QList<QToolButton *> buttons = scrollButtons();
        index -= int(shown.size());
        return index < buttons.size() ? QAccessible::queryAccessibleInterface(buttons[index])
                                      : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child)
            return -1;
        const QList<int> shown = shownTabs();
        // Tab interfaces have no object, so they are recognised by role and parent; the scroll
        // buttons are matched through their widget instead.
        if (child->role() == QAccessible::PageTab && child->parent() == this)
            return int(shown.indexOf(static_cast<const AccessibleTab *>(child)->index()));
        const qsizetype button =
            scrollButtons().indexOf(qobject_cast<QToolButton *>(child->object()));
        return button < 0 ? -1 : int(shown.size() + button);
    }
    QAccessibleInterface *focusChild() const override
    {
        const int current = bar()->currentIndex();
        return current >= 0 && bar()->isTabVisible(current) && bar()->hasFocus() ? tab(current)
                                                                                 : nullptr;
    }
    QString text(QAccessible::Text t) const override
    {
        const int current = bar()->currentIndex();
        if (t == QAccessible::Name && current >= 0)
            return tabName(bar(), current);
        return QAccessibleWidget::text(t);
    }

private:
    QTabBar *bar() const { return static_cast<QTabBar *>(widget()); }
    QList<int> shownTabs() const
    {
        QList<int> shown;
        for (int k = 0; k < bar()->count(); ++k)
            if (bar()->isTabVisible(k))
                shown.append(k);
        return shown;
    }
    QList<QToolButton *> scrollButtons() const
    {
        return bar()->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly);
    }
    // A missing entry reads as zero, so a new interface is made and registered, and QAccessible
    // then owns it until the destructor deletes it by id. Reusing the id keeps one interface per
    // index, so clients get the same object on repeated queries.
    QAccessibleInterface *tab(int index) const
    {
        if (const QAccessible::Id id = tabs_.value(index))
            return QAccessible::accessibleInterface(id);
        auto *t = new AccessibleTab(bar(), index);
        tabs_.insert(index, QAccessible::registerAccessibleInterface(t));
        return t;
    }

    mutable QHash<int, QAccessible::Id> tabs_;
};

QAccessibleInterface *shownTabsFactory(const QString &className, QObject *object)
{
    // Only bars carrying the mark get this interface; returning null leaves every other widget to
    // Qt's own factories.
    if (className == QLatin1String("QTabBar") && object && object->property(MarkProperty).toBool())
        return new AccessibleShownTabs(static_cast<QTabBar *>(object));
    return nullptr;
}

} // namespace

void LeaveHiddenTabsOut(QTabBar *bar)
{
    // The static initialiser makes the factory install only once however many bars are marked. The
    // mark must be set before Qt first builds and caches the bar's interface.
    static const bool installed = (QAccessible::installFactory(shownTabsFactory), true);
    Q_UNUSED(installed);
    bar->setProperty(MarkProperty, true);
}
