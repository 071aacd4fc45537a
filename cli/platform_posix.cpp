/*
 * Implements the command-line platform calls on POSIX systems. It reads a file or standard input
 * whole, up to a limit. It writes a file by filling a temporary file beside the target, syncing it
 * and renaming it over the target, following symbolic links to the file they name. Failures come
 * back as Chinese sentences built by problemOf rather than as exceptions. Code page 936 goes
 * through iconv. The servers file is placed under XDG_CONFIG_HOME or HOME, and a warning is given
 * when others may read it.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bridge/iconv_code_page.h"
#include "cli/platform.h"
#include "editor/text.h"

namespace rpgitem {
namespace {

// Turns an errno into a sentence. `writing` picks the wording for a write, and any code not listed
// is given as its number.
std::string problemOf(int error, bool writing) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return writing ? "文件夹不存在。" : "文件不存在。";
    case EACCES:
    case EPERM:
        return writing ? "没有写入这个位置的权限。" : "没有读取这个文件的权限。";
    case ENOSPC:
    case EDQUOT:
        return "磁盘空间不足。";
    case EISDIR:
        return "这是一个文件夹。";
    default:
        return (writing ? "写入失败（错误代码 " : "读取失败（错误代码 ") + std::to_string(error) + "）。";
    }
}

// Reads `fd` to its end, refusing more than `maxBytes`.
FileBytes readAll(int fd, std::size_t maxBytes) {
    FileBytes file;
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        // A read broken by a signal is retried.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            file.problem = problemOf(errno, false);
            return file;
        }
        if (got == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(got));
        // The check comes after each append, so exactly maxBytes passes. Anything larger is
        // refused without reading the rest.
        if (bytes.size() > maxBytes) {
            file.problem = editor::fileAboveLimitProblem(maxBytes);
            file.tooLarge = true;
            return file;
        }
    }
    file.bytes = std::move(bytes);
    return file;
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    // Examples: "a.ini" gives ".", "/a.ini" gives "/", and "x/y/a.ini" gives "x/y".
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

constexpr char kOldFileKept[] = "原来的文件没有改动。";

// The file a path names, symbolic links followed (a link to a file that is
// not there yet names that file): a save writes there, the link stays.
std::string linkTarget(std::string path) {
    // The limit of 40 hops ends a loop of links. After the limit, the path reached so far is
    // returned as it is.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        // A path that is missing, or that is not a link, ends the walk. A link to a file that does
        // not exist yet therefore yields that file's name.
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
        std::string target(PATH_MAX, '\0');
        const ssize_t size = ::readlink(path.c_str(), target.data(), target.size());
        if (size < 0) return path;
        // readlink does not add a terminator, so the buffer is cut to the returned length.
        target.resize(static_cast<std::size_t>(size));
        // A relative target is taken from the link's own folder. Example: the link "d/a.ini"
        // pointing to "b.ini" gives "d/b.ini".
        path = target.starts_with('/') ? target : folderOf(path) + "/" + target;
    }
    return path;
}

}  // namespace

FileBytes readFileBytes(const std::string& path, std::size_t maxBytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {std::nullopt, problemOf(errno, false)};
    struct stat info {};
    FileBytes file;
    // A folder is refused. The size check before reading applies only to regular files; pipes and
    // devices are limited by readAll as they are read.
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        file.problem = problemOf(EISDIR, false);
    } else if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && static_cast<std::size_t>(info.st_size) > maxBytes) {
        file.problem = editor::fileAboveLimitProblem(maxBytes);
        file.tooLarge = true;
    } else {
        file = readAll(fd, maxBytes);
    }
    ::close(fd);
    return file;
}

FileBytes readStandardInput(std::size_t maxBytes) { return readAll(STDIN_FILENO, maxBytes); }

std::string writeFileBytes(const std::string& path, std::string_view bytes) {
    return writeFileBytes(path, bytes, &::rename);
}

std::string writeFileBytes(const std::string& path, std::string_view bytes, RenameCall renameFile) {
    // The write goes to the link's target, so the link itself stays in place.
    const std::string target = linkTarget(path);
    struct stat info {};
    const bool exists = ::stat(target.c_str(), &info) == 0;
    if (exists && S_ISDIR(info.st_mode)) return problemOf(EISDIR, true) + kOldFileKept;
    // rename() would replace a file the user may not write: it only asks the folder.
    if (exists && ((info.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0)) {
        return std::string("文件是只读的。") + kOldFileKept;
    }
    // The temporary file sits in the target's folder, so the rename stays on one file system.
    // mkstemp fills in the X's with a unique name.
    std::string temporary = folderOf(target) + "/.rpgitem-XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return problemOf(errno, true) + kOldFileKept;
    // The target's permissions stay; a new file gets the usual ones.
    if (exists) {
        ::fchmod(fd, info.st_mode & 07777);
    } else {
        // umask can only be read by setting it, so it is set to 0 and restored at once.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    std::string problem;
    // The loop carries on after partial writes. A write that returns 0 is treated as EIO, so the
    // loop cannot spin forever.
    while (!bytes.empty() && problem.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) problem = problemOf(written < 0 ? errno : EIO, true);
        if (written > 0) bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    // The data is synced before the rename, so the new file is on disk before it replaces the old
    // one.
    if (problem.empty() && ::fsync(fd) != 0) problem = problemOf(errno, true);
    if (::close(fd) != 0 && problem.empty()) problem = problemOf(errno, true);
    if (!problem.empty()) {
        ::unlink(temporary.c_str());
        return problem + kOldFileKept;
    }
    // An empty string means success.
    if (renameFile(temporary.c_str(), target.c_str()) == 0) return {};
    problem = problemOf(errno, true);
    // A failed rename changes nothing: the old file is as it was. With no
    // old file, the new content is all there is, and it stays.
    if (::access(target.c_str(), F_OK) == 0) {
        ::unlink(temporary.c_str());
        return problem + kOldFileKept;
    }
    return problem + "新内容在“" + temporary + "”。";
}

std::optional<std::string> cp936ToUtf8(std::string_view bytes) { return bridge::iconvCp936ToUtf8(bytes); }

bridge::GbkConverter gbkConverter() { return bridge::iconvGbkConverter(); }


// Passwords protected for a Windows user cannot be read here.
bridge::PasswordProtector passwordProtector() { return {}; }

std::optional<std::string> environmentVariable(std::string_view name) {
    const char* value = std::getenv(std::string(name).c_str());
    if (!value) return std::nullopt;
    return std::string(value);
}

std::string defaultServersFile() {
    // XDG_CONFIG_HOME is used only when it is an absolute path; otherwise HOME is tried.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/') {
        return std::string(config) + "/rpgitem/servers.ini";
    }
    if (const char* home = std::getenv("HOME"); home && home[0])
        return std::string(home) + "/.config/rpgitem/servers.ini";
    // When neither is set, the result is "". readServers then asks for --servers.
    return {};
}

namespace {

// Which of the file's permission bits let others than its owner in, in words.
std::string openBits(mode_t mode) {
    const std::pair<mode_t, const char*> bits[] = {{S_IRGRP, "同组用户可读"},   {S_IWGRP, "同组用户可写"},
                                                   {S_IXGRP, "同组用户可执行"}, {S_IROTH, "其他用户可读"},
                                                   {S_IWOTH, "其他用户可写"},   {S_IXOTH, "其他用户可执行"}};
    std::string words;
    for (const auto& [bit, word] : bits) {
        if (mode & bit) words += (words.empty() ? "" : "、") + std::string(word);
    }
    return words;
}

}  // namespace

std::string serversFileWarning(const std::string& path) {
    struct stat info {};
    // No warning is given when stat fails or when no group or other bits are set. Example: mode
    // 0644 yields "0644（同组用户可读、其他用户可读）".
    if (::stat(path.c_str(), &info) != 0 || (info.st_mode & 077) == 0) return {};
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
    return "服务器列表文件 " + path + " 的权限是 " + mode + "（" + openBits(info.st_mode) +
           "），其中的密码可能泄露：请执行 chmod 600 " + path;
}

// argv[0] is skipped and the arguments are taken as the bytes given.
std::vector<std::string> arguments(int argc, char** argv) { return std::vector<std::string>(argv + 1, argv + argc); }

void writeOut(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); }

// stderr is flushed at once, so messages show up promptly even when stderr is not a terminal.
void writeError(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

bool errorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

}  // namespace rpgitem
