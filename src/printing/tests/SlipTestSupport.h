// What the slip tests share: a stand-in for the slips' database and session
// lookups, a clock time, the host-record writers and the printing fixture
// that reads each slip back from "PDF Files".
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "app/CAppSession.h"
#include "common/WireBytes.h"
#include "localdb/records/CommonRecords.h"
#include "printing/COTPrintHandler.h"
#include "printing/PrintFailureBox.h"
#include "printing/PrintSwitches.h"
#include "printing/SlipLookup.h"
#include "printing/tests/PdfFolder.h"

namespace sliptest {

// 09:15:05 on the exchange's clock.
constexpr int32_t kNineFifteen = 14 * 3600 + 45 * 60 + 5;

// Contracts, orders, instruments and the branch the slips look up.
class FakeLookup : public CSlipLookup {
public:
    struct Contract {
        int decimals;
        int32_t multiplier;
    };
    std::map<std::string, Contract> contracts;
    std::map<double, SLIP_ORDER_DETAILS> orders;
    std::map<std::string, int16_t> instruments;
    int16_t branch = 0;
    int orderReads = 0;

    bool ReadOrderDetails(double orderNumber, SLIP_ORDER_DETAILS& out) override {
        ++orderReads;
        auto it = orders.find(orderNumber);
        if (it == orders.end()) return false;
        out = it->second;
        return true;
    }
    int GetSymbolContractInfo(const char* symbol, ldb_security_info& out) override {
        auto it = contracts.find(symbol);
        const Contract c = it == contracts.end() ? Contract{7, 1000} : it->second;
        out.price_multiplier = c.multiplier;
        out.price_precision = static_cast<int16_t>(c.decimals);
        return c.decimals;
    }
    int GetInstrumentInfo(const char* name, ldb_instrument_info& out) override {
        auto it = instruments.find(name);
        if (it == instruments.end()) return -2;
        out.instrument_id = it->second;
        return 0;
    }
    int16_t LoggedOnBranch() override { return branch; }
};

// A session whose utility knows the slips' symbols at four decimals, as the
// contract loads of a logged-on terminal leave it; any other symbol (ZZQUSD,
// ZZZUSD) stays unknown and prints seven decimals.
class FourDecimalSymbols {
public:
    FourDecimalSymbols() {
        for (const char* symbol : {"ZZXUSD", "ZZYUSD", "ZZPUSD"}) Add(symbol, 4);
    }
    void Add(const char* symbol, int16_t decimals) {
        ldb_security_info c{};
        c.token = token_++;
        std::memcpy(c.symbol, symbol, std::strlen(symbol));
        c.price_precision = decimals;
        session_.GetUtility().AddContractToMaps(c);
    }

private:
    CAppSession session_;
    int32_t token_ = 5001;
};

// Installs a fake lookup for a test's life.
struct LookupScope {
    FakeLookup* fake;
    LookupScope() {
        auto made = std::make_unique<FakeLookup>();
        fake = made.get();
        CSlipLookup::Set(std::move(made));
    }
    ~LookupScope() { CSlipLookup::Set(nullptr); }
};

inline void PutDouble(uint8_t* at, double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    wire::PutBe32(at, static_cast<uint32_t>(bits >> 32));
    wire::PutBe32(at + 4, static_cast<uint32_t>(bits));
}
inline void PutText(std::vector<uint8_t>& m, int at, const char* text) { std::memcpy(m.data() + at, text, std::strlen(text)); }
inline void PutCode(std::vector<uint8_t>& m, int16_t code) { std::memcpy(m.data() + 10, &code, sizeof code); }

inline std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& l : lines) all += l;
    return all;
}

// Slips printed on "PDF Files" with a fake lookup and the builders installed.
class SlipPrintFixture : public printtest::PdfFolderTest {
protected:
    void SetUp() override {
        PdfFolderTest::SetUp();
        printfailure::SetTaskPoster([this](std::function<void()>) {
            ++boxes;
            return true;
        });
        savedOnline_ = g_OnlineSlipTabular.load();
        savedOffline_ = g_OfflineSlipTabular.load();
        COTPrintHandler::InstallSlipBuilders();
    }
    void TearDown() override {
        COTPrintHandler::ClearBuilders();
        printfailure::SetTaskPoster(nullptr);
        g_OnlineSlipTabular.store(savedOnline_);
        g_OfflineSlipTabular.store(savedOffline_);
        PdfFolderTest::TearDown();
    }
    COTPrintHandler& Handler() { return *COTPrintHandler::GetInstance(); }

    // The left and top of each word of the first page (points), by text.
    std::multimap<std::string, std::pair<double, double>> Words(const std::string& pdf) {
        const std::string bbox = printtest::Capture({"pdftotext", "-bbox", printed_ + "/" + pdf, "-"});
        std::multimap<std::string, std::pair<double, double>> words;
        const std::regex word(R"re(xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="[0-9.]+" yMax="[0-9.]+">([^<]*)<)re");
        for (auto it = std::sregex_iterator(bbox.begin(), bbox.end(), word); it != std::sregex_iterator(); ++it)
            words.emplace((*it)[3], std::make_pair(std::stod((*it)[1]), std::stod((*it)[2])));
        return words;
    }
    // The printer's cell in points: a column's width and a line's height.
    std::pair<double, double> Cell() {
        COTPrintHelper helper;
        EXPECT_EQ(helper.CreatePrinterDC(nullptr), 1);
        const double perUnit = 72.0 / 600.0;
        return {helper.charWidth * perUnit, helper.lineHeight * perUnit};
    }

    LookupScope lookup;
    FourDecimalSymbols symbols;
    int boxes = 0;
    int32_t savedOnline_ = 0;
    int32_t savedOffline_ = 0;
};

}  // namespace sliptest
