// A print thread window on a thread of its own, with online printing on and a
// builder table that records each slip it is handed as "2027:316" (message
// and record size) with its record. For the tests of the windows and helpers
// that post confirmation slips.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "printing/COTPrintHandler.h"
#include "printing/CPrintThrdHndlr.h"
#include "printing/PrintSwitches.h"
#include "test-support/MessageThread.h"

namespace printtest {

class SlipRecorder {
public:
    SlipRecorder() {
        savedEnabled_ = g_OnlinePrintEnabled.exchange(1);
        const struct {
            int32_t kind;
            const char* name;
        } kinds[] = {{kSlipOrder, "2027"}, {kSlipTrade, "2029"}, {kSlipSpreadOrder, "2030"},
                     {kSlipGiveUp, "2032"}, {kSlipExercise, "2033"}};
        for (const auto& k : kinds) {
            const std::string name = k.name;
            const int size = SlipRecordSize(k.kind);
            COTPrintHandler::SetOnlineBuilder(k.kind, [this, name, size](COTPrintHandler&, const uint8_t* record) {
                std::lock_guard lock(mutex_);
                slips_.push_back(name + ":" + std::to_string(size));
                records_.emplace_back(record, record + size);
            });
        }
        thread_.Run([this] {
            handler_ = new CPrintThrdHndlr;
            handler_->CreateHandlerWindow(nullptr);
        });
    }
    ~SlipRecorder() {
        thread_.Run([this] { delete handler_; });
        COTPrintHandler::ClearBuilders();
        g_OnlinePrintEnabled.store(savedEnabled_);
    }
    SlipRecorder(const SlipRecorder&) = delete;
    SlipRecorder& operator=(const SlipRecorder&) = delete;

    // What the print thread printed once it has handled everything posted so far.
    std::vector<std::string> Slips() {
        thread_.Drain();
        std::lock_guard lock(mutex_);
        return slips_;
    }
    std::vector<std::vector<uint8_t>> Records() {
        thread_.Drain();
        std::lock_guard lock(mutex_);
        return records_;
    }
    void Clear() {
        thread_.Drain();
        std::lock_guard lock(mutex_);
        slips_.clear();
        records_.clear();
    }
    CPrintThrdHndlr* Handler() const { return handler_; }
    // Ends the print thread window, as the sign-off does, on its own thread.
    void EndWindow() {
        thread_.Run([this] {
            delete handler_;
            handler_ = nullptr;
        });
    }
    testsupport::MessageThread& Thread() { return thread_; }

private:
    std::mutex mutex_;
    std::vector<std::string> slips_;
    std::vector<std::vector<uint8_t>> records_;
    int32_t savedEnabled_ = 0;
    CPrintThrdHndlr* handler_ = nullptr;
    testsupport::MessageThread thread_;  // last: gone first, with nothing left to post to
};

}  // namespace printtest
