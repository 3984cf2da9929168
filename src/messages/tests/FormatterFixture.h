// A formatter over a recording database, a fake order and trade host helper
// and a fake print thread, and a builder of host messages.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/CAppSession.h"
#include "localdb/CRDMDB.h"
#include "messages/CFOMessage.h"
#include "messages/COTHostHelperFO.h"
#include "printing/tests/SlipRecorder.h"
#include "platform/registry/Registry.h"
#include "platform/sys/StringTable.h"
#include "test-support/TempFolder.h"
#include "runtime/CUtility.h"

namespace fmttest {

// The database calls the formatter makes, by name, and what they were given.
class RecordingDb : public CRDMDB {
public:
    std::vector<std::string> calls;
    // Runs in step with addedMarkets: AddMessage appends to both, so added[i] was stored for
    // market addedMarkets[i].
    std::vector<MSG_AREA_RECORD> added;
    std::vector<int> addedMarkets;
    std::vector<std::pair<int, int>> initialized;  // file, market
    std::vector<SECURITY_STATUS_ITEM> statusItems;
    // Low half first, then high half. GetLastMsgSeqNo hands both out whatever lastSeqResult is, so
    // a test can pair a failing result with numbers that must not be counted up.
    uint32_t lastSeq[2] = {0, 0};
    int lastSeqResult = -2;
    int SetNormalMarketStatus(int16_t status, int tokenClass) override {
        calls.push_back("SetNormalMarketStatus " + std::to_string(status) + " " + std::to_string(tokenClass));
        return 1;
    }
    int InitialiseDayTables() override {
        calls.push_back("InitialiseDayTables");
        return 0;
    }
    int UpdateOrderLDBForPostClose(const POST_CLOSE_BLOCK*) override {
        calls.push_back("UpdateOrderLDBForPostClose");
        return 0;
    }
    int InitializeFile(int16_t file, int, int16_t market, int, int32_t) override {
        initialized.push_back({file, market});
        return 0;
    }
    int UpdateSecurityStatusList(const std::vector<SECURITY_STATUS_ITEM>& items) override {
        statusItems = items;
        return 0;
    }
    int UpdateLDBIndexBRec(const ORDER_INDEX_B_KEY* key, int16_t code, int32_t price, int16_t market) override {
        calls.push_back("UpdateLDBIndexBRec " + std::to_string(int64_t(key->order_number)) + " " +
                        std::to_string(key->row_kind) + " " + std::to_string(code) + " " + std::to_string(price) +
                        " " + std::to_string(market));
        return 0;
    }
    int UpdateOrdersOnContractToken(int32_t token, int16_t, int16_t, int32_t price, int16_t market) override {
        calls.push_back("UpdateOrdersOnContractToken " + std::to_string(token) + " " + std::to_string(price) + " " +
                        std::to_string(market));
        return 0;
    }
    int UpdateMktInfoOnAuctionMsg(const char* symbol, int16_t, char) override {
        calls.push_back(std::string("UpdateMktInfoOnAuctionMsg ") + symbol);
        return 0;
    }
    int GetLastMsgSeqNo(uint32_t out[2], int16_t) override {
        out[0] = lastSeq[0];
        out[1] = lastSeq[1];
        return lastSeqResult;
    }
    int AddMessage(const ldb_message_info& record, int16_t market) override {
        added.push_back(record);
        addedMarkets.push_back(market);
        return 0;
    }
};

// Records the name of every helper operation called.
class FakeHelper : public COTHostHelperFO {
public:
    std::vector<std::string> calls;
    // What StoreTrade answers: with 1 the formatter shows a 2222 trade, with 0 it shows nothing.
    int storeTradeResult = 1;
    int instrumentValue = -1;
    void SetInstrumentType(int value) override { instrumentValue = value; }
// The five macros differ in their parameter lists, one for the signature that an operation list
// shares. #name records the method's own name, so a test spells an expected call as the method is
// spelled. Because of override, the build fails if a signature here and in the helper's interface
// drift apart.
#define FAKE_LINE(name) \
    void name(HostMessage, MSG_AREA_RECORD*, char*) override { calls.push_back(#name); }
#define FAKE_ERROR_ENUM(name) \
    void name(HostMessage, MSG_AREA_RECORD*, const CTextMap&, const CTextMap&, char*) override { calls.push_back(#name); }
#define FAKE_LINE_TABLES(name) \
    void name(HostMessage, MSG_AREA_RECORD*, char*, const CTextMap&, const CTextMap&) override { calls.push_back(#name); }
#define FAKE_TRADE(name) \
    void name(HostMessage, MSG_AREA_RECORD*, char*, const CTextMap&) override { calls.push_back(#name); }
#define FAKE_REJECT(name) \
    void name(HostMessage, const CTextMap&, MSG_AREA_RECORD*, char*) override { calls.push_back(#name); }
    // The lists apply the macro to their operations, so an operation added to a list gets its fake
    // here without an edit.
    OT_LINE_OPERATIONS(FAKE_LINE)
    OT_ERROR_ENUM_OPERATIONS(FAKE_ERROR_ENUM)
    OT_LINE_TABLES_OPERATIONS(FAKE_LINE_TABLES)
    OT_TRADE_OPERATIONS(FAKE_TRADE)
    OT_REJECT_OPERATIONS(FAKE_REJECT)
#undef FAKE_LINE
#undef FAKE_ERROR_ENUM
#undef FAKE_LINE_TABLES
#undef FAKE_TRADE
#undef FAKE_REJECT
    void OnOrderConfirmUnsolicited(int16_t code, HostMessage, MSG_AREA_RECORD*, char*) override {
        calls.push_back("OnOrderConfirmUnsolicited " + std::to_string(code));
    }
    // The word "tables" tells this overload from the shorter one in the recorded text: a 2133 is
    // recorded as "tables 2133", a 2101 as plain "2101".
    void OnOrderConfirmUnsolicited(int16_t code, HostMessage, MSG_AREA_RECORD*, char*, const CTextMap&,
                                   const CTextMap&) override {
        calls.push_back("OnOrderConfirmUnsolicited tables " + std::to_string(code));
    }
    int StoreTrade(HostMessage, MSG_AREA_RECORD*, char*) override {
        calls.push_back("StoreTrade");
        return storeTradeResult;
    }
    void OnStopNotification(HostMessage) override { calls.push_back("OnStopNotification"); }
    void StoreGiveUp(HostMessage) override {}
    void StoreMsg4508(HostMessage) override {}
    void StoreMsg4509(HostMessage) override {}
    int GetTradedQuantities(int32_t, TRDQTYDATA*) override { return 0; }
    void LoadTradedQuantities() override {}
};

// A host message: header in PC order, body fields big-endian.
class Msg {
public:
    // length must be at least 38, since byte 37 is written here; what is not set stays zero. The
    // default time is 10:05:07, that is 36000 + 300 + 7 = 36307 seconds, and Head has the same
    // default, so the two agree until a test passes another time.
    Msg(int16_t code, size_t length, int32_t time = 3600 * 10 + 60 * 5 + 7) : bytes_(length, 0) {
        std::memcpy(&bytes_[4], &time, 4);
        std::memcpy(&bytes_[10], &code, 2);
        bytes_[37] = 23;  // machine digit 3
        bytes_[30] = 'X';
    }
    Msg& Error(int16_t e) { std::memcpy(&bytes_[12], &e, 2); return *this; }
    Msg& Byte(size_t at, uint8_t v) { bytes_[at] = v; return *this; }
    // Copies the characters without a terminating zero. at + s.size() must stay within the length
    // given to the constructor.
    Msg& Text(size_t at, const std::string& s) { std::memcpy(&bytes_[at], s.data(), s.size()); return *this; }
    Msg& Be16(size_t at, int v) { return Big(at, uint64_t(uint16_t(v)), 2); }
    Msg& Be32(size_t at, int64_t v) { return Big(at, uint64_t(uint32_t(v)), 4); }
    // The bits go into an integer first so that Big can order the bytes: -1.0 is
    // 0xBFF0000000000000 and is stored as BF F0 and six zero bytes.
    Msg& BeDouble(size_t at, double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, 8);
        return Big(at, bits, 8);
    }
    HostMessage View() { return HostMessage{bytes_.data(), bytes_.size()}; }
    std::vector<uint8_t>& Bytes() { return bytes_; }

private:
    // Writes from the last byte back, shifting v down 8 bits a step: 0x1234 with n = 2 puts 0x34
    // at at + 1, then 0x12 at at. Bits above the n bytes are dropped.
    Msg& Big(size_t at, uint64_t v, int n) {
        for (int i = n - 1; i >= 0; --i, v >>= 8) bytes_[at + size_t(i)] = uint8_t(v);
        return *this;
    }
    std::vector<uint8_t> bytes_;
};

class FormatterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Settings the formatter writes (the switch-over flag) stay in the test's folder.
        savedRegistry_ = platform::RegistryFolder();
        platform::SetRegistryFolder(registry_.path);
        // The helper is set globally and not passed to the formatter, so it has to be in place
        // before a message is formatted and cleared again in TearDown, before helper_ is
        // destroyed.
        SetOTHostHelper(&helper_);
        COnLineFilter* filters[2] = {nullptr, nullptr};
        fmt_ = std::make_unique<CFOMessage>(session_, db_, filters);
    }
    void TearDown() override {
        // The formatter goes first, while its helper and the test's registry folder are still in
        // place.
        fmt_.reset();
        SetOTHostHelper(nullptr);
        platform::SetRegistryFolder(savedRegistry_);
    }
    struct Result {
        uint16_t flags = 0xFFFF;
        MSG_AREA_RECORD record{};
    };
    // Flags and record are zeroed before the call, so what a test reads afterwards was set by the
    // formatter or what it calls, and flags of 0 mean that nothing is to be shown. The code
    // argument is read back from byte 10 of the message, so it cannot disagree with the header.
    Result Format(Msg& m) {
        Result r;
        std::memset(&r.record, 0, sizeof r.record);
        int handled = 0;
        int16_t code;
        std::memcpy(&code, m.Bytes().data() + 10, 2);
        r.flags = 0;
        fmt_->FormatHostMessage(&handled, m.View(), code, &r.record, &r.flags);
        return r;
    }
    // The line head of the builder's messages with indicator c.
    static std::string Head(char c = '3', int32_t time = 3600 * 10 + 60 * 5 + 7) {
        char t[16] = {};
        CUtility::ExchTimeToTimeText(time, t);
        return std::string(t) + "  M/C :" + c + "  ";
    }

    testsupport::TempFolder registry_{"msgreg"};
    std::string savedRegistry_;
    CAppSession session_;
    RecordingDb db_;
    FakeHelper helper_;
    // The print thread, whose slips are recorded as "2027:316".
    printtest::SlipRecorder print_;
    // Declared last and so destroyed first, before the session_ and db_ it was built on.
    std::unique_ptr<CFOMessage> fmt_;
};

}  // namespace fmttest
