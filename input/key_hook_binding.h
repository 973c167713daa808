// Installing and removing the keyboard-hook library's hook, keeping dllKeyHookInstalled in step.
// Called from the keyboard-input, configuration and main threads.
#pragma once

void installDllKeyHook();
void uninstallDllKeyHook();
