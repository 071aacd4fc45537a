// The servers file: reading as documented, defaults, hand-written plain
// passwords, never writing one, and saving through the file as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/server_list.h"

namespace {

using bridge::ServerEncoding;
using bridge::ServerEntry;

// Reversible and recognisable; "unreadable" stands for another user's data.
const bridge::PasswordProtector kProtector{
    [](std::string_view plain) -> std::optional<std::string> {
        // The protect half prefixes "sealed:" and appends the plain text reversed, so "s3cret" is
        // stored as "sealed:terc3s", a value the write tests can search for.
        std::string out = "sealed:";
        for (auto it = plain.rbegin(); it != plain.rend(); ++it) out += *it;
        return out;
    },
    [](std::string_view stored) -> std::optional<std::string> {
        // A stored value without the prefix counts as another user's data: unprotect gives
        // nullopt, which the reader must turn into an entry problem rather than a usable empty
        // password.
        if (stored.substr(0, 7) != "sealed:") return std::nullopt;
        // The reverse range stops seven places before rend, skipping the "sealed:" prefix, so
        // "sealed:terc3s" reverses its tail back to "s3cret".
        return std::string(stored.rbegin(), stored.rend() - 7);
    },
};

// Protection always fails while unprotect still works, so reads succeed but a write that must seal
// a non-empty password has to give up.
const bridge::PasswordProtector kFailingProtector{
    [](std::string_view) -> std::optional<std::string> { return std::nullopt; },
    kProtector.unprotect,
};

// Uses CRLF endings, a leading comment and a non-ASCII section name; the second section sets only
// host, so every other key falls back to its default.
constexpr std::string_view kExample =
    "; servers the editor sends to\r\n"
    "[大厅]\r\n"
    "host=lobby.example.org\r\n"
    "port=25580\r\n"
    "password=s3cret\r\n"
    "enabled=1\r\n"
    "encoding=gbk\r\n"
    "timeout_ms=8000\r\n"
    "\r\n"
    "[Survival]\r\n"
    "host=127.0.0.1\r\n";

TEST(ServerList, ReadsEveryKeyAndTheDefaults) {
    const bridge::ServerListRead read = bridge::readServerList(kExample, kProtector);
    EXPECT_TRUE(read.fileError.empty());
    EXPECT_TRUE(read.problems.empty());
    ASSERT_EQ(read.servers.size(), 2u);
    const ServerEntry& lobby = read.servers[0];
    EXPECT_EQ(lobby.name, "大厅");
    EXPECT_TRUE(lobby.enabled);
    EXPECT_EQ(lobby.endpoint.host, "lobby.example.org");
    EXPECT_EQ(lobby.endpoint.port, 25580);
    EXPECT_EQ(lobby.endpoint.password, "s3cret");
    EXPECT_EQ(lobby.endpoint.encoding, ServerEncoding::Gbk);
    EXPECT_EQ(lobby.endpoint.timeoutMs, 8000);
    const ServerEntry& survival = read.servers[1];
    EXPECT_EQ(survival.name, "Survival");
    EXPECT_TRUE(survival.enabled);
    // Survival sets only host, so these are the reader's defaults: enabled, port 25575, empty
    // password, UTF-8 and a 5000 ms timeout.
    EXPECT_EQ(survival.endpoint.port, 25575);
    EXPECT_EQ(survival.endpoint.password, "");
    EXPECT_EQ(survival.endpoint.encoding, ServerEncoding::Utf8);
    EXPECT_EQ(survival.endpoint.timeoutMs, 5000);
}

TEST(ServerList, NeverWritesAPlainPasswordAndReadsItsOwnFormBack) {
    const bridge::ServerListRead read = bridge::readServerList(kExample, kProtector);
    // The old file text is passed as the third argument so the writer rebuilds from it; the plain
    // password read from it must come out only in protected form.
    const std::optional<std::string> written = bridge::writeServerList(read.servers, kProtector, kExample);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->find("s3cret"), std::string::npos);
    EXPECT_EQ(written->find("password="), std::string::npos);
    // "s3cret" reversed behind the prefix, exactly what kProtector's protect produces.
    EXPECT_NE(written->find("password_protected=sealed:terc3s"), std::string::npos);
    const bridge::ServerListRead again = bridge::readServerList(*written, kProtector);
    ASSERT_EQ(again.servers.size(), 2u);
    EXPECT_EQ(again.servers[0].endpoint.password, "s3cret");
    EXPECT_EQ(again.servers[1].endpoint.password, "");
    // The search starts at the Survival header, so only that section is checked; an empty password
    // must produce no protected key at all.
    EXPECT_EQ(written->find("password_protected", written->find("[Survival]")), std::string::npos)
        << "no key for an empty password";
}

TEST(ServerList, KeepsCommentsAndUnknownKeysAndFollowsTheList) {
    const std::string before =
        "; servers the editor sends to\r\n"
        "[A]\r\nhost=a.example\r\n; the lobby's own key\r\nmotd=hello\r\n\r\n"
        "[B]\r\nhost=b.example\r\n";
    // Edits A, deletes B and appends a new C, covering change, removal and addition in one save.
    std::vector<ServerEntry> servers = bridge::readServerList(before, kProtector).servers;
    ASSERT_EQ(servers.size(), 2u);
    servers[0].enabled = false;
    servers[0].endpoint.port = 25599;
    servers.erase(servers.begin() + 1);
    // A default ServerEntry with only a name and host set must be written so that the reread
    // reports no problems.
    ServerEntry added;
    added.name = "C";
    added.endpoint.host = "c.example";
    servers.push_back(added);
    const std::optional<std::string> written = bridge::writeServerList(servers, kProtector, before);
    ASSERT_TRUE(written);
    // Both the file's top comment and the comment inside A, still directly above its unknown key
    // motd, must survive the rewrite.
    EXPECT_NE(written->find("; servers the editor sends to"), std::string::npos);
    EXPECT_NE(written->find("; the lobby's own key\r\nmotd=hello"), std::string::npos);
    EXPECT_EQ(written->find("[B]"), std::string::npos);
    const bridge::ServerListRead again = bridge::readServerList(*written, kProtector);
    ASSERT_EQ(again.servers.size(), 2u);
    EXPECT_EQ(again.servers[0].name, "A");
    EXPECT_FALSE(again.servers[0].enabled);
    EXPECT_EQ(again.servers[0].endpoint.port, 25599);
    EXPECT_EQ(again.servers[1].name, "C");
    EXPECT_EQ(again.servers[1].endpoint.host, "c.example");
    EXPECT_TRUE(again.problems.empty());
}

TEST(ServerList, APasswordOfAnotherUserIsKeptAsItWasUntilReplaced) {
    // The protected value lacks the "sealed:" prefix, so kProtector cannot open it.
    const std::string before = "[A]\r\nhost=a\r\npassword_protected=from-another-machine\r\n";
    const bridge::ServerListRead read = bridge::readServerList(before, kProtector);
    ASSERT_EQ(read.servers.size(), 1u);
    // The failure is kept on the entry, not in read.problems, and the password is left empty; the
    // entry's problem is what stops it being used.
    EXPECT_EQ(read.servers[0].endpoint.password, "");
    EXPECT_TRUE(read.problems.empty());
    EXPECT_NE(read.servers[0].problem.find("「A」的密码无法解密"), std::string::npos) << "never sent an empty one";
    // Saving the entries unchanged writes the unreadable value back verbatim.
    const std::optional<std::string> kept = bridge::writeServerList(read.servers, kProtector, before);
    ASSERT_TRUE(kept);
    EXPECT_NE(kept->find("password_protected=from-another-machine"), std::string::npos);
    // Replacing the password means clearing both unreadablePassword and problem; once they are
    // cleared the writer seals the new value, giving "sealed:wen".
    std::vector<ServerEntry> replaced = read.servers;
    replaced[0].endpoint.password = "new";
    replaced[0].unreadablePassword.clear();
    replaced[0].problem.clear();
    const std::optional<std::string> written = bridge::writeServerList(replaced, kProtector, before);
    ASSERT_TRUE(written);
    EXPECT_NE(written->find("password_protected=sealed:wen"), std::string::npos);
}

TEST(ServerList, NothingIsWrittenWhenAPasswordCannotBeProtected) {
    const bridge::ServerListRead read = bridge::readServerList(kExample, kProtector);
    // Even though the read succeeded, a failing protect makes the whole write return nullopt
    // rather than a text with the password dropped or left plain.
    EXPECT_FALSE(bridge::writeServerList(read.servers, kFailingProtector, kExample));
}

// An entry that cannot be read as written is never contacted (a default
// would send the password to another port or host): it carries its problem,
// naming it, the key and the value, and a save leaves its section alone.
TEST(ServerList, AnEntryThatCannotBeReadAsWrittenIsMarkedWithItsProblem) {
    // Each case is one line added under a valid host; inProblem is text the entry's problem must
    // contain.
    struct Case {
        std::string lines;
        std::string_view inProblem;
    };
    // With the accepted read below these mark the bounds: port 0 and 65536 fail while 1 passes,
    // timeout 99 fails while 100 passes, and a 1447-byte password fails while 1446 passes,
    // reported by its size rather than quoted.
    const Case cases[] = {
        {"port=0", "port=0"},
        {"port=65536", "port=65536"},
        {"port=25x", "port=25x"},
        {"port=", "port="},
        {"enabled=maybe", "enabled=maybe"},
        {"encoding=latin1", "encoding=latin1"},
        {"timeout_ms=99", "timeout_ms=99"},
        {"timeout_ms=-5", "timeout_ms=-5"},
        {"password=" + std::string(1447, 'p'), "1447 字节"},
    };
    for (const Case& c : cases) {
        // Every case is wrapped the same way so the written section can be compared with it byte
        // for byte.
        const std::string text = "[S]\r\nhost=h\r\n" + c.lines + "\r\n";
        const bridge::ServerListRead read = bridge::readServerList(text, kProtector);
        ASSERT_EQ(read.servers.size(), 1u) << c.lines;
        EXPECT_TRUE(read.problems.empty()) << c.lines;
        const std::string& problem = read.servers[0].problem;
        EXPECT_NE(problem.find("「S」"), std::string::npos) << problem;
        EXPECT_NE(problem.find(c.inProblem), std::string::npos) << problem;
        const std::optional<std::string> written = bridge::writeServerList(read.servers, kProtector, text);
        ASSERT_TRUE(written) << c.lines;
        // The text from the [S] header onward must equal the input exactly, so a save never
        // rewrites a section that failed to read.
        EXPECT_EQ(written->substr(written->find("[S]")), text) << "a save changed an entry it could not read";
    }
    // A missing host key and a host of only spaces both count as no host.
    for (const std::string text : {"[S]\r\nport=25575\r\n", "[S]\r\nhost=  \r\n"}) {
        const bridge::ServerListRead read = bridge::readServerList(text, kProtector);
        ASSERT_EQ(read.servers.size(), 1u) << text;
        EXPECT_NE(read.servers[0].problem.find("没有填写 host"), std::string::npos) << read.servers[0].problem;
    }
    // Whitespace around host and port values is trimmed, encoding names match regardless of case,
    // and enabled=0 turns an entry off without a problem.
    const bridge::ServerListRead accepted = bridge::readServerList(
        "[S]\r\nhost= h \r\nport= 1 \r\nenabled=0\r\nencoding=GBK\r\ntimeout_ms=100\r\npassword=" +
            std::string(1446, 'p') + "\r\n",
        kProtector);
    EXPECT_EQ(accepted.servers[0].problem, "");
    EXPECT_EQ(accepted.servers[0].endpoint.host, "h");
    EXPECT_EQ(accepted.servers[0].endpoint.port, 1);
    EXPECT_FALSE(accepted.servers[0].enabled);
    EXPECT_EQ(accepted.servers[0].endpoint.encoding, ServerEncoding::Gbk);
    EXPECT_EQ(accepted.servers[0].endpoint.timeoutMs, 100);
}

TEST(ServerList, AnEmptyPlainPasswordLeavesTheProtectedOneInForce) {
    // The plain key is present but empty next to a protected one that opens to "secret".
    const std::string text = "[S]\r\nhost=h\r\npassword=\r\npassword_protected=sealed:terces\r\n";
    const bridge::ServerListRead read = bridge::readServerList(text, kProtector);
    ASSERT_EQ(read.servers.size(), 1u);
    EXPECT_EQ(read.servers[0].problem, "");
    EXPECT_EQ(read.servers[0].endpoint.password, "secret");
    const std::optional<std::string> written = bridge::writeServerList(read.servers, kProtector, text);
    ASSERT_TRUE(written);
    EXPECT_NE(written->find("password_protected=sealed:terces"), std::string::npos) << "a save dropped it";
    // The empty plain line is dropped on save while the protected line stays; "\npassword=" cannot
    // match the protected key because of its underscore.
    EXPECT_EQ(written->find("\npassword="), std::string::npos);
}

TEST(ServerList, APasswordFromTheEnvironmentForTheCommandLine) {
    // Only RCON_PW, EMPTY and LONG are set; any other name reads as unset through nullopt.
    const bridge::EnvironmentLookup environment = [](std::string_view name) -> std::optional<std::string> {
        if (name == "RCON_PW") return "from-env";
        if (name == "EMPTY") return "";
        if (name == "LONG") return std::string(1447, 'p');
        return std::nullopt;
    };
    struct Case {
        std::string lines;
        std::string password;        // when the entry can be used
        std::string_view inProblem;  // else
    };
    // The cases fix the order of sources: a plain password wins over password_env, and
    // password_env wins over password_protected; the variable name is trimmed, and an unset, empty
    // or over-long variable becomes a problem.
    const Case cases[] = {
        {"password_env=RCON_PW", "from-env", ""},
        {"password_env= RCON_PW ", "from-env", ""},
        {"password=plain\r\npassword_env=RCON_PW", "plain", ""},
        {"password_env=RCON_PW\r\npassword_protected=sealed:terces", "from-env", ""},
        {"password_env=MISSING", "", "环境变量 MISSING 没有设置"},
        {"password_env=EMPTY", "", "环境变量 EMPTY 没有设置或为空"},
        {"password_env=LONG", "", "1447 字节"},
    };
    for (const Case& c : cases) {
        const std::string text = "[S]\r\nhost=h\r\n" + c.lines + "\r\n";
        const bridge::ServerListRead read = bridge::readServerList(text, kProtector, environment);
        ASSERT_EQ(read.servers.size(), 1u) << c.lines;
        if (c.inProblem.empty()) {
            EXPECT_EQ(read.servers[0].problem, "") << c.lines;
            EXPECT_EQ(read.servers[0].endpoint.password, c.password) << c.lines;
        } else {
            EXPECT_NE(read.servers[0].problem.find(c.inProblem), std::string::npos) << read.servers[0].problem;
        }
    }
    // The window reads no environment: such an entry is neither used nor rewritten.
    const std::string text = "[S]\r\nhost=h\r\npassword_env=RCON_PW\r\n";
    // Called without an environment lookup, the read marks the entry with a problem naming
    // rpgitem, and the save copies the section unchanged.
    const bridge::ServerListRead read = bridge::readServerList(text, kProtector);
    EXPECT_NE(read.servers[0].problem.find("rpgitem"), std::string::npos) << read.servers[0].problem;
    const std::optional<std::string> written = bridge::writeServerList(read.servers, kProtector, text);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->substr(written->find("[S]")), text) << "a save changed an entry it could not read";
}

TEST(ServerList, WithoutProtectionAProtectedPasswordSaysWhatToUseInstead) {
    const std::string text = "[S]\r\nhost=h\r\npassword_protected=sealed:terces\r\n";
    // A default-constructed protector cannot open protected values, so the problem points to
    // password_env or a plain password= line instead.
    const bridge::ServerListRead read = bridge::readServerList(text, bridge::PasswordProtector{});
    ASSERT_EQ(read.servers.size(), 1u);
    EXPECT_NE(read.servers[0].problem.find("password_env"), std::string::npos) << read.servers[0].problem;
    EXPECT_NE(read.servers[0].problem.find("password="), std::string::npos) << read.servers[0].problem;
    EXPECT_EQ(read.servers[0].endpoint.password, "");
}

TEST(ServerList, AFileThatIsNoTextIsReportedAndNeverOverwritten) {
    // The host value holds bytes that are not valid UTF-8, so the whole file is rejected rather
    // than any one entry.
    const std::string broken = "[S]\r\nhost=\xFF\xFE\r\n";
    const bridge::ServerListRead read = bridge::readServerList(broken, kProtector);
    EXPECT_FALSE(read.fileError.empty());
    EXPECT_TRUE(read.servers.empty());
    // With a file error the writer refuses even an empty server list, so the broken file is left
    // as it is.
    EXPECT_FALSE(bridge::writeServerList({}, kProtector, broken));
}

TEST(ServerList, EntryProblems) {
    // Builds a candidate whose default port and timeout entryProblem accepts, so each case varies
    // one field.
    const auto entry = [](std::string name, std::string host, int port = 25575, int timeoutMs = 5000) {
        ServerEntry e;
        e.name = std::move(name);
        e.endpoint.host = std::move(host);
        e.endpoint.port = static_cast<std::uint16_t>(port);
        e.endpoint.timeoutMs = timeoutMs;
        return e;
    };
    // self is the index in list of the entry being edited, or -1 for a new one; that entry is
    // skipped in the duplicate-name check, so A at index 0 may keep its name while a new A, or
    // index 0 renamed to B, collides.
    const std::vector<ServerEntry> list = {entry("A", "a"), entry("B", "b")};
    struct Case {
        ServerEntry candidate;
        int self;
        std::string_view problem;  // "" when fine
    };
    // Names may not hold brackets or begin with a space, hosts may not hold spaces, and timeouts
    // of 99 and 600001 ms are both out of range.
    const Case cases[] = {
        {entry("C", "c"), -1, ""},
        {entry("A", "a2"), 0, ""},
        {entry("A", "a2"), -1, "已有名为「A」的服务器"},
        {entry("B", "b"), 0, "已有名为「B」的服务器"},
        {entry("", "c"), -1, "请填写服务器名称"},
        {entry("x]y", "c"), -1, "不能包含"},
        {entry("[x", "c"), -1, "不能包含"},
        {entry(" x", "c"), -1, "不能包含"},
        {entry("C", ""), -1, "请填写服务器地址"},
        {entry("C", "a b"), -1, "不能包含空格"},
        {entry("C", "c", 0), -1, "端口"},
        {entry("C", "c", 25575, 99), -1, "超时"},
        {entry("C", "c", 25575, 600001), -1, "超时"},
    };
    for (const Case& c : cases) {
        const std::string problem = bridge::entryProblem(c.candidate, list, c.self);
        if (c.problem.empty()) {
            EXPECT_EQ(problem, "") << c.candidate.name;
        } else {
            EXPECT_NE(problem.find(c.problem), std::string::npos) << c.candidate.name << ": " << problem;
        }
    }
}

TEST(ServerList, NoMessageQuotesAnyPartOfAPassword) {
    // Read as a block whose end tag is the password's tail, which never comes.
    for (const std::string password : {"<<<s3cr3t-t@il", "<<< 龙猫藏宝", "<<<xyz"}) {
        const std::string text = "[S]\r\nhost=h\r\npassword=" + password + "\r\nport=1\r\n";
        const bridge::ServerListRead read = bridge::readServerList(text, kProtector);
        ASSERT_FALSE(read.fileError.empty()) << password;
        EXPECT_NE(read.fileError.find("第 3 行的 password"), std::string::npos) << read.fileError;
        const std::string tail = password.substr(3);
        // Every three-byte run of the tail is searched for; "xyz" gives just one run, at offset 0.
        for (std::size_t at = 0; at + 3 <= tail.size(); ++at) {
            EXPECT_EQ(read.fileError.find(tail.substr(at, 3)), std::string::npos) << read.fileError;
        }
    }
    // For a key other than password the unclosed block's end tag, END, is still quoted in the
    // error.
    const bridge::ServerListRead other = bridge::readServerList("[S]\r\nhost=<<<END\r\npassword=pw\r\n", kProtector);
    EXPECT_NE(other.fileError.find("“END”"), std::string::npos)
        << "other messages keep their detail: " << other.fileError;
}

TEST(ServerList, APasswordsLengthIsCheckedInTheEntrysEncoding) {
    // 600 Chinese characters: 1800 bytes in UTF-8, 1200 in code page 936.
    std::string password;
    for (int i = 0; i < 600; ++i) password += "中";
    // Under UTF-8 the 1800 bytes exceed the limit and the problem quotes that count; under GBK the
    // 1200 bytes pass.
    for (const auto& [encoding, tooLong] : {std::pair{"utf-8", true}, {"gbk", false}}) {
        const bridge::ServerListRead read = bridge::readServerList(
            "[S]\r\nhost=h\r\nencoding=" + std::string(encoding) + "\r\npassword=" + password + "\r\n", kProtector);
        ASSERT_EQ(read.servers.size(), 1u);
        EXPECT_EQ(read.servers[0].problem.find("1800 字节") != std::string::npos, tooLong) << encoding;
    }
}

}  // namespace

namespace {

// Every text a read of the servers file gives a user: the file's error, the
// problems, and per server its name, address and problem.
std::string everythingShown(const bridge::ServerListRead& read) {
    // Starts with the file error, even when empty, so every read gives at least one line.
    std::string shown = read.fileError + "\n";
    for (const std::string& problem : read.problems) shown += problem + "\n";
    for (const ServerEntry& server : read.servers) {
        shown += server.name + " " + server.endpoint.host + " " + server.problem + "\n";
    }
    return shown;
}

// Whether `shown` holds the password or any run of six of its bytes.
bool showsPassword(const std::string& shown, const std::string& password) {
    // Passwords shorter than six bytes are checked whole; "#hash-pw-1" has ten bytes, so runs
    // start at offsets 0 to 4.
    const std::size_t run = std::min<std::size_t>(6, password.size());
    for (std::size_t at = 0; at + run <= password.size(); ++at) {
        if (shown.find(password.substr(at, run)) != std::string::npos) return true;
    }
    return false;
}

}  // namespace

TEST(ServerList, NoMessageShowsAPasswordWhateverTheLineEndsAndThePassword) {
    // The passwords cover the block marker, quotes, semicolons, a leading hash, multi-byte text
    // and a 1005-byte value.
    const std::string passwords[] = {
        "<<<pw-tag-9x", "\"quoted pw\"", "semi;colon;pw", "#hash-pw-1", "中文的密码口令", std::string(1000, 'k') + "tail9",
    };
    // "mixed" cycles the line ends and "none" leaves the last line unterminated.
    const std::string ends[] = {"\r\n", "\n", "\r", "mixed", "none"};
    // Each file gives another message: the password's own line first, then
    // a value that cannot be read, a missing host, an unset variable, a
    // password another user protected, one too long for RCON.
    const std::string files[] = {
        "[s]|host=h|password=@",
        "[s]|password=@|host=h|port=25x",
        "[s]|password=@|enabled=maybe|encoding=big5|timeout_ms=1",
        "[s]|password=@",
        "[s]|host=h|password_env=UNSET_PW_VARIABLE|password=@",
        "[s]|host=h|password_protected=other-user|password=@",
        "[a]|host=h|password=@|[b]|host=h2|password=" + std::string(1500, 'z'),
    };
    for (const std::string& password : passwords) {
        for (const std::string& end : ends) {
            for (const std::string& file : files) {
                std::string text;
                std::size_t line = 0;
                // Pieces separated by '|' become lines; the loop runs once per piece, and after
                // the last piece from moves past the end and stops it.
                for (std::size_t from = 0; from <= file.size(); ++line) {
                    std::size_t bar = file.find('|', from);
                    if (bar == std::string::npos) bar = file.size();
                    std::string piece = file.substr(from, bar - from);
                    // The first '@' in a piece is replaced by the password under test.
                    if (const std::size_t at = piece.find('@'); at != std::string::npos) piece.replace(at, 1, password);
                    text += piece;
                    const bool last = bar == file.size();
                    if (end == "mixed") {
                        text += line % 3 == 0 ? "\r\n" : line % 3 == 1 ? "\n" : "\r";
                    } else if (end != "none" || !last) {
                        // "none" still separates lines with CRLF and only leaves out the final
                        // terminator.
                        text += end == "none" ? "\r\n" : end;
                    }
                    from = bar + 1;
                }
                const bridge::ServerListRead read =
                    bridge::readServerList(text, kFailingProtector, [](std::string_view) { return std::nullopt; });
                const std::string shown = everythingShown(read);
                // Fails if the password or any six-byte run of it appears anywhere in what the
                // user would see.
                EXPECT_FALSE(showsPassword(shown, password))
                    << "ends " << (end == "\r" ? "CR" : end == "\n" ? "LF" : end) << ", file " << file << ":\n"
                    << shown;
            }
        }
    }
}
