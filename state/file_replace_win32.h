// Replacing a file's whole content so that a failed or killed write never loses the old file,
// and file steps tried again while another program holds the file for a moment. Any thread.
#pragma once

#include <functional>
#include <string>

#include "state/file_replace_retry.h"

// Runs attempt (true when it succeeded, else the thread's last error says why) again, after a
// wait, while the refusal is one another program's brief hold causes; true when it succeeded.
bool retryFileStep(FileStep step, const std::function<bool()>& attempt);

// Puts the finished new copy in place of target; true when it did, else the thread's last
// error says why.
using ReplaceFileStep =
    std::function<bool(const std::wstring& newCopy, const std::wstring& target)>;

// Moves the new copy over target, through to the disk.
bool moveOverTarget(const std::wstring& newCopy, const std::wstring& target);

// Removes the copies beside target that earlier saves left when they were killed: those of
// processes that no longer run, and this process's own. Only while none of this process's saves
// of target is under way.
void removeStaleCopies(const std::wstring& target);

// Writes bytes to a new file in target's folder, flushes it to the disk, then replaces target
// with it (tried again while another program holds target). On any failure the new file is
// removed and target stays as it was. Stale copies beside target are removed first; one save of
// target at a time.
bool replaceFileContents(const std::wstring& target, const std::string& bytes,
                         const ReplaceFileStep& replace = moveOverTarget);
