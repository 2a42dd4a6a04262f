#pragma once
// Plain loopback sockets for the cases a ready-made HTTP client cannot send: a head trickled a
// byte at a time, a chosen Host, a source address other than 127.0.0.1, bodies of any framing.
#include <string>

namespace nestwell::server::test {

class RawConnection {
public:
    // Connects to 127.0.0.1:`port` from `source` (any loopback address).
    explicit RawConnection(int port, const char* source = "127.0.0.1");
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool Connected() const { return _fd >= 0; }
    // False once the server has closed or reset the connection.
    bool Send(const std::string& bytes);
    // One reply (head and its Content-Length of body) within `timeoutMs`; empty when the
    // connection ended or nothing came.
    std::string ReadReply(int timeoutMs = 5000);
    // True when the server closes the connection (end of stream or reset) within `timeoutMs`.
    bool ClosedWithin(int timeoutMs);

private:
    int _fd = -1;
    std::string _pending;
};

// The status of a reply's first line ("HTTP/1.1 413 ..." gives 413), 0 for none.
int StatusOf(const std::string& reply);
// The body of a reply read by ReadReply.
std::string BodyOf(const std::string& reply);

}  // namespace nestwell::server::test
