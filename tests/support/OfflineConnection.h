#pragma once
// A device without a connection, for tests that start the connection tester:
// its probes go to a loopback server of the test that answers every request
// with 503, so nothing leaves the machine and every probe fails. The tester's
// state and its sites are put back afterwards.

#include "core/web/ConnectionTester.h"
#include "support/LoopbackServer.h"

namespace Testing {

class OfflineConnection {
public:
    OfflineConnection() {
        server_.server().Get(".*", [](const httplib::Request&, httplib::Response& res) { res.status = 503; });
        const std::string url = server_.Url("/offline");
        Moorfield::Core::ConnectionTester::ResetState();
        Moorfield::Core::ConnectionTester::SetEndpoints({url, url, url});
    }
    // Declare it after the test's FrameDriver: it stops the tester's polling
    // while the game still runs.
    ~OfflineConnection() { Moorfield::Core::ConnectionTester::ResetState(); }
    OfflineConnection(const OfflineConnection&) = delete;
    OfflineConnection& operator=(const OfflineConnection&) = delete;

    LoopbackServer& server() { return server_; }

private:
    LoopbackServer server_;
};

}  // namespace Testing
