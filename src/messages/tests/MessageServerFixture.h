// The message server view and its thread handler on the test's thread, over a
// recording database, with a recording CD link window and two fake panes.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FormatterFixture.h"
#include "HostTestSupport.h"
#include "common/SessionRecords.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "messages/CMessageServer.h"
#include "messages/CMsgServerTH.h"
#include "messages/MessageGlobals.h"
#include "messages/MessageLineRing.h"
#include "runtime/CSysTime.h"

namespace srvtest {


// A database whose stored sequences the test sets through lastByStream, and which notes wipes,
// added records and freed locks for the test to check.
class DownloadDb : public fmttest::RecordingDb {
public:
    std::map<int, uint64_t> lastByStream;  // highest stored sequence of a stream
    int wipes = 0;
    // Kept apart from the base recorder's added list, so a test can tell which of the two add
    // calls stored a record.
    std::vector<std::pair<MSG_AREA_RECORD, int>> addedLocked;  // record, market
    std::vector<int32_t> freedLocks;
    // Low word first: 0x100000002 becomes out[0] = 2 and out[1] = 1.
    static void Put(uint32_t out[2], uint64_t v) {
        out[0] = uint32_t(v);
        out[1] = uint32_t(v >> 32);
    }
    // For a stream with nothing stored, out is left untouched and the call still succeeds, so the
    // caller's starting value stands.
    int GetLastSeqNo(uint32_t out[2], int16_t stream, int16_t) override {
        auto it = lastByStream.find(stream);
        if (it != lastByStream.end()) Put(out, it->second);
        return 0;
    }
    // The highest sequence over all streams: with 600 for stream 1 and 900 for stream 2 it gives
    // 900. With nothing stored, out stays as it was.
    int GetLastSeqNoForDwnloadReq(uint32_t out[2], int16_t) override {
        uint64_t best = 0;
        for (auto& [s, v] : lastByStream) best = std::max(best, v);
        if (best) Put(out, best);
        return 0;
    }
    int InitializeDatabaseFiles(int16_t) override {
        ++wipes;
        // Later sequence queries find nothing, as after a real wipe, until the test fills the map
        // again.
        lastByStream.clear();
        return 0;
    }
    int AddMessageRecord(const ldb_message_info& record, int16_t market, int) override {
        addedLocked.push_back({record, market});
        return 0;
    }
    int FreeRecordLock(int32_t record, int16_t) override {
        freedLocks.push_back(record);
        return 0;
    }
    int GetLatestMsgLines(std::vector<std::string>& first, std::vector<std::string>&, int, int16_t) override {
        first = {"stored line"};
        return 0;
    }
};

// A window that records its private messages: the data of WM_SEND_TO_HOST
// (pooled, released here) and the text of WM_MSG_AREA_TEXT (a pointer).
class RecordWnd : public CWnd {
public:
    struct Got {
        UINT message;
        std::vector<uint8_t> data;
    };
    std::vector<Got> got;
    // The window exists from construction on, so its handle can be registered or posted to at
    // once.
    RecordWnd() { CreateEx(0, AfxRegisterWndClass(0), "record", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr); }
    ~RecordWnd() override { DestroyWindow(); }
    size_t Count(UINT m) const {
        size_t n = 0;
        for (auto& g : got) n += g.message == m;
        return n;
    }
    // Returns copies, so messages that arrive later do not disturb a caller's loop.
    std::vector<Got> Of(UINT m) const {
        std::vector<Got> out;
        for (auto& g : got)
            if (g.message == m) out.push_back(g);
        return out;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Messages below WM_USER belong to the system and need the normal handling for the window
        // to be created and destroyed; the rest are recorded.
        if (message < WM_USER) return CWnd::WindowProc(message, wParam, lParam);
        Got g{message, {}};
        if (message == WM_SEND_TO_HOST && lParam) {
            void* data = nullptr;
            if (CUtility::LockMessage(lParam, &data, 1))
                g.data.assign(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + HIWORD(wParam));
            // The block is released even when the lock fails; by now its bytes have been copied.
            CUtility::FreeMessage(lParam, 1);
        } else if (message == WM_MSG_AREA_TEXT && lParam) {
            const char* text = reinterpret_cast<const char*>(lParam);
            // Copied without the NUL, so data.size() is the length of the text.
            g.data.assign(text, text + std::strlen(text));
        }
        got.push_back(std::move(g));
        return 1;
    }
};

// Both a window and a pane: texts arrive as window messages, while the ring, banner and redraw
// calls come through the CMessagePane interface.
class FakePane : public RecordWnd, public CMessagePane {
public:
    MessageLineRing ring;
    std::vector<std::string> banners;
    int ringShows = 0;
    MessageLineRing& GetLineRing() override { return ring; }
    void ShowDownloadBanner(const char* text, int) override { banners.push_back(text); }
    void ShowRingAgain() override { ++ringShows; }
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (auto& r : Of(WM_MSG_AREA_TEXT)) out.emplace_back(r.data.begin(), r.data.end());
        return out;
    }
};

// A 7000 request as the link got it: byte 8 and the sequence at 40.
struct Request {
    // A blank in single-stream mode, otherwise the stream's number as a character, such as '2'.
    char digit;
    uint64_t sequence;
};

class MessageServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // These counters and flags are global to the process, so values from an earlier test must
        // be cleared before the view is built.
        for (auto& s : g_MsgRequestStart) s.store(0);
        g_MsgDownloadActive.store(0);
        g_MultiStreamDownload.store(0);
        g_MsgStreamsLeft.store(0);
        SetOTHostHelper(nullptr);
        session.SetCurrentMarket(1);
        GetSysTime().OnTimerTick();  // the host clock has its time text
        const DWORD me = GetCurrentThreadId();
        // The message server's thread is this one (a slot needs a thread object; never used).
        session.SetThread(3, reinterpret_cast<CWinThread*>(&threadTag));
        session.SetThreadId(3, me);
        // Says the message server's thread has its database context for market 1; with 0 the
        // handler stores nothing from source 1.
        session.SetUserDbFlag(3, 1, 1);
        session.SetConnectionWindow(kConnInteractiveCD, &link, me);
        // The order matters: tests expect texts in panes[0], the first one entered.
        for (int i = 0; i < 2; ++i) session.g_WindowList.Register(kKindMessageWindow, &panes[i], me);
        CMarketSession& cd = session.GetMarketSession(1);
        cd.m_LoggedOn.store(1);
        SetDownloadPoint(500);
        view = std::make_unique<CMessageServer>(session, db);
        view->CreateEx(0, AfxRegisterWndClass(0), "Message Server", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
        // Must come before the handler is built, because its constructor asks the registered view
        // for the formatter.
        session.g_WindowList.Register(kKindMessageServer, view.get(), me);
        handler = std::make_unique<CMsgServerTH>(session, db);
        handler->CreateEx(0, AfxRegisterWndClass(0), "Thread Handler", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
        session.g_WindowList.Register(kKindMsgServerTH, handler.get(), me);
    }
    void TearDown() override {
        testsupport::PumpPending();
        // The handler formats with the view's formatter, so it goes first.
        handler->DestroyWindow();
        view->DestroyWindow();
        session.SetThread(3, nullptr);
        session.SetConnectionWindow(kConnInteractiveCD, nullptr, 0);  // the session would delete it
        g_MsgDownloadActive.store(0);
    }
    void SetDownloadPoint(uint64_t v) {
        // Stored big-endian: 500 is 0x01F4, so byte 7 gets 0xF4, byte 6 gets 0x01 and the rest 0.
        for (int i = 7; i >= 0; --i, v >>= 8) session.GetMarketSession(1).m_MsgDownloadPoint[i] = uint8_t(v);
    }
    // The logon's part: the stream count and the mode.
    void Streams(int count, bool multi) {
        session.GetMarketSession(1).m_SystemHeaderMark = int16_t(count);
        g_MsgStreamsLeft.store(count);
        g_MultiStreamDownload.store(multi ? 1 : 0);
    }
    std::vector<Request> Requests() {
        // Requests are posted to the link, so they are recorded only once the queue has been
        // served.
        testsupport::PumpPending();
        std::vector<Request> out;
        for (auto& r : link.Of(WM_SEND_TO_HOST)) {
            uint64_t v = 0;
            // Folds the eight big-endian bytes at 40 to 47 into one number.
            for (int i = 40; i < 48; ++i) v = (v << 8) | r.data[size_t(i)];
            out.push_back({char(r.data[8]), v});
        }
        return out;
    }
    // A host message to the handler as the routing posts it (header in machine order).
    LRESULT Deliver(const std::vector<uint8_t>& m, int source = 1) {
        // The low word holds 1 in its low byte and the source above it, so source 2 gives 0x0201.
        // The high word holds the length, which must fit 16 bits.
        const WPARAM w = MAKEWPARAM(WORD(1 | (source << 8)), WORD(m.size()));
        // Sent, not posted: the handler has finished with the message when this returns, though
        // what it posts onward still needs pumping.
        return ::SendMessage(handler->GetSafeHwnd(), WM_HOST_DATA, w, hosttest::PooledCopy(m));
    }
    static std::vector<uint8_t> Header(int16_t code, size_t length = 40) {
        // The length must be at least 40, since the last field written ends at byte 39.
        std::vector<uint8_t> m(length, 0);
        std::memcpy(&m[10], &code, 2);
        const int16_t n = int16_t(length);
        std::memcpy(&m[38], &n, 2);
        return m;
    }
    // A 7021 that carries a general message 6501 of the stream with the sequence.
    static std::vector<uint8_t> Download6501(int stream, uint64_t sequence, const std::string& text) {
        // The text starts at byte 80, so at most 320 bytes of it fit.
        std::vector<uint8_t> inner(400, 0);
        inner[10] = 6501 >> 8;  // big-endian header, as the host sent it
        inner[11] = 6501 & 0xFF;
        inner[38] = 400 >> 8;
        inner[39] = 400 & 0xFF;
        inner[37] = uint8_t(stream);
        // The sequence goes big-endian into bytes 22 to 29, so 41 lands in byte 29 alone.
        for (int i = 29; i >= 22; --i, sequence >>= 8) inner[size_t(i)] = uint8_t(sequence);
        inner[42] = ' ';  // to every member
        std::memcpy(&inner[47], "GEN", 3);
        inner[76] = 0x80;
        inner[78] = uint8_t(text.size() >> 8);
        inner[79] = uint8_t(text.size());
        std::memcpy(&inner[80], text.data(), text.size());
        // The outer header is in machine order while the message inside keeps the host's order;
        // the total is 40 + 400 = 440 bytes.
        std::vector<uint8_t> m = Header(7021, 40 + inner.size());
        std::memcpy(&m[40], inner.data(), inner.size());
        return m;
    }

    // Only its address is used, to fill the thread slot.
    int threadTag = 0;
    // Declared before the windows, view and handler, so it outlives them when the fixture is
    // destroyed.
    CAppSession session;
    DownloadDb db;
    printtest::SlipRecorder print;
    RecordWnd link;
    FakePane panes[2];
    std::unique_ptr<CMessageServer> view;
    std::unique_ptr<CMsgServerTH> handler;
};

}  // namespace srvtest
