// Game-server models inside the test process, each listening on a port of
// 127.0.0.1, all served by one thread: the password is "pw"; a login, a
// command ("ok: " and its body) and an unknown packet type ("Unknown
// request N") are answered as a Minecraft server answers them. Plain
// standard C++ in the header; Asio inside, on every platform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace rcon_test {

class LoopbackServers {
public:
    struct Options {
        std::size_t count = 1;
        // A command is received but never answered (the server hangs on it).
        bool silentOnCommands = false;
    };
    explicit LoopbackServers(Options options);
    ~LoopbackServers();
    LoopbackServers(const LoopbackServers&) = delete;
    LoopbackServers& operator=(const LoopbackServers&) = delete;

    std::uint16_t port(std::size_t server) const { return ports_.at(server); }
    // The command bodies a server received, in order.
    std::vector<std::string> commands(std::size_t server) const;

    struct Model;

private:
    std::unique_ptr<Model> model_;
    std::vector<std::uint16_t> ports_;
};

// A slow link to a server: listens on a port of 127.0.0.1 and hands every
// byte on to `port`, and back, `delayMs` later (each way), in order.
class DelayedLink {
public:
    DelayedLink(std::uint16_t port, int delayMs);
    ~DelayedLink();
    DelayedLink(const DelayedLink&) = delete;
    DelayedLink& operator=(const DelayedLink&) = delete;

    std::uint16_t port() const { return port_; }

    struct Model;

private:
    std::unique_ptr<Model> model_;
    std::uint16_t port_ = 0;
};

}  // namespace rcon_test
