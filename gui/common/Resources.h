#pragma once

// Registers the icons, the wizard's pictures and the welcome page template: they live in a
// static library, whose resources Qt does not register by itself. Calling it again does no harm.
void InitResources();
