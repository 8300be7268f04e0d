#pragma once
// Tab bars whose hidden tabs the accessibility interface does not see.
//
// A hidden tab of a QTabBar is still one of its accessible children, with the
// bar's own state: a screen reader announces it as a showing, enabled tab.
// A bar handed to LeaveHiddenTabsOut reports only the tabs it shows (and its
// scroll buttons); a hidden one is left out until it shows again.

class QTabBar;

// Call before the bar is first shown.
void LeaveHiddenTabsOut(QTabBar *bar);
