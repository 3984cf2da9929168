// The message server view's formatter as its thread handler borrows it: the
// view owns the formatter on the main thread and withdraws it before deleting
// it; the handler holds it for one message at a time on its own thread.
#pragma once

#include <atomic>

class CFOMessage;

class FormatterLease {
public:
    explicit FormatterLease(CFOMessage* formatter) : m_Formatter(formatter) {}
    FormatterLease(const FormatterLease&) = delete;
    FormatterLease& operator=(const FormatterLease&) = delete;

    // The formatter for as long as the hold lives; null once withdrawn.
    class Hold {
    public:
        explicit Hold(FormatterLease* lease);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        CFOMessage* get() const { return m_Formatter; }
        explicit operator bool() const { return m_Formatter != nullptr; }

    private:
        FormatterLease* m_Lease;
        CFOMessage* m_Formatter;
    };

    bool Available() const { return m_Formatter.load() != nullptr; }

    // No hold taken after this gets the formatter; returns once the holds in
    // progress have ended, serving the messages other threads send to the
    // caller meanwhile (a handler may be sending to it). False when a hold
    // outlasted waitMs: the formatter is still in use and must not be freed.
    bool Withdraw(int waitMs);

private:
    std::atomic<CFOMessage*> m_Formatter;
    std::atomic<int> m_Holders{0};
};
