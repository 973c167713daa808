// Driver verbs: a private copy of the programs for one scenario.
#include "tests/driver/driver.h"

namespace driver {

std::wstring prepareProgramCopy(const std::wstring& scenario, bool withService) {
    const std::wstring bin = folderOfThisProgram();
    const std::wstring folder = scratchFolder(scenario);
    copyInto(bin + L"\\Corvane.exe", folder);
    copyInto(bin + L"\\CorvaneHelper.dll", folder);
    if (withService) {
        copyInto(bin + L"\\CVN_LauncherService.exe", folder);
    }
    return folder + L"\\Corvane.exe";
}

HANDLE holdInstanceMutex() {
    return CreateMutexA(nullptr, TRUE, "com_larkspur_corvane");
}

}  // namespace driver
