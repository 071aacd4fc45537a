// One run of the command-line tool for the send benchmarks: its output
// thrown away, its wall time, CPU time (user and kernel), peak memory and
// exit status measured.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <vector>

extern char** environ;

namespace bench {

inline double seconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}
inline double cpuOf(const rusage& usage) { return seconds(usage.ru_utime) + seconds(usage.ru_stime); }

struct ToolRun {
    double wall = 0;    // s
    double cpu = 0;     // s
    double peakMb = 0;  // resident
    int status = -1;    // exit status; -1: not started or killed
};

// `rpgitem send --servers SERVERS ITEMS...`
inline ToolRun sendItems(const std::vector<std::string>& items, const std::string& servers) {
    std::vector<std::string> args = {RPGITEM_TOOL, "send", "--servers", servers};
    args.insert(args.end(), items.begin(), items.end());
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    ToolRun run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage usage{};
        ::wait4(pid, &status, 0, &usage);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.cpu = cpuOf(usage);
        run.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    }
    run.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

}  // namespace bench
