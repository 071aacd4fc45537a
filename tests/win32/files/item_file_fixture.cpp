/*
 * Supports the item-file window tests. The global Recorded instance captures every information
 * box, file dialog and save question that the replaced hooks would have shown, and it answers
 * dialogs and questions with values the test set in advance. ItemFileTest::SetUp clears that
 * record, installs the hooks and points the session's user folder at a private temporary folder
 * before the base window fixture starts; TearDown undoes this once the window is gone.
 * TemporaryFolder makes and deletes uniquely named folders. formState and fillForm walk the
 * layout's control list, skipping controls that hold no part of an item, to read or change every
 * field.
 */
#include "tests/win32/files/item_file_fixture.h"

#include <shlobj.h>

#include <ostream>

#include "layout/layout.h"
#include "ui/form/item_editor.h"
#include "ui/kit/information_box.h"
#include "ui/kit/win_text.h"

using namespace ui;

namespace {

// Shared between the hook functions below and the fixture's accessors. SetUp resets it by
// assigning a value-initialized Recorded, so answer starts empty (a cancelled dialog) and
// saveAnswer starts as Discard.
struct Recorded {
    std::vector<std::string> messages;
    std::vector<FileChoice> dialogs;
    std::optional<std::wstring> answer;
    std::vector<std::string> questions;
    SaveAnswer saveAnswer = SaveAnswer::Discard;
} recorded;

// Takes the place of the save question: it logs the question text and returns whatever
// answerSaveQuestionWith last set, so the same answer repeats until a test changes it.
SaveAnswer recordQuestion(HWND, std::string_view text) {
    recorded.questions.emplace_back(text);
    return recorded.saveAnswer;
}

void recordMessage(std::string_view text) { recorded.messages.emplace_back(text); }

// Takes the place of the file dialog: it keeps a copy of the request for dialogs() and returns the
// preset answer, where nullopt acts as the user cancelling. The answer is not used up, so later
// dialogs receive it too.
std::optional<std::wstring> recordDialog(HWND, const FileChoice& choice) {
    recorded.dialogs.push_back(choice);
    return recorded.answer;
}

// Deletes depth first. Files have their attributes cleared before deletion, because DeleteFileW
// refuses read-only files. Subfolders are emptied recursively, and the folder itself goes last
// because RemoveDirectoryW only removes empty folders.
void removeTree(const std::wstring& folder) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            // The search also lists the folder's own . and .. entries; recursing into them would
            // climb out of the folder.
            if (name == L"." || name == L"..") continue;
            const std::wstring path = folder + L"\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                removeTree(path);
            } else {
                SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(path.c_str());
            }
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    RemoveDirectoryW(folder.c_str());
}

// Controls of the window that hold no part of an item.
bool isItemControl(const editor::Control& spec) {
    using editor::ControlKind;
    // Names listed here are excluded before their kind is looked at, even when that kind would
    // count below.
    static const std::string_view kNotItem[] = {"编辑框1", "编辑框24", "选择框6", "列表框1", "列表框_命令"};
    for (std::string_view name : kNotItem) {
        if (spec.name == name) return false;
    }
    // Every other control counts by its kind alone; any kind not listed falls to the default and
    // is left out.
    switch (spec.kind) {
    case ControlKind::Edit:
    case ControlKind::CheckBox:
    case ControlKind::Radio:
    case ControlKind::ComboEditable:
    case ControlKind::ComboList:
    case ControlKind::ListBox:
        return true;
    default:
        return false;
    }
}

}  // namespace

// Builds names from the temporary path, the process id and a per-process counter, and tries them
// until CreateDirectoryW succeeds. An existing name makes creation fail, so the loop moves on to
// the next number. The counter is static, so a fixture's two folders and later tests in the same
// process get different numbers, e.g. ...-1234-1 物品 and then ...-1234-2 物品. The wide-character
// suffix puts non-ASCII text in every path the tests use.
TemporaryFolder::TemporaryFolder() {
    wchar_t base[MAX_PATH];
    GetTempPathW(MAX_PATH, base);
    static int counter = 0;
    do {
        path_ = std::wstring(base) + L"rpgitem-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                std::to_wstring(++counter) + L" 物品";
    } while (!CreateDirectoryW(path_.c_str(), nullptr));
}

TemporaryFolder::~TemporaryFolder() { removeTree(path_); }

// Lists only the files at the top level, never subfolders, in the order FindNextFileW returns
// them; the test that compares the list sorts it first.
std::vector<std::wstring> TemporaryFolder::names() const {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((path_ + L"\\*").c_str(), &found);
    // A folder that cannot be searched yields an empty list.
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.emplace_back(found.cFileName);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

// Creates the file, or replaces it, with exactly these bytes. An ASSERT_* inside a void helper
// only returns from the helper, so the caller's test is marked failed but keeps running.
void writeFileBytes(const std::wstring& path, std::string_view bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    // Checked after CloseHandle, so the handle is released even when the write came up short.
    ASSERT_EQ(written, bytes.size());
}

// Opens the file with sharing for both readers and writers, so a file that another handle still
// holds can be read. A file that cannot be opened yields the text <missing>, which tests compare
// against instead of failing here.
std::string readFileBytes(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "<missing>";
    // The buffer is sized from the low 32 bits of the file size, and the resize to the count
    // actually read trims a short read.
    std::string bytes(GetFileSize(file, nullptr), '\0');
    DWORD read = 0;
    ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    CloseHandle(file);
    bytes.resize(read);
    return bytes;
}

// Lets gtest print a ControlState when an EXPECT_EQ fails; list items appear only as a count.
void PrintTo(const ControlState& s, std::ostream* out) {
    *out << "{text \"" << s.text << "\", check " << s.check << ", selection " << s.selection << ", " << s.items.size()
         << " items, " << (s.visible ? "shown" : "hidden") << ", " << (s.enabled ? "enabled" : "disabled") << "}";
}

// The record is cleared and the hooks are installed before the base SetUp creates the window, so
// anything shown during start-up is already recorded; options_ is likewise filled in before that
// call.
void ItemFileTest::SetUp() {
    recorded = {};
    replaceInformationBox(recordMessage);
    replaceFileChooser(recordDialog);
    replaceSaveQuestion(recordQuestion);
    options_.userFolder = userFolder_.path();
    EditorWindowTest::SetUp();
}

void ItemFileTest::TearDown() {
    // The window goes first, while the hooks still record. Passing null afterwards brings back the
    // real boxes for the next test.
    EditorWindowTest::TearDown();
    replaceInformationBox(nullptr);
    replaceFileChooser(nullptr);
    replaceSaveQuestion(nullptr);
}

// Reads each item control by the name the layout gives it. The map is keyed by that name, so
// comparing two FormStates compares them control by control. Check state is read only for check
// boxes and radio buttons, items only for list boxes and selection only for combo boxes; every
// other field keeps its default (check 0, selection -1, no items) and so never differs by
// accident.
FormState ItemFileTest::formState() const {
    FormState state;
    for (const editor::Control& spec : editor::controls()) {
        if (!isItemControl(spec)) continue;
        HWND hwnd = window_->control(spec.name);
        ControlState& s = state[std::string(spec.name)];
        s.text = windowText(hwnd);
        // Tests the control's own WS_VISIBLE bit rather than calling IsWindowVisible, so a control
        // counts as shown even while a parent is hidden.
        s.visible = (GetWindowLongW(hwnd, GWL_STYLE) & WS_VISIBLE) != 0;
        s.enabled = IsWindowEnabled(hwnd) != FALSE;
        if (spec.kind == editor::ControlKind::CheckBox || spec.kind == editor::ControlKind::Radio) {
            s.check = static_cast<int>(SendMessageW(hwnd, BM_GETCHECK, 0, 0));
        } else if (spec.kind == editor::ControlKind::ListBox) {
            s.items = window_->listItems(spec.name);
        } else if (spec.kind != editor::ControlKind::Edit) {
            s.selection = window_->selection(spec.name);
        }
    }
    return state;
}

// Presses the keys in order and releases them in reverse, as a person holds Ctrl and then presses
// N. keybd_event goes through the system input queue, so the chord reaches whatever has focus and
// the window's key handling; pumpMessages(80) lets the window act before the test looks.
void ItemFileTest::pressChord(std::initializer_list<BYTE> keys) {
    for (BYTE key : keys) keybd_event(key, 0, 0, 0);
    for (auto key = std::rbegin(keys); key != std::rend(keys); ++key) keybd_event(*key, 0, KEYEVENTF_KEYUP, 0);
    pumpMessages(80);
}

// Stays in force for every later dialog until a test changes it.
void ItemFileTest::answerDialogWith(std::optional<std::wstring> path) { recorded.answer = std::move(path); }

// Sent directly, as a menu choice would arrive; the pump then runs anything the command posted.
void ItemFileTest::runMenuCommand(UINT id) {
    SendMessageW(window_->hwnd(), WM_COMMAND, MAKEWPARAM(id, 0), 0);
    pumpMessages();
}

const std::vector<std::string>& ItemFileTest::messages() const { return recorded.messages; }

const std::vector<FileChoice>& ItemFileTest::dialogs() const { return recorded.dialogs; }

// Clears only the messages. Dialogs and questions keep counting, which is why tests compare their
// sizes with a count taken beforehand.
void ItemFileTest::forgetMessages() { recorded.messages.clear(); }

// Gives every item control a value that differs from its empty state and is awkward to store. n
// numbers the item controls in layout order, so each edit box gets its own mark and each combo box
// picks entry n modulo its count; e.g. the 7th item control with 3 entries selects index 1.
void ItemFileTest::fillForm() {
    int n = 0;
    for (const editor::Control& spec : editor::controls()) {
        if (!isItemControl(spec)) continue;
        HWND hwnd = window_->control(spec.name);
        const std::string mark = std::to_string(++n);
        switch (spec.kind) {
        case editor::ControlKind::Edit:
            // Blanks at both ends, INI's own characters, a line break where the box takes one.
            setWindowText(hwnd, (spec.editStyle & editor::kMultiLine) ? " 第" + mark + "行 \r\n=;[#x\r\n"
                                                                      : " " + mark + "=;[ 𝄞 ");
            break;
        case editor::ControlKind::CheckBox:
            // Sets the opposite of the layout's default check, so every check box reads as
            // changed.
            SendMessageW(hwnd, BM_SETCHECK, spec.checked ? BST_UNCHECKED : BST_CHECKED, 0);
            break;
        case editor::ControlKind::ComboEditable:
        case editor::ControlKind::ComboList: {
            const auto count = SendMessageW(hwnd, CB_GETCOUNT, 0, 0);
            SendMessageW(hwnd, CB_SETCURSEL, static_cast<WPARAM>(n % count), 0);
            // CB_SETCURSEL sends no selection notification, so CBN_SELCHANGE is sent to the parent
            // by hand; the window then reacts as it would to a user's choice.
            SendMessageW(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), CBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(hwnd));
            break;
        }
        case editor::ControlKind::ListBox:
            // Each entry is prefixed by the mark. Together the entries carry spaces at both ends,
            // INI's own = ; [ ] characters and a character outside the Basic Multilingual Plane.
            for (const char* entry : {"power a", "  power=b;[c]  ", "能力 𝄞"}) {
                SendMessageW(hwnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide(mark + entry).c_str()));
            }
            break;
        default:
            break;
        }
    }
    // Potion mode and consume kind: the second radio button of each group.
    click("单选框2");
    // This group is set by message rather than by a click, and both buttons are set so that
    // exactly one stays checked.
    SendMessageW(control("单选框5"), BM_SETCHECK, BST_UNCHECKED, 0);
    SendMessageW(control("单选框6"), BM_SETCHECK, BST_CHECKED, 0);
    // The skill's parameters as the chosen skill shows them, filled.
    for (const char* box : {"编辑框数量", "编辑框距离", "剑雨数量"}) setWindowText(control(box), box);
    // Recomposes the output from the filled form, then pumps so any posted work is done before a
    // test reads it.
    refreshOutput(*window_);
    pumpMessages();
}

const std::vector<std::string>& ItemFileTest::saveQuestions() const { return recorded.questions; }

void ItemFileTest::answerSaveQuestionWith(ui::SaveAnswer answer) { recorded.saveAnswer = answer; }

// An HDROP as the shell builds it: DROPFILES, then NUL-separated wide paths.
HDROP dropOf(const std::wstring& path) {
    // Room for the header, the path's characters, its terminating NUL and a second NUL that ends
    // the list; e.g. a 40-character path takes sizeof(DROPFILES) + 84 bytes.
    const size_t bytes = sizeof(DROPFILES) + (path.size() + 2) * sizeof(wchar_t);
    // GHND zero-fills the block, so both terminating NULs after the copied path are already in
    // place.
    HGLOBAL memory = GlobalAlloc(GHND, bytes);
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    // pFiles is the offset from the start of the block to the first path, which sits right after
    // the header; fWide marks the paths as UTF-16.
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    path.copy(reinterpret_cast<wchar_t*>(drop + 1), path.size());
    GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}
