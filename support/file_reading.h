// Reading a text file line by line or whole. Stateless; any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

using LineWithIndexCallback = std::function<void(uint64_t index, const std::string& line)>;
using LineCallback = std::function<void(const std::string& line)>;

// Calls back once per line (LF or CR LF ends a line; the end is not part of it), counting from
// 0 and including empty lines and a last line without an end. Returns 0, or -1 when the file
// cannot be opened (then a message goes to the wide error stream and nothing is called).
int32_t ReadFileByLine(const std::wstring& path, const LineWithIndexCallback& callback);
int32_t ReadFileByLine(const std::wstring& path, const LineCallback& callback);

// The file's non-empty lines, each followed by "\n"; empty when it cannot be opened.
std::string ReadFile(const std::wstring& path);
