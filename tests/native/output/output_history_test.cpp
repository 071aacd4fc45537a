/*
 * Tests the undo history of an output box, where each write hands the whole new text to
 * OutputHistory::record and undo or redo restore an entry through a callback that writes the box
 * again. FakeBox sends every write, restores included, through record, so the tests check that
 * recording a just-restored text adds no entry and only leaves the cursor on it. The cursor is an
 * entry index, and it is -1 both in an empty history and after an undo that steps past every
 * entry. Undo and redo skip entries equal to what the box shows. markStep and closeStep fold many
 * writes into one entry, and record's optional kept length must yield exactly what plain records
 * yield.
 */
#include "output/output_history.h"

#include <gtest/gtest.h>

using namespace output;

namespace {

// The output box as the history sees it: a text whose every write records.
struct FakeBox {
    OutputHistory history;
    std::string shown;

    // Each write records the full text, including the writes that undo and redo make through their
    // callbacks.
    void write(const std::string& text) {
        shown = text;
        history.record(shown);
    }
    // The new text is built from what the box shows, so each append records a text that extends
    // the previous entry.
    void append(const std::string& piece) { write(shown + piece); }
    bool undo() {
        // Undo gets the shown text so it can skip entries equal to it. The callback's write then
        // calls record again with the restored text.
        return history.undo(shown, [this](const std::string& t) { write(t); });
    }
    bool redo() {
        return history.redo(shown, [this](const std::string& t) { write(t); });
    }
    std::vector<std::string> entries() const {
        std::vector<std::string> all;
        // entry takes an int index, so size is cast to match the loop variable.
        for (int i = 0; i < static_cast<int>(history.size()); ++i) all.push_back(history.entry(i));
        return all;
    }
};

using Texts = std::vector<std::string>;

// E0..E3 recorded one after the other, the box showing E3.
FakeBox withFourEntries() {
    FakeBox box;
    // Four records leave the cursor on entry 3, "E3".
    for (const char* text : {"E0", "E1", "E2", "E3"}) box.write(text);
    return box;
}

}  // namespace

TEST(OutputHistory, EmptyHistoryIgnoresUndoAndRedo) {
    FakeBox box;
    EXPECT_FALSE(box.undo());
    EXPECT_FALSE(box.redo());
    EXPECT_EQ(box.history.size(), 0u);
    EXPECT_EQ(box.history.cursor(), -1);
}

TEST(OutputHistory, CompositionOfThreeLinesRecordsFourEntries) {
    FakeBox box;
    box.write("");
    for (const char* line : {"l1\r\n", "l2\r\n", "l3\r\n"}) box.append(line);
    // The opening empty write is an entry of its own, so three appended lines give four entries.
    EXPECT_EQ(box.entries(), (Texts{"", "l1\r\n", "l1\r\nl2\r\n", "l1\r\nl2\r\nl3\r\n"}));
    EXPECT_EQ(box.history.cursor(), 3);
}

TEST(OutputHistory, UndoThenRedo) {
    FakeBox box = withFourEntries();
    EXPECT_TRUE(box.undo());
    EXPECT_EQ(box.shown, "E2");
    // The callback's write records "E2" again while the cursor points at it. record must recognise
    // this and leave the list as it was.
    EXPECT_EQ(box.entries(), (Texts{"E0", "E1", "E2", "E3"})) << "a restore records nothing";
    EXPECT_EQ(box.history.cursor(), 2);
    EXPECT_TRUE(box.redo());
    EXPECT_EQ(box.shown, "E3");
    EXPECT_EQ(box.entries(), (Texts{"E0", "E1", "E2", "E3"}));
    EXPECT_EQ(box.history.cursor(), 3);
}

TEST(OutputHistory, RedoStepsForwardThroughEveryUndoneState) {
    for (int undos = 1; undos <= 3; ++undos) {
        FakeBox box = withFourEntries();
        for (int i = 0; i < undos; ++i) ASSERT_TRUE(box.undo());
        // After k undos from E3 the box shows E(3-k). For example, two undos show E1.
        EXPECT_EQ(box.shown, "E" + std::to_string(3 - undos));
        for (int i = undos - 1; i >= 0; --i) {
            ASSERT_TRUE(box.redo()) << undos << " undos";
            // Each redo moves exactly one entry forward. After two undos the redos show E2 (cursor
            // 2) and then E3 (cursor 3).
            EXPECT_EQ(box.shown, "E" + std::to_string(3 - i));
            EXPECT_EQ(box.history.cursor(), 3 - i);
        }
        EXPECT_FALSE(box.redo());
        EXPECT_EQ(box.entries(), (Texts{"E0", "E1", "E2", "E3"}));
    }
}

TEST(OutputHistory, UndoAndRedoStepOverEntriesThatEqualTheBox) {
    FakeBox box;
    // The entries are A, B, B, C, C, with the cursor on index 4 showing "C".
    for (const char* text : {"A", "B", "B", "C", "C"}) box.write(text);
    // Entry 3 is "C", equal to the box, so it is skipped. Entry 2, "B", is restored and the cursor
    // moves to 2.
    ASSERT_TRUE(box.undo());
    EXPECT_EQ(box.shown, "B");
    EXPECT_EQ(box.history.cursor(), 2);
    // From cursor 2, entry 1 is "B", equal to the box, so it is skipped and entry 0, "A", is
    // restored.
    ASSERT_TRUE(box.undo());
    EXPECT_EQ(box.shown, "A");
    ASSERT_TRUE(box.redo());
    EXPECT_EQ(box.shown, "B");
    // Redo from cursor 0 stops at the first differing entry, index 1, not at index 2.
    EXPECT_EQ(box.history.cursor(), 1);
    ASSERT_TRUE(box.redo());
    EXPECT_EQ(box.shown, "C");
    // From cursor 1, entry 2 is "B", equal to the box, so it is skipped and entry 3, "C", is
    // restored. Entry 4 is also "C", so the next redo finds nothing.
    EXPECT_EQ(box.history.cursor(), 3);
    EXPECT_FALSE(box.redo()) << "the last entry shows what the box shows";
    EXPECT_EQ(box.history.cursor(), 3);
}

TEST(OutputHistory, CursorAtFirstEntryUndoesNothing) {
    FakeBox box = withFourEntries();
    box.undo();
    box.undo();
    box.undo();
    EXPECT_EQ(box.shown, "E0");
    EXPECT_EQ(box.history.cursor(), 0);
    const Texts before = box.entries();
    EXPECT_FALSE(box.undo());
    EXPECT_EQ(box.entries(), before);
    EXPECT_EQ(box.shown, "E0");
}

TEST(OutputHistory, CursorOnLastEntryRedoesNothing) {
    FakeBox box = withFourEntries();
    EXPECT_FALSE(box.redo());
    EXPECT_EQ(box.entries().size(), 4u);
}

TEST(OutputHistory, EqualEntriesUndoToEmptyTextAndNoCursor) {
    FakeBox box;
    for (int i = 0; i < 4; ++i) box.write("same");
    // Every entry equals the shown "same", so undo steps past all four and writes the empty text.
    EXPECT_TRUE(box.undo());
    EXPECT_EQ(box.shown, "");
    EXPECT_EQ(box.entries(), (Texts{"same", "same", "same", "same"}));
    // The empty text written by the restore is not added as an entry, and the cursor becomes -1.
    EXPECT_EQ(box.history.cursor(), -1);
    // With no cursor, a redo restores the first entry.
    EXPECT_TRUE(box.redo());
    EXPECT_EQ(box.shown, "same");
    EXPECT_EQ(box.history.cursor(), 0);
}

TEST(OutputHistory, UndoFromNoCursorCountsFromTheEnd) {
    FakeBox box;
    for (int i = 0; i < 2; ++i) box.write("same");
    box.undo();  // empties the box, no cursor: entries same, same
    ASSERT_EQ(box.history.cursor(), -1);
    // With cursor -1, undo counts from the end. Entry 1, "same", differs from the empty box, so it
    // is restored with cursor 1.
    EXPECT_TRUE(box.undo());
    EXPECT_EQ(box.shown, "same");
    EXPECT_EQ(box.history.cursor(), 1);
}

TEST(OutputHistory, TypingAfterUndoDropsLaterEntries) {
    FakeBox box = withFourEntries();
    box.undo();
    box.undo();
    box.redo();
    // The cursor is on entry 2 ("E2"), so this write drops E3 and records "E2x" as entry 3.
    box.write("E2x");
    EXPECT_EQ(box.entries(), (Texts{"E0", "E1", "E2", "E2x"}));
    EXPECT_EQ(box.history.cursor(), 3);
    // No entry lies after the cursor any more.
    EXPECT_FALSE(box.redo());
}

TEST(OutputHistory, TextsAfterARestoreStayExact) {
    FakeBox box;
    for (const char* text : {"l1\r\n", "l1\r\nl2\r\n", "l1\r\nl2\r\nl3\r\n"}) box.write(text);
    box.undo();
    box.undo();
    box.redo();
    EXPECT_EQ(box.entries(), (Texts{"l1\r\n", "l1\r\nl2\r\n", "l1\r\nl2\r\nl3\r\n"}));
    // The cursor sits on entry 1 after the restore. Extending that text replaces entry 2 instead
    // of appending after it.
    box.append("x\r\n");  // extends the restored text
    EXPECT_EQ(box.entries(), (Texts{"l1\r\n", "l1\r\nl2\r\n", "l1\r\nl2\r\nx\r\n"}));
    // After any record, the entry under the cursor equals the box.
    EXPECT_EQ(box.history.entry(box.history.cursor()), box.shown);
}

TEST(OutputHistory, EntriesOutsideTheListAreEmpty) {
    FakeBox box = withFourEntries();
    // Indices outside 0..size-1 give an empty string instead of failing.
    EXPECT_EQ(box.history.entry(-1), "");
    EXPECT_EQ(box.history.entry(4), "");
}

TEST(OutputHistory, EditsInTheMiddleKeepEveryTextExact) {
    FakeBox box;
    // The texts include deletions, an empty text that comes back, and a multi-byte character added
    // mid-line.
    const Texts texts{"", "abc\r\n", "abc\r\ndef\r\n", "abX\r\ndef\r\n", "abX\r\n", "", "中文\r\n", "中文字\r\n"};
    for (const auto& t : texts) box.write(t);
    EXPECT_EQ(box.entries(), texts);
    // Three undos from cursor 7 land on entry 6 "中文\r\n", then entry 5 "", then entry 4 "abX\r\n".
    // That is cursor 4.
    for (int i = 0; i < 3; ++i) box.undo();
    EXPECT_EQ(box.shown, "abX\r\n");
    EXPECT_EQ(box.history.cursor(), 4);
}

TEST(OutputHistory, CompositionsShareTheirBytes) {
    FakeBox box;
    std::string line(100, 'x');
    line += "\r\n";
    // Fifty compositions, each an empty write followed by 100 appended lines.
    constexpr int kLines = 100, kCompositions = 50;
    for (int c = 0; c < kCompositions; ++c) {
        box.write("");
        for (int i = 0; i < kLines; ++i) box.append(line);
    }
    const std::size_t textBytes = line.size() * kLines;
    // 50 × 101 = 5050 entries.
    EXPECT_EQ(box.history.size(), static_cast<std::size_t>(kCompositions * (kLines + 1)));
    // Each composition costs its text once plus a small constant per entry,
    // not the sum of its prefixes (about 50 times as much here).
    EXPECT_LT(box.history.memoryBytes(), 2 * kCompositions * (textBytes + (kLines + 1) * 32));
    // Entry 100 is the last of the first composition. Every composition builds the same text, so
    // it equals the final box.
    EXPECT_EQ(box.history.entry(kLines), std::string(box.shown));
}

TEST(OutputHistory, AStepOfManyChangesIsUndoneAtOnce) {
    output::OutputHistory history;
    std::string box;
    const auto write = [&](const std::string& text) {
        box = text;
        history.record(box);
    };
    write("typed by hand");
    // markStep takes the text from before the step. The returned mark must be passed back to
    // closeStep.
    const int mark = history.markStep(box);
    for (const char* text : {"", "/rpgitem a remove\r\n", "/rpgitem a remove\r\n/rpgitem a create\r\n"}) write(text);
    // Closing folds the three writes into one entry, so the history holds "typed by hand" and the
    // step's result: two entries.
    history.closeStep(mark, box);
    EXPECT_EQ(history.size(), 2u);
    // A single undo goes back over the whole step.
    ASSERT_TRUE(history.undo(box, write));
    EXPECT_EQ(box, "typed by hand");
    ASSERT_TRUE(history.redo(box, write));
    EXPECT_EQ(box, "/rpgitem a remove\r\n/rpgitem a create\r\n");
    // A step that ends where it began leaves no entry of its own.
    const int again = history.markStep(box);
    write("");
    write("/rpgitem a remove\r\n/rpgitem a create\r\n");
    history.closeStep(again, box);
    // This step began and ended on the same text, so the count stays at 2.
    EXPECT_EQ(history.size(), 2u);
    // An empty history first keeps the text before the step.
    output::OutputHistory fresh;
    // The history is empty, so marking keeps the text before the step ("") as entry 0 for undo to
    // reach.
    const int first = fresh.markStep("");
    fresh.record("x");
    fresh.record("xy");
    fresh.closeStep(first, "xy");
    // The result is two entries: "" from before the step and "xy" from its end.
    EXPECT_EQ(fresh.size(), 2u);
    EXPECT_EQ(fresh.entry(0), "");
}

// A box that says what its appends kept gets the same entries, undo and
// redo as one that says nothing, whatever came between (restores, a step,
// writes by hand); only the comparing is saved.
TEST(OutputHistory, AppendsThatSayWhatTheyKeptRecordTheSame) {
    struct Box {
        OutputHistory history;
        std::string shown;
        bool tells;
        void set(const std::string& text) {
            shown = text;
            history.record(shown);
        }
        void append(const std::string& piece) {
            // kept is the length of the prefix this append leaves untouched.
            const std::size_t kept = shown.size();
            shown += piece;
            // The plain box passes 0, as if nothing were kept, so the history must find the shared
            // prefix itself.
            history.record(shown, tells ? kept : 0);
        }
        void compose(const std::string& id, int lines) {
            set("");
            for (int i = 0; i < lines; ++i) append("/rpgitem " + id + " line " + std::to_string(i) + "\r\n");
        }
        std::vector<std::string> steps() {
            std::vector<std::string> seen;
            const auto write = [this](const std::string& t) { set(t); };
            while (history.undo(shown, write)) seen.push_back(shown);
            while (history.redo(shown, write)) seen.push_back(shown);
            return seen;
        }
    };
    // The aggregate order is history, shown, tells.
    Box plain{{}, {}, false}, telling{{}, {}, true};
    for (Box* box : {&plain, &telling}) {
        box->compose("a", 5);
        box->set(box->shown + "typed by hand\r\n");
        box->compose("ab", 7);
        const auto write = [box](const std::string& t) { box->set(t); };
        box->history.undo(box->shown, write);
        box->history.undo(box->shown, write);
        box->append("after a restore\r\n");  // drops what the restores stepped over
        const int mark = box->history.markStep(box->shown);
        box->compose("abc", 3);
        box->history.closeStep(mark, box->shown);
        box->append("after a step\r\n");
    }
    // Entry count, texts, cursor and undo/redo sequence must match. Memory may differ by at most
    // 64 bytes.
    ASSERT_EQ(telling.history.size(), plain.history.size());
    for (int i = 0; i < static_cast<int>(plain.history.size()); ++i) {
        EXPECT_EQ(telling.history.entry(i), plain.history.entry(i)) << i;
    }
    EXPECT_EQ(telling.history.cursor(), plain.history.cursor());
    EXPECT_EQ(telling.steps(), plain.steps());
    EXPECT_LE(telling.history.memoryBytes(), plain.history.memoryBytes() + 64);
}
