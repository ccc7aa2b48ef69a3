// Must not compile: the lowest GUI layer sees none above it.
#include "gui/pages/FormPage.h"
