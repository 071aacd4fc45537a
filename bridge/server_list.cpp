/*
 * Reads the servers file, which is INI text, into ServerEntry values and writes edited entries
 * back into the previous text. Reading parses the whole text with IniDocument and then reads each
 * named section on its own. A bad value becomes a problem on that entry instead of failing the
 * file, and the password comes from the first non-empty of password, password_env or
 * password_protected. Parser errors and problems can echo text from the file, so every message is
 * checked against the passwords written by hand, and one that quotes a password is replaced with
 * one that names only the line. Writing edits the parsed previous document and stores passwords
 * only through the protector.
 */
#include "bridge/server_list.h"

#include <algorithm>
#include <cctype>

#include "bridge/rcon_packet.h"
#include "editor/text.h"
#include "formats/ini_document.h"

namespace bridge {
namespace {

// This is the range timeout_ms must fall in, both when the file is read and when entryProblem
// checks an edited entry. The user-facing messages spell out these same two numbers.
constexpr int kMinTimeoutMs = 100;
constexpr int kMaxTimeoutMs = 600000;

// Lowercasing goes byte by byte through std::tolower on unsigned char, so keyword values such as
// "TRUE" or "UTF-8" match whatever their case.
std::string lowered(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Only space and tab count as blanks here, so a CR or other whitespace stays part of the value.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// A whole number in [low, high], nothing else around it but blanks.
std::optional<long> numberIn(std::string_view text, long low, long high) {
    text = trimmed(text);
    // At most 9 digits are accepted, so value * 10 cannot overflow even a 32-bit long. No sign is
    // accepted, so "-1" and "+5" fail. For example, " 25575 " in [1, 65535] gives 25575, while
    // "065536" parses to 65536 and is rejected by the range check.
    if (text.empty() || text.size() > 9) return std::nullopt;
    long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < low || value > high) return std::nullopt;
    return value;
}

// Matching ignores case after trimming: "Yes" gives true and "0" gives false. Anything else, such
// as "on", gives nullopt, which readEntry reports as a problem.
std::optional<bool> flag(std::string_view text) {
    const std::string value = lowered(trimmed(text));
    if (value == "1" || value == "true" || value == "yes") return true;
    if (value == "0" || value == "false" || value == "no") return false;
    return std::nullopt;
}

std::optional<ServerEncoding> encodingNamed(std::string_view text) {
    const std::string value = lowered(trimmed(text));
    if (value == "utf-8" || value == "utf8") return ServerEncoding::Utf8;
    if (value == "gbk" || value == "cp936") return ServerEncoding::Gbk;
    return std::nullopt;
}

// The text echoes the raw value as written, and readServerList screens each entry's problem
// through withoutPasswords afterwards.
std::string badValue(const std::string& server, std::string_view key, std::string_view value, std::string_view wanted) {
    return "服务器「" + server + "」的 " + std::string(key) + "=" + std::string(value) + " 无法识别（" +
           std::string(wanted) + "）";
}

std::string tooLongPassword(const std::string& server, std::size_t size) {
    return "服务器「" + server + "」的 password 长 " + std::to_string(size) + " 字节，超过 RCON 的上限 1446 字节";
}

// A password too long for a UTF-8 server. A server in code page 936 gets
// its password checked once it is encoded, before anything is sent.
bool tooLongInUtf8(const ServerEntry& entry, std::size_t utf8Size) {
    // The byte size of the UTF-8 text is compared with kMaxCommandBody. A password for a
    // code-page-936 server is not judged here, because its length changes once it is encoded.
    return entry.endpoint.encoding == ServerEncoding::Utf8 && utf8Size > kMaxCommandBody;
}

// Whether `message` holds a run of four bytes of `secret`, or all of a
// shorter one in quotes.
bool quotes(std::string_view message, std::string_view secret) {
    // A secret of four bytes or more counts as quoted when any 4-byte window of it appears: for
    // "hunter2" the windows "hunt", "unte", "nter" and "ter2" are each searched. A shorter secret
    // counts only when it appears whole between “ and ”.
    if (secret.size() < 4) return message.find("“" + std::string(secret) + "”") != std::string_view::npos;
    for (std::size_t at = 0; at + 4 <= secret.size(); ++at) {
        if (message.find(secret.substr(at, 4)) != std::string_view::npos) return true;
    }
    return false;
}

// The passwords written by hand in the text as they may show up in a
// message: each value of a `password` line, and the end tag a reader takes
// from a `<<<` one. Lines end with CR LF, LF or CR alike here: whatever
// the reader took for a line, no password line is missed.
std::vector<std::pair<std::size_t, std::string>> handWrittenPasswords(std::string_view text) {
    // Lines are numbered from 1 as editor::fileLines yields them, and the key must be exactly
    // "password" after trimming. For "password = <<<END", both "<<<END" and "END" are recorded
    // under that line. For "password=abc", "abc" is recorded twice, once as the value and once as
    // the tag.
    std::vector<std::pair<std::size_t, std::string>> found;
    std::size_t number = 0;
    for (const std::string_view line : editor::fileLines(text)) {
        ++number;
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos || trimmed(line.substr(0, equals)) != "password") continue;
        const std::string_view value = trimmed(line.substr(equals + 1));
        const std::string_view tag = value.substr(0, 3) == "<<<" ? trimmed(value.substr(3)) : value;
        for (const std::string_view secret : {value, tag}) {
            if (!secret.empty()) found.emplace_back(number, std::string(secret));
        }
    }
    return found;
}

// The line of the first password `message` quotes; 0 when it quotes none.
std::size_t quotedPasswordLine(std::string_view message,
                               const std::vector<std::pair<std::size_t, std::string>>& passwords) {
    // Passwords are tried in file order, so the earliest line that is quoted is the one named.
    for (const auto& [line, secret] : passwords) {
        if (quotes(message, secret)) return line;
    }
    return 0;
}

// A message about the servers file that quotes a password: one that names
// the line only.
std::string withoutPasswords(std::string message, const std::vector<std::pair<std::size_t, std::string>>& passwords,
                             bool unreadableFile) {
    // A message that quotes a password is dropped whole, not edited. unreadableFile picks the
    // wording for a file that could not be parsed instead of the wording for a section's settings.
    const std::size_t line = quotedPasswordLine(message, passwords);
    if (line == 0) return message;
    if (unreadableFile) {
        return "第 " + std::to_string(line) +
               " 行的 password 使这个文件无法按 INI 读取（以 <<< "
               "开头的值表示多行值）；为了不泄露密码，这里不显示它";
    }
    return "第 " + std::to_string(line) + " 行附近的服务器设置无法识别；为了不泄露密码，这里不显示它";
}

// The lambda returns the first entry with a given key, so a later repeat of that key in the
// section is ignored. A missing key keeps the default from RconEndpoint, such as port 25575, utf-8
// and 5000 ms. Each problem is collected rather than returned, so one pass reports every issue in
// the section, and the entry is returned even when it has problems.
ServerEntry readEntry(const editor::IniDocument::Section& section, const PasswordProtector& protector,
                      const EnvironmentLookup& environment) {
    std::vector<std::string> problems;
    ServerEntry entry;
    entry.name = section.name;
    const auto value = [&](std::string_view key) -> std::optional<std::string_view> {
        for (const editor::IniDocument::Entry e : section.entries) {
            if (e.key == key) return e.value;
        }
        return std::nullopt;
    };
    if (const auto host = value("host")) entry.endpoint.host = std::string(trimmed(*host));
    // The host is trimmed first, so a host made only of blanks counts as missing.
    if (entry.endpoint.host.empty()) problems.push_back("服务器「" + entry.name + "」没有填写 host（服务器地址）");
    if (const auto port = value("port")) {
        if (const auto number = numberIn(*port, 1, 65535)) {
            // numberIn has already limited the value to 1 to 65535, so it fits uint16_t exactly.
            entry.endpoint.port = static_cast<std::uint16_t>(*number);
        } else {
            problems.push_back(badValue(entry.name, "port", *port, "端口须为 1 到 65535 之间的整数"));
        }
    }
    if (const auto enabled = value("enabled")) {
        if (const auto on = flag(*enabled)) {
            entry.enabled = *on;
        } else {
            problems.push_back(badValue(entry.name, "enabled", *enabled, "须为 1 或 0"));
        }
    }
    if (const auto encoding = value("encoding")) {
        if (const auto known = encodingNamed(*encoding)) {
            entry.endpoint.encoding = *known;
        } else {
            problems.push_back(badValue(entry.name, "encoding", *encoding, "须为 utf-8 或 gbk"));
        }
    }
    if (const auto timeout = value("timeout_ms")) {
        if (const auto number = numberIn(*timeout, kMinTimeoutMs, kMaxTimeoutMs)) {
            entry.endpoint.timeoutMs = static_cast<int>(*number);
        } else {
            problems.push_back(badValue(entry.name, "timeout_ms", *timeout, "须为 100 到 600000 之间的毫秒数"));
        }
    }
    // A plain password is only ever written by hand, so it is the newer one;
    // an empty one hides no other one.
    if (const auto plain = value("password"); plain && !plain->empty()) {
        entry.endpoint.password = std::string(*plain);
        if (tooLongInUtf8(entry, plain->size())) problems.push_back(tooLongPassword(entry.name, plain->size()));
    } else if (const auto variable = value("password_env"); variable && !trimmed(*variable).empty()) {
        const std::string name(trimmed(*variable));
        std::optional<std::string> password = environment ? environment(name) : std::nullopt;
        if (!environment) {
            problems.push_back("服务器「" + entry.name + "」的密码取自环境变量 " + name +
                               "（password_env），只有命令行工具 rpgitem 读取它");
        } else if (!password || password->empty()) {
            problems.push_back("服务器「" + entry.name + "」的 password_env=" + name + "：环境变量 " + name +
                               " 没有设置或为空");
        } else {
            // The length is checked before the move, while password still holds the text.
            if (tooLongInUtf8(entry, password->size())) {
                problems.push_back(tooLongPassword(entry.name, password->size()));
            }
            entry.endpoint.password = std::move(*password);
        }
    } else if (const auto stored = value("password_protected"); stored && !stored->empty()) {
        if (!protector.unprotect) {
            problems.push_back("服务器「" + entry.name +
                               "」的 password_protected 是编辑器在 Windows 上为当前用户加密的密码，这里无法解密；"
                               "请改用 password_env=环境变量名（密码放在该环境变量里）或 password=密码");
        } else if (std::optional<std::string> password = protector.unprotect(*stored)) {
            entry.endpoint.password = std::move(*password);
        } else {
            entry.unreadablePassword = std::string(*stored);
            problems.push_back(unreadablePasswordProblem(entry.name));
        }
    }
    for (const std::string& problem : problems) {
        // The problems are joined with "；", so two problems A and B give "A；B".
        entry.problem += (entry.problem.empty() ? "" : "；") + problem;
    }
    return entry;
}

}  // namespace

ServerListRead readServerList(std::string_view utf8Text, const PasswordProtector& protector,
                              const EnvironmentLookup& environment) {
    ServerListRead read;
    // Passwords are gathered from the raw text before parsing, so that even a parse failure can be
    // screened against them.
    const auto passwords = handWrittenPasswords(utf8Text);
    editor::IniDocument::Parsed parsed = editor::IniDocument::parse(std::string(utf8Text));
    if (!parsed.document) {
        const std::string error = withoutPasswords(parsed.error, passwords, true);
        // If screening left the parser's error as it was, the parser's line number is put in front
        // of it. If screening replaced it, the replacement already names the line.
        read.fileError = "服务器列表文件无法读取：" +
                         (error == parsed.error ? "第 " + std::to_string(parsed.line) + " 行：" + error : error);
        // The assembled text is screened once more as a whole, so a match that spans the added
        // prefix and the error is caught too.
        read.fileError = withoutPasswords(read.fileError, passwords, true);
        return read;
    }
    for (const editor::IniDocument::Section& section : parsed.document->sections()) {
        // The section with an empty name holds the keys that come before the first header. It is
        // skipped, with a single note when it holds anything.
        if (section.name.empty()) {
            if (!section.entries.empty()) read.problems.push_back("文件开头不属于任何服务器的设置已忽略");
            continue;
        }
        read.servers.push_back(readEntry(section, protector, environment));
        ServerEntry& entry = read.servers.back();
        // Each entry's problem is screened here, after readEntry, so readEntry itself needs no
        // list of passwords.
        entry.problem = withoutPasswords(std::move(entry.problem), passwords, false);
    }
    return read;
}

// The output starts from previousText rather than from nothing. The result is nullopt when that
// text no longer parses, when protecting a password fails, or when a write fails. Sections for
// named servers that are no longer listed are collected first and removed after the loop, so
// removal does not happen while sections() is being iterated.
std::optional<std::string> writeServerList(const std::vector<ServerEntry>& servers, const PasswordProtector& protector,
                                           std::string_view previousText) {
    editor::IniDocument::Parsed parsed = editor::IniDocument::parse(std::string(previousText));
    if (!parsed.document) return std::nullopt;
    editor::IniDocument& document = *parsed.document;

    std::vector<std::string> gone;
    for (const editor::IniDocument::Section& section : document.sections()) {
        const bool listed = std::any_of(servers.begin(), servers.end(),
                                        [&](const ServerEntry& entry) { return entry.name == section.name; });
        if (!section.name.empty() && !listed) gone.push_back(section.name);
    }
    for (const std::string& name : gone) document.removeSection(name);

    for (const ServerEntry& entry : servers) {
        const auto& sections = document.sections();
        const bool inFile = std::any_of(sections.begin(), sections.end(),
                                        [&](const editor::IniDocument::Section& s) { return s.name == entry.name; });
        // An entry with a problem whose section is already in the file is left exactly as written.
        // An entry with a problem that is not in the file yet is still written.
        if (!entry.problem.empty() && inFile) continue;  // its values were not read: kept as they are
        const RconEndpoint& server = entry.endpoint;
        // A typed password is protected again on every save. Without one, an undecryptable stored
        // form is written back as it was, and with neither, password_protected is removed.
        std::string stored = entry.unreadablePassword;
        if (!server.password.empty()) {
            std::optional<std::string> protectedForm = protector.protect(server.password);
            if (!protectedForm) return std::nullopt;
            stored = std::move(*protectedForm);
        }
        // The && chain stops at the first setValue that fails.
        bool written =
            document.setValue(entry.name, "host", server.host) &&
            document.setValue(entry.name, "port", std::to_string(server.port)) &&
            document.setValue(entry.name, "enabled", entry.enabled ? "1" : "0") &&
            document.setValue(entry.name, "encoding", server.encoding == ServerEncoding::Gbk ? "gbk" : "utf-8") &&
            document.setValue(entry.name, "timeout_ms", std::to_string(server.timeoutMs));
        if (stored.empty()) {
            document.removeKey(entry.name, "password_protected");
        } else {
            written = written && document.setValue(entry.name, "password_protected", stored);
        }
        // For every entry that gets this far, any plain password key is removed, so the password
        // lives on only in protected form. password_env is left alone.
        document.removeKey(entry.name, "password");
        // written is checked only after the removals. On failure the whole document is discarded,
        // because nullopt is returned.
        if (!written) return std::nullopt;
    }
    return document.serialize();
}

std::string unreadablePasswordProblem(const std::string& name) {
    return "服务器「" + name +
           "」的密码无法解密（可能由其他 Windows 用户或其他电脑保存），请在服务器设置中重新输入密码";
}

// The checks run in order and the first message found is returned; an empty result means the entry
// is acceptable. self is the entry's own index in servers, so it is not counted as a duplicate of
// itself, while a value such as -1 matches no index. Port 0 is the only value of uint16_t outside
// the valid range. The password limit is checked against its UTF-8 size whatever the encoding.
std::string entryProblem(const ServerEntry& entry, const std::vector<ServerEntry>& servers, int self) {
    if (trimmed(entry.name).empty()) return "请填写服务器名称";
    if (entry.name.find_first_of("[]\r\n") != std::string::npos ||
        !editor::IniDocument::isValidSectionName(entry.name)) {
        return "服务器名称不能以空格开头或结尾，也不能包含「[」「]」或换行";
    }
    for (std::size_t i = 0; i < servers.size(); ++i) {
        if (static_cast<int>(i) != self && servers[i].name == entry.name)
            return "已有名为「" + entry.name + "」的服务器";
    }
    if (trimmed(entry.endpoint.host).empty()) return "请填写服务器地址";
    if (entry.endpoint.host.find_first_of(" \t\r\n") != std::string::npos) return "服务器地址不能包含空格或换行";
    if (entry.endpoint.port == 0) return "端口必须在 1 到 65535 之间";
    if (entry.endpoint.timeoutMs < kMinTimeoutMs || entry.endpoint.timeoutMs > kMaxTimeoutMs) {
        return "超时必须在 100 到 600000 毫秒之间";
    }
    if (!editor::isValidUtf8(entry.endpoint.password)) return "密码包含无法识别的字符";
    if (entry.endpoint.password.size() > kMaxCommandBody) return "密码过长";
    return {};
}

}  // namespace bridge
