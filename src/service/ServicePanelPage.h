#pragma once
// The base of the service panel's pages. A page is one tab of the panel: it
// owns its form, handlers, timers and state, and reaches the welder, the log
// and the panel only through its ServicePanelContext.

#include "service/ServicePanelContext.h"

#include <QList>
#include <QWidget>

class QKeyEvent;
class QLineEdit;

class ServicePanelPage : public QWidget {
    Q_OBJECT
public:
    explicit ServicePanelPage(ServicePanelContext &context, QWidget *parent = nullptr);

    // The user made this page the current one while the panel is shown.
    virtual void pageShown() {}
    // The weld selected in the main window's table (its number as shown).
    virtual void selectedWeldChanged(const QString &weldNumber) { Q_UNUSED(weldNumber); }
    // What the panel disables while an exchange runs: the whole page, unless
    // a control of it must stay usable (a stop).
    virtual QList<QObject *> lockedWhileBusy() { return {this}; }
    // The panel was shown, or closed: what a page repeats runs only while
    // the panel is shown.
    virtual void panelOpened() {}
    virtual void panelClosed() {}
    // The link to the welder failed or a welder search starts.
    virtual void welderLinkLost() {}
    // What the page has the welder send on its own right now, and ending it
    // (the page's stop).
    virtual WelderActivity welderActivity() const { return WelderActivity::None; }
    virtual void stopWelderActivity() {}
    // What of it goes on once the panel has closed (the page's repeated
    // work ends with the panel).
    virtual WelderActivity welderActivityOnceClosed() const { return welderActivity(); }

protected:
    ServicePanelContext &context() const { return context_; }

    // The texts of `edits` as the welder will take them: false (with the
    // message shown and the edit focused) at the first that can't be sent.
    bool EntriesFit(const QList<QLineEdit *> &edits, int limit);
    // Lets only the characters the welder can show be typed into `edits`.
    void filterTextKeys(const QList<QLineEdit *> &edits);
    // The key filter of the text edits: true when the key was replaced.
    // Editing keys and shortcuts pass; only characters are filtered.
    bool Edit6KeyPress(QLineEdit *edit, QKeyEvent *event);
    // Text that came in other than by typing (pasted, dropped): each
    // character the welder can't take becomes a blank, with the message.
    void FilterPastedText(QLineEdit *edit);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ServicePanelContext &context_;
    QList<QLineEdit *> filtered_;
};
