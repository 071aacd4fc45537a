// The game servers the window's tests send to: models on the loopback
// (tests/rcon/loopback_servers.h) named by the host a test writes into its
// servers file. "one", "two", "three" answer as a game server does (unless
// made quiet); "slow" logs in and then answers no command; any other host
// (say "fail") refuses the connection.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tests/rcon/loopback_servers.h"

namespace ui_test {

class ModelServers {
public:
    // `answering` false: "one", "two" and "three" answer no command either.
    explicit ModelServers(bool answering = true) : answering_({.count = 3, .silentOnCommands = !answering}) {}

    // The commands the model of `host` received, in order.
    std::vector<std::string> operator[](std::string_view host) const {
        if (host == "slow") return silent_.commands(0);
        const int index = answeringIndex(host);
        return index < 0 ? std::vector<std::string>{} : answering_.commands(static_cast<std::size_t>(index));
    }
    std::size_t count(std::string_view host) const { return (*this)[host].empty() ? 0 : 1; }
    bool empty() const {
        for (const char* host : {"one", "two", "three", "slow"}) {
            if (count(host)) return false;
        }
        return true;
    }
    // The loopback port the model of `host` listens on (1: none listens there).
    std::uint16_t port(std::string_view host) const {
        if (host == "slow") return silent_.port(0);
        const int index = answeringIndex(host);
        return index < 0 ? 1 : answering_.port(static_cast<std::size_t>(index));
    }
    // A servers file's text with each "host=NAME" line pointed at NAME's model.
    std::string placed(std::string_view text) const {
        std::string out;
        std::size_t from = 0;
        for (std::size_t at; (at = text.find("host=", from)) != std::string_view::npos;) {
            const std::size_t end = text.find("\r\n", at);
            const std::string_view host = text.substr(at + 5, end - at - 5);
            out.append(text.substr(from, at - from));
            out += "host=127.0.0.1\r\nport=" + std::to_string(port(host));
            from = end;
        }
        out.append(text.substr(from));
        return out;
    }

private:
    static int answeringIndex(std::string_view host) {
        return host == "one" ? 0 : host == "two" ? 1 : host == "three" ? 2 : -1;
    }
    rcon_test::LoopbackServers answering_;
    rcon_test::LoopbackServers silent_{{.count = 1, .silentOnCommands = true}};
};

}  // namespace ui_test
