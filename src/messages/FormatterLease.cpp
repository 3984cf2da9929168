#include "messages/FormatterLease.h"

#include <chrono>
#include <thread>

#include "platform/window/Window.h"

// Every access is sequentially consistent: a hold either sees the formatter
// withdrawn or is counted before the withdrawal looks at the count.
FormatterLease::Hold::Hold(FormatterLease* lease) : m_Lease(lease), m_Formatter(nullptr) {
    if (m_Lease == nullptr) return;
    m_Lease->m_Holders.fetch_add(1);
    m_Formatter = m_Lease->m_Formatter.load();
    if (m_Formatter == nullptr) {
        m_Lease->m_Holders.fetch_sub(1);
        m_Lease = nullptr;
    }
}

FormatterLease::Hold::~Hold() {
    if (m_Lease) m_Lease->m_Holders.fetch_sub(1);
}

bool FormatterLease::Withdraw(int waitMs) {
    m_Formatter.store(nullptr);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    while (m_Holders.load() != 0) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        MSG msg;
        ::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
