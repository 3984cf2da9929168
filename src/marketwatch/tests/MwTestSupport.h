// Fixtures of the decoder side's tests: fake market watches and option chain
// that record what the decoder posts them (and free it as the real windows
// do, or hold it to play a slow window), big-endian packet builders, and a
// decoder on the test thread over a session of its own.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "app/CAppSession.h"
#include "localdb/CKorvexDB.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "marketwatch/CMktWatchThrdHndlr.h"
#include "marketwatch/SharedResults.h"
#include "marketwatch/WatchHandles.h"
#include "platform/framework/CWnd.h"
#include "runtime/CMsgPoolMgr.h"
#include "runtime/CUtility.h"
#include "runtime/FeatureLinks.h"
#include "test-support/Pump.h"

namespace mwtest {

// What one post brought.
struct Got {
    UINT message = 0;
    std::vector<uint8_t> packet;  // the pooled copy
    // Every packet the post carried, in order: the pooled copy, then a
    // flushed 7208's further packets (their rows are all in `results`).
    std::vector<std::vector<uint8_t>> packets;
    int32_t weight = 0;  // what the post counted in the window's outstanding results
    bool hasResults = false;
    std::vector<CMWThrdHndResult> results;
    bool hasSpreads = false;
    std::vector<CMWThrdHndSpdResult> spreads;
    int16_t segment = -1;
    int16_t Code() const {
        int16_t c = 0;
        if (packet.size() >= 12) std::memcpy(&c, packet.data() + 10, 2);
        return c;
    }
};

inline Got Take(UINT message, WPARAM wParam, LPARAM lParam) {
    Got g;
    g.message = message;
    uint8_t* data = nullptr;
    if (CUtility::LockMessage(lParam, reinterpret_cast<void**>(&data), 1) && data) {
        int16_t length = 0;
        std::memcpy(&length, data + 38, 2);
        if (message == WM_MW_RAW_BCAST) length = static_cast<int16_t>(HIWORD(wParam));
        g.packet.assign(data, data + length);
        g.packets.push_back(g.packet);
    }
    if (message != WM_MW_RAW_BCAST) {
        auto* m = reinterpret_cast<MW_RESULT_MSG*>(wParam);
        if (m) {
            mwshared::ForEachFurther(m, [&](const uint8_t* p, size_t size) { g.packets.emplace_back(p, p + size); });
            g.weight = m->weight;
            g.segment = m->segment;
            if (m->results) g.hasResults = true, g.results = *m->results;
            if (m->spreads) g.hasSpreads = true, g.spreads = *m->spreads;
        }
    }
    return g;
}

// A market watch window of a number; with hold set it keeps what it gets
// (not freed) until Release.
class FakeWatch : public CWnd, public CMarketWatchRows {
public:
    explicit FakeWatch(int number) : m_Number(number) {
        CreateEx(0, AfxRegisterWndClass(0), "watch", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
        mwhandles::Enter(number, m_hWnd);  // as the market watch does when made
    }
    ~FakeWatch() override {
        ReleaseHeld();
        mwhandles::Leave(m_Number, m_hWnd);
        if (GetSafeHwnd()) DestroyWindow();
    }
    int GetSelectedRowType() override { return 0; }
    int GetSelectedContract(CONTRACT_SELECTION&) override { return 0; }
    int32_t GetSelectedRowRecord(int32_t*) override { return 0; }
    void GetSelectedSpreadPrice(std::string&, int) override {}
    void GetSelectedCrossPrice(std::string&, int) override {}
    int GetWatchNumber() override { return m_Number; }

    // Frees what it held, as the window does once it has drawn it.
    void ReleaseHeld() {
        for (auto& [w, l] : held) {
            ReleaseResultMessage(reinterpret_cast<MW_RESULT_MSG*>(w), l);
        }
        held.clear();
    }
    size_t Count(UINT message) const {
        size_t n = 0;
        for (const auto& g : got) n += g.message == message;
        return n;
    }

    std::vector<Got> got;
    std::vector<std::pair<WPARAM, LPARAM>> held;
    bool hold = false;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_HOST_DATA || message == WM_MW_RESULT_7213 || message == WM_MW_RAW_BCAST) {
            got.push_back(Take(message, wParam, lParam));
            if (message == WM_MW_RAW_BCAST) {
                CUtility::FreeMessage(lParam, 1);
            } else if (hold) {
                held.emplace_back(wParam, lParam);
            } else {
                ReleaseResultMessage(reinterpret_cast<MW_RESULT_MSG*>(wParam), lParam);
            }
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    int m_Number;
};

// The option chain: records its data messages and prices.
class FakeChain : public CWnd {
public:
    FakeChain() { CreateEx(0, AfxRegisterWndClass(0), "chain", WS_POPUP | WS_VISIBLE, 0, 0, 0, 0, nullptr, nullptr); }
    ~FakeChain() override {
        if (GetSafeHwnd()) DestroyWindow();
    }
    std::vector<Got> got;
    std::vector<std::pair<UINT, std::pair<int32_t, int32_t>>> prices;  // message, (price, token)

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_HOST_DATA) {
            got.push_back(Take(message, wParam, lParam));
            ReleaseResultMessage(reinterpret_cast<MW_RESULT_MSG*>(wParam), lParam);
            return 0;
        }
        if (message == WM_OC_UNDERLYING_PRICE || message == WM_OC_FUTURES_PRICE || message == WM_OC_FUTURES_REPRICE) {
            prices.push_back({message, {static_cast<int32_t>(wParam), static_cast<int32_t>(lParam)}});
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A host message under construction: header in host order (code, length),
// body fields big-endian.
class Packet {
public:
    Packet(int16_t code, size_t length) : bytes(length, 0) {
        Host16(10, code);
        Host16(38, static_cast<int16_t>(length));
    }
    Packet& Be32(size_t at, int32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(uint32_t(v) >> (24 - 8 * i));
        return *this;
    }
    Packet& Be16(size_t at, int16_t v) {
        bytes[at] = static_cast<uint8_t>(uint16_t(v) >> 8);
        bytes[at + 1] = static_cast<uint8_t>(v);
        return *this;
    }
    Packet& Host16(size_t at, int16_t v) {
        std::memcpy(bytes.data() + at, &v, 2);
        return *this;
    }
    std::vector<uint8_t> bytes;
};

inline int32_t Host32(const std::vector<uint8_t>& p, size_t at) {
    int32_t v = 0;
    std::memcpy(&v, p.data() + at, 4);
    return v;
}
inline int16_t Host16(const std::vector<uint8_t>& p, size_t at) {
    int16_t v = 0;
    std::memcpy(&v, p.data() + at, 2);
    return v;
}

// A 7208 of currency derivatives: one 214-byte record per entry.
struct Mbp {
    int32_t token;
    int16_t book = 1;
    int32_t volume = 0, last = 0, buyQty = 0, buy = 0, sellQty = 0, sell = 0, close = 0;
};
inline Packet Make7208FO(const std::vector<Mbp>& records, int16_t count = -1) {
    Packet p(7208, 42 + records.size() * 214);
    p.Be16(40, count < 0 ? static_cast<int16_t>(records.size()) : count);
    for (size_t i = 0; i < records.size(); ++i) {
        const size_t r = 42 + i * 214;
        const Mbp& m = records[i];
        p.Be32(r, m.token).Be16(r + 4, m.book).Be32(r + 8, m.volume).Be32(r + 12, m.last);
        p.Be32(r + 56, m.buyQty).Be32(r + 60, m.buy).Be32(r + 116, m.sellQty).Be32(r + 120, m.sell);
        p.Be32(r + 198, m.close);
    }
    return p;
}

// The decoder on the test thread over a session of its own, with fake
// windows; Base gives the database (none for ::testing::Test).
template <class Base>
class DecoderFixture : public Base {
protected:
    virtual CKorvexDB* TestDb() { return nullptr; }
    void SetUp() override {
        Base::SetUp();
        StartDecoder();
    }
    void TearDown() override {
        StopDecoder();
        Base::TearDown();
    }
    void StartDecoder() {
        decoder = std::make_unique<CMktWatchThrdHndlr>(session, TestDb());
        decoder->CreateEx(0, AfxRegisterWndClass(0), "Thread Handler", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
        session.RegisterWindow(kKindMktWatchThrdHndlr, decoder.get(), ::GetCurrentThreadId(), 0);
    }
    void StopDecoder() {
        testsupport::PumpPending();
        for (auto& w : watches) w->ReleaseHeld();
        testsupport::PumpPending();
        for (auto& w : watches) session.g_WindowList.Unregister(kKindMarketWatch, w.get());
        watches.clear();
        if (chain) session.g_WindowList.Unregister(kKindOptionChain, chain.get());
        chain.reset();
        session.g_WindowList.Unregister(kKindMktWatchThrdHndlr, decoder.get());
        decoder->DestroyWindow();
        decoder.reset();
    }
    // A fresh decoder and no windows.
    void Reset() {
        StopDecoder();
        StartDecoder();
    }
    FakeWatch& AddWatch(int number) {
        watches.push_back(std::make_unique<FakeWatch>(number));
        session.RegisterWindow(kKindMarketWatch, watches.back().get(), ::GetCurrentThreadId(), 1);
        return *watches.back();
    }
    FakeChain& AddChain() {
        chain = std::make_unique<FakeChain>();
        session.RegisterWindow(kKindOptionChain, chain.get(), ::GetCurrentThreadId(), 1);
        return *chain;
    }
    void Subscribe(int32_t token, int slot, int marketType = 1, int32_t underlying = 0, const char* type = "",
                   const char* instrument = "FUTCUR") {
        auto* r = new MW_TOKEN_SUBSCRIPTION;
        r->market_type = marketType;
        r->slot = slot;
        r->mw_mark = slot <= 5 ? 1 : 0;
        r->underlying = underlying;
        std::memcpy(r->option_type, type, strnlen(type, 2));
        std::memcpy(r->instrument, instrument, strnlen(instrument, 6));
        decoder->SendMessage(WM_MW_SUBSCRIBE, static_cast<WPARAM>(token), reinterpret_cast<LPARAM>(r));
    }
    void Unsubscribe(int32_t token, int slot) { decoder->SendMessage(WM_MW_UNSUBSCRIBE, static_cast<WPARAM>(token), slot); }
    // Posts a pooled message with data to the decoder and delivers it.
    void SendPooled(UINT message, WORD low, const void* data, size_t length) {
        ASSERT_TRUE(session.GetUtility().PostPooledMessage(decoder->GetSafeHwnd(), message, low, data, length));
        testsupport::PumpPending();
    }
    void Broadcast(const Packet& p, int segment = 1) { SendPooled(WM_HOST_DATA, static_cast<WORD>(segment), p.bytes.data(), p.bytes.size()); }

    CAppSession session;
    std::unique_ptr<CMktWatchThrdHndlr> decoder;
    std::vector<std::unique_ptr<FakeWatch>> watches;
    std::unique_ptr<FakeChain> chain;
};

using DecoderTest = DecoderFixture<::testing::Test>;

}  // namespace mwtest
