// The fake RCON server (tests/rcon/fake_rcon_server.cpp) as a process of a
// native test: started on free ports of 127.0.0.1 (one, or as many as
// --ports asks) with the password "pw" and a log of the commands it ran,
// ended with the object.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace rcon_test {

std::string readFile(const std::string& path);

class FakeServer {
public:
    // `options`: more of the server's options (--mode, --after, ...).
    explicit FakeServer(std::vector<std::string> options);
    ~FakeServer();
    FakeServer(const FakeServer&) = delete;
    FakeServer& operator=(const FakeServer&) = delete;

    std::uint16_t port() const { return ports_.empty() ? 0 : ports_.front(); }
    const std::vector<std::uint16_t>& ports() const { return ports_; }
    // The bodies of the command packets run (on one of several ports), each followed by "\n".
    std::string log() const { return readFile(log_); }
    std::string log(std::uint16_t port) const { return readFile(log_ + "." + std::to_string(port)); }

private:
    pid_t pid_ = 0;
    std::vector<std::uint16_t> ports_;
    std::string log_;
};

}  // namespace rcon_test
