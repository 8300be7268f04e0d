#include "../app/Window.h"
