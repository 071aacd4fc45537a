// The run's one I/O loop (standalone Asio): every server a conversation, a
// socket and a place in one clock tick that looks at every deadline, so
// that a line costs its packets' system calls and no timer of its own.
#include <array>
#include <asio.hpp>
#include <chrono>
#include <deque>
#include <thread>

#include "bridge/rcon_conversation.h"
#include "bridge/rcon_runner.h"

namespace bridge {
namespace {

using asio::ip::tcp;
using Clock = std::chrono::steady_clock;

// How often the loop looks at the deadlines: the precision of a timeout
// and of the quiet period that ends an answer.
constexpr auto kTick = std::chrono::milliseconds(10);

// Where a lookup thread, which may outlive the run, hands its addresses:
// to the loop while it exists, else nowhere.
struct Mailbox {
    // The mutex guards loop. The Loop destructor sets loop to null under it, so a lookup thread
    // that finishes later finds null and drops its result.
    std::mutex mutex;
    asio::io_context* loop = nullptr;
};

ConnectStatus connectStatusOf(const std::error_code& error) {
    // Refused and unreachable-network or unreachable-host errors map to Refused; every other
    // connect error maps to Error.
    if (error == asio::error::connection_refused || error == asio::error::network_unreachable ||
        error == asio::error::host_unreachable || error == asio::error::network_down) {
        return ConnectStatus::Refused;
    }
    return ConnectStatus::Error;
}

ConnectStatus lookupStatusOf(const std::error_code& error) {
    // Only errors that mean the name has no address map to NotResolved; any other lookup error is
    // a plain Error.
    if (error == asio::error::host_not_found || error == asio::error::host_not_found_try_again ||
        error == asio::error::no_data || error == asio::error::no_recovery) {
        return ConnectStatus::NotResolved;
    }
    return ConnectStatus::Error;
}

IoStatus ioStatusOf(const std::error_code& error) {
    // Errors that mean the peer or the connection went away map to Closed; every other read or
    // write error maps to Error.
    if (error == asio::error::eof || error == asio::error::connection_reset ||
        error == asio::error::connection_aborted || error == asio::error::broken_pipe ||
        error == asio::error::shut_down || error == asio::error::not_connected) {
        return IoStatus::Closed;
    }
    return IoStatus::Error;
}

}  // namespace

// All handlers run on the single thread that runs io_, so link state needs no lock. Only the
// mailbox is shared with the lookup threads.
struct ConcurrentRconRun::Loop {
    // One server of the run.
    struct Link {
        Link(asio::io_context& io, const ServerEntry& server, std::shared_ptr<const EncodedLines> lines,
             const GbkConverter& gbk, std::function<void(std::size_t)> progress, AnswerHandler answers)
            : conversation(server.endpoint, std::move(lines), gbk, std::move(progress), std::move(answers)),
              socket(io) {}
        RconConversation conversation;
        tcp::socket socket;
        // Addresses are tried in order through nextAddress. lastFailure, Refused until an attempt
        // fails, is reported once every address has failed.
        std::vector<tcp::endpoint> addresses;
        std::size_t nextAddress = 0;
        ConnectStatus lastFailure = ConnectStatus::Refused;
        Clock::time_point connectDeadline = Clock::time_point::max();
        bool connecting = false;  // looking up or connecting
        bool lookingUp = false;
        bool reading = false;
        bool writing = false;
        bool done = false;
        // writeBuffer must stay unchanged until async_write completes. Packets made during a write
        // are appended to queued and sent together next.
        std::string writeBuffer;  // the packet being written
        std::string queued;       // a packet made while one was being written
        std::array<char, 4096> readBuffer{};
    };

    explicit Loop(ConcurrentRconRun& run) : run_(run), tick_(io_) {}

    void start() {
        links_.reserve(run_.servers_.size());
        // Lines are encoded lazily, once per encoding, on the first server of that encoding (slot
        // 1 for GBK, slot 0 otherwise). A run of 300 servers in two encodings encodes its lines
        // twice.
        std::shared_ptr<const EncodedLines> encoded[2];  // by ServerEncoding
        for (std::size_t i = 0; i < run_.servers_.size(); ++i) {
            const ServerEncoding encoding = run_.servers_[i].endpoint.encoding;
            std::shared_ptr<const EncodedLines>& lines = encoded[encoding == ServerEncoding::Gbk ? 1 : 0];
            if (!lines) lines = encodeLines(run_.lines_, encoding, run_.gbk_);
            AnswerHandler answers;
            if (run_.answers_) {
                // The run's sink is wrapped so each conversation's answers carry its server index.
                answers = [this, i](std::size_t line, std::string_view text, bool cut) {
                    run_.answers_(i, line, text, cut);
                };
            }
            links_.push_back(std::make_unique<Link>(
                io_, run_.servers_[i], lines, run_.gbk_,
                [this, i](std::size_t done) { run_.linesDone(i, done); }, std::move(answers)));
            waiting_.push_back(i);
        }
        begun_.assign(links_.size(), false);
        // The first openMore and the first tick are posted so that they run on the loop's own
        // thread.
        asio::post(io_, [this] {
            guarded(kEveryServer, [this] { openMore(); });
            armTick();
        });
        // The mailbox points at the loop before the thread starts, so lookups begun by the first
        // handlers can post back.
        mailbox_->loop = &io_;
        thread_ = std::thread([this] { io_.run(); });
    }

    ~Loop() {
        {
            // The mailbox is cleared before the join, so a lookup finishing meanwhile posts
            // nothing. The join returns once io_.run() has no pending work left.
            std::lock_guard lock(mailbox_->mutex);
            mailbox_->loop = nullptr;
        }
        if (thread_.joinable()) thread_.join();
    }

    void cancel() {
        // The cancel is posted so that it runs on the loop thread, like every other handler.
        asio::post(io_, [this] {
            guarded(kEveryServer, [this] {
                // Servers still waiting for a connection end as cancelled, unconnected.
                openMore();  // with the cancel set, each ends at once
                // Servers still in play are cancelled and pumped, which closes those whose
                // conversation finished.
                for (std::size_t i = 0; i < links_.size(); ++i) {
                    Link& link = *links_[i];
                    if (link.done) continue;
                    link.conversation.cancel();
                    pump(i);
                }
            });
        });
    }

private:
    // The largest size_t serves as a sentinel meaning every begun server.
    static constexpr std::size_t kEveryServer = static_cast<std::size_t>(-1);

    // A fault in a handler (out of memory, ...) stops the server it was
    // for (kEveryServer: every one in play), not the program.
    template <class Work>
    void guarded(std::size_t server, Work&& work) {
        try {
            work();
        } catch (...) {
            for (std::size_t i = 0; i < links_.size(); ++i) {
                if ((server == i || server == kEveryServer) && !links_[i]->done && begun_[i]) internalFault(i);
            }
        }
    }

    // If building the message throws, a default result is still passed to close, which always
    // runs. The line reported is linesRun + 1.
    void internalFault(std::size_t i) noexcept {
        Link& link = *links_[i];
        RconResult result;
        try {
            result.linesRun = link.conversation.result().linesRun;
            result.error = RconError{RconFailure::Internal, result.linesRun + 1,
                                     rconMessage(RconFailure::Internal, 0, run_.servers_[i].endpoint)};
        } catch (...) {
        }
        close(i, std::move(result));
    }

    // Starts servers while connections are free.
    void openMore() {
        // close() calls openMore. With a cancel set, each begin() ends its server at once and the
        // nested call returns here, while the outer while loop keeps draining waiting_.
        if (opening_) return;  // a server that ends at once inside begin(): the loop below goes on
        opening_ = true;
        // At most kOpenConnections servers are open at once; open_ rises in begin() and falls in
        // close().
        while (open_ < kOpenConnections && !waiting_.empty()) {
            const std::size_t i = waiting_.front();
            waiting_.pop_front();
            begin(i);
        }
        opening_ = false;
    }

    void begin(std::size_t i) {
        Link& link = *links_[i];
        const ServerEntry& server = run_.servers_[i];
        ++open_;
        begun_[i] = true;
        // An entry with a problem is closed as BadEntry without connecting, and its problem text
        // leads the message.
        if (!server.problem.empty()) {
            RconResult skipped;
            skipped.error = RconError{RconFailure::BadEntry, 0,
                                      server.problem + "；" + rconMessage(RconFailure::BadEntry, 0, server.endpoint)};
            close(i, std::move(skipped));
            return;
        }
        // A conversation that is finished here, whether by this cancel or by a too-long line or
        // password found in its constructor, is recorded through pump without connecting.
        if (run_.cancel_) link.conversation.cancel();
        if (link.conversation.finished()) {
            pump(i);
            return;
        }
        link.connecting = true;
        // This deadline runs from begin(). For a host name it is set again when the lookup
        // actually starts.
        link.connectDeadline = Clock::now() + std::chrono::milliseconds(server.endpoint.timeoutMs);
        std::error_code error;
        // A literal IP address is connected to directly, without a lookup.
        const asio::ip::address address = asio::ip::make_address(server.endpoint.host, error);
        if (!error) {
            link.addresses.emplace_back(address, server.endpoint.port);
            connectNext(i);
            return;
        }
        lookups_.push_back(i);
        lookUpMore();
    }

    // Name lookups on threads of their own, a few at a time: getaddrinfo
    // blocks and cannot be interrupted.
    void lookUpMore() {
        // At most kLookupsAtOnce lookup threads run at once. Servers that ended while queued are
        // skipped.
        while (lookingUp_ < kLookupsAtOnce && !lookups_.empty()) {
            const std::size_t i = lookups_.front();
            lookups_.pop_front();
            Link& link = *links_[i];
            if (link.done) continue;
            link.lookingUp = true;
            ++lookingUp_;
            // Its own deadline from when its lookup starts.
            link.connectDeadline =
                Clock::now() + std::chrono::milliseconds(run_.servers_[i].endpoint.timeoutMs);
            // The thread holds its own copy of the mailbox pointer and of the host and port, so it
            // never reads the Loop's members.
            std::thread([mailbox = mailbox_, this, i, host = run_.servers_[i].endpoint.host,
                         port = std::to_string(run_.servers_[i].endpoint.port)] {
                std::vector<tcp::endpoint> found;
                std::error_code error;
                try {
                    asio::io_context own;
                    tcp::resolver resolver(own);
                    for (const auto& entry : resolver.resolve(host, port, error)) found.push_back(entry.endpoint());
                } catch (...) {
                    // Any exception while resolving is reported as no_memory, which becomes a
                    // plain Error.
                    error = asio::error::no_memory;
                }
                std::lock_guard lock(mailbox->mutex);
                // With the loop gone, the result is dropped.
                if (!mailbox->loop) return;
                asio::post(*mailbox->loop, [this, i, found = std::move(found), error] {
                    guarded(i, [&] { lookedUp(i, found, error); });
                });
            }).detach();
        }
    }

    void lookedUp(std::size_t i, const std::vector<tcp::endpoint>& found, const std::error_code& error) {
        // The lookup slot is freed first, so the next queued lookup starts even if this server has
        // already ended.
        --lookingUp_;
        Link& link = *links_[i];
        link.lookingUp = false;
        lookUpMore();
        if (link.done) return;
        // A lookup that succeeds with no addresses counts as NotResolved.
        if (error || found.empty()) {
            link.conversation.connectFailed(error ? lookupStatusOf(error) : ConnectStatus::NotResolved);
            pump(i);
            return;
        }
        link.addresses = found;
        connectNext(i);
    }

    void connectNext(std::size_t i) {
        Link& link = *links_[i];
        std::error_code ignored;
        // Each attempt starts from a closed socket, so nothing from a failed attempt carries over.
        if (link.socket.is_open()) link.socket.close(ignored);
        if (link.nextAddress >= link.addresses.size()) {
            link.conversation.connectFailed(link.lastFailure);
            pump(i);
            return;
        }
        const tcp::endpoint address = link.addresses[link.nextAddress++];
        std::error_code error;
        link.socket.open(address.protocol(), error);
        // A socket that cannot be opened ends the server as NoConnection, without trying the
        // remaining addresses.
        if (error) {
            RconResult failed;
            failed.error = RconError{RconFailure::NoConnection, 0,
                                     rconMessage(RconFailure::NoConnection, 0, run_.servers_[i].endpoint)};
            close(i, std::move(failed));
            return;
        }
        link.socket.async_connect(address, [this, i](const std::error_code& connectError) {
            guarded(i, [&] { connectedOrNot(i, connectError); });
        });
    }

    void connectedOrNot(std::size_t i, const std::error_code& error) {
        Link& link = *links_[i];
        // operation_aborted comes from closing the socket and is ignored, as are events for
        // servers already done.
        if (link.done || error == asio::error::operation_aborted) return;
        if (error) {
            link.lastFailure = connectStatusOf(error);
            connectNext(i);
            return;
        }
        link.connecting = false;
        std::error_code ignored;
        // Each packet goes out at once: the next waits for its answer anyway.
        link.socket.set_option(tcp::no_delay(true), ignored);
        link.conversation.connected(Clock::now());
        pump(i);
    }

    // After every event of a server: what it has to send goes out, a read
    // waits, or its end is recorded.
    void pump(std::size_t i) {
        Link& link = *links_[i];
        if (link.done) return;
        if (link.conversation.finished()) {
            RconResult result = link.conversation.result();
            close(i, std::move(result));
            return;
        }
        // Nothing is written and no read is armed until the connection is up.
        if (link.connecting) return;
        if (std::string packet = link.conversation.takeOutgoing(); !packet.empty()) {
            if (link.writing) {
                link.queued += packet;
            } else {
                write(i, std::move(packet));
            }
        }
        // At most one read is outstanding per server.
        if (!link.reading) {
            link.reading = true;
            link.socket.async_read_some(asio::buffer(link.readBuffer),
                                        [this, i](const std::error_code& error, std::size_t size) {
                                            guarded(i, [&] { read(i, error, size); });
                                        });
        }
    }

    void write(std::size_t i, std::string packet) {
        Link& link = *links_[i];
        link.writing = true;
        link.writeBuffer = std::move(packet);
        asio::async_write(link.socket, asio::buffer(link.writeBuffer),
                          [this, i](const std::error_code& error, std::size_t) {
                              guarded(i, [&] { written(i, error); });
                          });
    }

    void written(std::size_t i, const std::error_code& error) {
        Link& link = *links_[i];
        link.writing = false;
        // writing is cleared before the checks, so it stays accurate even when the server has
        // already ended.
        if (link.done || error == asio::error::operation_aborted) return;
        if (error) {
            link.conversation.failed(ioStatusOf(error));
        } else if (!link.queued.empty()) {
            // Everything queued during the write goes out as one write.
            write(i, std::exchange(link.queued, {}));
        }
        pump(i);
    }

    void read(std::size_t i, const std::error_code& error, std::size_t size) {
        Link& link = *links_[i];
        link.reading = false;
        if (link.done || error == asio::error::operation_aborted) return;
        if (error) {
            link.conversation.failed(ioStatusOf(error));
        } else {
            // The bytes are handed over with the current time, which the conversation uses for
            // deadlines and the quiet period.
            link.conversation.received(std::string_view(link.readBuffer.data(), size), Clock::now());
        }
        pump(i);
    }

    // The clock: every deadline of every server in play looked at.
    void armTick() {
        // The tick is not re-armed once nothing is open and nothing is waiting, which lets
        // io_.run() return.
        if (open_ == 0 && waiting_.empty()) return;  // the run is over: the loop may end
        tick_.expires_after(kTick);
        tick_.async_wait([this](const std::error_code& error) {
            // The timer reports an error when it is cancelled; the tick then stops.
            if (error) return;
            guarded(kEveryServer, [this] { onTick(); });
            armTick();
        });
    }

    void onTick() {
        const Clock::time_point now = Clock::now();
        for (std::size_t i = 0; i < links_.size(); ++i) {
            Link& link = *links_[i];
            if (link.done) continue;
            if (link.connecting) {
                // A connect deadline applies only while a lookup or a socket attempt is under way.
                // A server still queued for a lookup thread is not timed out, because its deadline
                // is set when its lookup starts.
                if (link.connectDeadline != Clock::time_point::max() && now >= link.connectDeadline &&
                    (link.lookingUp || link.socket.is_open())) {
                    link.conversation.connectFailed(ConnectStatus::Timeout);
                    pump(i);
                }
                continue;
            }
            // The tick's 10 ms step is what the conversation's wakeAt() deadlines are measured
            // against.
            if (now >= link.conversation.wakeAt()) {
                link.conversation.wake(now);
                pump(i);
            }
        }
    }

    // The server's run has ended: its connection goes, another server may start.
    void close(std::size_t i, RconResult result) noexcept {
        Link& link = *links_[i];
        if (link.done) return;
        link.done = true;
        link.connecting = false;
        std::error_code ignored;
        // Closing the socket makes pending operations complete with operation_aborted, which their
        // handlers ignore.
        link.socket.close(ignored);
        --open_;
        // finish() and openMore() may throw; this function is noexcept, so their exceptions are
        // caught here.
        try {
            run_.finish(i, std::move(result));
            openMore();
        } catch (...) {
        }
    }

    ConcurrentRconRun& run_;
    // The concurrency hint of 1 matches the single thread that runs io_.
    asio::io_context io_{1};
    asio::steady_timer tick_;
    std::shared_ptr<Mailbox> mailbox_ = std::make_shared<Mailbox>();
    std::vector<std::unique_ptr<Link>> links_;
    // begun_ tells guarded() which servers have left waiting_ and may be stopped.
    std::vector<bool> begun_;          // by server: taken from `waiting_`
    std::deque<std::size_t> waiting_;  // servers not yet begun
    std::deque<std::size_t> lookups_;  // servers whose name waits for a lookup thread
    std::size_t open_ = 0;
    std::size_t lookingUp_ = 0;
    bool opening_ = false;
    std::thread thread_;
};

ConcurrentRconRun::ConcurrentRconRun(std::vector<ServerEntry> servers, std::vector<std::string> lines,
                                     GbkConverter gbk, std::function<void()> changed, AnswerSink answers)
    : servers_(std::move(servers)),
      lines_(std::move(lines)),
      gbk_(std::move(gbk)),
      changed_(std::move(changed)),
      answers_(std::move(answers)),
      states_(servers_.size()) {
    // If start() throws, for example when no thread can be made, every server is finished as
    // NoWorker.
    loop_ = std::make_unique<Loop>(*this);
    try {
        loop_->start();
        return;
    } catch (...) {
        // No thread for the loop: every server fails, the program goes on.
    }
    for (std::size_t i = 0; i < servers_.size(); ++i) {
        RconResult failed;
        failed.error = RconError{RconFailure::NoWorker, 0, rconMessage(RconFailure::NoWorker, 0, servers_[i].endpoint)};
        finish(i, std::move(failed));
    }
}

ConcurrentRconRun::~ConcurrentRconRun() {
    // The cancel ends what is in play; destroying the loop then waits for its thread.
    cancel();
    loop_.reset();
}

void ConcurrentRconRun::cancel() {
    // The flag makes servers begun later end at once, while the posted cancel ends those already
    // in play.
    cancel_ = true;
    if (loop_) loop_->cancel();
}

}  // namespace bridge
