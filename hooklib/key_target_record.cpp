// Writing and reading the shared record; see key_target_record.h. The installer's thread
// writes, hooked applications' threads read, in other processes: the sequence number, changed
// with full barriers, tells a reader whether what it copied is one whole record.
#include "hooklib/key_target_record.h"

#include <cstring>

namespace {

uint32_t loadSequence(const KeyTargetRecord* shared) {
    return __atomic_load_n(&shared->sequence, __ATOMIC_ACQUIRE);
}

// Odd from here on. A record taken over from an installer that ended in the middle of a
// rewrite is odd already and stays so until the rewrite ends.
uint32_t beginRewrite(KeyTargetRecord* shared) {
    const uint32_t rewriting = loadSequence(shared) | 1u;
    __atomic_store_n(&shared->sequence, rewriting, __ATOMIC_SEQ_CST);
    return rewriting;
}

void endRewrite(KeyTargetRecord* shared, uint32_t rewriting) {
    __atomic_store_n(&shared->sequence, rewriting + 1u, __ATOMIC_SEQ_CST);
}

constexpr int READ_ATTEMPTS = 4;

}  // namespace

void publishKeyTarget(KeyTargetRecord* shared, const KeyTargetRecord& fresh) {
    const uint32_t rewriting = beginRewrite(shared);
    __atomic_store_n(&shared->window, uint64_t{0}, __ATOMIC_SEQ_CST);
    shared->layout = KEY_TARGET_LAYOUT;
    shared->processId = fresh.processId;
    shared->threadId = fresh.threadId;
    shared->sessionId = fresh.sessionId;
    shared->folderLength = fresh.folderLength <= KEY_TARGET_FOLDER_UNITS ? fresh.folderLength : 0;
    std::memcpy(shared->installerFolder, fresh.installerFolder, sizeof(shared->installerFolder));
    __atomic_store_n(&shared->window, fresh.window, __ATOMIC_SEQ_CST);
    endRewrite(shared, rewriting);
}

void withdrawKeyTarget(KeyTargetRecord* shared) {
    const uint32_t rewriting = beginRewrite(shared);
    __atomic_store_n(&shared->window, uint64_t{0}, __ATOMIC_SEQ_CST);
    endRewrite(shared, rewriting);
}

std::optional<KeyTargetRecord> readKeyTarget(const KeyTargetRecord* shared) {
    for (int attempt = 0; attempt < READ_ATTEMPTS; ++attempt) {
        const uint32_t before = loadSequence(shared);
        if ((before & 1u) != 0) {
            continue;
        }
        KeyTargetRecord copy;
        std::memcpy(static_cast<void*>(&copy), shared, sizeof(copy));
        __atomic_thread_fence(__ATOMIC_ACQUIRE);
        if (loadSequence(shared) == before) {
            return copy;
        }
    }
    return std::nullopt;
}
