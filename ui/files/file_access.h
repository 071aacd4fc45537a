// Whole-file reads and writes for the item files: every failure becomes a
// sentence for the user, and a write never leaves a half-written file.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ui {

struct FileBytes {
    std::optional<std::string> bytes;
    std::string problem;    // a Chinese sentence; empty when the bytes were read
    bool tooLarge = false;  // above the limit: the caller may name what such a file is not
};

// The system calls that reads and saves make, each returning 0 or the
// system's error code; tests put in calls that fail as the system may.
struct FileSystemCalls {
    // ReplaceFileW(replaced, replacement, backup), REPLACEFILE_IGNORE_MERGE_ERRORS.
    std::function<unsigned long(const std::wstring& replaced, const std::wstring& replacement,
                                const std::wstring& backup)>
        replaceFile;
    // MoveFileExW(from, to), replacing and writing through.
    std::function<unsigned long(const std::wstring& from, const std::wstring& to)> moveFile;
    // ReadFile into `buffer`; `read` may be less than `size` before the end.
    std::function<unsigned long(void* file, char* buffer, unsigned long size, unsigned long& read)> readFile;
};
const FileSystemCalls& systemFileCalls();

// Reads the whole file, read after read until all of it is in; a file above
// `maxBytes` is refused before reading.
FileBytes readWholeFile(const std::wstring& path, std::size_t maxBytes,
                        const FileSystemCalls& calls = systemFileCalls());

// Writes `bytes` into a temporary file beside `path`, then puts it in the
// place of `path` in one step (ReplaceFileW when `path` exists, so that its
// attributes and permissions stay, the old file passing through a backup
// name beside it; else MoveFileExW). Paths beyond MAX_PATH are written in
// their "\\?\" form. "" on success. On failure the problem, ending in
// where the user's data is: the old file as it was (the temporary file
// gone), or, when a failing replace took the old file away, the new content
// put in its place after all, or else the old file and the new content each
// kept under the name the sentence gives. Nothing is deleted unless the
// file under `path` holds the old or the new content.
std::string writeFileInOneStep(const std::wstring& path, std::string_view bytes,
                               const FileSystemCalls& calls = systemFileCalls());

// Code page 936 bytes as UTF-8; nullopt when they are not valid there.
std::optional<std::string> cp936ToUtf8(std::string_view bytes);

// The folder part of a path ("" when there is none).
std::wstring folderOf(const std::wstring& path);

}  // namespace ui
