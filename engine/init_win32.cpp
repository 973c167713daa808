// Corvane::Init: turns the process that won the start-up gate into the running engine.
// Main thread.
#include "engine/corvane.h"
#include "support/utils.h"

void Corvane::Init() {
    const std::wstring executable = GetExecutablePath();
    programFolder = std::filesystem::path(executable).parent_path();
}
