/*
 * Serves canned HTTP answers to tests from a background thread. The constructor binds and listens
 * before it starts the thread, so Url is usable at once. The test thread sets answers through
 * Route and Silent while Serve accepts connections one at a time and looks each path up; a mutex
 * guards the routes and the request list they share.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A tiny HTTP server on 127.0.0.1 and an ephemeral port, for tests of code that downloads. Each
// path answers what Route gave it (200 with its body by default), a path set Silent never answers,
// anything else is a 404. One request per connection; the path includes the query.
class TestHttpServer {
public:
    TestHttpServer() {
        listen_ = socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel pick a free port; getsockname reads back which.
        addr.sin_port = 0;
        bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        listen(listen_, 8);
        socklen_t len = sizeof addr;
        getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~TestHttpServer() {
        // Join comes first: silent_ has no lock and belongs to the server thread until that ends.
        stop_ = true;
        thread_.join();
        for (int c : silent_) close(c);
        close(listen_);
    }
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    void Route(const std::string& path, const std::string& body, const std::string& status = "200 OK") {
        std::lock_guard lock(mutex_);
        routes_[path] = {status, body, false};
    }
    void Silent(const std::string& path) {
        std::lock_guard lock(mutex_);
        routes_[path] = {"", "", true};
    }

    std::string Url(const std::string& path = "") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int served() const { return served_; }
    // The paths asked for, in order.
    std::vector<std::string> requested() const {
        std::lock_guard lock(mutex_);
        return requested_;
    }

private:
    struct Answer {
        std::string status, body;
        bool silent = false;
    };

    void Serve() {
        // Bounded: the server stops by itself after a minute even if a test forgets it.
        for (int rounds = 0; !stop_ && rounds < 6000; ++rounds) {
            pollfd p{listen_, POLLIN, 0};
            // The 10 ms timeout lets an idle loop notice stop_ soon; 6000 such waits make the
            // minute.
            if (poll(&p, 1, 10) <= 0) continue;
            int c = accept(listen_, nullptr, nullptr);
            if (c < 0) continue;
            std::string request;
            char buf[1024];
            // Searches all the bytes so far, since the blank line may be split between two reads.
            while (request.find("\r\n\r\n") == std::string::npos) {
                ssize_t n = recv(c, buf, sizeof buf, 0);
                if (n <= 0) break;
                request.append(buf, static_cast<size_t>(n));
            }
            // For "GET /a?b=1 HTTP/1.1" the path starts at 4 and the next space is at 10, giving
            // the 6 characters "/a?b=1". This relies on a three-letter method.
            const std::string path = request.size() > 4 ? request.substr(4, request.find(' ', 4) - 4) : "";
            Answer answer{"404 Not Found", "no such page"};
            {
                std::lock_guard lock(mutex_);
                requested_.push_back(path);
                // Copied, so the lock is not held while sending.
                if (auto it = routes_.find(path); it != routes_.end()) answer = it->second;
            }
            if (answer.silent) {
                // Kept open so that the client waits instead of seeing the connection close; it is
                // in requested() but not in served().
                silent_.push_back(c);
                continue;
            }
            const std::string response = "HTTP/1.1 " + answer.status +
                                         "\r\nContent-Length: " + std::to_string(answer.body.size()) +
                                         "\r\nConnection: close\r\n\r\n" + answer.body;
            // MSG_NOSIGNAL: a client that has hung up must not end the test program with SIGPIPE.
            send(c, response.data(), response.size(), MSG_NOSIGNAL);
            close(c);
            ++served_;
        }
    }

    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> served_{0};
    mutable std::mutex mutex_;
    std::map<std::string, Answer> routes_;
    std::vector<std::string> requested_;
    std::vector<int> silent_;
    std::thread thread_;
};
