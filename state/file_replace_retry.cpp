// Whether a refused file step is tried again. Plain rules; any thread.
#include "state/file_replace_retry.h"

namespace {

bool heldByAnotherProgram(FileStep step, uint32_t error) {
    if (error == FILE_ERROR_SHARING_VIOLATION || error == FILE_ERROR_LOCK_VIOLATION) {
        return true;
    }
    // A file that another program has open refuses to be replaced with "access denied", even
    // when it is shared for deletion. Reading is refused that way only for want of rights.
    return step == FileStep::Replace && error == FILE_ERROR_ACCESS_DENIED;
}

}  // namespace

int32_t fileRetryDelayMs(FileStep step, uint32_t error, int attemptsMade) {
    if (!heldByAnotherProgram(step, error) || attemptsMade < 1 ||
        attemptsMade >= FILE_STEP_ATTEMPTS) {
        return -1;
    }
    // 50, 100, 200, 400 ms: under a second in all, as a scanner's look at a small file takes.
    return 50 << (attemptsMade - 1);
}
