#pragma once
// Puts the screen texts into the windows' controls, by the controls' names.

#include "texts/Tekstyekranowe.h"

#include <cstddef>

class QObject;
class QWidget;

// The pair's text in the main window's current language (Polish before the
// main window exists).
QString uiText(const TextPair &pair);
// The main window's language, 0 before it exists.
int currentUiLanguage();
// Where the language is kept (the main window's UiLanguage, named by the
// main window while it exists; null: Polish).
void SetUiLanguageSource(const int *language);
const int *UiLanguageSource();

// Puts the texts of `table` in `language` into the controls under `root` that
// carry their names (and into `root` itself when it is named so). Controls
// that don't exist are skipped.
void ApplyControlTexts(QWidget *root, const ControlText *table, std::size_t count, int language);
template <std::size_t N>
inline void ApplyControlTexts(QWidget *root, const std::array<ControlText, N> &table, int language)
{
    ApplyControlTexts(root, table.data(), N, language);
}

// Sets one text property of a control (see TextProperty).
void SetControlText(QObject *control, TextProperty property, int index, const QString &text);

// A control of `root`'s window by objectName: `root` itself, its children,
// grandchildren and so on, without looking into other windows.
QObject *FindControl(QWidget *root, const QString &name);
// A window of the program by objectName, or null.
QWidget *FindWindow(const QString &name);
