// Saves whose replace or move fails as the system documents it may, and
// reads that come in pieces: the user's data is always somewhere, and the
// message says where.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/win32/files/item_file_fixture.h"
#include "ui/files/file_access.h"
#include "ui/kit/win_text.h"

using namespace ui;

namespace {

constexpr std::string_view kOld = "old content\r\n", kNew = "new content\r\n";

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// What a failing ReplaceFileW did before it failed.
enum class Replace { NothingMoved, OldRemoved, OldMovedToBackup };
// Which moves fail.
enum class Moves { Work, FailFromTemporary, FailAll };

struct FailedSave {
    const char* name;
    Replace replace;
    unsigned long error;
    Moves moves;
    std::string_view target;                 // what the target holds after; "" when it is gone
    std::vector<std::string_view> leftOver;  // what the other files beside it hold, sorted
    std::vector<std::string_view> message;   // parts of the message; none: the save succeeded
};

void PrintTo(const FailedSave& c, std::ostream* out) { *out << c.name; }

class SaveFailure : public testing::TestWithParam<FailedSave> {
protected:
    TemporaryFolder files_;
};

FileSystemCalls failingCalls(const FailedSave& c) {
    FileSystemCalls calls = systemFileCalls();
    calls.replaceFile = [c](const std::wstring& replaced, const std::wstring&, const std::wstring& backup) {
        if (c.replace == Replace::OldRemoved) DeleteFileW(replaced.c_str());
        if (c.replace == Replace::OldMovedToBackup) MoveFileW(replaced.c_str(), backup.c_str());
        return c.error;
    };
    const auto real = systemFileCalls().moveFile;
    calls.moveFile = [c, real](const std::wstring& from, const std::wstring& to) -> unsigned long {
        if (c.moves == Moves::FailAll || (c.moves == Moves::FailFromTemporary && from.ends_with(L".tmp"))) {
            return ERROR_ACCESS_DENIED;
        }
        return real(from, to);
    };
    return calls;
}

}  // namespace

TEST_P(SaveFailure, LeavesTheOldFileOrTheNewContentAndSaysWhere) {
    const FailedSave& c = GetParam();
    const std::wstring target = files_.file(L"item.ini");
    writeFileBytes(target, kOld);
    const std::string problem = writeFileInOneStep(target, kNew, failingCalls(c));

    EXPECT_EQ(readFileBytes(target), c.target.empty() ? "<missing>" : std::string(c.target));
    std::vector<std::string> leftOver;
    for (const std::wstring& name : files_.names()) {
        if (name == L"item.ini") continue;
        leftOver.push_back(readFileBytes(files_.file(name)));
        EXPECT_TRUE(contains(problem, utf8(name))) << "the message names " << utf8(name) << ": " << problem;
    }
    std::sort(leftOver.begin(), leftOver.end());
    EXPECT_EQ(leftOver, std::vector<std::string>(c.leftOver.begin(), c.leftOver.end()));
    if (c.message.empty()) {
        EXPECT_EQ(problem, "");
    }
    for (std::string_view part : c.message) EXPECT_TRUE(contains(problem, part)) << problem;
}

INSTANTIATE_TEST_SUITE_P(
    ReplaceFileW, SaveFailure,
    testing::Values(
        FailedSave{"RemoveReplaced1175",
                   Replace::NothingMoved,
                   ERROR_UNABLE_TO_REMOVE_REPLACED,
                   Moves::Work,
                   kOld,
                   {},
                   {"占用", "原来的文件没有改动"}},
        FailedSave{"MoveReplacement1176WithBackupName",
                   Replace::NothingMoved,
                   ERROR_UNABLE_TO_MOVE_REPLACEMENT,
                   Moves::Work,
                   kOld,
                   {},
                   {"1176", "原来的文件没有改动"}},
        FailedSave{"AccessDenied",
                   Replace::NothingMoved,
                   ERROR_ACCESS_DENIED,
                   Moves::Work,
                   kOld,
                   {},
                   {"权限", "原来的文件没有改动"}},
        // 1176 as documented without a backup name: the old file is gone.
        FailedSave{
            "OldFileRemoved1176", Replace::OldRemoved, ERROR_UNABLE_TO_MOVE_REPLACEMENT, Moves::Work, kNew, {}, {}},
        FailedSave{"OldFileRemoved1176MoveFails",
                   Replace::OldRemoved,
                   ERROR_UNABLE_TO_MOVE_REPLACEMENT,
                   Moves::FailAll,
                   "",
                   {kNew},
                   {"新内容在"}},
        // 1177: the old file under the backup name, the new one not moved.
        FailedSave{"OldFileAside1177",
                   Replace::OldMovedToBackup,
                   ERROR_UNABLE_TO_MOVE_REPLACEMENT_2,
                   Moves::Work,
                   kNew,
                   {},
                   {}},
        FailedSave{"OldFileAside1177NewCannotMove",
                   Replace::OldMovedToBackup,
                   ERROR_UNABLE_TO_MOVE_REPLACEMENT_2,
                   Moves::FailFromTemporary,
                   kOld,
                   {},
                   {"原来的文件没有改动"}},
        FailedSave{"OldFileAside1177NothingMoves",
                   Replace::OldMovedToBackup,
                   ERROR_UNABLE_TO_MOVE_REPLACEMENT_2,
                   Moves::FailAll,
                   "",
                   {kNew, kOld},
                   {"原来的文件在", "新内容在"}}),
    [](const testing::TestParamInfo<FailedSave>& param) { return std::string(param.param.name); });

TEST(SaveFailureNewFile, AFailedMoveKeepsTheNewContentAndNamesIt) {
    TemporaryFolder files;
    FileSystemCalls calls = systemFileCalls();
    calls.moveFile = [](const std::wstring&, const std::wstring&) -> unsigned long { return ERROR_ACCESS_DENIED; };
    const std::string problem = writeFileInOneStep(files.file(L"new.ini"), kNew, calls);
    const auto names = files.names();
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(readFileBytes(files.file(names[0])), kNew);
    EXPECT_TRUE(contains(problem, "新内容在")) << problem;
    EXPECT_TRUE(contains(problem, utf8(names[0]))) << problem;
}

TEST(SaveInOneStep, ASuccessfulReplaceLeavesNoBackup) {
    TemporaryFolder files;
    const std::wstring target = files.file(L"item.ini");
    writeFileBytes(target, kOld);
    EXPECT_EQ(writeFileInOneStep(target, kNew), "");
    EXPECT_EQ(readFileBytes(target), kNew);
    EXPECT_EQ(files.names(), std::vector<std::wstring>{L"item.ini"});
}

TEST(ReadWholeFile, ReadsOnWhenAReadStopsShort) {
    TemporaryFolder files;
    std::string bytes;
    for (int i = 0; i < 5000; ++i) bytes += static_cast<char>('a' + i % 26);
    writeFileBytes(files.file(L"item.ini"), bytes);
    for (unsigned long piece : {1ul, 7ul, 4096ul}) {
        FileSystemCalls calls = systemFileCalls();
        calls.readFile = [piece](void* file, char* buffer, unsigned long size, unsigned long& read) {
            return systemFileCalls().readFile(file, buffer, std::min(size, piece), read);
        };
        const FileBytes read = readWholeFile(files.file(L"item.ini"), 1 << 20, calls);
        ASSERT_TRUE(read.bytes) << read.problem;
        EXPECT_EQ(*read.bytes, bytes) << "pieces of " << piece;
    }
}

TEST(ReadWholeFile, AReadFailingHalfwayIsAProblem) {
    TemporaryFolder files;
    writeFileBytes(files.file(L"item.ini"), std::string(3000, 'x'));
    FileSystemCalls calls = systemFileCalls();
    int reads = 0;
    calls.readFile = [&reads](void* file, char* buffer, unsigned long size, unsigned long& read) -> unsigned long {
        if (++reads == 2) return ERROR_NETNAME_DELETED;
        return systemFileCalls().readFile(file, buffer, std::min(size, 1000ul), read);
    };
    const FileBytes read = readWholeFile(files.file(L"item.ini"), 1 << 20, calls);
    EXPECT_FALSE(read.bytes);
    EXPECT_TRUE(contains(read.problem, "64")) << read.problem;
}

namespace {

// A symbolic link at `link` to `target`: the system's own, where it makes
// them for anyone; under Wine, whose CreateSymbolicLinkW makes none, a Unix
// link (Wine starts Unix programs too). False when neither can be made.
bool makeSymbolicLink(const std::wstring& link, const std::wstring& target) {
    constexpr DWORD kAllowUnprivileged = 0x2;
    if (CreateSymbolicLinkW(link.c_str(), target.c_str(), kAllowUnprivileged) &&
        GetFileAttributesW(link.c_str()) != INVALID_FILE_ATTRIBUTES) {
        return true;
    }
    using UnixName = char*(CDECL*)(const wchar_t*);
    const auto unixName = reinterpret_cast<UnixName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!unixName) return false;
    const auto unix = [&](const std::wstring& path) {
        char* name = unixName(path.c_str());
        std::wstring wide = name ? ui::wide(name) : std::wstring();
        HeapFree(GetProcessHeap(), 0, name);
        return wide;
    };
    std::wstring command = L"Z:\\bin\\ln -s \"" + unix(target) + L"\" \"" + unix(link) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        return false;
    }
    // Wine's handle of a Unix process does not wait for it: the link is
    // looked for until it is there.
    WaitForSingleObject(process.hProcess, 10000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    for (int tries = 0; tries < 100; ++tries) {
        if (GetFileAttributesW(link.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
        Sleep(50);
    }
    return false;
}

}  // namespace

// A save through a symbolic link replaces the file it names, in that file's
// folder; the link stays a link to it. (ASCII folders: the Unix link Wine
// makes takes its names through the Unix locale.)
TEST(SaveInOneStep, WritesThroughASymbolicLink) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring base = std::wstring(temp) + L"rpgitem-link-" + std::to_wstring(GetCurrentProcessId());
    const std::wstring here = base + L"-here", elsewhere = base + L"-elsewhere";
    CreateDirectoryW(here.c_str(), nullptr);
    CreateDirectoryW(elsewhere.c_str(), nullptr);
    const std::wstring target = elsewhere + L"\\item.ini", link = here + L"\\link.ini";
    writeFileBytes(target, kOld);
    const bool linked = makeSymbolicLink(link, target);
    if (linked) {
        EXPECT_EQ(writeFileInOneStep(link, kNew), "");
        EXPECT_EQ(readFileBytes(target), kNew);
        EXPECT_EQ(readFileBytes(link), kNew);
        // Still a link: a second save through it reaches the target as well.
        EXPECT_EQ(writeFileInOneStep(link, kOld), "");
        EXPECT_EQ(readFileBytes(target), kOld);
    }
    DeleteFileW(link.c_str());
    DeleteFileW(target.c_str());
    RemoveDirectoryW(here.c_str());
    EXPECT_TRUE(RemoveDirectoryW(elsewhere.c_str())) << "a file was left beside the target";
    if (!linked) GTEST_SKIP() << "no symbolic links here";
}
