/*
 * Each text the box showed is kept as a chain of nodes over one append-only byte pool: a node
 * holds the bytes it adds to its parent's text, and an entry names the node that ends its text.
 * record() finds the deepest node already holding a prefix of the new text and adds one node for
 * the rest. undo() and redo() search the entries from the cursor and call restore(), whose write
 * triggers a record() that restoring_ turns into a no-op. shownNode_ and shownText_ cache the last
 * text, so it is neither rebuilt nor compared again.
 */
#include "output/output_history.h"

#include <algorithm>

namespace output {

// Node 0 is the empty text (kEmptyText), so an empty box needs no node of its own.
OutputHistory::OutputHistory() { nodes_.push_back({-1, 0, 0, 0}); }

std::string OutputHistory::text(std::int32_t node) const {
    if (node == shownNode_) return shownText_;
    // Each node copies its piece to the end of its own length: for "ab" with the child "cd", the
    // child fills bytes 2 to 4 and the root fills bytes 0 to 2.
    std::string out(nodes_[node].length, '\0');
    for (std::int32_t at = node; at != -1; at = nodes_[at].parent) {
        const Node& n = nodes_[at];
        std::copy_n(pool_.data() + n.pieceStart, n.pieceLength, out.data() + (n.length - n.pieceLength));
    }
    return out;
}

std::int32_t OutputHistory::sharedAncestor(std::int32_t base, std::string_view next) const {
    std::string copied;
    const std::string_view baseText = base == shownNode_ ? std::string_view(shownText_) : (copied = text(base));
    // A composition's writes each extend the last: one block comparison.
    if (next.starts_with(baseText)) return base;
    const auto mismatch = std::mismatch(baseText.begin(), baseText.end(), next.begin(), next.end());
    const auto common = static_cast<std::uint32_t>(mismatch.first - baseText.begin());
    std::int32_t at = base;
    while (at != -1 && nodes_[at].length > common) at = nodes_[at].parent;
    return at;
}

std::int32_t OutputHistory::addNode(std::int32_t parent, std::string_view piece) {
    const std::uint32_t before = parent == -1 ? 0 : nodes_[parent].length;
    nodes_.push_back({parent, static_cast<std::uint32_t>(pool_.size()), static_cast<std::uint32_t>(piece.size()),
                      before + static_cast<std::uint32_t>(piece.size())});
    pool_.append(piece);
    return static_cast<std::int32_t>(nodes_.size() - 1);
}

void OutputHistory::record(std::string_view boxText, std::size_t kept) {
    if (restoring_) return;
    if (cursor_ != -1) entries_.resize(static_cast<std::size_t>(cursor_) + 1);
    // The change appended to what the box showed: no need to compare.
    const bool extendsShown = kept > 0 && kept == shownText_.size() && kept <= boxText.size();
    std::int32_t node = kEmptyText;
    if (!boxText.empty()) {
        // Share bytes with the entry the box showed before this change.
        const std::int32_t base = entries_.empty() ? -1 : entries_.back();
        const std::int32_t ancestor = base == -1                           ? -1
                                      : extendsShown && base == shownNode_ ? base
                                                                           : sharedAncestor(base, boxText);
        const std::uint32_t shared = ancestor == -1 ? 0 : nodes_[ancestor].length;
        // A text equal to an existing prefix reuses that node and adds no bytes, for example going
        // back from "abcd" to "ab" when "ab" has a node of its own.
        node = shared == boxText.size() ? ancestor : addNode(ancestor, boxText.substr(shared));
    }
    entries_.push_back(node);
    cursor_ = static_cast<int>(entries_.size()) - 1;
    // What the box shows: extended in place when it grew, so that a run of
    // appends costs the length of what they add.
    if (extendsShown || boxText.starts_with(shownText_)) {
        shownText_.append(boxText.substr(shownText_.size()));
    } else {
        shownText_.assign(boxText);
    }
    shownNode_ = node;
}

std::string OutputHistory::entry(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= entries_.size()) return {};
    return text(entries_[static_cast<std::size_t>(index)]);
}

std::size_t OutputHistory::entryLength(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= entries_.size()) return 0;
    return nodes_[entries_[static_cast<std::size_t>(index)]].length;
}

void OutputHistory::restore(int target, const WriteBox& write) {
    std::string restored = entry(target);
    // The guard clears restoring_ even when write throws, so that later changes are recorded
    // again.
    restoring_ = true;
    struct EndOfRestore {
        bool& restoring;
        ~EndOfRestore() { restoring = false; }
    } end{restoring_};
    write(restored);  // the box's change calls record(), which keeps the entries as they are
    cursor_ = target < 0 ? -1 : target;
    shownNode_ = target < 0 ? kEmptyText : entries_[static_cast<std::size_t>(target)];
    shownText_ = std::move(restored);
}

bool OutputHistory::undo(std::string_view boxText, const WriteBox& write) {
    const auto passes = static_cast<int>(entries_.size());
    // passes bounds the search by the entry count. k steps back past entries equal to the box's
    // text; with no cursor the search starts at the last entry. Example: entries "", "a", "ab",
    // "ab", cursor 3, box "ab": t=2 matches, so t=1 restores "a".
    for (int pass = 0, k = 1; pass < passes; ++pass) {
        const int s = cursor_;
        if (s == 0) continue;
        const int t = s != -1 ? s - k : static_cast<int>(entries_.size()) - k;
        if (entry(t) != boxText) {
            restore(t, write);
            return true;
        }
        ++k;
    }
    return false;
}

bool OutputHistory::redo(std::string_view boxText, const WriteBox& write) {
    for (int t = cursor_ + 1; t < static_cast<int>(entries_.size()); ++t) {
        if (entry(t) != boxText) {
            restore(t, write);
            return true;
        }
    }
    return false;
}

std::size_t OutputHistory::memoryBytes() const {
    // Capacities, not sizes: this counts the memory reserved, not only the bytes in use.
    return pool_.capacity() + nodes_.capacity() * sizeof(Node) + entries_.capacity() * sizeof(std::int32_t) +
           shownText_.capacity();
}

int OutputHistory::markStep(std::string_view boxText) {
    if (cursor_ == -1 || entry(cursor_) != boxText) record(boxText);
    return cursor_;
}

void OutputHistory::closeStep(int mark, std::string_view boxText) {
    if (mark < 0 || static_cast<std::size_t>(mark) >= entries_.size()) {
        record(boxText);
        return;
    }
    // Drops what the run recorded, so the run ends as at most one entry after the mark.
    entries_.resize(static_cast<std::size_t>(mark) + 1);
    cursor_ = mark;
    if (entry(mark) != boxText) {
        record(boxText);
        return;
    }
    // The run left the text as it was, so no entry is added; after the cut, the last entry is the
    // mark's own.
    shownNode_ = entries_.back();
    shownText_.assign(boxText);
}

}  // namespace output
