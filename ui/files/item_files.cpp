#include "ui/files/item_files.h"

#include <shellapi.h>
#include <shlwapi.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "editor/text.h"
#include "formats/command_import.h"
#include "formats/text_encoding.h"
#include "layout/control_names.h"
#include "layout/layout.h"
#include "skin/handle_owners.h"
#include "skin/window_dpi.h"
#include "ui/files/file_access.h"
#include "ui/files/file_dialogs.h"
#include "ui/files/form_file_data.h"
#include "ui/files/long_work.h"
#include "ui/kit/information_box.h"
#include "ui/kit/win_text.h"
#include "ui/shell/editor_window.h"
#include "ui/shell/user_settings.h"

namespace ui {

namespace {

// The recovery file names the file that was open at closing.
constexpr std::string_view kRecoverySection = "recovery";
constexpr std::string_view kRecoveryFileKey = "file";
constexpr std::size_t kUnmatchedLinesShown = 5;
// A long file name stops short of the caption buttons.
constexpr int kTitleMaxWidth = 760;

// The most output text the window takes from a file: the output box and
// its history hold it several times over, in UTF-16 too, and a 32-bit
// program has 2 GB. (The command-line tool reads bigger items.)
constexpr std::size_t kMaxOutputShown = 40u * 1024 * 1024;

std::string quoted(const std::wstring& path) { return "“" + utf8(path) + "”"; }

// A problem at a line is named as compilers name it: "FILE:LINE: text".
void tellCannotOpen(const std::wstring& path, std::string_view problem, std::size_t line = 0) {
    if (line == 0) {
        showWarning("无法打开文件" + quoted(path) + "：" + std::string(problem));
    } else {
        showWarning("无法打开文件：\r\n" + editor::placeMessage(utf8(path), line, problem));
    }
}

// What an opened file holds that was not understood or only guessed at.
std::string doubtsMessage(const std::wstring& path, const std::vector<editor::LineNote>& warnings) {
    std::string message = "文件里有读不懂或只能猜测的内容（能读的部分已经读入）：";
    for (std::size_t i = 0; i < std::min(warnings.size(), kUnmatchedLinesShown); ++i) {
        message += "\r\n" + editor::placeMessage(utf8(path), warnings[i].line, warnings[i].text);
    }
    if (warnings.size() > kUnmatchedLinesShown) message += "\r\n……";
    return message;
}

// The form now shows `path` (empty: no file) as it is on disk.
void settle(EditorWindow& w, const std::wstring& path, editor::IniDocument document) {
    ItemFileSession& session = w.itemFiles();
    session.path = path;
    session.document = std::move(document);
    session.baseline = readFormData(w);
    if (!path.empty()) rememberFile(session, path);
    showFileState(w);
}

// The file's bytes, unless they would be too large to open again: the
// problem, or "" with `bytes` set.
std::string serializedItemFile(const editor::ItemFileData& data, std::string& bytes) {
    bytes = editor::serializeItemFile(data);
    if (std::string problem = editor::itemFileSizeProblem(bytes.size(), editor::holdsEveryKey(data));
        !problem.empty()) {
        return problem + "原来的文件没有改动。";
    }
    return {};
}

// The file written, unless it would be too large to open again: the problem, or "".
std::string writeItemFile(const std::wstring& path, const editor::ItemFileData& data) {
    std::string bytes;
    std::string problem = serializedItemFile(data, bytes);
    return problem.empty() ? writeFileInOneStep(path, bytes) : problem;
}

// What reading an item file gives, made away from the window's thread.
struct ReadItemFile {
    FileBytes file;
    editor::ParsedItemFile parsed;
    std::size_t outputSize = 0;
};

// The whole file read and parsed, or a message and nothing (nothing and no
// message when the user cancelled a long read).
std::optional<editor::ItemFileData> readItemFile(HWND owner, const std::wstring& path, std::string& doubts) {
    std::optional<ReadItemFile> read =
        runLongWork<ReadItemFile>(owner, "正在读取文件" + quoted(PathFindFileNameW(path.c_str())) + "…", [path] {
            ReadItemFile r{readWholeFile(path, editor::itemFileReadLimit()), {}, 0};
            // The bytes go once parsed; `file.bytes` stays set: the read succeeded.
            if (r.file.bytes)
                r.parsed = editor::parseItemFile(*std::exchange(r.file.bytes, std::string()), cp936ToUtf8);
            if (r.parsed.data) r.outputSize = editor::outputSizeOf(*r.parsed.data);
            return r;
        });
    if (!read) return std::nullopt;
    if (!read->file.bytes) {
        tellCannotOpen(path, read->file.problem);
        return std::nullopt;
    }
    editor::ParsedItemFile& parsed = read->parsed;
    if (!parsed.data) tellCannotOpen(path, parsed.error, parsed.line);
    if (read->outputSize > kMaxOutputShown) {
        tellCannotOpen(path, "这个物品的指令有 " + editor::megabytes(read->outputSize) + "，超过了窗口能显示的 " +
                                 editor::megabytes(kMaxOutputShown) +
                                 "（可以用命令行工具 rpgitem 的 check 或 compose 处理它）。");
        return std::nullopt;
    }
    // The item opens where it can; the doubts are told once it is shown.
    if (parsed.data && !parsed.warnings.empty()) doubts = doubtsMessage(path, parsed.warnings);
    return std::move(parsed.data);
}

// The item in a file, or nothing when it cannot be read; no message.
std::optional<editor::ItemFileData> readQuietly(const std::wstring& path) {
    const FileBytes file = readWholeFile(path, editor::kMaxItemFileBytes);
    if (!file.bytes) return std::nullopt;
    return editor::parseItemFile(*file.bytes, cp936ToUtf8).data;
}

// The lines not imported, and the readings that may not be what was meant.
std::string importMessage(const editor::ImportedItem& imported) {
    std::string message;
    const auto& lines = imported.unmatched;
    if (!lines.empty()) {
        message = "有 " + std::to_string(lines.size()) + " 行没有导入：";
        const std::size_t shown = std::min(lines.size(), kUnmatchedLinesShown);
        for (std::size_t i = 0; i < shown; ++i) message += "\r\n" + lines[i];
        if (lines.size() > shown) message += "\r\n……";
    }
    const auto& warnings = imported.warnings;
    for (std::size_t i = 0; i < std::min(warnings.size(), kUnmatchedLinesShown); ++i) {
        message += (message.empty() ? "" : "\r\n") + std::string("第 ") + std::to_string(warnings[i].line) + " 行：" +
                   warnings[i].text;
    }
    return message + "\r\n在输出框里按一次 Ctrl+X 即可找回导入前的输出。";
}

// Command lines read into the form; the open file stays the open file.
void importText(EditorWindow& w, const editor::ImportedItem& imported) {
    if (imported.id.empty()) {
        showInformation("没有可导入的指令：需要“/rpgitem 物品ID 指令”这样的行。");
        return;
    }
    const WaitCursor waitCursor;
    // The fields' recompositions make one step of the output's history.
    const int before = w.history().markStep(w.output().text());
    showFormData(w, editor::itemFileDataOf(imported.form));
    w.history().closeStep(before, w.output().text());
    if (!imported.unmatched.empty() || !imported.warnings.empty()) showWarning(importMessage(imported));
}

bool hasExtension(const std::wstring& path, const wchar_t* extension) {
    return lstrcmpiW(PathFindExtensionW(path.c_str()), extension) == 0;
}

std::wstring suggestedName(EditorWindow& w) {
    const ItemFileSession& session = w.itemFiles();
    if (!session.path.empty()) return PathFindFileNameW(session.path.c_str());
    const std::string id = w.text(editor::kIdBox);
    return id.empty() ? std::wstring() : wide(id) + L".ini";
}

std::wstring fullPath(const std::wstring& path) {
    const DWORD length = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (!length) return path;
    std::wstring full(length, L'\0');
    full.resize(GetFullPathNameW(path.c_str(), length, full.data(), nullptr));
    return full;
}

std::string titleText(const ItemFileSession& session, bool changed) {
    std::string title(editor::controlNamed(editor::kTitleLabel).text);
    if (!session.path.empty()) {
        // The label reads "&" as a mnemonic mark: "&&" shows one.
        title += " — ";
        for (char c : utf8(PathFindFileNameW(session.path.c_str()))) {
            if (c == '&') title += '&';
            title += c;
        }
    } else if (changed) {
        title += " — 未保存";
    }
    return changed ? title + " *" : title;
}

// The label grows to its text (never below the layout's width).
void fitLabel(HWND label, const std::wstring& text) {
    SIZE size{};
    {
        const skin::WindowDC dc(label);
        const skin::Selection font(dc.get(), reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)));
        GetTextExtentPoint32W(dc.get(), text.c_str(), static_cast<int>(text.size()), &size);
    }
    const int dpi = skin::windowDpi(label);
    const int layoutWidth = editor::boxAtDpi(editor::controlNamed(editor::kTitleLabel), dpi).width;
    const int width =
        std::clamp(static_cast<int>(size.cx) + editor::atDpi(8, dpi), layoutWidth, editor::atDpi(kTitleMaxWidth, dpi));
    RECT rc;
    GetClientRect(label, &rc);
    if (rc.right != width) {
        SetWindowPos(label, nullptr, 0, 0, width, rc.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// Before the form is replaced: a changed form is offered for saving. False
// when the user cancels, or the save did not happen.
bool unsavedWorkSettled(EditorWindow& w) {
    const ItemFileSession& session = w.itemFiles();
    if (sameFormData(readFormData(w), session.baseline)) return true;
    const std::string name =
        session.path.empty() ? std::string("未保存的物品") : "文件" + quoted(PathFindFileNameW(session.path.c_str()));
    switch (askToSaveChanges(w.hwnd(), name + "有改动，要先保存吗？")) {
    case SaveAnswer::Save:
        return saveItem(w);
    case SaveAnswer::Discard:
        return true;
    case SaveAnswer::Cancel:
        break;
    }
    return false;
}

}  // namespace

void startItemFiles(EditorWindow& w, const std::wstring& userFolder) {
    ItemFileSession& session = w.itemFiles();
    session.userFolder = userFolder.empty() ? defaultUserFolder() : userFolder;
    loadUserSettings(session);
    session.emptyForm = readFormData(w);
    session.baseline = session.emptyForm;
    DragAcceptFiles(w.hwnd(), TRUE);
}

void newItem(EditorWindow& w) {
    if (!unsavedWorkSettled(w)) return;
    showFormData(w, w.itemFiles().emptyForm);
    settle(w, {}, {});
}

void openItem(EditorWindow& w) {
    if (!unsavedWorkSettled(w)) return;
    const auto path = chooseFile(w.hwnd(), {.save = false, .folder = w.itemFiles().lastFolder});
    if (path) openItemFile(w, *path);
}

bool saveItem(EditorWindow& w) {
    const std::wstring path = w.itemFiles().path;
    return path.empty() ? saveItemAs(w) : saveItemFile(w, path);
}

bool saveItemAs(EditorWindow& w) {
    const FileChoice choice{.save = true, .folder = w.itemFiles().lastFolder, .name = suggestedName(w)};
    const auto path = chooseFile(w.hwnd(), choice);
    return path && saveItemFile(w, *path);
}

void importFromOutput(EditorWindow& w) {
    std::optional<editor::ImportedItem> imported = runLongWork<editor::ImportedItem>(
        w.hwnd(), "正在导入输出框里的指令…", [text = w.output().text()] { return editor::importBoxCommands(text); });
    if (imported) importText(w, *imported);
}

void recoverLastClosedItem(EditorWindow& w) {
    const std::wstring recovery = recoveryFilePath(w.itemFiles());
    if (GetFileAttributesW(recovery.c_str()) == INVALID_FILE_ATTRIBUTES) {
        showInformation("没有上次关闭时的物品。");
        return;
    }
    if (!unsavedWorkSettled(w)) return;
    std::string doubts;  // the program's own file: written by it, nothing to doubt
    std::optional<editor::ItemFileData> data = readItemFile(w.hwnd(), recovery, doubts);
    if (!data) return;
    const WaitCursor waitCursor;
    showFormData(w, *data);
    const std::wstring file = wide(data->document.value(kRecoverySection, kRecoveryFileKey).value_or(""));
    data->document.removeSection(kRecoverySection);
    ItemFileSession& session = w.itemFiles();
    session.path = file;
    session.document = std::move(data->document);
    // Changed unless the form is its file as it stands on disk.
    const std::optional<editor::ItemFileData> onDisk = file.empty() ? std::nullopt : readQuietly(file);
    session.baseline = onDisk && sameFormData(*onDisk, *data) ? readFormData(w) : session.emptyForm;
    showFileState(w);
}

void openRecentFile(EditorWindow& w, size_t index) {
    ItemFileSession& session = w.itemFiles();
    if (index >= session.recentFiles.size()) return;
    const std::wstring path = session.recentFiles[index];
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
        forgetRecentFile(session, path);
        showWarning("文件" + quoted(path) + "已不存在，已从最近的文件中去掉。");
        return;
    }
    if (unsavedWorkSettled(w)) openItemFile(w, path);
}

bool openItemFile(EditorWindow& w, const std::wstring& path) {
    std::string doubts;
    std::optional<editor::ItemFileData> data = readItemFile(w.hwnd(), path, doubts);
    if (!data) return false;
    {
        const WaitCursor waitCursor;
        showFormData(w, *data);
        settle(w, path, std::move(data->document));
    }
    if (!doubts.empty()) showWarning(doubts);
    return true;
}

bool saveItemFile(EditorWindow& w, const std::wstring& path) {
    auto data = std::make_shared<editor::ItemFileData>(readFormData(w));
    data->document = w.itemFiles().document;
    // The bytes are made away from the window's thread; the write, one quick
    // step, follows only when the save was not cancelled.
    struct Serialized {
        std::string problem, bytes;
    };
    std::optional<Serialized> made =
        runLongWork<Serialized>(w.hwnd(), "正在保存文件" + quoted(PathFindFileNameW(path.c_str())) + "…", [data] {
            Serialized s;
            s.problem = serializedItemFile(*data, s.bytes);
            return s;
        });
    if (!made) return false;
    std::string& problem = made->problem;
    if (problem.empty()) {
        const WaitCursor waitCursor;
        problem = writeFileInOneStep(path, made->bytes);
    }
    if (!problem.empty()) {
        showError("无法保存文件" + quoted(path) + "：" + problem);
        return false;
    }
    settle(w, path, std::move(data->document));
    return true;
}

void importCommandFile(EditorWindow& w, const std::wstring& path) {
    // Read as the item files are, by the same rule (text_encoding.h).
    struct ReadCommands {
        FileBytes file;
        editor::DecodedText commands;
        editor::ImportedItem imported;
    };
    std::optional<ReadCommands> read =
        runLongWork<ReadCommands>(w.hwnd(), "正在导入文件" + quoted(PathFindFileNameW(path.c_str())) + "…", [path] {
            ReadCommands r{readWholeFile(path, editor::kMaxItemFileBytes), {}, {}};
            // The bytes go once decoded; `file.bytes` stays set: the read succeeded.
            if (r.file.bytes) r.commands = editor::decodeText(*std::exchange(r.file.bytes, std::string()), cp936ToUtf8);
            if (r.commands.text) r.imported = editor::importCommandFile(*r.commands.text);
            return r;
        });
    if (!read) return;
    if (!read->file.bytes) {
        tellCannotOpen(path, read->file.problem);
        return;
    }
    if (!read->commands.text) {
        tellCannotOpen(path, read->commands.error, read->commands.line);
        return;
    }
    if (!read->commands.warnings.empty()) showWarning(doubtsMessage(path, read->commands.warnings));
    importText(w, read->imported);
}

void openCommandLineFile(EditorWindow& w, const wchar_t* commandLine) {
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(commandLine, &count);
    if (!arguments) return;
    const std::wstring file = count >= 2 ? fullPath(arguments[1]) : std::wstring();
    LocalFree(arguments);
    if (!file.empty()) openItemFile(w, file);
}

void onFilesDropped(EditorWindow& w, HDROP drop) {
    std::wstring path(DragQueryFileW(drop, 0, nullptr, 0) + 1, L'\0');
    path.resize(DragQueryFileW(drop, 0, path.data(), static_cast<UINT>(path.size())));
    DragFinish(drop);
    if (path.empty() || !unsavedWorkSettled(w)) return;
    if (hasExtension(path, L".ini")) {
        openItemFile(w, path);
    } else {
        importCommandFile(w, path);
    }
}

void keepRecoveryFile(EditorWindow& w) {
    ItemFileSession& session = w.itemFiles();
    editor::ItemFileData data = readFormData(w);
    // An empty form would only push out the last one kept.
    if (sameFormData(data, session.emptyForm)) return;
    data.document = session.document;
    data.document.setValue(kRecoverySection, kRecoveryFileKey, utf8(session.path));
    const std::wstring recovery = recoveryFilePath(session);
    std::string problem = ensureUserFolder(session) ? writeItemFile(recovery, data) : std::string("无法建立文件夹。");
    if (!problem.empty()) showError("无法保存恢复文件" + quoted(recovery) + "：" + problem);
}

void showFileState(EditorWindow& w) {
    ItemFileSession& session = w.itemFiles();
    session.changedShown = !sameFormData(readFormData(w), session.baseline);
    HWND label = w.control(editor::kTitleLabel);
    if (!label) return;
    const std::wstring title = wide(titleText(session, session.changedShown));
    if (windowTextW(label) == title) return;
    fitLabel(label, title);
    SetWindowTextW(label, title.c_str());
}

}  // namespace ui
