/*
 * Parses INI text into an IniDocument and writes it back, keeping comments, section order and line
 * ends. Keys, values and key comments are spans: offsets into the read text (text_) or, with the
 * kMade bit set, into made_, where edited and joined pieces are appended. Edits count the bytes
 * they orphan in wasted_ and compact both stores once most of them are unused. serialize() picks
 * for each value the plain, block or escaped-block form that reads back as the same text. Every
 * copy, move and section change calls adopt() so each section's entries point at the document that
 * holds them.
 */
#include "formats/ini_document.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <unordered_map>
#include <utility>

#include "editor/text.h"

namespace editor {

namespace {

// Skipped when reading; serialize() writes it at the start of every output.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// A value starting with this is read as a block, so a plain value that starts with it must itself
// be written as a block.
constexpr std::string_view kBlockOpening = "<<<";
// Right after "<<<", marks a block whose lines use the escapes of escaped().
constexpr char kEscapeMark = '\\';
constexpr std::string_view kBlockTag = "END_OF_TEXT";

// Only space and tab count as blanks; a value's outer blanks are trimmed on reading unless it is
// written as a block.
bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

std::string_view trimmedRight(std::string_view s) {
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Characters a plain line or block cannot carry as they are.
bool isControl(unsigned char c) { return (c < 0x20 && c != '\t') || c == 0x7F; }

// A control character other than the CR LF pair at `i`.
bool needsEscapeAt(std::string_view s, std::size_t i) {
    // Example: "a\r\nb" needs no escape, while "a\rb" or "a\nb" does, since a lone CR or LF would
    // be read as a line end.
    const auto c = static_cast<unsigned char>(s[i]);
    if (c == '\r' && i + 1 < s.size() && s[i + 1] == '\n') return false;
    if (c == '\n' && i > 0 && s[i - 1] == '\r') return false;
    return isControl(c);
}

bool needsEscape(std::string_view s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (needsEscapeAt(s, i)) return true;
    }
    return false;
}

// Called only after needsEscape() is false, so any CR here is part of a CR LF pair and the value
// has several lines; an empty value is written as a bare "key=" and reads back empty.
bool needsBlock(std::string_view value) {
    if (value.empty()) return false;
    return isBlank(value.front()) || isBlank(value.back()) || value.find('\r') != std::string_view::npos ||
           value.starts_with(kBlockOpening);
}

// Escapes are written in upper case; hexValue() accepts both cases on reading.
constexpr char kHexDigits[] = "0123456789ABCDEF";

// Backslashes doubled, control characters as \xHH; CR LF pairs stay.
std::string escaped(std::string_view s) {
    std::string out;
    out.reserve(s.size() + s.size() / 8);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c == static_cast<unsigned char>(kEscapeMark)) {
            out += "\\\\";
        } else if (needsEscapeAt(s, i)) {
            out.append("\\x").append(1, kHexDigits[c >> 4]).append(1, kHexDigits[c & 0xF]);
        } else {
            out += s[i];
        }
    }
    return out;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The inverse of escaped() for one line; false on a sequence it never writes.
bool unescapeInto(std::string_view line, std::string& out) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != kEscapeMark) {
            out += line[i];
            continue;
        }
        if (i + 1 < line.size() && line[i + 1] == kEscapeMark) {
            out += kEscapeMark;
            ++i;
            continue;
        }
        // The whole \xHH must lie inside this line: i + 3 is the last hex digit.
        if (i + 3 >= line.size() || line[i + 1] != 'x') return false;
        const int high = hexValue(line[i + 2]), low = hexValue(line[i + 3]);
        if (high < 0 || low < 0) return false;
        const auto c = static_cast<unsigned char>(high * 16 + low);
        // \x00 and escapes of printable bytes are refused because escaped() never writes them, so
        // each value has exactly one escaped spelling.
        if (c == 0 || !isControl(c)) return false;
        out += static_cast<char>(c);
        i += 3;
    }
    return true;
}

// Splits at CR LF only (values hold no other line break when written plain).
std::vector<std::string_view> crLfLines(std::string_view s) {
    std::vector<std::string_view> lines;
    std::size_t from = 0;
    for (std::size_t at = s.find(kLineBreak); at != std::string_view::npos; at = s.find(kLineBreak, from)) {
        lines.push_back(s.substr(from, at - from));
        from = at + kLineBreak.size();
    }
    lines.push_back(s.substr(from));
    return lines;
}

// A tag no line of the block equals once blanks at its end are cut: the
// first of END_OF_TEXT, END_OF_TEXT_2, ... that is free. n lines take at
// most n of them, so a bitmap of n + 2 numbers finds it in one pass.
std::string blockTagFor(const std::vector<std::string_view>& lines) {
    std::vector<bool> taken(lines.size() + 2, false);  // [0]: the plain tag; [n]: END_OF_TEXT_n
    for (std::string_view line : lines) {
        std::string_view cut = trimmedRight(line);
        if (!cut.starts_with(kBlockTag)) continue;
        cut.remove_prefix(kBlockTag.size());
        if (cut.empty()) {
            taken[0] = true;
            continue;
        }
        // Suffixes with a leading zero are skipped, since no tag this function writes has one; the
        // size bound caps the digits at 19.
        if (cut.size() < 2 || cut.front() != '_' || cut[1] == '0' || cut.size() > 20) continue;
        std::size_t n = 0;
        bool digits = true;
        for (char c : cut.substr(1)) {
            digits = digits && c >= '0' && c <= '9';
            if (digits) n = n * 10 + static_cast<std::size_t>(c - '0');
        }
        // Numbered tags start at 2; a number beyond the bitmap can never be the first free one.
        if (digits && n >= 2 && n < taken.size()) taken[n] = true;
    }
    if (!taken[0]) return std::string(kBlockTag);
    std::size_t n = 2;
    while (taken[n]) ++n;
    return std::string(kBlockTag) + "_" + std::to_string(n);
}

// The reader ends the block at the first line equal to the tag after its trailing blanks are cut,
// and blockTagFor() makes sure no content line is.
void writeBlock(std::string& out, std::string_view opening, std::string_view text, std::string_view end) {
    const auto lines = crLfLines(text);
    const std::string tag = blockTagFor(lines);
    out.append(opening).append(tag).append(end);
    for (std::string_view line : lines) out.append(line).append(end);
    out.append(tag).append(end);
}

// Escaping wins over a plain block: "a\x01" goes to an escaped block, " x" and multi-line text to
// a plain block, and "a\tb" stays on the key's line.
void writeValue(std::string& out, std::string_view value, std::string_view end) {
    if (needsEscape(value)) {
        writeBlock(out, std::string(kBlockOpening) + kEscapeMark, escaped(value), end);
    } else if (needsBlock(value)) {
        writeBlock(out, kBlockOpening, value, end);
    } else {
        out.append(value).append(end);
    }
}

// Comments are held with CR LF between their lines.
void writeComment(std::string& out, std::string_view comment, std::string_view end) {
    // Without this check an empty comment would be written as one empty line, since crLfLines("")
    // yields one line.
    if (comment.empty()) return;
    for (std::string_view line : crLfLines(comment)) out.append(line).append(end);
}

// See IniDocument::lineEnd.
std::string_view lineEndOf(std::string_view text) {
    bool lf = false, cr = false;
    for (std::size_t at = text.find_first_of("\r\n"); at != std::string_view::npos;
         at = text.find_first_of("\r\n", at + 1)) {
        if (text[at] == '\n') {
            lf = lf || at == 0 || text[at - 1] != '\r';
        } else if (at + 1 == text.size() || text[at + 1] != '\n') {
            cr = true;
        } else {
            ++at;  // a CR LF pair
        }
        if (lf) break;
    }
    return lf ? std::string_view("\n") : cr ? std::string_view("\r") : kLineBreak;
}

// Pieces are always joined with CR LF, whatever the file used; serialize() splits them again on CR
// LF and writes lineEnd_.
void addLine(std::string& lines, std::string_view line) {
    if (!lines.empty()) lines.append(kLineBreak);
    lines.append(line);
}

// The first key, in file order, that its section already had: its line and
// the message. An open-addressing table of entry indexes finds it in one
// pass, without a node per key.
std::optional<std::pair<std::size_t, std::string>> firstRepeatedKey(const std::vector<IniDocument::Section>& sections) {
    constexpr std::uint32_t kFree = UINT32_MAX;
    std::optional<std::pair<std::size_t, std::string>> first;
    std::vector<std::uint32_t> slots;
    for (const IniDocument::Section& section : sections) {
        const auto& entries = section.entries;
        // The table size (mask + 1) is a power of two of at least 16 and more than twice the
        // entries, so it is at most half full and probing always reaches a free slot. Example: 10
        // entries give mask 31.
        std::size_t mask = 15;
        while (mask < 2 * entries.size()) mask = mask * 2 + 1;
        slots.assign(mask + 1, kFree);
        for (std::uint32_t i = 0; i < entries.size(); ++i) {
            const std::string_view key = entries[i].key;
            std::size_t at = std::hash<std::string_view>{}(key)&mask;
            while (slots[at] != kFree && entries[slots[at]].key != key) at = (at + 1) & mask;
            if (slots[at] == kFree) {
                slots[at] = i;
                continue;
            }
            const std::size_t line = entries[i].line;
            // Sections are each searched on their own, so the first repeats of different sections
            // are compared by line; the message names the earlier line that first held the key.
            if (!first || line < first->first) {
                first.emplace(line, "键“" + std::string(key) + "”在节 [" + section.name + "] 里重复：第 " +
                                        std::to_string(entries[slots[at]].line) + " 行已有这个键。");
            }
            break;  // later repeats in this section come after this one
        }
    }
    return first;
}

}  // namespace

// On failure the result holds only error and line; on success it holds the document and any
// warnings.
IniDocument::Parsed IniDocument::parse(std::string input) {
    Parsed parsed;
    const auto fail = [&](std::size_t line, std::string_view what) {
        Parsed failed;
        failed.error = what;
        failed.line = line;
        return failed;
    };
    // kMade is the flag bit of a span offset, so text at or past it could not be addressed by a
    // span.
    if (input.size() >= kMade) return fail(0, "文本太长，无法读取。");
    IniDocument document;
    // The text moves into the document first: spans of read pieces are offsets into text_, taken
    // with spanOfRead().
    document.text_ = std::move(input);
    std::string_view text = document.text_;
    // After the mark is skipped, spans still count from the start of text_, mark included.
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    document.lineEnd_ = lineEndOf(text);

    // Keys in file order with their section, dealt out to the sections at
    // the end: each section's keys then take one exact allocation, and the
    // deque frees its blocks as they are dealt.
    struct Read {
        Stored stored;
        std::uint32_t section;
    };
    std::deque<Read> read;
    // Maps each section name to its index so a repeated header merges into the first section of
    // that name.
    std::unordered_map<std::string, std::uint32_t> known;
    std::optional<std::uint32_t> current;
    std::string pending;  // comment lines (and repeated headers) waiting for their key
    // A repeated header with no key below it says nothing: it goes.
    std::size_t repeatedHeaderAt = std::string::npos, repeatedHeaderSize = 0;
    // Removes the repeated header line together with the line break that joined it to pending.
    // Example: "; a\r\n[s]" becomes "; a", and "[s]\r\n; b" becomes "; b".
    const auto dropKeylessHeader = [&] {
        if (repeatedHeaderAt == std::string::npos) return;
        const bool lineBreakBefore = repeatedHeaderAt > 0;
        const std::size_t from = lineBreakBefore ? repeatedHeaderAt - kLineBreak.size() : repeatedHeaderAt;
        std::size_t size = repeatedHeaderSize + (lineBreakBefore ? kLineBreak.size() : 0);
        if (!lineBreakBefore && from + size < pending.size()) size += kLineBreak.size();
        pending.erase(from, size);
        repeatedHeaderAt = std::string::npos;
    };
    // Only a name not seen before adds a section; the comment passed is kept only then.
    const auto open = [&](std::string name, std::string comment, std::size_t line) {
        auto [at, added] = known.try_emplace(name, static_cast<std::uint32_t>(document.sections_.size()));
        if (added) document.sections_.push_back({std::move(name), {}, std::move(comment), line});
        return at->second;
    };
    // Counts each section's keys first so each entries vector is reserved once, then moves keys
    // across in file order.
    const auto dealKeys = [&] {
        std::vector<std::size_t> counts(document.sections_.size());
        for (const Read& r : read) ++counts[r.section];
        for (std::size_t s = 0; s < counts.size(); ++s) document.sections_[s].entries.stored_.reserve(counts[s]);
        while (!read.empty()) {
            document.sections_[read.front().section].entries.stored_.push_back(read.front().stored);
            read.pop_front();
        }
    };
    // A key repeated above a failing line is the first problem of the file.
    const auto failAfterKeys = [&](std::size_t line, std::string_view what) {
        dealKeys();
        document.adopt();
        Parsed failed = fail(line, what);
        if (auto repeated = firstRepeatedKey(document.sections_)) {
            failed.line = repeated->first;
            failed.error = std::move(repeated->second);
        }
        return failed;
    };

    FileLineReader reader(text);
    for (FileLine fileLine; reader.next(fileLine);) {
        const std::size_t number = fileLine.number;
        const std::string_view raw = fileLine.text;
        if (raw.find('\0') != std::string_view::npos) return failAfterKeys(number, "含有空字符，不是文本。");
        if (!isValidUtf8(raw)) return failAfterKeys(number, "不是有效的 UTF-8 文本。");
        // Blank lines are skipped and not kept, so they do not come back on saving.
        const std::string_view line = trimmed(raw);
        if (line.empty()) continue;
        // Comment lines are kept trimmed and attached to the next key or section.
        if (line.front() == ';' || line.front() == '#') {
            addLine(pending, line);
            continue;
        }
        if (line.front() == '[') {
            const std::size_t close = line.find(']');
            if (close == std::string_view::npos) return failAfterKeys(number, "节名缺少“]”。");
            // The name ends at the first ']', which is why isValidSectionName() refuses ']'.
            std::string name(trimmed(line.substr(1, close - 1)));
            // The nameless section is the keys above the first header only.
            if (name.empty()) return failAfterKeys(number, "节名是空的。");
            if (const std::string_view rest = trimmed(line.substr(close + 1)); !rest.empty()) {
                parsed.warnings.push_back({number, "节 [" + name + "] 的“]”后面还有文字“" + std::string(rest) +
                                                       "”，读不懂，已被忽略（保存时不会写回）。"});
            }
            // A repeated header with no key since then is removed before this header is handled.
            dropKeylessHeader();
            if (const auto found = known.find(name); found != known.end()) {
                // Read as one with the first; the header stays above the next key.
                addLine(pending, line);
                repeatedHeaderAt = pending.size() - line.size();
                repeatedHeaderSize = line.size();
                current = found->second;
            } else {
                // A new section takes the pending comment lines as its own.
                current = open(std::move(name), std::exchange(pending, {}), number);
            }
            continue;
        }
        // Split at the first '=', so a key never holds '=' but a value may.
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) return failAfterKeys(number, "不是“名称=值”的形式。");
        const std::string_view key = trimmed(line.substr(0, equals));
        if (key.empty()) return failAfterKeys(number, "名称是空的。");
        const std::string_view value = trimmed(line.substr(equals + 1));
        // Keys above any header open the nameless section once; current then stays set, so it is
        // section 0.
        if (!current) current = open({}, {}, 0);
        // A key right after a repeated header keeps that header in its comment, so it must no
        // longer be dropped.
        repeatedHeaderAt = std::string::npos;
        Stored entry{document.spanOfRead(key), {}, {}, static_cast<std::uint32_t>(number)};
        // Comment lines are joined with CR LF, so they are no piece of text_ and go to made_.
        if (!pending.empty()) entry.comment = document.made(std::exchange(pending, {}));
        if (!value.starts_with(kBlockOpening)) {
            entry.value = document.spanOfRead(value);
            read.push_back({entry, *current});
            continue;
        }
        std::string_view tag = value.substr(kBlockOpening.size());
        const bool escapes = tag.starts_with(kEscapeMark);
        if (escapes) tag.remove_prefix(1);
        tag = trimmed(tag);
        if (tag.empty()) return failAfterKeys(number, "多行值“<<<”后面缺少结束标记。");
        // A block of CR LF lines without escapes is a piece of the text as
        // it stands; any other is joined into a text of its own.
        bool ended = false, firstLine = true, sliced = !escapes;
        std::string_view piece;  // while sliced: the block's lines so far
        std::string joined;
        for (FileLine readInBlock; reader.next(readInBlock);) {
            const std::size_t at = readInBlock.number;
            const std::string_view blockLine = readInBlock.text;
            if (!isValidUtf8(blockLine)) return failAfterKeys(at, "不是有效的 UTF-8 文本。");
            if (blockLine.find('\0') != std::string_view::npos) return failAfterKeys(at, "含有空字符，不是文本。");
            if (trimmedRight(blockLine) == tag) {
                ended = true;
                break;
            }
            if (sliced) {
                if (firstLine) {
                    piece = blockLine;
                } else if (blockLine.data() == piece.data() + piece.size() + kLineBreak.size() &&
                           std::string_view(piece.data() + piece.size(), kLineBreak.size()) == kLineBreak) {
                    piece = std::string_view(piece.data(), piece.size() + kLineBreak.size() + blockLine.size());
                } else {
                    sliced = false;
                    joined = piece;
                }
                firstLine = false;
                if (sliced) continue;
            }
            // Lines of a copied block are always joined with CR LF, so values hold no other line
            // break.
            if (!firstLine) joined.append(kLineBreak);
            firstLine = false;
            if (!escapes) {
                joined.append(blockLine);
            } else if (!unescapeInto(blockLine, joined)) {
                return failAfterKeys(at, "转义写法无法识别（只能是“\\\\”或“\\x”加两位十六进制的控制字符）。");
            }
        }
        // The error points to the line that opened the block, not to the end of the file.
        if (!ended) {
            return failAfterKeys(number, "这里开始的多行值没有结束标记“" + std::string(tag) + "”，文件可能不完整。");
        }
        entry.value = sliced ? document.spanOfRead(piece) : document.made(joined);
        read.push_back({entry, *current});
    }
    dealKeys();
    document.adopt();
    // A repeated key fails the whole parse even when every line is well formed.
    if (auto repeated = firstRepeatedKey(document.sections_)) return fail(repeated->first, repeated->second);
    // Keys above the first header made the nameless section first of all.
    dropKeylessHeader();
    // Comment lines below the last key, with no key to attach to, are written at the end of the
    // file.
    document.closingComment_ = std::move(pending);
    parsed.document = std::move(document);
    return parsed;
}

// Sections are separated by one empty line; the nameless section is written without a header and
// is kept first, so its keys stay above every header.
std::string IniDocument::serialize() const {
    const std::string_view end = lineEnd_;
    std::string out(kByteOrderMark);
    bool first = true;
    for (const Section& section : sections_) {
        if (!first) out.append(end);
        first = false;
        writeComment(out, section.comment, end);
        if (!section.name.empty()) out.append("[").append(section.name).append("]").append(end);
        for (const Entry entry : section.entries) {
            writeComment(out, entry.comment, end);
            out.append(entry.key).append("=");
            writeValue(out, entry.value, end);
        }
    }
    if (!closingComment_.empty()) {
        if (!first) out.append(end);
        writeComment(out, closingComment_, end);
    }
    return out;
}

// lineEnd_ is set to the constant that matched, not the caller's view, so it never points into the
// caller's storage.
bool IniDocument::setLineEnd(std::string_view lineEnd) {
    for (std::string_view known : {kLineBreak, std::string_view("\n"), std::string_view("\r")}) {
        if (lineEnd == known) {
            lineEnd_ = known;
            return true;
        }
    }
    return false;
}

// adopt() re-points the copied entries at this document; otherwise they would still read other's
// text.
IniDocument::IniDocument(const IniDocument& other)
    : text_(other.text_),
      made_(other.made_),
      wasted_(other.wasted_),
      sections_(other.sections_),
      closingComment_(other.closingComment_),
      lineEnd_(other.lineEnd_) {
    adopt();
}

IniDocument::IniDocument(IniDocument&& other) noexcept
    : text_(std::move(other.text_)),
      made_(std::move(other.made_)),
      wasted_(other.wasted_),
      sections_(std::move(other.sections_)),
      closingComment_(std::move(other.closingComment_)),
      lineEnd_(other.lineEnd_) {
    adopt();
}

// Copies into a temporary, then move-assigns it, which adopts the entries.
IniDocument& IniDocument::operator=(const IniDocument& other) {
    if (this != &other) *this = IniDocument(other);
    return *this;
}

IniDocument& IniDocument::operator=(IniDocument&& other) noexcept {
    text_ = std::move(other.text_);
    made_ = std::move(other.made_);
    wasted_ = other.wasted_;
    sections_ = std::move(other.sections_);
    closingComment_ = std::move(other.closingComment_);
    lineEnd_ = other.lineEnd_;
    adopt();
    return *this;
}

void IniDocument::adopt() {
    for (Section& section : sections_) section.entries.owner_ = this;
}

// Example: span.at == (kMade | 5) reads made_ from offset 5; an empty span reads nothing.
std::string_view IniDocument::view(Span span) const {
    const std::string& from = span.at & kMade ? made_ : text_;
    return std::string_view(from).substr(span.at & ~kMade, span.size);
}

IniDocument::Entry IniDocument::entryOf(const Stored& stored) const {
    return {view(stored.key), view(stored.value), view(stored.comment), stored.line};
}

// `piece` must be a view into text_; an empty piece gives the empty span.
IniDocument::Span IniDocument::spanOfRead(std::string_view piece) const {
    if (piece.empty()) return {};
    return {static_cast<std::uint32_t>(piece.data() - text_.data()), static_cast<std::uint32_t>(piece.size())};
}

// Keeps every offset in made_ below the kMade bit after `bytes` are appended; written so the sum
// cannot overflow.
bool IniDocument::fitsMade(std::size_t bytes) const { return bytes < kMade && made_.size() < kMade - bytes; }

IniDocument::Span IniDocument::made(std::string_view text) {
    if (text.empty()) return {};
    const Span span{static_cast<std::uint32_t>(made_.size()) | kMade, static_cast<std::uint32_t>(text.size())};
    made_.append(text);
    return span;
}

// Only counts: the bytes stay in place until compactIfWasteful() rebuilds the stores.
void IniDocument::dropped(Span span) { wasted_ += span.size; }

// Values replaced over and over (a document kept and saved many times)
// would grow the text without end: once most of it is unused, the live
// pieces move into a text of their own.
void IniDocument::compactIfWasteful() {
    constexpr std::size_t kWorthIt = 64 * 1024;
    // Both bounds must hold. Example: 100 KiB of text plus 60 KiB made, with 70 KiB wasted, passes
    // the first bound but not the half (80 KiB), so nothing moves.
    if (wasted_ < kWorthIt || wasted_ < (text_.size() + made_.size()) / 2) return;
    std::string live;
    // min() keeps the reserve from wrapping if wasted_ ever exceeds the stored bytes.
    live.reserve(text_.size() + made_.size() - std::min(wasted_, text_.size() + made_.size()));
    const auto move = [&](Span& span) {
        if (span.size == 0) return;
        const std::string_view bytes = view(span);
        span = {static_cast<std::uint32_t>(live.size()), span.size};
        live.append(bytes);
    };
    // Section names and comments and the closing comment are strings of their own, so only entry
    // spans move. Afterwards any view handed out earlier points into released storage.
    for (Section& section : sections_) {
        for (Stored& stored : section.entries.stored_) {
            move(stored.key);
            move(stored.value);
            move(stored.comment);
        }
    }
    text_ = std::move(live);
    made_.clear();
    made_.shrink_to_fit();
    wasted_ = 0;
}

// Linear search; with a repeated key (possible only through edits) the first one wins. A missing
// section or key gives nullopt.
std::optional<std::string_view> IniDocument::value(std::string_view sectionName, std::string_view key) const {
    const Section* found = section(sectionName);
    if (!found) return std::nullopt;
    for (const Entry entry : found->entries) {
        if (entry.key == key) return entry.value;
    }
    return std::nullopt;
}

// The empty name finds the nameless section.
const IniDocument::Section* IniDocument::section(std::string_view name) const {
    for (const Section& s : sections_) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

IniDocument::Section* IniDocument::findSection(std::string_view name) {
    return const_cast<Section*>(std::as_const(*this).section(name));
}

// An existing section is left as it is and still counts as success. The nameless section goes
// first, so its keys are written above all headers.
bool IniDocument::addSection(std::string_view name) {
    if (!isValidSectionName(name)) return false;
    if (findSection(name)) return true;
    Section fresh{std::string(name), {}, {}, 0};
    if (name.empty()) {
        sections_.insert(sections_.begin(), std::move(fresh));
    } else {
        sections_.push_back(std::move(fresh));
    }
    // The new section's entries need their owner set like every other's.
    adopt();
    return true;
}

bool IniDocument::holds(std::string_view piece) const {
    // std::less gives a defined order for pointers into unrelated storage; an empty piece never
    // counts as held.
    const auto within = [&](const std::string& storage) {
        return !piece.empty() && std::less_equal<>()(storage.data(), piece.data()) &&
               std::less<>()(piece.data(), storage.data() + storage.size());
    };
    return within(text_) || within(made_);
}

bool IniDocument::setValue(std::string_view sectionName, std::string_view key, std::string_view value) {
    // A name or value read from this document moves when its storage grows
    // or is compacted: such a one is copied first.
    if (holds(sectionName) || holds(key) || holds(value)) {
        // The copies are not held by the document, so this second call goes on to the edit.
        return setValue(std::string(sectionName), std::string(key), std::string(value));
    }
    // A value may hold any UTF-8 text without NUL; serialize() blocks or escapes what a plain line
    // cannot carry.
    if (!isValidSectionName(sectionName) || !isValidKey(key) || !isValidValue(value)) return false;
    if (!fitsMade(key.size() + value.size())) {
        compactIfWasteful();
        if (!fitsMade(key.size() + value.size())) return false;
    }
    // addSection() succeeds here because the name was just checked, so findSection() cannot return
    // null.
    addSection(sectionName);
    auto& stored = findSection(sectionName)->entries.stored_;
    const auto found = std::find_if(stored.begin(), stored.end(), [&](const Stored& s) { return view(s.key) == key; });
    if (found != stored.end()) {
        dropped(found->value);
        found->value = made(value);
    } else {
        const Span keySpan = made(key);
        stored.push_back({keySpan, made(value), {}, 0});
    }
    compactIfWasteful();
    return true;
}

// Matching keys are replaced in order by the pairs, keeping their comments and places. Matches
// left over are removed with their comments; pairs left over follow the last replaced key, or go
// at the end when none was. Example: a, x1, b with three x pairs gives a, x1, x2, x3, b.
bool IniDocument::replaceKeysIf(std::string_view sectionName, const std::function<bool(std::string_view key)>& which,
                                const std::vector<std::pair<std::string, std::string>>& keysAndValues) {
    if (holds(sectionName)) return replaceKeysIf(std::string(sectionName), which, keysAndValues);
    if (!isValidSectionName(sectionName)) return false;
    std::size_t bytes = 0;
    for (const auto& [key, value] : keysAndValues) {
        if (!isValidKey(key) || !isValidValue(value)) return false;
        bytes += key.size() + value.size();
    }
    if (!fitsMade(bytes)) {
        compactIfWasteful();
        if (!fitsMade(bytes)) return false;
    }
    addSection(sectionName);
    auto& stored = findSection(sectionName)->entries.stored_;
    std::vector<Stored> entries;
    entries.reserve(std::max(stored.size(), keysAndValues.size()));
    std::size_t next = 0;
    std::size_t afterLast = 0;  // where values beyond the old keys go
    for (Stored& entry : stored) {
        if (!which(view(entry.key))) {
            entries.push_back(entry);
            continue;
        }
        // Even a replaced entry's old key is wasted, since the new key is appended to made_.
        dropped(entry.key);
        dropped(entry.value);
        if (next == keysAndValues.size()) {
            dropped(entry.comment);
            continue;
        }
        entry.key = made(keysAndValues[next].first);
        entry.value = made(keysAndValues[next].second);
        ++next;
        entries.push_back(entry);
        afterLast = entries.size();
    }
    // When no pair replaced a key, the extra pairs go after every kept entry.
    if (next == 0) afterLast = entries.size();
    std::vector<Stored> rest;
    rest.reserve(keysAndValues.size() - next);
    for (; next < keysAndValues.size(); ++next) {
        const Span key = made(keysAndValues[next].first);
        rest.push_back({key, made(keysAndValues[next].second), {}, 0});
    }
    entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(afterLast), rest.begin(), rest.end());
    stored = std::move(entries);
    compactIfWasteful();
    return true;
}

bool IniDocument::removeKey(std::string_view sectionName, std::string_view key) {
    // Removes every entry with that key, not just the first.
    return removeKeysIf(sectionName, [&](std::string_view k) { return k == key; }) > 0;
}

// Returns how many entries were removed, 0 when the section is missing; an emptied section stays.
std::size_t IniDocument::removeKeysIf(std::string_view sectionName,
                                      const std::function<bool(std::string_view key)>& which) {
    Section* target = findSection(sectionName);
    if (!target) return 0;
    const std::size_t removed = std::erase_if(target->entries.stored_, [&](const Stored& s) {
        if (!which(view(s.key))) return false;
        dropped(s.key);
        dropped(s.value);
        dropped(s.comment);
        return true;
    });
    compactIfWasteful();
    return removed;
}

bool IniDocument::removeSection(std::string_view name) {
    // Every section with that name is removed, and the bytes of its entries' spans count as
    // wasted.
    const std::size_t removed = std::erase_if(sections_, [&](const Section& s) {
        if (s.name != name) return false;
        for (const Stored& stored : s.entries.stored_)
            wasted_ += stored.key.size + stored.value.size + stored.comment.size;
        return true;
    });
    adopt();
    compactIfWasteful();
    return removed > 0;
}

bool IniDocument::isValidSectionName(std::string_view name) {
    // The length of 4 makes the NUL part of the set; without it the literal would end before it.
    if (name.find_first_of(std::string_view("]\r\n\0", 4)) != std::string_view::npos) return false;
    // Empty is allowed and names the nameless section. Outer blanks would be trimmed on reading,
    // and a header line cannot be escaped.
    return trimmed(name) == name && isValidUtf8(name) && !needsEscape(name);
}

bool IniDocument::isValidKey(std::string_view key) {
    // '=' is refused because the reader splits at the first '='.
    if (key.empty() || key.find_first_of(std::string_view("=\r\n\0", 4)) != std::string_view::npos) return false;
    // These first characters would make the line read as a comment or a header.
    if (key.front() == ';' || key.front() == '#' || key.front() == '[') return false;
    return trimmed(key) == key && isValidUtf8(key) && !needsEscape(key);
}

bool IniDocument::isValidValue(std::string_view value) {
    // NUL is refused because the reader fails on any line with NUL, and unescapeInto() refuses
    // \x00.
    return value.find('\0') == std::string_view::npos && isValidUtf8(value);
}

}  // namespace editor
