#pragma once
// A page that reaches into the main window's folder.
#include "app/Window.h"
