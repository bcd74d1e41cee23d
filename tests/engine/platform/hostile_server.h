// A raw HTTP server on the loopback for the client's tests, one that answers as a hostile or broken
// server would: it reads the request's head, then hands the connection to the test's script, which
// writes whatever it likes, as slowly as it likes. Every script is bounded in bytes and time by the
// test and stops as soon as the client hangs up; the server stops with the object. Header only.
#pragma once

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

namespace hostile {

// The connection as a script sees it: send() is false once the client has gone or the server stops.
class Peer {
public:
    Peer(int fd, const std::atomic<bool>& stopping) : fd_(fd), stopping_(stopping) {}
    bool send(std::string_view bytes) {
        while (!bytes.empty()) {
            if (stopping_) return false;
            pollfd p{fd_, POLLOUT, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent_ += static_cast<std::size_t>(n);
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        return true;
    }
    // One byte of `bytes` every `gap`, for at most `limit` in all.
    bool trickle(std::string_view bytes, std::chrono::milliseconds gap, std::chrono::seconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        for (char c : bytes) {
            if (std::chrono::steady_clock::now() > end || !send(std::string_view(&c, 1))) return false;
            std::this_thread::sleep_for(gap);
        }
        return true;
    }
    std::size_t sent() const { return sent_; }

private:
    int fd_;
    const std::atomic<bool>& stopping_;
    std::size_t sent_ = 0;
};

class Server {
public:
    using Script = std::function<void(Peer&)>;

    explicit Server(Script script) : script_(std::move(script)) {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        ::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        ::listen(listen_, 4);
        thread_ = std::thread([this] { run(); });
    }
    ~Server() {
        stopping_ = true;
        thread_.join();
        ::close(listen_);
    }
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/switches.json"; }
    int requests() const { return requests_; }
    std::size_t bytesSent() const { return sent_; }  // by the scripts, in all

private:
    void run() {
        while (!stopping_) {
            pollfd p{listen_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const int fd = ::accept(listen_, nullptr, nullptr);
            if (fd < 0) continue;
            readHead(fd);
            ++requests_;
            Peer peer(fd, stopping_);
            script_(peer);
            sent_ += peer.sent();
            ::close(fd);
        }
    }
    // The request's head, up to its blank line (bounded: a client sends a few hundred bytes).
    void readHead(int fd) {
        std::string head;
        char buf[1024];
        while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536 && !stopping_) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) return;
            head.append(buf, static_cast<std::size_t>(n));
        }
    }
    Script script_;
    int listen_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::atomic<int> requests_{0};
    std::atomic<std::size_t> sent_{0};
};

}  // namespace hostile
