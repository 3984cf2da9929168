// A small IPP printer on a loopback port for the tests: it answers printer
// attributes, takes jobs at /ipp/print and keeps each document's bytes in a
// folder as <job>.pdf or <job>.raw. (The packaged test printer needs a DNS-SD
// daemon, which the test machines do not run.)
#pragma once

#include <atomic>
#include <string>
#include <thread>

typedef struct _http_s http_t;

namespace printtest {

class IppTestPrinter {
public:
    explicit IppTestPrinter(std::string folder);
    ~IppTestPrinter();
    IppTestPrinter(const IppTestPrinter&) = delete;
    IppTestPrinter& operator=(const IppTestPrinter&) = delete;

    bool Running() const { return listenFd_ >= 0; }
    int Port() const { return port_; }
    std::string Uri() const;  // ipp://127.0.0.1:<port>/ipp/print
    // Stops answering and closes the port.
    void Stop();

private:
    void Serve();
    void Handle(http_t* http);

    std::string folder_;
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> nextJob_{1};
    std::thread thread_;
};

}  // namespace printtest
