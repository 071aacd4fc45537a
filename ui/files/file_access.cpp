#include "ui/files/file_access.h"

#include <windows.h>

#include "editor/text.h"
#include "ui/kit/win_text.h"

namespace ui {

namespace {

std::string problemOf(DWORD error, bool writing) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_DIRECTORY:
        return writing ? "文件夹不存在。" : "文件不存在。";
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_UNABLE_TO_REMOVE_REPLACED:
        return "文件正被其他程序占用。";
    case ERROR_ACCESS_DENIED:
        return writing ? "没有写入这个位置的权限。" : "没有读取这个文件的权限。";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return "磁盘空间不足。";
    default:
        return (writing ? "写入失败（错误代码 " : "读取失败（错误代码 ") + std::to_string(error) + "）。";
    }
}

class FileHandle {
public:
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    ~FileHandle() {
        if (ok()) CloseHandle(handle_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    bool ok() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

// The path in its "\\?\" form, which no MAX_PATH limit applies to: the
// temporary name beside a file near the limit is longer than the file's.
std::wstring unlimited(const std::wstring& path) {
    if (path.starts_with(L"\\\\?\\")) return path;
    const DWORD length = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (!length) return path;
    std::wstring full(length, L'\0');
    full.resize(GetFullPathNameW(path.c_str(), length, full.data(), nullptr));
    if (full.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

// Writes all of `bytes`; a write that stops short is asked again, so that
// the error reported is the system's own (a full disk, a lost network).
std::string writeAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)) {
            return problemOf(GetLastError(), true);
        }
        if (written == 0) return problemOf(ERROR_WRITE_FAULT, true);
        bytes.remove_prefix(written);
    }
    return FlushFileBuffers(file) ? std::string() : problemOf(GetLastError(), true);
}

bool isThere(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// A name beside `target` that no file has yet, ending in `extension`.
std::wstring freeNameBeside(const std::wstring& target, const wchar_t* extension) {
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        wchar_t suffix[32];
        wsprintfW(suffix, L".~%04x%04x%s", GetCurrentProcessId() & 0xFFFF, ++counter & 0xFFFF, extension);
        if (!isThere(target + suffix)) return target + suffix;
    }
    return {};
}

// The bytes into a new file beside `target` (its name in `temporary`): the
// problem, or "".
std::string writeTemporary(const std::wstring& target, std::string_view bytes, std::wstring& temporary) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::wstring name = freeNameBeside(target, L".tmp");
        FileHandle file(
            CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.ok()) {
            if (GetLastError() == ERROR_FILE_EXISTS) continue;
            return problemOf(GetLastError(), true);
        }
        temporary = name;
        return writeAll(file.get(), bytes);
    }
    return problemOf(ERROR_FILE_EXISTS, true);
}

// The path as the user gave it (without the "\\?\" prefix), quoted.
std::string shown(const std::wstring& path) {
    std::wstring plain = path;
    if (plain.starts_with(L"\\\\?\\UNC\\")) {
        plain = L"\\\\" + plain.substr(8);
    } else if (plain.starts_with(L"\\\\?\\")) {
        plain = plain.substr(4);
    }
    return "“" + utf8(plain) + "”";
}

constexpr std::string_view kOldFileKept = "原来的文件没有改动。";

// After a ReplaceFileW that failed, which may have moved the old file to
// `backup` and left the new content in `temporary` (error 1177), or removed
// the old file (1176 without a backup name): the new content goes into
// place, else the old file back; a file is deleted only when `target`
// holds the old or the new content. What the user must know, or "" when
// the new content is in place after all.
std::string settleFailedReplace(const std::wstring& target, const std::wstring& temporary, const std::wstring& backup,
                                const FileSystemCalls& calls) {
    const bool targetThere = isThere(target), newThere = isThere(temporary), oldThere = isThere(backup);
    if (targetThere && newThere) {
        // Nothing was moved: the target is the old file.
        DeleteFileW(temporary.c_str());
        return std::string(kOldFileKept) + (oldThere ? "另有一份在" + shown(backup) + "。" : "");
    }
    if (targetThere) {
        return "新内容已经写入" + shown(target) + (oldThere ? "，原来的文件改名为" + shown(backup) : "") + "。";
    }
    if (newThere && calls.moveFile(temporary, target) == 0) {
        if (oldThere) DeleteFileW(backup.c_str());
        return {};
    }
    if (oldThere && calls.moveFile(backup, target) == 0) {
        if (newThere) DeleteFileW(temporary.c_str());
        return std::string(kOldFileKept);
    }
    std::string where;
    if (oldThere) where += "原来的文件在" + shown(backup) + "。";
    if (newThere) where += "新内容在" + shown(temporary) + "。";
    return where.empty() ? "原来的文件和新内容都已不在。" : where;
}

}  // namespace

const FileSystemCalls& systemFileCalls() {
    static const FileSystemCalls calls{
        [](const std::wstring& replaced, const std::wstring& replacement, const std::wstring& backup) -> unsigned long {
            return ReplaceFileW(replaced.c_str(), replacement.c_str(), backup.empty() ? nullptr : backup.c_str(),
                                REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)
                       ? 0
                       : GetLastError();
        },
        [](const std::wstring& from, const std::wstring& to) -> unsigned long {
            return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
                       ? 0
                       : GetLastError();
        },
        [](void* file, char* buffer, unsigned long size, unsigned long& read) -> unsigned long {
            DWORD got = 0;
            const BOOL ok = ReadFile(static_cast<HANDLE>(file), buffer, size, &got, nullptr);
            read = got;
            return ok ? 0 : GetLastError();
        },
    };
    return calls;
}

FileBytes readWholeFile(const std::wstring& path, std::size_t maxBytes, const FileSystemCalls& calls) {
    FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.ok()) return {std::nullopt, problemOf(GetLastError(), false)};
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size)) return {std::nullopt, problemOf(GetLastError(), false)};
    if (static_cast<unsigned long long>(size.QuadPart) > maxBytes) {
        return {std::nullopt, editor::fileAboveLimitProblem(maxBytes), true};
    }
    // One read may stop short (a network share, a pipe): read until the end.
    std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
    std::size_t have = 0;
    while (have < bytes.size()) {
        unsigned long read = 0;
        const auto wanted = static_cast<unsigned long>(bytes.size() - have);
        if (const unsigned long error = calls.readFile(file.get(), bytes.data() + have, wanted, read)) {
            return {std::nullopt, problemOf(error, false)};
        }
        if (read == 0) break;  // the file got shorter since its size was taken
        have += read;
    }
    bytes.resize(have);
    return {std::move(bytes), {}};
}

// The file a path names, symbolic links followed: a save replaces that file
// and the link stays. The path as given when it names no file yet.
std::wstring linkTarget(const std::wstring& path) {
    const FileHandle file(CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file.ok()) return path;
    std::wstring target(MAX_PATH, L'\0');
    for (int tries = 0; tries < 2; ++tries) {
        const DWORD length = GetFinalPathNameByHandleW(file.get(), target.data(), static_cast<DWORD>(target.size()),
                                                       FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0) return path;
        if (length < target.size()) {
            target.resize(length);
            return target;
        }
        target.assign(length, L'\0');  // the size it needs, its end included
    }
    return path;
}

std::string writeFileInOneStep(const std::wstring& givenPath, std::string_view bytes, const FileSystemCalls& calls) {
    const std::wstring path = linkTarget(unlimited(givenPath));
    const DWORD attributes = GetFileAttributesW(path.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return "这是一个文件夹。" + std::string(kOldFileKept);
    if (exists && (attributes & FILE_ATTRIBUTE_READONLY)) return "文件是只读的。" + std::string(kOldFileKept);
    // A target another program holds is found before anything is written:
    // a failing ReplaceFileW may leave a file of its own behind (Wine's does).
    if (exists) {
        const FileHandle target(CreateFileW(path.c_str(), DELETE,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                            OPEN_EXISTING, 0, nullptr));
        if (!target.ok()) return problemOf(GetLastError(), true) + std::string(kOldFileKept);
    }
    std::wstring temporary;
    if (std::string problem = writeTemporary(path, bytes, temporary); !problem.empty()) {
        if (!temporary.empty()) DeleteFileW(temporary.c_str());
        return problem + std::string(kOldFileKept);
    }
    if (!exists) {
        // With no old file, the new content is all the user has: it stays.
        const unsigned long error = calls.moveFile(temporary, path);
        if (error == 0) return {};
        if (isThere(path)) {  // another program made the file meanwhile
            DeleteFileW(temporary.c_str());
            return problemOf(error, true) + std::string(kOldFileKept);
        }
        return problemOf(error, true) + "新内容在" + shown(temporary) + "。";
    }
    // Within one folder the target is the old file or the new one, never a
    // mix; an existing file is replaced so that its attributes and
    // permissions stay. The backup name tells where the old file is when
    // the replace stops halfway.
    const std::wstring backup = freeNameBeside(path, L".bak");
    if (const unsigned long error = calls.replaceFile(path, temporary, backup)) {
        const std::string where = settleFailedReplace(path, temporary, backup, calls);
        return where.empty() ? std::string() : problemOf(error, true) + where;
    }
    if (!backup.empty()) DeleteFileW(backup.c_str());
    // ReplaceFileW keeps the target's permissions; its attributes (hidden,
    // archive...) are put back here too, as not every ReplaceFileW does.
    if (GetFileAttributesW(path.c_str()) != attributes) SetFileAttributesW(path.c_str(), attributes);
    return {};
}

std::optional<std::string> cp936ToUtf8(std::string_view bytes) {
    if (bytes.empty()) return std::string();
    const int size = static_cast<int>(bytes.size());
    const int length = MultiByteToWideChar(936, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
    if (length <= 0) return std::nullopt;
    std::wstring text(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(936, MB_ERR_INVALID_CHARS, bytes.data(), size, text.data(), length);
    return utf8(text);
}

std::wstring folderOf(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

}  // namespace ui
