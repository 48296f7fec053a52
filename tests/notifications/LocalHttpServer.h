#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace TestHttp
{
    // One request as the server received it.
    struct Request
    {
        std::string method, target, body;
        std::map<std::string, std::string> headers; // names in lower case
        std::chrono::steady_clock::time_point arrival; // when the server had read its headers

        std::string path() const { return target.substr (0, target.find ('?')); }
        std::string query() const
        {
            const auto q = target.find ('?');
            return q == std::string::npos ? std::string() : target.substr (q + 1);
        }
    };

    // What the server does with a request.
    struct Reply
    {
        enum class Kind { answer, neverAnswer, closeWithoutAnswer };

        Kind kind = Kind::answer;
        int status = 200;
        std::string body;
        int delayMs = 0;
        std::string location; // sent as the Location header when not empty


        static Reply ok (std::string body) { Reply r; r.body = std::move (body); return r; }
        static Reply withStatus (int status, std::string body) { Reply r; r.status = status; r.body = std::move (body); return r; }
        static Reply redirectTo (std::string target) { Reply r; r.status = 302; r.location = std::move (target); return r; }
        static Reply never() { Reply r; r.kind = Kind::neverAnswer; return r; }
        static Reply close() { Reply r; r.kind = Kind::closeWithoutAnswer; return r; }
    };

    // A small HTTP/1.1 server on 127.0.0.1 and a free port, for the tests only. Each connection is
    // served on a thread of its own (one request, then the connection closes). The destructor
    // ends every connection, waiting ones included, and joins every thread.
    class LocalHttpServer
    {
    public:
        using Handler = std::function<Reply (const Request&)>;

        explicit LocalHttpServer (Handler handler);
        ~LocalHttpServer();

        int port() const { return boundPort; }
        std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string (boundPort); }

        void setHandler (Handler);
        std::vector<Request> requests() const;
        size_t requestCount() const;

        // A port on 127.0.0.1 that nothing listens on (bound once, then released).
        static int unusedPort();

    private:
        void acceptLoop();
        void serve (int fd);

        Handler handler;
        int listenFd = -1;
        int boundPort = 0;
        std::atomic<bool> stopping { false };

        mutable std::mutex mutex;
        std::condition_variable stopSignal;
        std::vector<Request> received;
        std::vector<int> openConnections;
        std::vector<std::thread> connectionThreads;
        std::thread acceptThread;
    };
}
