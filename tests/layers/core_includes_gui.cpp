// Must not compile: the core sees no GUI header.
#include "shell/Application.h"
