/*
 * Starts the fake RCON server binary as a child process with posix_spawn, giving it port 0, the
 * password "pw", a log path and a port file under the test temp directory. It then polls the port
 * file every 10 ms, up to 500 times (about 5 s), to learn the ports the server bound. The
 * destructor sends SIGTERM, reaps the child, and removes the main log plus one per-port log for
 * each port read.
 */
#include "tests/rcon/fake_server_process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace rcon_test {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

FakeServer::FakeServer(std::vector<std::string> options) {
    // The stem joins the pid with a counter that rises on every construction, so files of several
    // servers in one test process, or of test processes running side by side, never share a name.
    static int count = 0;
    const std::string stem =
        ::testing::TempDir() + "fake_rcon_" + std::to_string(::getpid()) + "_" + std::to_string(++count);
    log_ = stem + ".log";
    const std::string portFile = stem + ".port";
    std::vector<std::string> args = {FAKE_RCON_SERVER, "--port", "0",           "--password", "pw",
                                     "--log",          log_,     "--port-file", portFile};
    args.insert(args.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    EXPECT_EQ(::posix_spawn(&pid_, argv[0], nullptr, nullptr, argv.data(), environ), 0);
    // The file appears whole (written beside it, then renamed) once every port listens.
    std::string ports;
    for (int i = 0; i < 500 && ports.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ports = readFile(portFile);
    }
    std::istringstream lines(ports);
    // Ports are whitespace-separated numbers; if the file never appeared, ports_ stays empty and
    // port() returns 0.
    for (int port = 0; lines >> port;) ports_.push_back(static_cast<std::uint16_t>(port));
    std::remove(portFile.c_str());
}

FakeServer::~FakeServer() {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
    std::remove(log_.c_str());
    for (const std::uint16_t port : ports_) std::remove((log_ + "." + std::to_string(port)).c_str());
}

}  // namespace rcon_test
