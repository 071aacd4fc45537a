// Opening and saving an item file of an item with 200 power lines, against
// composing that item's output once; then files of the 16 MB limit in the
// shapes that once made saving quadratic (list entries, block lines that
// collide with the end tag, unknown keys, one long line), each against the
// same shape at 1 MB: time per byte stays the same when both ways are
// linear. The ratios are printed at the end. Last, 15 MB files of the
// shapes that cost most per byte (many short list entries, many
// one-character description lines, one long value, many unknown keys, a
// hand-edited output of many lines):
// opening, composing and checking each, in seconds and in peak heap
// beyond the file and the composed output; then the command-line tool's
// check and compose of the same files, as processes, in seconds and in peak
// resident memory.
#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <new>

#include "bench/hard_item_files.h"
#include "editor/compose.h"
#include "editor/text.h"
#include "formats/command_import.h"
#include "formats/item_file.h"

// The heap in use and its peak, counted by every allocation of the program
// (these operators are malloc's, which GCC cannot see from the call sites).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace heap {
std::atomic<std::size_t> inUse{0}, peak{0};
}  // namespace heap

void* operator new(std::size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    const std::size_t now = heap::inUse += malloc_usable_size(p);
    std::size_t seen = heap::peak.load();
    while (now > seen && !heap::peak.compare_exchange_weak(seen, now)) {}
    return p;
}
void operator delete(void* p) noexcept {
    if (!p) return;
    heap::inUse -= malloc_usable_size(p);
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace {

using namespace bench;

editor::ItemForm itemWith200Powers() {
    editor::ItemForm f;
    f.id = "legendary_sword";
    f.displayName = "&6&l传说之剑";
    f.lore = "北方的传说";
    f.damage = "15";
    f.materialId = "276";
    f.dataValue = "0";
    f.description = "第一行描述\r\n第二行描述\r\n  第三行  ";
    f.permission = "rpg.sword";
    f.keepEnchant = 0;
    for (int i = 0; i < 80; ++i) f.skillPowers.push_back("projectile tick snowball " + std::to_string(i) + " 5 40");
    for (int i = 0; i < 70; ++i) f.potionPowers.push_back("potionhit damage 100 0 poison " + std::to_string(i));
    for (int i = 0; i < 50; ++i) f.consumePowers.push_back("food tick " + std::to_string(i));
    return f;
}

std::string composedOutput(const editor::ItemForm& form) {
    std::string output;
    for (const auto& sub : editor::composeCommands(form)) output += editor::commandLine(form.id, sub);
    return output;
}

// The data the window saves: the form plus the editors' boxes.
editor::ItemFileData savedData() {
    editor::ItemFileData data = editor::itemFileDataOf(itemWith200Powers());
    for (const editor::ItemFileField& field : editor::itemFileFields()) {
        if (field.kind == editor::ItemFileKind::Text) data.texts.try_emplace(std::string(field.control), "12");
        if (field.kind == editor::ItemFileKind::Selection) data.selections.try_emplace(std::string(field.control), 0);
        if (field.kind == editor::ItemFileKind::Check) data.checks.try_emplace(std::string(field.control), false);
    }
    return data;
}

const std::string& savedBytes() {
    static const std::string bytes = editor::serializeItemFile(savedData());
    return bytes;
}

void BM_ComposeOnce(benchmark::State& state) {
    const editor::ItemForm form = itemWith200Powers();
    for (auto _ : state) benchmark::DoNotOptimize(composedOutput(form));
}
BENCHMARK(BM_ComposeOnce);

void BM_Save(benchmark::State& state) {
    const editor::ItemFileData data = savedData();
    for (auto _ : state) benchmark::DoNotOptimize(editor::serializeItemFile(data));
    state.counters["bytes"] = static_cast<double>(savedBytes().size());
}
BENCHMARK(BM_Save);

void BM_Open(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(editor::parseItemFile(savedBytes(), nullptr));
}
BENCHMARK(BM_Open);

void BM_OpenAndSave(benchmark::State& state) {
    for (auto _ : state) {
        editor::ParsedItemFile opened = editor::parseItemFile(savedBytes(), nullptr);
        benchmark::DoNotOptimize(editor::serializeItemFile(*opened.data));
    }
}
BENCHMARK(BM_OpenAndSave);

void BM_ImportOutput(benchmark::State& state) {
    const std::string output = composedOutput(itemWith200Powers());
    for (auto _ : state) benchmark::DoNotOptimize(editor::importBoxCommands(output));
}
BENCHMARK(BM_ImportOutput);

// Files of about `bytes` bytes in each shape.
enum Shape { kListEntries, kCollidingBlockLines, kUnknownKeys, kOneLongLine, kShapeCount };
const char* const kShapeNames[] = {"list entries", "block lines = end tag", "unknown keys", "one long line"};

editor::ItemFileData dataOfShape(int shape, std::size_t bytes) {
    editor::ItemFileData data;
    data.texts["编辑框2"] = "big";
    std::size_t size = 0;
    switch (shape) {
    case kListEntries: {
        auto& list = data.lists["列表框_技能"];
        while (size < bytes) size += list.emplace_back("aoe tick " + std::to_string(list.size())).size() + 10;
        break;
    }
    case kCollidingBlockLines: {
        std::string& text = data.texts["编辑框13"];
        for (int n = 1; text.size() < bytes; ++n) {
            text += n == 1 ? std::string("END_OF_TEXT") : "END_OF_TEXT_" + std::to_string(n);
            text += "\r\n";
        }
        break;
    }
    case kUnknownKeys:
        while (size < bytes) {
            // Keys long enough to live on the heap at every size.
            const std::string key = "unknown_key_" + std::to_string(10000000 + size);
            data.document.setValue("mine" + std::to_string(size / 65536), key, "value");
            size += key.size() + 8;
        }
        break;
    case kOneLongLine:
        data.texts["编辑框6"] = std::string(bytes, 'x');
        break;
    }
    return data;
}

// Both sizes well beyond the processor caches, so that the ratio shows the
// algorithm rather than the cache.
constexpr std::size_t kSmallFile = 4u << 20;
constexpr std::size_t kLimitFile = editor::kMaxItemFileBytes - (1u << 20);  // room for the rest of the file

void BM_SaveShape(benchmark::State& state) {
    const editor::ItemFileData data = dataOfShape(static_cast<int>(state.range(0)), state.range(1));
    std::size_t bytes = 0;
    for (auto _ : state) bytes = editor::serializeItemFile(data).size();
    state.SetBytesProcessed(static_cast<int64_t>(bytes * state.iterations()));
    state.SetLabel(kShapeNames[state.range(0)]);
}

void BM_OpenShape(benchmark::State& state) {
    const std::string file = editor::serializeItemFile(dataOfShape(static_cast<int>(state.range(0)), state.range(1)));
    for (auto _ : state) {
        const editor::ParsedItemFile parsed = editor::parseItemFile(file, nullptr);
        if (!parsed.data) state.SkipWithError(parsed.error.c_str());
    }
    state.SetBytesProcessed(static_cast<int64_t>(file.size() * state.iterations()));
    state.SetLabel(kShapeNames[state.range(0)]);
}

void shapeArguments(benchmark::internal::Benchmark* b) {
    for (int shape = 0; shape < kShapeCount; ++shape) {
        b->Args({shape, static_cast<int64_t>(kSmallFile)});
        b->Args({shape, static_cast<int64_t>(kLimitFile)});
    }
    // The least of three: the machine is shared.
    b->Unit(benchmark::kMillisecond)->Repetitions(3);
}
BENCHMARK(BM_SaveShape)->Apply(shapeArguments);
BENCHMARK(BM_OpenShape)->Apply(shapeArguments);

// Keeps each benchmark's time per iteration for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // CPU time (in each benchmark's unit): the machine is shared, and
        // wall time counts the waits.
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration) continue;
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
            const double time = run.GetAdjustedCPUTime();
            auto [at, added] = nanoseconds.try_emplace(name, time);
            if (!added) at->second = std::min(at->second, time);
        }
    }
    std::map<std::string, double> nanoseconds;
};

struct Cost {
    double seconds = 0;
    std::size_t peakHeap = 0;  // beyond what was in use before
};

template <typename Work>
Cost measure(Work work) {
    const std::size_t before = heap::inUse.load();
    heap::peak = before;
    const auto start = std::chrono::steady_clock::now();
    work();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return {took.count(), heap::peak.load() - before};
}

void measureHardShapes() {
    std::printf("\n15 MB files: seconds, and peak heap as a multiple of the file's size\n");
    for (int shape = 0; shape < kHardShapeCount; ++shape) {
        const std::string file = hardFile(shape);
        std::string composed;
        const Cost open = measure([&] {
            if (!editor::parseItemFile(file, nullptr).data) std::printf("refused\n");
        });
        const Cost compose = measure([&] {
            const editor::ParsedItemFile parsed = editor::parseItemFile(file, nullptr);
            composed = editor::outputTextOf(*parsed.data);
        });
        // What check does beyond composing: the output's lines one by one,
        // where they stand.
        const Cost check = measure([&] {
            const editor::ParsedItemFile parsed = editor::parseItemFile(file, nullptr);
            std::size_t longest = 0;
            editor::forEachBoxLine(editor::outputTextOf(*parsed.data),
                                [&](std::string_view line) { longest = std::max(longest, line.size()); });
            benchmark::DoNotOptimize(longest);
            // A hand-edited output is imported back, to name the lines that fit no field.
            if (parsed.data->handEditedOutput) {
                benchmark::DoNotOptimize(editor::importBoxCommands(*parsed.data->handEditedOutput).unmatched.size());
            }
        });
        const auto ratio = [&](const Cost& c, std::size_t output) {
            return static_cast<double>(c.peakHeap - std::min(c.peakHeap, output)) / static_cast<double>(file.size());
        };
        std::printf("%-24s open %5.2f s %5.1f x   compose %5.2f s %5.1f x   check %5.2f s %5.1f x\n",
                    kHardShapeNames[shape], open.seconds, ratio(open, 0), compose.seconds,
                    ratio(compose, composed.size()), check.seconds, ratio(check, composed.size()));
    }
}

struct ProcessCost {
    double seconds = 0;
    std::size_t peakResident = 0;  // bytes
    int status = -1;
};

// Runs the tool with its output thrown away; its time and peak resident set.
ProcessCost runTool(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    std::string tool = RPGITEM_TOOL;
    argv.push_back(tool.data());
    std::vector<std::string> copies = args;
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execv(argv[0], argv.data());
        _exit(127);
    }
    ProcessCost cost;
    struct rusage usage {};
    int status = 0;
    wait4(child, &status, 0, &usage);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    cost.seconds = took.count();
    cost.peakResident = static_cast<std::size_t>(usage.ru_maxrss) * 1024;
    cost.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return cost;
}

// The tool's own run, start to end: reading the file, composing, checking
// and writing, with the program's code and the file's bytes counted in.
void measureToolOnHardShapes() {
    std::printf("\nrpgitem on the same files: seconds, and peak resident memory as a multiple of the file's size\n");
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "rpgitem-bench-item-files";
    std::filesystem::create_directories(folder);
    malloc_trim(0);
    const ProcessCost idle = runTool({"--version"});
    for (int shape = 0; shape < kHardShapeCount; ++shape) {
        const std::filesystem::path path = folder / ("shape" + std::to_string(shape) + ".rpgitem");
        std::size_t composedSize = 0, fileSize = 0;
        {
            const std::string file = hardFile(shape);
            std::ofstream(path, std::ios::binary).write(file.data(), static_cast<std::streamsize>(file.size()));
            composedSize = editor::outputTextOf(*editor::parseItemFile(file, nullptr).data).size();
            fileSize = file.size();
        }
        // A child counts the pages it was forked with in its peak: this
        // process gives back what it freed first.
        malloc_trim(0);
        const ProcessCost check = runTool({"check", path.string()});
        const ProcessCost compose = runTool({"compose", "--crlf", path.string()});
        const auto ratio = [&](const ProcessCost& c, std::size_t output) {
            const std::size_t beyond = c.peakResident - std::min(c.peakResident, idle.peakResident + output);
            return static_cast<double>(beyond) / static_cast<double>(fileSize);
        };
        std::printf("%-24s check %5.2f s %5.1f x (exit %d)   compose %5.2f s %5.1f x (exit %d)\n",
                    kHardShapeNames[shape], check.seconds, ratio(check, composedSize), check.status, compose.seconds,
                    ratio(compose, composedSize), compose.status);
        std::filesystem::remove(path);
    }
    std::printf("(beyond the idle tool's %.1f MB and the composed output)\n",
                static_cast<double>(idle.peakResident) / (1024.0 * 1024.0));
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (argc > 1 && std::string_view(argv[1]) == "--hard-shapes") {
        measureToolOnHardShapes();
        measureHardShapes();
        return 0;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Time per byte at the limit against at 4 MB: about 1 when linear.
    for (const char* what : {"BM_SaveShape", "BM_OpenShape"}) {
        for (int shape = 0; shape < kShapeCount; ++shape) {
            const std::string prefix = std::string(what) + "/" + std::to_string(shape) + "/";
            const double small = reporter.nanoseconds[prefix + std::to_string(kSmallFile)];
            const double large = reporter.nanoseconds[prefix + std::to_string(kLimitFile)];
            if (small <= 0 || large <= 0) continue;
            std::printf("%-13s %-22s %7.0f ms for %.0f MB, %4.2f x the time per byte of 4 MB\n", what,
                        kShapeNames[shape], large, static_cast<double>(kLimitFile) / (1 << 20),
                        (large / static_cast<double>(kLimitFile)) / (small / static_cast<double>(kSmallFile)));
        }
    }
    const double compose = reporter.nanoseconds["BM_ComposeOnce"];
    if (compose <= 0) return 0;
    for (const char* name : {"BM_Open", "BM_Save", "BM_OpenAndSave", "BM_ImportOutput"}) {
        if (reporter.nanoseconds.count(name)) {
            std::printf("%-16s %6.1f x composing once (CPU time)\n", name, reporter.nanoseconds[name] / compose);
        }
    }
    return 0;
}
