// Must not compile: the middle GUI layers build on gui/common alone, not on one another.
#include "gui/workspace/DlgLeftTree.h"
