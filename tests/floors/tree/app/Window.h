#pragma once
#include "records/Clean.h"
