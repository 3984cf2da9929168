// The currency-derivatives interactive window on a thread of its own, as in
// the terminal, for the benchmarks that send over its real connection.
#pragma once

#include <memory>

#include "app/CAppSession.h"
#include "host/CInteractive.h"
#include "test-support/MessageThread.h"

namespace benchpeer {

class InteractiveThread {
public:
    explicit InteractiveThread(CAppSession& session) : session_(session) {
        thread_.Run([this] {
            window_ = std::make_unique<CInteractive>(1, &session_, 0);
            window_->CreateEx(0, AfxRegisterWndClass(0), "KORVEX FO Interactive", WS_POPUP, 0, 0, 0, 0, nullptr,
                              nullptr);
            session_.SetConnectionWindow(1, window_.get(), thread_.Id());
        });
    }
    ~InteractiveThread() {
        thread_.Run([this] {
            session_.SetConnectionWindow(1, nullptr, 0);
            window_->DestroyWindow();
            window_.reset();
        });
    }
    // The window was made (and registered as the market's connection).
    bool Ok() const { return window_ && window_->GetSafeHwnd() != nullptr; }
    InteractiveThread(const InteractiveThread&) = delete;
    InteractiveThread& operator=(const InteractiveThread&) = delete;

private:
    CAppSession& session_;
    std::unique_ptr<CInteractive> window_;  // made, used and destroyed on the thread
    testsupport::MessageThread thread_;
};

}  // namespace benchpeer
