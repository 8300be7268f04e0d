#pragma once
// A long report step (a text report written over a large table, the welding
// protocol built or exported) with the progress window up: the window shows
// what runs and how far it is, the windows repaint between the pieces of the
// work, and the window's cancel, or closing it, asks the work to stop. The
// window is modal meanwhile, so nothing else starts.

#include "platform/ReportEngine.h"

#include <QElapsedTimer>
#include <QPointer>

class QProgressBar;
class TFPobieranieDanych;
struct TextPair;

class ReportProgressWindow final : public ReportProgress {
public:
    // Shows the progress window with `activity`; the steps go to `bar` (the
    // main window's progress bar).
    ReportProgressWindow(QProgressBar *bar, const TextPair &activity);
    // Closes the window when this opened it.
    ~ReportProgressWindow() override;
    ReportProgressWindow(const ReportProgressWindow &) = delete;
    ReportProgressWindow &operator=(const ReportProgressWindow &) = delete;

    // The progress window exists (the program has one): without it there is
    // no cancel to offer.
    static bool available();

    bool goOn(int done, int total) override;
    // The windows run (while a last step that can't stop runs aside).
    void meanwhile();

private:
    QProgressBar *bar_;
    QPointer<TFPobieranieDanych> shown_;
    bool opened_ = false;
    bool stopped_ = false;
    QElapsedTimer sinceLook_;
};
