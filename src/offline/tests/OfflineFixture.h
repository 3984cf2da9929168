// The offline helper's test bench: the order object's bench (a temporary
// local database, the CD session, the host helper posting to a recording CD
// interactive window) with futures of 2, 4 and 7 decimals, an option, next
// month's futures and two spread contracts; drive D on a temporary folder;
// today pinned; a main frame that runs the tasks posted to the main thread.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "OrderEntryFixture.h"
#include "app/MainThreadTask.h"
#include "common/OrderEntrySettings.h"
#include "common/TransactionCodes.h"
#include "offline/COfflnOrdHelperFO.h"
#include "offline/OfflineLines.h"
#include "platform/sys/Paths.h"
#include "test-support/TempFolder.h"

namespace offtest {

using namespace oetest;

constexpr const char* kNextExpiry = "26JAN2027";
constexpr int32_t kUsdInrNext = 5011;
constexpr int32_t kEurInrNext = 5012;
constexpr int32_t kTwoDecimals = 5021;    // FUTCUR USDJPY, 2 decimals
constexpr int32_t kSevenDecimals = 5022;  // FUTCUR EURUSD, 7 decimals

// The link of the tests with each symbol's own decimals (7 when unknown).
class OfflineLink : public TestLink {
public:
    using TestLink::TestLink;
    int PriceDecimals(const std::string& symbol) override {
        auto it = decimals.find(symbol);
        return it == decimals.end() ? 7 : it->second;
    }
    std::map<std::string, int> decimals{{"USDINR", 4}, {"EURINR", 4}, {"JPYINR", 4}, {"USDJPY", 2}, {"EURUSD", 7}};
};

// The CD interactive window that also tells each message as it arrives.
class HookedRequestWnd : public RequestWnd {
public:
    std::function<void(UINT message, WPARAM wParam)> onMessage;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (onMessage && message >= WM_USER) onMessage(message, wParam);
        return RequestWnd::WindowProc(message, wParam, lParam);
    }
};

// The main frame's part: runs what other threads hand the main thread.
class MainFrameWnd : public CWnd {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_MAIN_THREAD_TASK) return mainthread::Run(lParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// The fields of a normal line as a file may hold them (joined by commas).
struct NormalFields {
    std::string tag = "1", openClose = "O", coverUncover = "U", book = "1", mit = "0", side = "1";
    std::string instrument = "FUTCUR", symbol = "USDINR", expiry = kExpiry, strike, optionType;
    std::string instruction = "1", goodTill, terms, minFill, price = "80.5", trigger, quantity = "10", disclosed;
    std::string participant, proCli = "1", account, remark, col = "0", orderNumber, resultText;
    std::string Text() const {
        const std::string* f[] = {&tag,      &openClose,   &coverUncover, &book,     &mit,     &side,     &instrument,
                                  &symbol,   &expiry,      &strike,       &optionType, &instruction, &goodTill, &terms,
                                  &minFill,  &price,       &trigger,      &quantity, &disclosed, &participant, &proCli,
                                  &account,  &remark,      &col,          &orderNumber, &resultText};
        std::string s;
        for (const std::string* p : f) s += (p == f[0] ? "" : ",") + *p;
        return s;
    }
};

// The fields of a spread line: buy USDINR December, sell January, at 0.5.
struct SpreadFields {
    std::string tag = "1", instruction = "1", terms = "1", openClose1 = "O", coverUncover1 = "U", side1 = "1";
    std::string instrument1 = "FUTCUR", symbol1 = "USDINR", expiry1 = kExpiry, strike1, optionType1, price1;
    std::string quantity1 = "10", openClose2 = "O", coverUncover2 = "U", side2 = "2", instrument2 = "FUTCUR";
    std::string symbol2 = "USDINR", expiry2 = kNextExpiry, strike2, optionType2, price2, quantity2;
    std::string priceDiff = "0.5", proCli = "1", account, participant, remark, col = "0", orderNumber, resultText;
    std::string Text() const {
        const std::string* f[] = {&tag,        &instruction, &terms,       &openClose1, &coverUncover1, &side1,
                                  &instrument1, &symbol1,    &expiry1,     &strike1,    &optionType1,   &price1,
                                  &quantity1,  &openClose2,  &coverUncover2, &side2,    &instrument2,   &symbol2,
                                  &expiry2,    &strike2,     &optionType2, &price2,     &quantity2,     &priceDiff,
                                  &proCli,     &account,     &participant, &remark,     &col,           &orderNumber,
                                  &resultText};
        std::string s;
        for (const std::string* p : f) s += (p == f[0] ? "" : ",") + *p;
        return s;
    }
};

inline OFF_LINE_ORDER_FO NormalLine(const NormalFields& f) {
    OFF_LINE_ORDER_FO line;
    offline::ParseLine(f.Text(), line);
    return line;
}
inline SPD_OFF_LINE_ORDER SpreadLine(const SpreadFields& f) {
    SPD_OFF_LINE_ORDER line;
    offline::ParseLine(f.Text(), line);
    return line;
}
using localdb::TrimmedField;

class OfflineTest : public OrderEntryTest {
protected:
    void SetUp() override {
        OrderEntryTest::SetUp();
        platform::SetDriveMap({{'D', files.path}});
        ASSERT_NO_FATAL_FAILURE(SeedOfflineContracts());
        session.SetInstrumentNumber("FUTCUR", 301);
        session.SetInstrumentNumber("OPTCUR", 1101);
        // The recording window that tells each request as it comes.
        session.SetConnectionWindow(1, nullptr, 0);
        host->DestroyWindow();
        auto hooked = std::make_unique<HookedRequestWnd>();
        hookedHost = hooked.get();
        host = std::move(hooked);
        host->CreateEx(0, AfxRegisterWndClass(0), "CD Interactive", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
        session.SetConnectionWindow(1, host.get(), GetCurrentThreadId());
        mainFrame.CreateEx(0, AfxRegisterWndClass(0), "Main", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
        session.SetMainFrame(&mainFrame);
        g_ProPan = "ABCDE1234F";
        g_ClientAcWarning[1] = 0;
        g_ClientDetail[1] = CLIENT_DETAIL{};
        offlineLink = std::make_unique<OfflineLink>(session, &db_, &helper);
        offline = std::make_unique<COfflnOrdHelperFO>(offlineLink.get());
    }
    void TearDown() override {
        offline.reset();
        PumpPending();
        session.SetMainFrame(nullptr);
        mainFrame.DestroyWindow();
        g_ProPan.clear();
        platform::ResetDriveMap();
        OrderEntryTest::TearDown();
    }

    void SeedOfflineContracts() {
        struct Future { int32_t token; const char* symbol; const char* expiry; int16_t decimals; int32_t tick; };
        for (const Future& f : {Future{kUsdInrNext, "USDINR", kNextExpiry, 4, 25000},
                                {kEurInrNext, "EURINR", kNextExpiry, 4, 25000},
                                {kTwoDecimals, "USDJPY", kExpiry, 2, 100000},
                                {kSevenDecimals, "EURUSD", kExpiry, 7, 1}}) {
            ldb_security_info c = Contract(f.token, "FUTCUR", f.symbol);
            c.expiry_date = ExpiryTime(f.expiry);
            c.price_precision = f.decimals;
            c.price_param_3 = f.tick;
            ASSERT_EQ(Add(-1, REC_COM_SECURITY, c), 0);
        }
        // Two spread pairs, December against January, the day's range -2 to 2.
        struct Pair { int32_t leg1; int32_t leg2; const char* symbol; };
        int32_t seq = 1;
        for (const Pair& p : {Pair{kUsdInr, kUsdInrNext, "USDINR"}, {kLots5, kEurInrNext, "EURINR"}}) {
            ldb_spdcontract_info s{};
            s.leg1_token = p.leg1;
            s.leg2_token = p.leg2;
            s.spread_seq = seq++;
            Put(s.leg1_instrument, "FUTCUR");
            Put(s.leg1_symbol, p.symbol);
            Put(s.leg1_series, "XX");
            s.leg1_expiry = ExpiryTime(kExpiry);
            s.leg1_strike = -1;
            Put(s.leg1_option_type, "XX");
            Put(s.leg2_instrument, "FUTCUR");
            Put(s.leg2_symbol, p.symbol);
            Put(s.leg2_series, "XX");
            s.leg2_expiry = ExpiryTime(kNextExpiry);
            s.leg2_strike = -1;
            Put(s.leg2_option_type, "XX");
            s.spread_pairs[0][1] = -2 * kUnits;
            s.spread_pairs[1][0] = 2 * kUnits;
            s.leg1_eligible = '1';
            s.leg2_eligible = '1';
            ASSERT_EQ(Add(-1, REC_COM_SPDCONTRACT, s), 0);
        }
    }

    // A file of drive D: its native path, its bytes, and a file written there.
    std::string Native(const std::string& name) const { return files.path + "/" + name; }
    std::string Disk(const std::string& name) const {
        std::ifstream f(Native(name), std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }
    void PutDisk(const std::string& name, const std::string& bytes) const {
        std::ofstream f(Native(name), std::ios::binary | std::ios::trunc);
        f << bytes;
    }
    static std::string Path(const std::string& name) { return "D:\\" + name; }
    // Lines joined as a file holds them, each ended by CR LF.
    static std::string File(const std::vector<std::string>& lines) {
        std::string s;
        for (const std::string& l : lines) s += l + "\r\n";
        return s;
    }

    // Loads lines into the helper's normal or spread list.
    int LoadNormal(const std::vector<std::string>& lines, const std::string& name = "basket.txt") {
        PutDisk(name, File(lines));
        rows.clear();
        offline->RemoveAllOrders();
        return offline->LoadOrderFile(Path(name), rows);
    }
    int LoadSpread(const std::vector<std::string>& lines, const std::string& name = "spdbasket.txt") {
        PutDisk(name, File(lines));
        spreadRows.clear();
        offline->RemoveAllSpdOrders();
        return offline->LoadSpdOrderFile(Path(name), spreadRows);
    }

    // The order requests (codes 2000 to 2100) posted to the CD window so far.
    std::vector<std::vector<uint8_t>> OrderRequests() {
        std::vector<std::vector<uint8_t>> out;
        for (const auto& r : Requests())
            if (r.size() >= 12 && Code(r) != TC_OFFLINE_BATCH) out.push_back(r);
        return out;
    }
    std::vector<std::vector<uint8_t>> BatchRequests() {
        std::vector<std::vector<uint8_t>> out;
        for (const auto& r : Requests())
            if (r.size() >= 12 && Code(r) == TC_OFFLINE_BATCH) out.push_back(r);
        return out;
    }

    // The host's reply to a request: the request with its code, error and order number.
    static std::vector<uint8_t> ReplyTo(const std::vector<uint8_t>& request, int16_t code, double number,
                                        uint16_t error = 0) {
        std::vector<uint8_t> m = request;
        if (m.size() < 316) m.resize(316, 0);
        std::memcpy(&m[10], &code, 2);
        std::memcpy(&m[12], &error, 2);
        uint8_t b[8];
        std::memcpy(b, &number, 8);
        for (int i = 0; i < 8; ++i) m[98 + i] = b[7 - i];
        if (error != 0) {
            // As the host refuses: its text over the body from 54.
            const char text[] = "Order not active";
            std::memset(&m[54], ' ', 128);
            std::memcpy(&m[54], text, sizeof text - 1);
        }
        return m;
    }
    int Reply(std::vector<uint8_t> message) {
        HostMessage m{message.data(), message.size()};
        return offline->OnHostReply(m);
    }

    testsupport::TempFolder files{"offline"};
    HookedRequestWnd* hookedHost = nullptr;
    MainFrameWnd mainFrame;
    std::unique_ptr<OfflineLink> offlineLink;
    std::unique_ptr<COfflnOrdHelperFO> offline;
    std::vector<OFFLN_DISPLAY> rows;
    std::vector<SPD_OFFLN_DISPLAY> spreadRows;
};

}  // namespace offtest
