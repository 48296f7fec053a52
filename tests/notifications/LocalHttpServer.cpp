/*
 * Implements the test HTTP server. The constructor binds a loopback socket to a port the system
 * picks and starts an accept thread, which hands each connection to a thread of its own. That
 * thread reads one request, records it, asks the handler for a Reply, and then answers, waits or
 * just closes. One mutex guards the handler, the recorded requests, the open sockets and the
 * thread list. The atomic stopping flag and the condition variable let the destructor wake
 * connections blocked in recv or in a wait before it joins them.
 */
#include "notifications/LocalHttpServer.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace TestHttp
{
    namespace
    {
        // Port 0 asks bind to choose a free port.
        sockaddr_in loopback (int port)
        {
            sockaddr_in address {};
            address.sin_family = AF_INET;
            address.sin_port = htons ((uint16_t) port);
            address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
            return address;
        }

        // Needed after binding to port 0 to learn which port was chosen; the port comes back in
        // network byte order.
        int boundPortOf (int fd)
        {
            sockaddr_in address {};
            socklen_t length = sizeof (address);
            getsockname (fd, reinterpret_cast<sockaddr*> (&address), &length);
            return ntohs (address.sin_port);
        }

        std::string lower (std::string s)
        {
            // Casting to unsigned char first keeps bytes above 127 from reaching tolower as
            // negative values.
            std::transform (s.begin(), s.end(), s.begin(), [] (unsigned char c) { return (char) std::tolower (c); });
            return s;
        }

        // Any status not listed gets the word "Status", so a 302 redirect goes out as "302
        // Status".
        const char* reasonFor (int status)
        {
            switch (status)
            {
                case 200: return "OK";
                case 404: return "Not Found";
                case 500: return "Internal Server Error";
                default:  return "Status";
            }
        }

        bool sendAll (int fd, const std::string& data)
        {
            size_t sent = 0;

            while (sent < data.size())
            {
                // send may write only part of the data, so the loop resumes at the offset reached.
                // MSG_NOSIGNAL makes a send to a closed peer fail instead of raising SIGPIPE.
                const auto n = ::send (fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);

                if (n <= 0)
                    return false;

                sent += (size_t) n;
            }

            return true;
        }
    }

    LocalHttpServer::LocalHttpServer (Handler h) : handler (std::move (h))
    {
        listenFd = ::socket (AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        // SO_REUSEADDR lets the bind succeed while sockets of an earlier server linger in
        // TIME_WAIT.
        setsockopt (listenFd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof (yes));
        auto address = loopback (0);
        ::bind (listenFd, reinterpret_cast<sockaddr*> (&address), sizeof (address));
        ::listen (listenFd, 64);
        boundPort = boundPortOf (listenFd);
        // The thread starts after boundPort is set, so port() and baseUrl() are usable once the
        // constructor returns.
        acceptThread = std::thread ([this] { acceptLoop(); });
    }

    LocalHttpServer::~LocalHttpServer()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            // Set under the mutex because acceptLoop checks it again under the same lock, so no
            // connection can be registered after the shutdowns below.
            stopping = true;

            // Shutting a socket down wakes its thread if it is blocked in recv, which then sees
            // end of input.
            for (auto fd : openConnections)
                ::shutdown (fd, SHUT_RDWR);
        }

        // Wakes threads waiting on a neverAnswer or delayed reply, whose wait predicate reads
        // stopping.
        stopSignal.notify_all();
        // The accept thread is joined first, so connectionThreads no longer grows while the loop
        // below walks it.
        acceptThread.join();

        for (auto& t : connectionThreads)
            t.join();

        ::close (listenFd);
    }

    // The socket is closed right after binding, so nothing listens on the returned port.
    int LocalHttpServer::unusedPort()
    {
        const int fd = ::socket (AF_INET, SOCK_STREAM, 0);
        auto address = loopback (0);
        ::bind (fd, reinterpret_cast<sockaddr*> (&address), sizeof (address));
        const int port = boundPortOf (fd);
        ::close (fd);
        return port;
    }

    void LocalHttpServer::setHandler (Handler h)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        handler = std::move (h);
    }

    std::vector<Request> LocalHttpServer::requests() const
    {
        const std::lock_guard<std::mutex> lock (mutex);
        // Returns a copy, so callers can inspect it while connection threads keep appending.
        return received;
    }

    size_t LocalHttpServer::requestCount() const
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return received.size();
    }

    void LocalHttpServer::acceptLoop()
    {
        while (! stopping)
        {
            pollfd p { listenFd, POLLIN, 0 };

            // The 20 ms timeout bounds how long the loop takes to notice stopping.
            if (::poll (&p, 1, 20) <= 0)
                continue;

            const int fd = ::accept (listenFd, nullptr, nullptr);

            if (fd < 0)
                continue;

            const std::lock_guard<std::mutex> lock (mutex);

            // The destructor may have set stopping after the poll, so a connection accepted then
            // is closed here instead of served.
            if (stopping)
            {
                ::close (fd);
                break;
            }

            openConnections.push_back (fd);
            // The fd is registered before its thread starts, so the destructor can shut it down
            // and join the thread.
            connectionThreads.emplace_back ([this, fd] { serve (fd); });
        }
    }

    void LocalHttpServer::serve (int fd)
    {
        std::string data;
        size_t headerEnd = std::string::npos;
        char buffer[65536];

        // Appends what one recv delivers. It returns false when the peer has closed or recv
        // failed, as after the destructor's shutdown.
        auto readMore = [&]
        {
            const auto n = ::recv (fd, buffer, sizeof (buffer), 0);

            if (n <= 0)
                return false;

            data.append (buffer, (size_t) n);
            return true;
        };

        // If the peer closes before the blank line that ends the headers, headerEnd stays npos and
        // the request is neither recorded nor answered.
        while ((headerEnd = data.find ("\r\n\r\n")) == std::string::npos)
            if (! readMore())
                break;

        Request request;
        request.arrival = std::chrono::steady_clock::now();
        Reply reply = Reply::close();

        if (headerEnd != std::string::npos)
        {
            const auto head = data.substr (0, headerEnd);
            const auto firstLineEnd = head.find ("\r\n");
            const auto requestLine = head.substr (0, firstLineEnd);
            const auto space1 = requestLine.find (' ');
            // The target lies between the first and the last space, so "GET /a?b HTTP/1.1" gives
            // method GET and target "/a?b".
            const auto space2 = requestLine.rfind (' ');
            request.method = requestLine.substr (0, space1);
            request.target = requestLine.substr (space1 + 1, space2 - space1 - 1);

            size_t position = firstLineEnd == std::string::npos ? head.size() : firstLineEnd + 2;

            while (position < head.size())
            {
                auto lineEnd = head.find ("\r\n", position);

                if (lineEnd == std::string::npos)
                    lineEnd = head.size();

                const auto line = head.substr (position, lineEnd - position);
                const auto colon = line.find (':');

                if (colon != std::string::npos)
                {
                    auto value = line.substr (colon + 1);
                    // Only leading spaces are stripped from a value. Names are lower-cased, and a
                    // repeated header keeps its last value.
                    value.erase (0, value.find_first_not_of (' '));
                    request.headers[lower (line.substr (0, colon))] = value;
                }

                // Steps past the CRLF; after the last line this reaches or passes head.size() and
                // ends the loop.
                position = lineEnd + 2;
            }

            // std::stoul throws when the header value does not start with a number.
            const size_t contentLength = request.headers.count ("content-length") != 0
                                             ? (size_t) std::stoul (request.headers["content-length"]) : 0;

            // The body starts 4 bytes after headerEnd, so with headerEnd 40 and Content-Length 10,
            // reading goes on until data holds 54 bytes.
            while (data.size() - (headerEnd + 4) < contentLength)
                if (! readMore())
                    break;

            // substr clips to what arrived, so a peer that closes early yields a shorter body.
            request.body = data.substr (headerEnd + 4, contentLength);

            Handler current;

            {
                const std::lock_guard<std::mutex> lock (mutex);
                received.push_back (request);
                // The handler is copied under the lock and called outside it. A slow handler thus
                // blocks neither setHandler nor requests(), and setHandler affects only later
                // requests.
                current = handler;
            }

            // With no handler set, the request gets a 404 with an empty body.
            reply = current ? current (request) : Reply::withStatus (404, {});
        }

        {
            std::unique_lock<std::mutex> lock (mutex);

            // neverAnswer holds the connection until the destructor sets stopping, and a delay
            // also ends early once stopping is set.
            if (reply.kind == Reply::Kind::neverAnswer)
                stopSignal.wait (lock, [this] { return stopping.load(); });
            else if (reply.delayMs > 0)
                stopSignal.wait_for (lock, std::chrono::milliseconds (reply.delayMs), [this] { return stopping.load(); });
        }

        // Nothing is sent for closeWithoutAnswer or after a wait cut short by stopping.
        if (reply.kind == Reply::Kind::answer && ! stopping)
        {
            // Every answer declares a JSON body, gives its length and asks the client to close,
            // matching one request per connection.
            std::string response = "HTTP/1.1 " + std::to_string (reply.status) + " " + reasonFor (reply.status) + "\r\n"
                                   "Content-Type: application/json\r\n"
                                   "Content-Length: " + std::to_string (reply.body.size()) + "\r\n"
                                   + (reply.location.empty() ? std::string() : "Location: " + reply.location + "\r\n")
                                   + "Connection: close\r\n\r\n";
            response += reply.body;
            sendAll (fd, response);
        }

        {
            const std::lock_guard<std::mutex> lock (mutex);
            // The fd leaves openConnections before it is closed, so the destructor never shuts
            // down a closed fd number that may already be reused.
            openConnections.erase (std::remove (openConnections.begin(), openConnections.end(), fd), openConnections.end());
        }

        ::shutdown (fd, SHUT_RDWR);
        ::close (fd);
    }
}
