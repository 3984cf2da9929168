// A logon-helper link for tests: a market session of its own, settings by
// name, database answers to set, and a record of every request, post and
// announcement.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/CMarketSession.h"
#include "host/CLogonHelperLink.h"

namespace hosttest {

// Holds one PostToHost call as it arrived. The bytes are a copy, so a test can read them by offset
// long after the caller's buffer is gone: the message code sits at byte 10, for example.
struct Posted {
    int slot;
    int mode;
    std::vector<uint8_t> bytes;
};

// Holds one window message handed to the link, with the route it took. The LPARAM is dropped on
// all three routes, so a test can check the message and its WPARAM but not what the LPARAM
// carried.
struct Announced {
    std::string how;  // "send", "post", "slot2", "slot3"
    UINT message;
    WPARAM wParam;
};

// The overrides answer from public fields or fixed values and record what they are given, so a
// test sets the fields before it acts and reads the lists afterwards. No database or window is
// touched.
class FakeLogonLink : public CLogonHelperLink {
public:
    CMarketSession session;
    std::map<std::string, std::string> settings{{"LocalAddress", "127.0.0.1"}};
    std::map<std::string, std::string> registry;
    std::vector<Posted> posts;
    std::vector<Announced> announced;
    // Holds the exact texts that Called compares. Posts, updates, holidays and announcements go to
    // lists of their own, so their order relative to these calls is not kept.
    std::vector<std::string> calls;  // database and session calls, in order
    std::vector<int32_t> holidays;
    std::vector<std::string> boxes;
    std::vector<int16_t> updates, forwarded;
    // Answers every post that forward does not take. With 0 the view shows "Fatal error" and
    // raises no logon flag.
    int postResult = 1;
    // The order matters, because Time(0) to Time(3) pick the entries by position.
    int32_t times[4] = {100, 200, 300, 400};  // contracts, participants, instruments, assets
    // Takes over from times once RefreshDatabases has run. Left as it is, all four times read 0
    // after a refresh.
    int32_t timesAfterRefresh[4] = {0, 0, 0, 0};
    int refreshDone = 0, securityStatusFails = 0, indexConsistent = 1, indexInconsistent = 0, dbStatus = 1;
    int openCommon = 1, openIdv = 1, loggedOnMarkets = 0;
    // Both stay at -1 until SetMessageStreams is called, so a test can tell a call that passed 0
    // from no call at all.
    int multiStream = -1, streamsLeft = -1;
    int useSystemTimeOut = 1, userTimeOutPeriod = 0;  // the user's lockout choice
    // When set, requests to slot 1 also go here (a real connection).
    std::function<int(const std::vector<uint8_t>&)> forward;

    CMarketSession& Session() override { return session; }
    int PostToHost(int slot, int mode, const void* m, size_t n) override {
        const auto* b = static_cast<const uint8_t*>(m);
        // The post is recorded before its result is chosen, so one that fails with postResult 0
        // still counts in posts.
        posts.push_back({slot, mode, std::vector<uint8_t>(b, b + n)});
        if (forward && slot == 1) return forward(posts.back().bytes);
        return postResult;
    }
    std::string GetSetting(const std::string& name) override {
        auto it = settings.find(name);
        // A name that is not in the map and a name set to an empty text look the same to the
        // caller.
        return it == settings.end() ? "" : it->second;
    }
    void SetSystemTimeOutPeriod(int seconds) override { registry["SystemTimeOutPeriod"] = std::to_string(seconds); }
    int GetUseSystemTimeOut() override { return useSystemTimeOut; }
    int GetUserTimeOutPeriod() override { return userTimeOutPeriod; }
    int32_t ProgramVersion() override { return 35300; }
    int32_t SecondVersion() override { return 10900; }
    int OpenCommonDBOnAllThreads() override { return Call("open common", openCommon); }
    int OpenIndividualDBOnAllThreads() override { return Call("open user", openIdv); }
    int OpenAndInitializeIdvDb() override { return Call("empty user", 1); }
    int32_t GetPortfUpdateTime() override { return 0x01020304; }
    int32_t ReadUserStatusDate() override { return 777; }
    int32_t GetLatestContractUpdateTime() override { return Time(0); }
    int32_t GetPrecedingParticipant() override { return Time(1); }
    int32_t GetPrecedingInstrument() override { return Time(2); }
    int32_t GetLatestAssetUpdateTime() override { return Time(3); }
    int RefreshDatabases() override {
        // This also switches the four time getters to timesAfterRefresh, so the caller sees new
        // times as soon as the refresh returns.
        refreshDone = 1;
        return Call("refresh", 1);
    }
    int IsRefreshDone() override { return refreshDone; }
    int InitialiseDBStatus(int32_t userDate, int32_t hostDate) override {
        // Both dates go into the text: user date 777 and host date 100 are recorded as "status 777
        // 100".
        return Call("status " + std::to_string(userDate) + " " + std::to_string(hostDate), dbStatus);
    }
    int StoreDatabaseDate(int32_t d) override { return Call("store date " + std::to_string(d), 0); }
    int UpdateAllSecurityStatus(int16_t s) override {
        return Call("security status " + std::to_string(s), securityStatusFails);
    }
    int IsIndexInfoConsistent() override { return indexConsistent; }
    int ApplyUpdate(int16_t code, uint8_t*, int) override {
        updates.push_back(code);
        return 0;
    }
    void BeginUpdateBatch() override { calls.push_back("begin updates"); }
    // The number is the running total of updates on this link, not the size of the batch: two
    // batches of 1000 give "after 1000" and then "after 2000".
    void EndUpdateBatch() override { calls.push_back("end updates after " + std::to_string(updates.size())); }
    int GetLoggedOnMarketCount() override { return loggedOnMarkets; }
    void SetHostTime(int32_t t) override { Call("host time " + std::to_string(t), 0); }
    void SetIndexInconsistent() override { indexInconsistent = 1; }
    int IsIndexInconsistent() override { return indexInconsistent; }
    void ClearIndexInconsistent() override { indexInconsistent = 0; }
    void SetMessageStreams(int multi, int left) override {
        multiStream = multi;
        streamsLeft = left;
    }
    void AddHoliday(int32_t d) override { holidays.push_back(d); }
    void SetCurrentMarket(int m) override { Call("current market " + std::to_string(m), 0); }
    void SendToMainFrame(UINT m, WPARAM w, LPARAM) override { announced.push_back({"send", m, w}); }
    void PostToMainFrame(UINT m, WPARAM w, LPARAM) override { announced.push_back({"post", m, w}); }
    void PostToConnectionWindow(int slot, UINT m, WPARAM w, LPARAM) override {
        // The slot number becomes part of the route, so slot 2 is recorded as "slot2".
        announced.push_back({"slot" + std::to_string(slot), m, w});
    }
    void ShowErrorBox(const std::string& text) override { boxes.push_back(text); }
    void ForwardToOrderHelper(int16_t code, const uint8_t*, int) override { forwarded.push_back(code); }

    // Compares whole texts, so Called("status") does not find "status 777 100"; the arguments must
    // be spelled out.
    bool Called(const std::string& what) const {
        for (const std::string& c : calls)
            if (c == what) return true;
        return false;
    }

private:
    // Writes the call down and hands back the given result, which lets an override record and
    // answer in one line.
    int Call(const std::string& what, int result) {
        calls.push_back(what);
        return result;
    }
    int32_t Time(int i) { return refreshDone != 0 ? timesAfterRefresh[i] : times[i]; }
};

}  // namespace hosttest
