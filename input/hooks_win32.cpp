// Installing and removing the low-level and WinEvent hooks (placeholder until the hooks land).
#include "engine/corvane.h"

void Corvane::InstallHooks() {}
void Corvane::UninstallHooks() {}
