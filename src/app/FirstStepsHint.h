#pragma once
// The line on the empty weld-report page that says what to do next: connect
// to a welder or open a file; once a welder is connected, download its welds
// or open a file. It shows while none of the page's views (the weld tables,
// the text view) is shown, and hides itself as soon as one is.

#include <QLabel>
#include <QList>

class FirstStepsHint final : public QLabel {
    Q_OBJECT
public:
    // Watches `views`; the hint takes the views' parent's layout place the
    // caller gives it.
    FirstStepsHint(const QList<QWidget *> &views, QWidget *parent);
    // The line in `language`; with a welder connected it names the menu
    // item `downloadItem` (its caption as the menu shows it).
    void applyLanguage(int language, bool welderConnected, const QString &downloadItem);

signals:
    // One of the watched views was shown or hidden.
    void shownViewsChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void follow();
    QList<QWidget *> views_;
};
