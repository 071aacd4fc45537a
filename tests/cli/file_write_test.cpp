// The command-line tool's saves on POSIX: a rename that fails as the system
// may, read-only files and symbolic links.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "tests/cli/tool_process.h"
#include "cli/platform.h"

namespace {

using cli_test::readBytes;
using cli_test::runTool;
using cli_test::ScratchFolder;

// True when part occurs anywhere in text, so a test can look for one message inside a longer error
// text.
bool contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

// Lists a folder's entry names without "." and "..", sorted because readdir gives no fixed order;
// a folder that cannot be opened gives an empty list. The tests compare the result with a fixed
// sorted vector to prove no temporary file was left behind.
std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Passed to writeFileBytes in place of rename: it sets errno to EXDEV and returns -1, the way
// rename reports failure. This drives the save's failure path without needing a second file
// system.
int failingRename(const char*, const char*) {
    errno = EXDEV;
    return -1;
}

}  // namespace

// The target already exists. After the rename fails, the message must say the original file is
// unchanged, the file must still hold "old", and the folder must hold only item.ini, which shows
// the temporary file was removed.
TEST(PosixSave, AFailedRenameLeavesTheOldFileAndNoTemporaryFile) {
    const ScratchFolder folder;
    const std::string target = folder.write("item.ini", "old");
    const std::string problem = rpgitem::writeFileBytes(target, "new", failingRename);
    EXPECT_TRUE(contains(problem, "原来的文件没有改动")) << problem;
    EXPECT_EQ(readBytes(target), "old");
    EXPECT_EQ(namesIn(folder.path("")), std::vector<std::string>{"item.ini"});
}

// With no earlier file at the target, the new content is kept rather than discarded: exactly one
// file remains, under a name the test does not fix, holding "new", and the message names that
// file's path.
TEST(PosixSave, AFailedRenameToANewFileKeepsTheNewContentAndNamesIt) {
    const ScratchFolder folder;
    const std::string problem = rpgitem::writeFileBytes(folder.path("new.ini"), "new", failingRename);
    const auto names = namesIn(folder.path(""));
    // ASSERT rather than EXPECT, because names[0] is read on the next lines.
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(readBytes(folder.path(names[0])), "new");
    EXPECT_TRUE(contains(problem, "新内容在“" + folder.path(names[0]) + "”")) << problem;
}

// After chmod 0444 makes item.ini read-only, the import must exit with 1, call the file read-only,
// and leave its bytes and its mode as they were. No file may be added beside it.
TEST(RpgitemImport, RefusesToReplaceAReadOnlyFile) {
    const ScratchFolder folder;
    const std::string commands = folder.write("commands.txt", "/rpgitem sword create\n");
    const std::string target = folder.write("item.ini", "old");
    ::chmod(target.c_str(), 0444);
    const cli_test::ToolRun run = runTool({"import", commands, "-o", target});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(contains(run.err, target + ": 文件是只读的。")) << run.err;
    EXPECT_EQ(readBytes(target), "old");
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    // Masking with 07777 keeps the permission bits together with setuid, setgid and sticky, and
    // drops the file-type bits that st_mode also carries.
    EXPECT_EQ(info.st_mode & 07777, 0444u);
    EXPECT_EQ(namesIn(folder.path("")), (std::vector<std::string>{"commands.txt", "item.ini"}));
}

TEST(RpgitemImport, WritesThroughASymbolicLinkToItsFile) {
    const ScratchFolder folder;
    const std::string commands = folder.write("commands.txt", "/rpgitem sword create\n");
    ASSERT_EQ(::mkdir(folder.path("items").c_str(), 0755), 0);
    const std::string real = folder.write("items/sword.ini", "old");
    // The link's target is relative, so it resolves against the folder that holds link.ini.
    ASSERT_EQ(::symlink("items/sword.ini", folder.path("link.ini").c_str()), 0);
    // A link to a link, and a link to a file not there yet.
    ASSERT_EQ(::symlink("link.ini", folder.path("link2.ini").c_str()), 0);
    ASSERT_EQ(::symlink("items/fresh.ini", folder.path("dangling.ini").c_str()), 0);
    // Both runs write through a link. Afterwards lstat must still see a symbolic link at the
    // link's own path, so the save wrote to the target rather than replacing the link with a
    // regular file.
    for (const char* link : {"link2.ini", "dangling.ini"}) {
        const cli_test::ToolRun run = runTool({"import", commands, "-o", folder.path(link)});
        EXPECT_EQ(run.status, 0) << run.err;
        struct stat info {};
        ASSERT_EQ(::lstat(folder.path(link).c_str(), &info), 0);
        EXPECT_TRUE(S_ISLNK(info.st_mode)) << link << " is still a link";
    }
    // The chain link2.ini → link.ini → items/sword.ini was followed to the real file, and the
    // dangling link's missing target items/fresh.ini was created.
    EXPECT_TRUE(contains(readBytes(real), "id=sword")) << readBytes(real);
    EXPECT_TRUE(contains(readBytes(folder.path("items/fresh.ini")), "id=sword"));
    // Only the two target files are in items, so no temporary file was left next to them.
    EXPECT_EQ(namesIn(folder.path("items")), (std::vector<std::string>{"fresh.ini", "sword.ini"}));
}
