// Must not compile: the core sees no GUI header.
#include "gui/app/Application.h"
