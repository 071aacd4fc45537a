/*
 * In-process RCON endpoints built on Asio. LoopbackServers opens one acceptor per requested
 * server; each accepted socket becomes a Connection that decodes packets, answers them, and
 * records command bodies per server under a mutex for commands() to read. DelayedLink accepts
 * clients, connects each to the target port, and relays both directions through queues that
 * release every chunk a fixed delay after it was read. Each class runs its own io_context on one
 * thread started at the end of its constructor; its destructor stops the context and joins that
 * thread before the model is destroyed.
 */
#include "tests/rcon/loopback_servers.h"

#include <array>
#include <asio.hpp>
#include <chrono>
#include <deque>
#include <thread>

#include "bridge/rcon_packet.h"
#include "tests/rcon/fake_answers.h"

namespace rcon_test {
namespace {

using asio::ip::tcp;

using fake_rcon::serverPacket;

}  // namespace

struct LoopbackServers::Model {
    // A Connection is owned only by the shared_from_this captured in its pending read, so when a
    // read fails and no new read is queued, it is freed.
    struct Connection : std::enable_shared_from_this<Connection> {
        Connection(Model& owner, std::size_t index, tcp::socket s) : model(owner), server(index), socket(std::move(s)) {}
        Model& model;
        std::size_t server;
        tcp::socket socket;
        bridge::RconDecoder decoder{1 << 20};
        std::array<char, 4096> buffer{};
        std::string out;

        void read() {
            socket.async_read_some(asio::buffer(buffer), [self = shared_from_this()](std::error_code error,
                                                                                      std::size_t size) {
                if (error) return;
                // One read may hold part of a packet or several packets; the decoder keeps the
                // remainder, and next() yields each complete packet, so all their replies go out
                // in a single write.
                self->decoder.feed(std::string_view(self->buffer.data(), size));
                std::string reply;
                while (std::optional<bridge::RconPacket> p = self->decoder.next()) reply += self->answer(*p);
                if (!reply.empty()) {
                    // The reply moves into a shared_ptr captured by the write handler, keeping the
                    // buffer alive until async_write finishes.
                    auto bytes = std::make_shared<std::string>(std::move(reply));
                    asio::async_write(self->socket, asio::buffer(*bytes), [bytes](std::error_code, std::size_t) {});
                }
                self->read();
            });
        }

        std::string answer(const bridge::RconPacket& p) {
            // A login (type 3) is answered with type 2 and the request's id when the password is
            // "pw", otherwise with id -1, the RCON sign of a refused login.
            if (p.type == 3) return serverPacket(p.body == "pw" ? p.id : -1, 2, "");
            if (p.type == 2) {
                {
                    // commands() reads this map on the test thread while this handler runs on the
                    // I/O thread.
                    std::lock_guard lock(model.mutex);
                    model.commands[server].push_back(p.body);
                }
                // In silent mode the command is still recorded, but no bytes are sent back.
                if (model.options.silentOnCommands) return {};
                return serverPacket(p.id, 0, "ok: " + p.body);
            }
            // For example, a packet of type 7 gets the body "Unknown request 7".
            return serverPacket(p.id, 0, "Unknown request " + std::to_string(p.type));
        }
    };

    explicit Model(Options chosen) : options(chosen) {}

    void accept(std::size_t index) {
        // Each accept re-arms itself after a connection arrives; an accept error ends the loop for
        // that acceptor only.
        acceptors[index]->async_accept([this, index](std::error_code error, tcp::socket socket) {
            if (error) return;
            std::make_shared<Connection>(*this, index, std::move(socket))->read();
            accept(index);
        });
    }

    Options options;
    asio::io_context io;
    std::vector<std::unique_ptr<tcp::acceptor>> acceptors;
    mutable std::mutex mutex;
    std::map<std::size_t, std::vector<std::string>> commands;
    std::thread thread;
};

LoopbackServers::LoopbackServers(Options options) : model_(std::make_unique<Model>(options)) {
    // Binding port 0 lets the OS choose a free port, which local_endpoint() reports back for
    // ports_.
    for (std::size_t i = 0; i < options.count; ++i) {
        model_->acceptors.push_back(std::make_unique<tcp::acceptor>(
            model_->io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)));
        ports_.push_back(model_->acceptors.back()->local_endpoint().port());
        model_->accept(i);
    }
    // The thread starts only after every acceptor has a pending accept, so run() has work and does
    // not return at once.
    model_->thread = std::thread([model = model_.get()] { model->io.run(); });
}

LoopbackServers::~LoopbackServers() {
    model_->io.stop();
    model_->thread.join();
}

std::vector<std::string> LoopbackServers::commands(std::size_t server) const {
    std::lock_guard lock(model_->mutex);
    const auto found = model_->commands.find(server);
    // An index with no recorded commands, or out of range, yields an empty list.
    return found == model_->commands.end() ? std::vector<std::string>{} : found->second;
}

struct DelayedLink::Model {
    // One direction of one connection: what was read, held until its time.
    struct Direction : std::enable_shared_from_this<Direction> {
        Direction(tcp::socket& source, tcp::socket& sink, std::chrono::milliseconds wait)
            : from(source), to(sink), timer(source.get_executor()), delay(wait) {}
        tcp::socket& from;
        tcp::socket& to;
        asio::steady_timer timer;
        std::chrono::milliseconds delay;
        std::array<char, 4096> buffer{};
        // Each entry pairs its release time with its bytes; an empty string marks the end of the
        // source's stream.
        std::deque<std::pair<std::chrono::steady_clock::time_point, std::string>> held;
        bool sending = false;

        void read() {
            from.async_read_some(asio::buffer(buffer), [self = shared_from_this()](std::error_code error,
                                                                                    std::size_t size) {
                // On any read error, end of stream included, an empty marker is queued and reading
                // stops; the marker waits behind earlier data, so the close is delayed like the
                // bytes.
                if (error) {
                    self->held.emplace_back(std::chrono::steady_clock::now() + self->delay, std::string());
                } else {
                    self->held.emplace_back(std::chrono::steady_clock::now() + self->delay,
                                            std::string(self->buffer.data(), size));
                    self->read();
                }
                self->next();
            });
        }
        void next() {
            // The sending flag keeps one timer-and-write in flight at a time, which keeps chunks
            // in order; the write's handler calls next() again for the following entry.
            if (sending || held.empty()) return;
            sending = true;
            // The expiry is absolute, so a chunk that has already waited its delay fires at once.
            // With a 300 ms delay, chunks read at 0 ms and 100 ms are written at about 300 ms and
            // 400 ms.
            timer.expires_at(held.front().first);
            timer.async_wait([self = shared_from_this()](std::error_code) {
                std::string bytes = std::move(self->held.front().second);
                self->held.pop_front();
                if (bytes.empty()) {  // the other side closed: so does this one, in its turn
                    std::error_code ignored;
                    // Sending stays true after the shutdown, so this Direction writes nothing
                    // more.
                    self->to.shutdown(tcp::socket::shutdown_send, ignored);
                    return;
                }
                auto kept = std::make_shared<std::string>(std::move(bytes));
                asio::async_write(self->to, asio::buffer(*kept), [self, kept](std::error_code, std::size_t) {
                    self->sending = false;
                    self->next();
                });
            });
        }
    };
    // Directions hold references to these sockets, so each Pair sits behind a unique_ptr in pairs,
    // keeping its address fixed as the vector grows.
    struct Pair {
        Pair(asio::io_context& io, tcp::socket accepted) : client(std::move(accepted)), server(io) {}
        tcp::socket client;  // (windef.h makes `near` and `far` macros)
        tcp::socket server;
    };

    Model(std::uint16_t targetPort, int delayMs)
        : acceptor(io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)),
          target(targetPort),
          delay(delayMs) {}

    void accept() {
        acceptor.async_accept([this](std::error_code error, tcp::socket client) {
            if (error) return;
            pairs.push_back(std::make_unique<Pair>(io, std::move(client)));
            Pair& pair = *pairs.back();
            pair.server.async_connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), target),
                                   [this, &pair](std::error_code connectError) {
                                       // A failed connect starts no relay for this pair.
                                       if (connectError) return;
                                       // The two Directions have their own timers and queues, so
                                       // each way is delayed independently by the same amount.
                                       std::make_shared<Direction>(pair.client, pair.server, delay)->read();
                                       std::make_shared<Direction>(pair.server, pair.client, delay)->read();
                                   });
            accept();
        });
    }

    asio::io_context io;
    tcp::acceptor acceptor;
    std::uint16_t target;
    std::chrono::milliseconds delay;
    std::vector<std::unique_ptr<Pair>> pairs;
    std::thread thread;
};

DelayedLink::DelayedLink(std::uint16_t port, int delayMs) : model_(std::make_unique<Model>(port, delayMs)) {
    // The acceptor was bound to port 0, so this reads back the port the OS picked.
    port_ = model_->acceptor.local_endpoint().port();
    model_->accept();
    model_->thread = std::thread([model = model_.get()] { model->io.run(); });
}

DelayedLink::~DelayedLink() {
    model_->io.stop();
    model_->thread.join();
}

}  // namespace rcon_test
