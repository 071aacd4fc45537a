// `rpgitem send` of 100 item files of 35 lines each (3,500 lines a server)
// to 1, 50 and 200 game-server models in one run each: one fake process
// serving that many ports in the game server's console mode (one read per
// packet, what arrives while busy waits in the socket buffer, 3 ms a
// command). Prints per run the time and its ratio to one server, the tool's
// CPU time per line sent, the models' CPU time and the tool's peak memory,
// and checks that every line reached every server, in order.
// Goals: 50 servers within 1.5 × one, 200 within 3 ×; CPU per line at 200
// no higher than at one; peak memory below 64 MB. The models share this
// machine's cores with the tool, so the largest runs are bound by the cores.
//   send_scale_bench [ITEMS] [SERVERS...]      (defaults: 100  1 50 200)
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/tool_run.h"
#include "bridge/rcon_session.h"
#include "editor/compose.h"
#include "formats/item_file.h"
#include "tests/rcon/fake_server_process.h"

namespace {

constexpr int kLinesPerItem = 35;

double childrenCpu() {
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    return bench::cpuOf(usage);
}

}  // namespace

int main(int argc, char** argv) {
    const int itemCount = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
    std::vector<int> serverCounts;
    for (int i = 2; i < argc; ++i) serverCounts.push_back(std::max(1, std::atoi(argv[i])));
    if (serverCounts.empty()) serverCounts = {1, 50, 200};
    std::string folder = (std::filesystem::temp_directory_path() / "send_scale_bench_XXXXXX").string();
    if (!::mkdtemp(folder.data())) return 1;

    std::vector<std::string> items;
    std::string expectedLog;  // what every server must have run, in order
    for (int i = 0; i < itemCount; ++i) {
        editor::ItemForm form;
        form.id = "item" + std::to_string(i);
        // remove, create, the description's lines, give: 35 lines.
        for (int line = 0; line < kLinesPerItem - 3; ++line) {
            form.description += "第 " + std::to_string(line) + " 行说明\r\n";
        }
        const editor::ItemFileData data = editor::itemFileDataOf(form);
        items.push_back(folder + "/" + form.id + ".ini");
        std::ofstream(items.back(), std::ios::binary) << editor::serializeItemFile(data);
        for (const std::string& line : bridge::rconLines(editor::outputTextOf(data))) expectedLog += line + "\n";
    }
    const std::size_t linesPerServer = static_cast<std::size_t>(std::count(expectedLog.begin(), expectedLog.end(), '\n'));
    std::printf("%d items, %zu lines per server; game-server models: console mode, 3 ms a command\n", itemCount,
                linesPerServer);
    std::printf("%8s %10s %8s %14s %12s %10s %6s\n", "servers", "time s", "ratio", "tool CPU/line", "models CPU s",
                "peak MB", "whole");
    double oneServer = 0;
    for (const int count : serverCounts) {
        const double before = childrenCpu();
        auto models = std::make_unique<rcon_test::FakeServer>(std::vector<std::string>{
            "--ports", std::to_string(count), "--mode", "console", "--command-ms", "3"});
        std::string servers;
        for (const std::uint16_t port : models->ports()) {
            servers += "[s" + std::to_string(port) + "]\nhost=127.0.0.1\nport=" + std::to_string(port) +
                       "\npassword=pw\ntimeout_ms=60000\n";
        }
        const std::string serversFile = folder + "/servers.ini";
        std::ofstream(serversFile) << servers;
        ::chmod(serversFile.c_str(), 0600);
        const bench::ToolRun run = bench::sendItems(items, serversFile);
        bool whole = run.status == 0 && models->ports().size() == static_cast<std::size_t>(count);
        // One port logs to the plain log, more each to a log of their own.
        for (const std::uint16_t port : models->ports()) {
            whole = whole && (count == 1 ? models->log() : models->log(port)) == expectedLog;
        }
        models.reset();  // ends the models' process and collects its CPU time
        const double modelsCpu = childrenCpu() - before - run.cpu;
        if (oneServer == 0) oneServer = run.wall;
        const double lines = static_cast<double>(linesPerServer) * count;
        std::printf("%8d %10.2f %8.2f %11.1f us %12.2f %10.1f %6s\n", count, run.wall, run.wall / oneServer,
                    run.cpu / lines * 1e6, modelsCpu, run.peakMb, whole ? "yes" : "NO");
        std::fflush(stdout);
    }
    std::filesystem::remove_all(folder);
    return 0;
}
