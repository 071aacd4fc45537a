/*
 * Keeps the editor's per-user settings in settings.ini inside the session's user folder: the
 * recent files, the last folder, and the preview's visibility, side and top. loadUserSettings
 * empties the recent list and last folder, then fills them from the parsed INI. saveUserSettings
 * builds a fresh INI document from the session and writes it out whole. rememberFile and
 * forgetRecentFile change the list in the session and then save, so the file follows each change.
 */
#include "ui/shell/user_settings.h"

#include <windows.h>

#include <shlobj.h>

#include <algorithm>

#include "editor/text.h"
#include "ui/files/file_access.h"
#include "ui/files/item_file_session.h"
#include "ui/kit/win_text.h"
#include "ui/shell/main_menu.h"

namespace ui {

namespace {

constexpr std::string_view kRecentSection = "recent";
constexpr std::string_view kFoldersSection = "folders";
constexpr std::string_view kLastFolderKey = "last";
constexpr std::string_view kPreviewSection = "preview";
// The size limit handed to readWholeFile for settings.ini.
constexpr std::size_t kMaxSettingsBytes = 1024 * 1024;

std::wstring settingsFilePath(const ItemFileSession& session) { return session.userFolder + L"\\settings.ini"; }

// Windows file names ignore case.
bool samePath(const std::wstring& a, const std::wstring& b) {
    // TRUE makes the ordinal comparison ignore case, so "C:\A.ini" and "c:\a.INI" name one recent
    // file.
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

void removePath(std::vector<std::wstring>& files, const std::wstring& path) {
    std::erase_if(files, [&](const std::wstring& file) { return samePath(file, path); });
}

}  // namespace

std::wstring defaultUserFolder() {
    wchar_t appData[MAX_PATH] = {};
    // Without the AppData folder, the settings go to the current directory.
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, appData))) return L".";
    return std::wstring(appData) + L"\\RPGitemEditor";
}

std::wstring recoveryFilePath(const ItemFileSession& session) { return session.userFolder + L"\\recovery.ini"; }

// Preview fields are left as they were when the file is missing or does not parse.
void loadUserSettings(ItemFileSession& session) {
    session.recentFiles.clear();
    session.lastFolder.clear();
    const FileBytes file = readWholeFile(settingsFilePath(session), kMaxSettingsBytes);
    if (!file.bytes) return;
    const editor::IniDocument::Parsed parsed = editor::IniDocument::parse(*file.bytes);
    if (!parsed.document) return;
    if (const editor::IniDocument::Section* recent = parsed.document->section(kRecentSection)) {
        // Keys are not read: values are taken in section order, empty ones skipped, up to
        // kMaxRecentFiles.
        for (const editor::IniDocument::Entry entry : recent->entries) {
            if (session.recentFiles.size() < kMaxRecentFiles && !entry.value.empty()) {
                session.recentFiles.push_back(wide(entry.value));
            }
        }
    }
    if (auto folder = parsed.document->value(kFoldersSection, kLastFolderKey)) session.lastFolder = wide(*folder);
    const editor::IniDocument& settings = *parsed.document;
    // Anything but exactly "true" hides the preview, anything but "left" puts it right, and a
    // missing top is 0.
    session.preview.visible = settings.value(kPreviewSection, "visible").value_or("") == "true";
    session.preview.left = settings.value(kPreviewSection, "side").value_or("") == "left";
    session.preview.top = editor::toInteger(settings.value(kPreviewSection, "top").value_or("0"));
}

bool saveUserSettings(const ItemFileSession& session) {
    editor::IniDocument document;
    for (std::size_t i = 0; i < session.recentFiles.size(); ++i) {
        // Keys run "1", "2", … in list order, which is the order loading reads them back.
        document.setValue(kRecentSection, std::to_string(i + 1), utf8(session.recentFiles[i]));
    }
    document.setValue(kFoldersSection, kLastFolderKey, utf8(session.lastFolder));
    document.setValue(kPreviewSection, "visible", session.preview.visible ? "true" : "false");
    document.setValue(kPreviewSection, "side", session.preview.left ? "left" : "right");
    document.setValue(kPreviewSection, "top", editor::formatNumber(session.preview.top));
    // Writing is skipped when the folder cannot be made; an empty result from writeFileInOneStep
    // counts as success.
    return ensureUserFolder(session) && writeFileInOneStep(settingsFilePath(session), document.serialize()).empty();
}

void rememberFile(ItemFileSession& session, const std::wstring& path) {
    // Example: [A, B, C] with "b" gives [b, A, C], since the case-blind removal drops B first.
    removePath(session.recentFiles, path);
    session.recentFiles.insert(session.recentFiles.begin(), path);
    if (session.recentFiles.size() > kMaxRecentFiles) session.recentFiles.resize(kMaxRecentFiles);
    session.lastFolder = folderOf(path);
    // The result of saving is not passed on.
    saveUserSettings(session);
}

void forgetRecentFile(ItemFileSession& session, const std::wstring& path) {
    removePath(session.recentFiles, path);
    saveUserSettings(session);
}

bool ensureUserFolder(const ItemFileSession& session) {
    const int result = SHCreateDirectoryExW(nullptr, session.userFolder.c_str(), nullptr);
    // An existing folder counts as success, not failure.
    return result == ERROR_SUCCESS || result == ERROR_ALREADY_EXISTS || result == ERROR_FILE_EXISTS;
}

}  // namespace ui
