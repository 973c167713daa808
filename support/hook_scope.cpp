// The per-thread hook-callback marker. Any thread.
#include "support/hook_scope.h"

namespace {

thread_local bool inHook = false;

}  // namespace

HookCallbackScope::HookCallbackScope() : outer_(inHook) {
    inHook = true;
}

HookCallbackScope::~HookCallbackScope() {
    inHook = outer_;
}

bool insideHookCallback() {
    return inHook;
}
