// An INI document as ordered data: sections and keys keep their file order,
// and whatever the program does not know survives a load and a save. The
// reader and the writer are this file's own, line by line, and linear in the
// size of the text; values are exact (see below), so one document type serves
// the item files, the server list and the settings alike.
//
// Lines: "[section]", "key=value", comments (";" or "#" first), blank lines.
// Names and one-line values lose the blanks (space, tab) at either end.
// Values: any UTF-8 text except NUL, including blanks at either end, "=",
// ";", "[", "#", line breaks, control characters and characters outside the
// BMP, of any length. A value that would not survive a plain "key=value"
// line is written as a block:
//     key=<<<END_OF_TEXT
//     ...lines, joined by CR LF...
//     END_OF_TEXT
// (a longer tag when a line of the value equals it). The block ends at the
// first line that equals its tag once blanks at its end are cut; "<<<" with
// no tag is refused. A value holding control characters (other than tab and
// CR LF pairs: a lone CR or LF, an escape, a bell...) is written as an
// escaped block, opened by "<<<\" and its tag: inside it "\\" is a backslash
// and "\xHH" (two hex digits) the character of that code, below 0x20 or 0x7F.
// Comments: the lines above a key or header belong to it; those after the
// last key stay at the end. A section that appears again is read as one
// with the first: its header is kept with the key below it (its comment
// lines), so a save writes it back. A key twice in one section is refused.
// Files: written as UTF-8 with a byte-order mark; read with or without the
// mark, with CR LF, LF or CR. A document keeps the line end of the text it
// read (CR LF for a new one): see lineEnd().
// Names: section names and keys are single-line, without blanks at either
// end; a key holds no "=" and does not start with ";", "#" or "[", and a
// section name holds no "]". setValue refuses other names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "editor/text.h"

namespace editor {

class IniDocument {
    // Where a key's, value's or comment's bytes are: in the text the
    // document was read from, or (kMade set in `at`) in the text it made
    // since. Offsets, not pointers, so that a copy of the document is whole.
    struct Span {
        std::uint32_t at = 0, size = 0;
    };
    struct Stored {
        Span key, value, comment;
        std::uint32_t line = 0;
    };

public:
    // One key of a section: views into the document, valid until it changes.
    struct Entry {
        std::string_view key;
        std::string_view value;
        std::string_view comment;  // the lines above the key, as read, CR LF between ("" for none)
        std::size_t line = 0;      // where the key stood in the text read (from 1); 0 for a key set since
    };

    // A section's keys in order, read as Entry: 28 bytes a key beside the
    // text, so that a file of millions of short keys stays a few times its
    // size in memory.
    class Entries {
    public:
        class iterator {
        public:
            using value_type = Entry;
            using difference_type = std::ptrdiff_t;
            iterator() = default;
            Entry operator*() const { return owner_->entryOf(*at_); }
            iterator& operator++() {
                ++at_;
                return *this;
            }
            iterator operator++(int) {
                iterator was = *this;
                ++at_;
                return was;
            }
            bool operator==(const iterator& other) const { return at_ == other.at_; }

        private:
            friend class Entries;
            iterator(const IniDocument* owner, std::vector<Stored>::const_iterator at) : owner_(owner), at_(at) {}
            const IniDocument* owner_ = nullptr;
            std::vector<Stored>::const_iterator at_;
        };
        iterator begin() const { return {owner_, stored_.begin()}; }
        iterator end() const { return {owner_, stored_.end()}; }
        std::size_t size() const { return stored_.size(); }
        bool empty() const { return stored_.empty(); }
        Entry operator[](std::size_t index) const { return owner_->entryOf(stored_[index]); }

    private:
        friend class IniDocument;
        const IniDocument* owner_ = nullptr;
        std::vector<Stored> stored_;
    };

    struct Section {
        std::string name;  // "" for keys above the first section header
        Entries entries;
        std::string comment;   // the comment lines above the header
        std::size_t line = 0;  // of its first header in the text read (from 1); 0 for none
    };

    IniDocument() = default;
    IniDocument(const IniDocument& other);
    IniDocument(IniDocument&& other) noexcept;
    IniDocument& operator=(const IniDocument& other);
    IniDocument& operator=(IniDocument&& other) noexcept;
    ~IniDocument() = default;

    // Parses UTF-8 text (a byte-order mark is skipped); the document keeps
    // the text and reads its keys and values from it. On failure `error`
    // says what is wrong in a sentence (Chinese), `line` where, and
    // `document` is empty. Lines are counted as FileLineReader ends them (CR LF,
    // LF, CR).
    struct Parsed;
    static Parsed parse(std::string text);

    // The whole file: byte-order mark, lineEnd() after each line, sections
    // and keys in their order, a blank line between sections, the closing
    // comment last.
    std::string serialize() const;

    // The line end serialize writes: CR LF for a new document and for text
    // whose every line end was CR LF; else the shorter end the text used (LF
    // before CR), so that a file saved again is never longer by its ends.
    std::string_view lineEnd() const { return lineEnd_; }
    // One of "\r\n", "\n", "\r"; false (and no change) for anything else.
    bool setLineEnd(std::string_view lineEnd);

    std::optional<std::string_view> value(std::string_view section, std::string_view key) const;
    const Section* section(std::string_view name) const;
    const std::vector<Section>& sections() const { return sections_; }
    // The comment lines after the last key.
    const std::string& closingComment() const { return closingComment_; }

    // Replaces the value where the key stands, or appends the key to its
    // section (appending the section when new). False, and nothing changes,
    // for a name the file format cannot hold or a value that is not UTF-8
    // text (malformed bytes, a NUL character). The views may be of this
    // document (another key's value): they are copied before it changes.
    bool setValue(std::string_view section, std::string_view key, std::string_view value);
    // Makes the section's keys for which `which` holds read `values`, in
    // order: the first of them in file order takes the first value and so
    // on (their places and comments stay); values beyond them follow the
    // last of them (or end the section), keys beyond the values go. False,
    // and nothing changes, for a value setValue refuses. Linear.
    bool replaceKeysIf(std::string_view section, const std::function<bool(std::string_view key)>& which,
                       const std::vector<std::pair<std::string, std::string>>& keysAndValues);
    // Appends an empty section unless it is there; false for a name the
    // format cannot hold.
    bool addSection(std::string_view name);
    // False when there was nothing to remove.
    bool removeKey(std::string_view section, std::string_view key);
    bool removeSection(std::string_view name);
    // Removes the section's keys for which `which` holds; returns how many.
    std::size_t removeKeysIf(std::string_view section, const std::function<bool(std::string_view key)>& which);

    static bool isValidSectionName(std::string_view name);
    static bool isValidKey(std::string_view key);
    static bool isValidValue(std::string_view value);

private:
    static constexpr std::uint32_t kMade = 0x80000000u;

    bool holds(std::string_view piece) const;  // whether it points into text_ or made_
    Section* findSection(std::string_view name);
    Entry entryOf(const Stored& stored) const;
    std::string_view view(Span span) const;
    Span spanOfRead(std::string_view piece) const;  // a piece of text_
    Span made(std::string_view text);               // appended to made_
    bool fitsMade(std::size_t bytes) const;
    void dropped(Span span);  // a value no key holds any more
    void compactIfWasteful();
    void adopt();  // points every section's entries at this document

    std::string text_;  // what was read
    std::string made_;  // what was set since, and what reading had to join
    std::size_t wasted_ = 0;
    std::vector<Section> sections_;
    std::string closingComment_;
    std::string_view lineEnd_ = kLineBreak;  // always one of the three literals
};

struct IniDocument::Parsed {
    std::optional<IniDocument> document;
    std::string error;     // empty when the text was read
    std::size_t line = 0;  // of the error (from 1)
    // Lines read but not wholly understood (a header with text after its
    // "]"): the document holds what could be read of them.
    std::vector<LineNote> warnings;
};

}  // namespace editor
