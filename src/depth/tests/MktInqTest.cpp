// The market inquiry window and its inquiry task: every value cell of the
// derivatives form, the securities form, the analytics through a recording
// pricing object, the stores, the menu, report and settings, and the task's
// local result and host request.
#include <utility>

#include "DepthFixture.h"
#include "HostTestSupport.h"

#include "app/CAppRegistry.h"
#include "depth/CMktInq.h"
#include "depth/CMktInqFO.h"
#include "depth/MktInqRecords.h"
#include "host/LdbUpdateMessages.h"
#include "printing/CPrintView.h"
#include "runtime/FeatureLinks.h"
#include "runtime/PooledMessage.h"

namespace {

using namespace depthtest;

constexpr int32_t kOpt = 5003;  // OPTCUR USDINR 26DEC2026 84.00 CE, underlying asset 7

// What the window asked of the pricing functions.
class RecordingPricing : public COptionPricing {
public:
    // One recorded call. For the functions with a single rate, that rate is kept as rd and rf is
    // 0.
    struct CALL {
        std::string name;
        double spot, strike, rd, rf, years, price;
    };
    // Notes the arguments under the function's name and returns the preset answer, so a test
    // controls the result and can see which function was chosen.
    double Record(const char* name, double s, double k, double rd, double rf, double t, double p) {
        calls.push_back({name, s, k, rd, rf, t, p});
        return answer;
    }
    double ImpliedVolCall(double s, double k, double r, double t, double p) override {
        return Record("Call", s, k, r, 0, t, p);
    }
    double ImpliedVolPut(double s, double k, double r, double t, double p) override {
        return Record("Put", s, k, r, 0, t, p);
    }
    double ImpliedVolCall2(double s, double k, double rd, double rf, double t, double p) override {
        return Record("Call2", s, k, rd, rf, t, p);
    }
    double ImpliedVolPut2(double s, double k, double rd, double rf, double t, double p) override {
        return Record("Put2", s, k, rd, rf, t, p);
    }
    // These two record nothing. If the window used one of them, the check for exactly one recorded
    // call would fail.
    double ImpliedVolCall3(double, double, double, double, double) override { return 0; }
    double ImpliedVolPut3(double, double, double, double, double) override { return 0; }
    std::vector<CALL> calls;
    // A fraction: the form shows it in percent, as 12.34. A test sets it to 0 for an inquiry
    // without a solution.
    double answer = 0.1234;
};

// A derivatives market inquiry record as the host sends it (big-endian).
struct FoFigures {
    // The defaults describe an ordinary trading day, and a test changes just the figures it is
    // about. Prices are in ten-millionths, so 836000000 is 83.6000, and -1 stands for a figure the
    // host does not give.
    int32_t token = kFut;
    int16_t status = 1;
    int32_t traded = 1500, last = 836000000;
    char indicator = '+';
    int32_t lastQty = 25, time = 0;
    int32_t close = 830000000, open = 831000000, high = 837000000, low = 829000000;
    int32_t lifeHigh = 850000000, lifeLow = 800000000;
    int32_t buy = 835000000, buyQty = 100, sell = 836500000, sellQty = 200;
    int32_t openOI = 1000, closeOI = 900, curOI = 1250, dayHighOI = 1300, dayLowOI = 950, lifeHighOI = 5000,
            lifeLowOI = 10;
};

// Places every figure at its fixed offset, big-endian. Bytes not written, such as those at 92 and
// 104, stay zero. The last open interest figure sits at 116 + 6 x 4 = 140, which makes the length
// 144.
std::vector<uint8_t> FoRecord(const FoFigures& f) {
    std::vector<uint8_t> m(144, 0);
    PutHeader(m, TC_MKT_INQUIRY_REPLY);
    uint8_t* p = m.data();
    wire::PutBe32(p + 40, uint32_t(f.token));
    wire::PutBe16(p + 46, uint16_t(f.status));
    wire::PutBe32(p + 48, uint32_t(f.traded));
    wire::PutBe32(p + 52, uint32_t(f.last));
    p[56] = uint8_t(f.indicator);
    wire::PutBe32(p + 60, uint32_t(f.lastQty));
    wire::PutBe32(p + 64, uint32_t(f.time));
    const int32_t v[] = {f.close, f.open, f.high, f.low, f.lifeHigh, f.lifeLow};
    for (size_t i = 0; i < 6; ++i) wire::PutBe32(p + 68 + 4 * i, uint32_t(v[i]));
    wire::PutBe32(p + 96, uint32_t(f.buy));
    wire::PutBe32(p + 100, uint32_t(f.buyQty));
    wire::PutBe32(p + 108, uint32_t(f.sell));
    wire::PutBe32(p + 112, uint32_t(f.sellQty));
    const int32_t oi[] = {f.openOI, f.closeOI, f.curOI, f.dayHighOI, f.dayLowOI, f.lifeHighOI, f.lifeLowOI};
    for (size_t i = 0; i < 7; ++i) wire::PutBe32(p + 116 + 4 * i, uint32_t(oi[i]));
    return m;
}

// Opens a market inquiry window over a test database that also holds an option contract, and puts
// the recording object in place of the pricing functions.
class MarketInquiryTest : public DepthTest {
protected:
    void SetUp() override {
        DepthTest::SetUp();
        // The option needs a record of its own, because the tests look up its underlying asset and
        // its rates by token.
        ldb_security_info option{};
        option.token = kOpt;
        option.asset_token = kAsset;
        Put(option.instrument_name, "OPTCUR");
        Put(option.symbol, "USDINR");
        Put(option.series, "XX");
        option.expiry_date = ExpiryTime(kExpiry);
        option.strike_price = 840000000;
        Put(option.option_type, "CE");
        option.price_precision = 4;
        ASSERT_EQ(Add(-1, REC_COM_SECURITY, option), 0);
        // The features are global to the process. They are kept here before the change, so that
        // TearDown can put them back.
        features = GetRuntimeFeatures();
        RUNTIME_FEATURES with = features;
        with.pricing = &pricing;
        SetRuntimeFeatures(with);
        inq = OpenInq();
        ASSERT_NE(inq, nullptr);
    }
    // The features go back first, since they point at the pricing member of this object, which
    // ends with the test.
    void TearDown() override {
        SetRuntimeFeatures(features);
        session.ClearRegistryEntry(kKindMktInq, 0);
        DepthTest::TearDown();
    }
    // Builds the child frame with the view inside it, as the program does from a WND_CREATE_INFO.
    // It returns null if the frame or its view cannot be made.
    CMktInq* OpenInq() {
        auto* info = new WND_CREATE_INFO{};
        const CRect rect(0, 170, 1024, 340);
        info->cs.x = rect.left;
        info->cs.y = rect.top;
        info->cs.cx = rect.Width();
        info->cs.cy = rect.Height();
        info->cs.style = static_cast<LONG>(WS_CHILD | WS_OVERLAPPEDWINDOW);
        info->view_class = RUNTIME_CLASS(CMktInq);
        info->kind = kKindMktInq;
        auto* f = new CMDIChild;
        f->SetCreateInfo(info);
        if (!f->Create(nullptr, "Market Inquiry", WS_CHILD | WS_OVERLAPPEDWINDOW | WS_VISIBLE, rect, main)) return nullptr;
        auto* w = dynamic_cast<CMktInq*>(f->GetView());
        if (!w) return nullptr;
        // Registering the window lets the inquiry task find it and show its result there.
        session.SetRegistryEntry(kKindMktInq, 0, w, ::GetCurrentThreadId());
        // A fixed quarter of a year to expiry. Otherwise the carry cost and volatility would
        // change with the day the test runs.
        w->SetYearsSource([](const std::string&) { return 0.25; });
        f->ShowWindow(SW_SHOW);
        w->ShowWindow(SW_SHOW);
        PumpPending();
        return w;
    }
    static INQ_CRITERIA_LEG OptionContract() {
        INQ_CRITERIA_LEG c = Contract(kOpt, "OPTCUR", "USDINR");
        Put(c.strike_price, "84.0000");
        Put(c.option_type, "CE");
        return c;
    }
    // Sets the contract before the record, because the flag given with it says how the next record
    // is read: 1 for host byte order, 0 for the PC's. Market 1 fills the derivatives form and 0
    // the securities form. The record is taken by value, so a caller's bytes stay as they were.
    void Show(const INQ_CRITERIA_LEG& c, std::vector<uint8_t> record, int flag = 1, int market = 1) {
        inq->SetContract(c, flag);
        inq->SetPricePrecision(4);
        inq->TakeRecord(record.data(), record.size(), market);
    }
    std::string V(int row, int col) const { return inq->GetGrid()->GetCellText(row, col); }
    RecordingPricing pricing;
    RUNTIME_FEATURES features;
    CMktInq* inq = nullptr;
};

// Checks the whole form for one future, then what the record left in the database, and last how
// missing figures are shown.
TEST_F(MarketInquiryTest, AFutureShowsEveryValueCellWithItsCarryCost) {
    ASSERT_EQ(db_.SetDivIrate(kFut, 0, 650, 1), 0);
    FoFigures f;
    // In the buy price, -1 is not a missing figure: it shows as ATO. In the life high of the open
    // interest the same number gives a blank.
    f.buy = -1;       // at the open
    f.lifeHighOI = -1;
    Show(Contract(), FoRecord(f));
    // Odd columns hold values and even ones their titles. The changes are worked out by the
    // window: (83.6 - 83.0) / 83.0 gives 0.72 percent on the close, and (1250 - 1000) / 1000 gives
    // +25.00 percent on the opening interest.
    struct Cell {
        int row, col;
        const char* text;
    } cells[] = {
        {0, 1, "FUTCUR"}, {0, 3, "USDINR"}, {0, 5, ""}, {0, 7, "26DEC2026"}, {0, 9, ""}, {0, 11, ""},
        {1, 1, "p"}, {1, 5, "83.0000"}, {1, 7, "83.1000"}, {1, 9, "83.7000"}, {1, 11, "82.9000"},
        {2, 1, "85.0000"}, {2, 3, "80.0000"}, {2, 5, ""}, {2, 7, ""}, {2, 9, "25"}, {2, 11, "83.6000"},
        {3, 1, "1500"}, {3, 3, "+"}, {3, 5, "0.72"}, {3, 7, "900"}, {3, 9, "1000"}, {3, 11, "1250"},
        {4, 1, "1300"}, {4, 3, "950"}, {4, 5, ""}, {4, 7, "10"}, {4, 9, "+"}, {4, 11, "25.00"},
        // ln(83.6 / 83.0) / 0.25 years = 288.11 basis points
        // a future has no implied volatility
        {5, 3, "288.11"}, {5, 5, ""}, {5, 7, "0.00"}, {5, 9, "0.00"},
        {6, 3, "100"}, {6, 5, "ATO"}, {6, 7, "83.6500"}, {6, 9, "200"},
    };
    for (const Cell& c : cells) EXPECT_EQ(V(c.row, c.col), c.text) << c.row << "," << c.col;
    EXPECT_EQ(V(5, 2), "CC.");
    EXPECT_EQ(V(3, 6), "CL.OI");
    EXPECT_TRUE(pricing.calls.empty());  // a future has no volatility
    // The stores: the life high and low as the year's, the open interest with the day's figures.
    ldb_hilo_info hilo{};
    // Showing a record also stores it. The life high and low go to the yearly figures of the
    // contract.
    ASSERT_EQ(db_.GetYearHighLowData(kFut, &hilo), 0);
    EXPECT_EQ(hilo.year_high, 850000000);
    EXPECT_EQ(hilo.year_low, 800000000);
    ldb_oi_info oi{};
    ASSERT_EQ(db_.IsOIInfoPresent(kFut, &oi), 0);
    const int32_t opening = oi.value_8, current = oi.open_interest, dayHigh = oi.value_20;
    EXPECT_EQ(opening, 1000);
    EXPECT_EQ(current, 1250);
    EXPECT_EQ(dayHigh, 1300);
    // Every cell is named by its tooltip; each record adds them again.
    const size_t tips = inq->GetTips().size();
    EXPECT_GT(tips, 0u);
    Show(Contract(), FoRecord(f));
    EXPECT_EQ(inq->GetTips().size(), 2 * tips);

    // The -1 of a figure the host does not give shows blank, not "-0.0000" or "-1".
    FoFigures absent;
    absent.lifeHigh = absent.lifeLow = -1;
    // Prices, quantities and open interest are all covered, as they reach their cells by different
    // formats.
    absent.lastQty = absent.dayHighOI = absent.dayLowOI = absent.curOI = -1;
    Show(Contract(), FoRecord(absent));
    for (auto [row, col] : {std::pair{2, 1}, {2, 3}, {2, 9}, {3, 11}, {4, 1}, {4, 3}})
        EXPECT_EQ(V(row, col), "") << row << "," << col;
}

// Each case leaves the carry cost without a usable logarithm or without a meaning. The first shows
// a blank, as the figure does not apply, and the others show stars, as it cannot be worked out.
TEST_F(MarketInquiryTest, CarryCostEdgesAndNoOpeningInterest) {
    struct Case {
        const char* instrument;
        int32_t dividend;
        int32_t last;
        const char* carry;
    } cases[] = {
        {"FUTIRT", 0, 836000000, ""},            // no carry cost for this instrument
        {"FUTCUR", 830000000, 836000000, "***"},  // a dividend equal to the spot
        {"FUTCUR", 900000000, 836000000, "***"},  // above the spot: no logarithm
        {"FUTCUR", 0, 0, "***"},                  // no last price
    };
    for (const Case& c : cases) {
        // The dividend comes off the spot of 83.0000 before the division. At 830000000 nothing is
        // left to divide by, and at 900000000 the rest is negative.
        ASSERT_EQ(db_.SetDivIrate(kFut, c.dividend, 0, 1), 0);
        FoFigures f;
        f.last = c.last;
        // Without an opening interest there is no base for the change, so its sign and percentage
        // stay blank together with the figure.
        f.openOI = -1;
        Show(Contract(kFut, c.instrument), FoRecord(f));
        EXPECT_EQ(V(5, 3), c.carry) << c.instrument << " " << c.dividend;
        EXPECT_EQ(V(3, 9), "");
        EXPECT_EQ(V(4, 9), "");
        EXPECT_EQ(V(4, 11), "");
    }
}

// The stored model picks the function and the option type picks call or put. B uses the functions
// with one rate, while G and K use those with two.
TEST_F(MarketInquiryTest, OptionVolatilityByModelAndOptionType) {
    ASSERT_EQ(db_.SetDivIrate(kOpt, 0, 700, 1), 0);  // the contract's interest rate, 7.00
    ldb_asset_info exchange{};
    // The record with asset token -1 stands for the exchange as a whole. Its 6.00 is there to lose
    // against the contract's own 7.00.
    exchange.asset_token = -1;
    exchange.foreign_interest_rate = 600;  // where the logon keeps the market's domestic rate
    ASSERT_EQ(Add(-1, REC_COM_ASSET, exchange), 0);
    struct Case {
        char model;
        const char* option;
        const char* function;
    } cases[] = {{'B', "CE", "Call"}, {'B', "PE", "Put"}, {'G', "CE", "Call2"}, {'K', "CE", "Call2"}, {'G', "PE", "Put2"}};
    for (const Case& c : cases) {
        ldb_assetvolforintrate_info model{};
        model.kind = '1';
        model.choice = c.model;
        db_.Engine();
        // The settings record is replaced for each case.
        ldb_assetvolforintrate_info old{};
        // The first case finds no settings record and adds one. The later cases overwrite it, so
        // that there is never a second record to choose from.
        if (db_.GetAssetVolIntRateFromDB('1', 0, reinterpret_cast<int32_t*>(&old)) == 0) {
            LDB_DB_CONTEXT* ctx = db_.GetDbContext(1);
            CRDMAppDatabase& e = db_.Engine();
            ASSERT_EQ(e.TrBegin(ctx), 0);
            ASSERT_EQ(e.RecLock(REC_USR_ASSETVOLFORINTRATE, ctx->dbn, "w", ctx), 0);
            // RecWrite names no record type: it overwrites the current record. This read makes the
            // settings record the current one, so it has to come after the lock and before the
            // write.
            ASSERT_EQ(e.RecFirstRead(REC_USR_ASSETVOLFORINTRATE, ctx->dbn, &old, ctx), 0);
            ASSERT_EQ(e.RecWrite(ctx->dbn, &model, ctx), 0);
            e.TrEnd(ctx);
        } else {
            ASSERT_EQ(Add(1, REC_USR_ASSETVOLFORINTRATE, model), 0);
        }
        // Cleared for each case, so that the single call found below belongs to this model and
        // option type.
        pricing.calls.clear();
        INQ_CRITERIA_LEG contract = OptionContract();
        Put(contract.option_type, c.option);
        FoFigures f;
        f.token = kOpt;
        f.last = 12500000;  // a premium of 1.25
        Show(contract, FoRecord(f));
        ASSERT_EQ(pricing.calls.size(), 1u) << c.model << c.option;
        const RecordingPricing::CALL call = pricing.calls[0];
        EXPECT_EQ(call.name, c.function) << c.model << c.option;
        // The spot is the price of the underlying and not the option's last price, which is passed
        // as the premium of 1.25.
        EXPECT_DOUBLE_EQ(call.spot, 83.0);
        EXPECT_DOUBLE_EQ(call.strike, 84.0);
        EXPECT_DOUBLE_EQ(call.price, 1.25);
        EXPECT_DOUBLE_EQ(call.years, 0.25);
        EXPECT_DOUBLE_EQ(call.rd, 0.07);  // the contract's rate over the exchange's
        // The answer 0.1234 in percent.
        EXPECT_EQ(V(5, 5), "12.34");
        EXPECT_EQ(V(5, 9), "7.00");
        EXPECT_EQ(V(0, 9), "84.0000");
        EXPECT_EQ(V(0, 11), c.option);
    }
    // No last price: nothing asked, "***", and the contract's rate shown.
    pricing.calls.clear();
    FoFigures f;
    f.token = kOpt;
    // A premium of zero has no volatility to solve for, so the pricing object is not called at
    // all. The rate does not depend on the price and is still shown.
    f.last = 0;
    Show(OptionContract(), FoRecord(f));
    EXPECT_TRUE(pricing.calls.empty());
    EXPECT_EQ(V(5, 5), "***");
    EXPECT_EQ(V(5, 9), "7.00");
    // No solution, and no pricing object installed, show "***" as well.
    pricing.answer = 0;
    f.last = 12500000;
    Show(OptionContract(), FoRecord(f));
    EXPECT_EQ(V(5, 5), "***");
    // A copy of the original features with the pricing pointer cleared. TearDown restores the real
    // ones.
    RUNTIME_FEATURES none = features;
    none.pricing = nullptr;
    SetRuntimeFeatures(none);
    Show(OptionContract(), FoRecord(f));
    EXPECT_EQ(V(5, 5), "***");
}

// The rates of the logon's asset download at 'E', the user's at 'U'.
TEST_F(MarketInquiryTest, CustomRatesAgainstTheExchangesRates) {
    session.GetMarketSession(1).m_SystemValue102 = 700;  // the domestic rate, 7.00
    std::vector<uint8_t> download =
        hosttest::AssetUpdateMessage({{21, "USDINR", 65000, 400}, {22, "JPYINR", 80000, 50}});
    ASSERT_EQ(StoreAssetUpdate(download.data(), static_cast<int>(download.size()), db_, session), 0);
    // Two assets with different foreign rates show that the rate is looked up by asset. The
    // domestic rate of 700 belongs to the market and is the same for both.
    for (const auto& [asset, rate] : {std::pair{21, 400}, std::pair{22, 50}}) {
        inq->LoadPricingSettings(asset);
        EXPECT_EQ(inq->GetForeignRate(), rate) << asset;
        EXPECT_EQ(inq->GetDomesticRate(), 700) << asset;
    }
    // The two rate rows carry the choice of custom rates. The foreign rate itself, 225, comes from
    // the row of asset 21, and the domestic 475 from its own row.
    ASSERT_EQ(db_.WriteUserAssetVolIntRateDB(0, 0, 0, kVolRowForeignRate, 0, kChoiceCustom), 0);
    ASSERT_EQ(db_.WriteUserAssetVolIntRateDB(0, 0, 475, kVolRowDomesticRate, 0, kChoiceCustom), 0);
    ASSERT_EQ(db_.WriteUserAssetVolIntRateDB(90000, 225, 0, kVolRowAsset, 21, kChoiceBlank), 0);
    // The settings are read when they are loaded, so the new rows take effect only after this
    // call.
    inq->LoadPricingSettings(21);
    EXPECT_EQ(inq->GetForeignRate(), 225);
    EXPECT_EQ(inq->GetDomesticRate(), 475);
}

// The local byte order holds for one record. After it the window goes back to the host's order, so
// the broadcasts that follow are converted without another SetContract.
TEST_F(MarketInquiryTest, ALocalRecordIsReadAsItStandsAndTheNextIsConverted) {
    FoFigures f;
    std::vector<uint8_t> local = FoRecord(f);
    // The PC's order, as the task builds it.
    for (size_t at : {44, 46, 58}) std::swap(local[at], local[at + 1]);
    for (size_t at = 40; at <= 140; at += 4) {
        // The words at 44 and 56 contain the 16-bit fields swapped above, and 56 also the sign
        // character, so they must not be turned round as a whole. FoRecord writes nothing at 92
        // and 104.
        if (at == 44 || at == 56 || at == 92 || at == 104) continue;
        std::swap(local[at], local[at + 3]);
        std::swap(local[at + 1], local[at + 2]);
    }
    Show(Contract(), local, 0);
    EXPECT_EQ(V(2, 11), "83.6000");
    EXPECT_EQ(V(3, 11), "1250");
    // Back at 1 after a single record, though the contract was set with 0.
    EXPECT_EQ(inq->GetByteOrderFlag(), 1);
    f.last = 835000000;
    inq->TakeRecord(FoRecord(f).data(), 144, 1);
    std::vector<uint8_t> host = FoRecord(f);
    inq->TakeRecord(host.data(), host.size(), 1);
    EXPECT_EQ(V(2, 11), "83.5000");
    // A market byte of neither form leaves the form.
    std::vector<uint8_t> other = FoRecord(FoFigures{});
    // This record has a last price of 83.6000, so the 83.5000 still on the form shows that it was
    // not taken.
    inq->TakeRecord(other.data(), other.size(), 2);
    EXPECT_EQ(V(2, 11), "83.5000");
}

// The securities record is laid out differently and is shorter: its last field starts at 106,
// which gives 110 bytes. The same grid is used, with the first two rows left blank.
TEST_F(MarketInquiryTest, TheSecuritiesFormAndItsCaption) {
    std::vector<uint8_t> m(110, 0);
    uint8_t* p = m.data();
    wire::PutBe16(p + 44, 3);
    wire::PutBe32(p + 46, 4200);
    wire::PutBe32(p + 50, 15000000);  // the currency scaling: 1.5000
    p[54] = '-';
    // The percentage change comes ready from the host in hundredths, so 250 is shown as 2.50.
    wire::PutBe16(p + 56, 250);
    wire::PutBe32(p + 82, 20000000);
    wire::PutBe32(p + 86, 10000000);
    wire::PutBe32(p + 92, 14900000);
    wire::PutBe32(p + 96, 10);
    wire::PutBe32(p + 102, 15100000);
    wire::PutBe32(p + 106, 1000000000);
    Show(Contract(kEquity, "UNDIRD", "INFY"), m, 1, 0);
    EXPECT_EQ(V(0, 0), "");
    EXPECT_EQ(V(1, 1), "");
    EXPECT_EQ(V(2, 0), "INST.");
    EXPECT_EQ(V(2, 1), "UNDIRD");
    EXPECT_EQ(V(2, 5), "INFY");
    EXPECT_EQ(V(2, 7), "");  // series "XX"
    EXPECT_EQ(V(3, 1), "S");
    EXPECT_EQ(V(4, 7), "1.5000");
    EXPECT_EQ(V(4, 9), "-");
    EXPECT_EQ(V(4, 11), "2.50");
    EXPECT_EQ(V(5, 1), "4200");
    EXPECT_EQ(V(5, 3), "2.0000");
    EXPECT_EQ(V(6, 3), "10");
    // A quantity of 1000000000 does not fit the cell, so stars are shown in place of a number with
    // digits missing.
    EXPECT_EQ(V(6, 9), "***");
    EXPECT_EQ(inq->GetTips()[0].text, "Instrument");
}

// Covers what surrounds the figures: the menu, the printed lines and the stored settings.
TEST_F(MarketInquiryTest, MenuReportSettingsAndKind) {
    Show(Contract(), FoRecord(FoFigures{}));
    auto items = inq->MenuItems();
    ASSERT_EQ(items.size(), 7u);
    EXPECT_EQ(items[0].second, "System Config&uration");
    EXPECT_EQ(items[6].second, "Hide &Caption");
    EXPECT_EQ(items[6].first, CMktInq::kCmdCaption);
    // In this caption mode the menu is two items shorter.
    inq->GetFrame()->GetState().caption_mode = 2;
    EXPECT_EQ(inq->MenuItems().size(), 5u);
    auto* pv = new CPrintView;
    ASSERT_TRUE(pv->CreatePrintWindow(main));
    // The report goes to the print view the session points to. A view made here lets the test read
    // the lines from it.
    session.m_pPrintView = pv;
    inq->PrintReport();
    const std::vector<std::string> lines = pv->m_lines;
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], "MARKET  INQUIRY");
    // The closing line is printed directly after the title, before the figures, and the test holds
    // it to that order.
    EXPECT_EQ(lines[1], "End of Market Inquiry");
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(lines[4].substr(0, 18), "INST.       FUTCUR");
    // Taken off the session again, so that later steps do not print to the view of this test.
    session.m_pPrintView = nullptr;
    ASSERT_EQ(inq->StoreSettings(1), 1);
    CAppRegistry registry;
    std::string text;
    ASSERT_NE(registry.GetUserValue("MKTINQ-1", text), 0);
    // The number passed to StoreSettings becomes the end of the key. Three separators stand for
    // the place, one further setting and the caption. GetUserValue returns non-zero when it finds
    // the key.
    EXPECT_EQ(std::count(text.begin(), text.end(), '|'), 3);
    EXPECT_EQ(inq->GetWindowKind(), 11001);
}

// The picture a dealer sees: a future's day with its carry cost.
TEST_F(MarketInquiryTest, PictureOfTheDerivativesForm) {
    ASSERT_EQ(db_.SetDivIrate(kFut, 0, 650, 1), 0);
    Show(Contract(), FoRecord(FoFigures{}));
    inq->SetCaptionTime();
    CWnd* frame = inq->GetParent();
    frame->UpdateWindow();
    // The window must have painted before the picture is taken. Success means that a picture was
    // made and saved, and its content is left to the eye.
    PumpPending();
    auto picture = platform::display::Compose(frame->GetSafeHwnd());
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->SavePng(testsupport::OutputPath("mkt_inquiry_fo.png")));
}

// ---- The inquiry task ------------------------------------------------------------------------------

class InquiryLink : public CWnd {
public:
    // Stands in for the connection to the host: it keeps a copy of each request and reports it as
    // taken. The copy is needed because the pooled message lasts only as long as this block.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_SEND_TO_HOST) {
            const CPooledMessage posted(wParam, lParam);
            if (posted) sent.emplace_back(posted.data(), posted.data() + posted.length());
            return 1;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<std::vector<uint8_t>> sent;
};

// Adds a recording connection for market 1, so that the tests can tell whether the task asked the
// host or used stored figures.
class MarketInquiryTaskTest : public MarketInquiryTest {
protected:
    void SetUp() override {
        MarketInquiryTest::SetUp();
        ASSERT_TRUE(link.CreateEx(0, AfxRegisterWndClass(0), "link", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr));
        // The link is registered with the test's own thread, so requests posted to it arrive when
        // PumpPending runs.
        session.SetConnectionWindow(1, &link, ::GetCurrentThreadId());
    }
    void TearDown() override {
        // The connection is cleared before its window is destroyed, so that nothing is posted to a
        // window that is gone.
        session.SetConnectionWindow(1, nullptr, 0);
        link.DestroyWindow();
        MarketInquiryTest::TearDown();
    }
    // The rates as the user types them. They are stored in hundredths: 6.5 as 650 and 0.25 as 25.
    static INQ_CRITERIA_LEG WithRates(INQ_CRITERIA_LEG c) {
        Put(c.int_text, "6.5");
        Put(c.div_text, "0.25");
        return c;
    }
    InquiryLink link;
};

// With no stored figures the task sends a request, and the result window waits for the reply. The
// typed rates are stored already at the start, before any answer.
TEST_F(MarketInquiryTaskTest, AMissingReadAsksTheHostAndKeepsTheRates) {
    CMktInqFO task;
    // Starts at -1, a value the task does not give, so 0 and 1 both show that it was written.
    int32_t fromLocal = -1;
    ASSERT_EQ(task.StartFromContract(WithRates(Contract()), &fromLocal), 1);
    PumpPending();
    EXPECT_EQ(fromLocal, 0);
    ASSERT_EQ(link.sent.size(), 1u);
    const std::vector<uint8_t>& r = link.sent[0];
    // A header of 40 bytes, the token of 4 and the book type of 2.
    ASSERT_EQ(r.size(), 46u);
    int16_t code = 0;
    // The message code in the header is in the PC's byte order, while the token and book type
    // after it are big-endian.
    std::memcpy(&code, r.data() + 10, 2);
    EXPECT_EQ(code, TC_MKT_INQUIRY_REQ);
    EXPECT_EQ(wire::GetBe32(r.data() + 40), uint32_t(kFut));
    EXPECT_EQ(wire::GetBe16(r.data() + 44), 1u);  // "N"
    ldb_divirate_info di{};
    ASSERT_EQ(db_.GetDivIrate(kFut, &di, 1), 0);
    const int32_t dividend = di.dividend_yield, interest = di.interest_rate;
    EXPECT_EQ(dividend, 25);
    EXPECT_EQ(interest, 650);
    // The reply opens the window, converted.
    std::vector<uint8_t> reply = FoRecord(FoFigures{});
    task.TakeReply(reply.data(), reply.size());
    ASSERT_EQ(task.OpenResultWindow(), 1);
    PumpPending();
    EXPECT_EQ(V(2, 11), "83.6000");
    EXPECT_NE(inq->GetCaption().find("Mkt  Inquiry  as  of  "), std::string::npos);
    // With market 1 off nothing is sent.
    session.GetMarketSession(1).m_LoggedOn.store(0);
    CMktInqFO off;
    // With the market off the start itself fails, so no task is left waiting for a reply that
    // cannot come.
    EXPECT_EQ(off.StartFromContract(WithRates(Contract()), &fromLocal), 0);
    PumpPending();
    EXPECT_EQ(link.sent.size(), 1u);
}

// Stored market figures answer the inquiry without the host. The task builds a record with the
// host's layout but in the PC's byte order, and the window must read it without converting.
TEST_F(MarketInquiryTaskTest, StoredFiguresOpenTheWindowWithoutAsking) {
    ldb_market_info m{};
    m.token = kFut;
    m.book_type = 1;
    m.volume_traded = 777;
    m.last_traded_price = 836000000;
    m.net_change_indicator = '-';
    m.close_price = 830000000;
    m.high_price = 837000000;
    // The best prices and quantities lie in the stored record as the host sent them, big-endian,
    // unlike the fields set above. The task has to turn these round and leave the others alone.
    wire::PutBe32(reinterpret_cast<uint8_t*>(&m) + 328, 835000000);  // best buy price, as stored
    wire::PutBe32(reinterpret_cast<uint8_t*>(&m) + 324, 40);
    wire::PutBe32(reinterpret_cast<uint8_t*>(&m) + 388, 836500000);
    wire::PutBe32(reinterpret_cast<uint8_t*>(&m) + 384, 60);
    ASSERT_EQ(Add(-1, REC_COM_MARKET, m), 0);
    ldb_oi_info oi{};
    oi.token = kFut;
    oi.value_8 = 1000;
    oi.open_interest = 1100;
    ASSERT_EQ(Add(-1, REC_COM_OPEN_INTEREST, oi), 0);
    ldb_hilo_info hilo{kFut, 0, 850000000, 800000000};
    ASSERT_EQ(Add(-1, REC_COM_HILO, hilo), 0);
    // Hidden first, so that the task has to deal with a window that is not on show.
    inq->GetFrame()->ShowFrame(0);
    CMktInqFO task;
    int32_t fromLocal = -1;
    ASSERT_EQ(task.StartFromContract(WithRates(Contract()), &fromLocal), 1);
    PumpPending();
    EXPECT_EQ(fromLocal, 1);
    EXPECT_TRUE(link.sent.empty());
    // 0 tells the window that the result is already in the PC's order.
    EXPECT_EQ(task.GetByteOrderFlag(), 0);
    const uint8_t* r = task.GetResult();
    ASSERT_NE(r, nullptr);
    // Copies the bytes instead of casting the pointer, so the read does not depend on how the
    // buffer is aligned.
    auto le32 = [r](size_t at) {
        int32_t v;
        std::memcpy(&v, r + at, 4);
        return v;
    };
    EXPECT_EQ(le32(40), kFut);
    EXPECT_EQ(le32(48), 777);
    EXPECT_EQ(le32(52), 836000000);
    EXPECT_EQ(r[56], '-');
    EXPECT_EQ(le32(68), 830000000);
    EXPECT_EQ(le32(76), 837000000);
    EXPECT_EQ(le32(96), 835000000);
    EXPECT_EQ(le32(100), 40);
    EXPECT_EQ(le32(108), 836500000);
    EXPECT_EQ(le32(112), 60);
    // The open interest is not part of the market record. It comes from its own record and is
    // merged in here.
    EXPECT_EQ(le32(116), 1000);
    EXPECT_EQ(le32(124), 1100);
    int16_t status = 0;
    std::memcpy(&status, r + 46, 2);
    // The stored record is given no status above, yet the result carries 2.
    EXPECT_EQ(status, 2);
    EXPECT_EQ(V(3, 1), "777");
    EXPECT_EQ(V(6, 5), "83.5000");
    EXPECT_EQ(V(6, 9), "60");
}

// Opens the database without the user part, where the typed rates would be stored.
class MarketInquiryTaskNoUserDb : public ldbtest::LdbTest {};

TEST_F(MarketInquiryTaskNoUserDb, AFailedRateStoreStartsNothing) {
    OpenCommon();
    CAppSession session;
    session.m_pDatabase = &db_;
    // The market is on, so the refusal below cannot come from a missing logon.
    session.GetMarketSession(1).m_LoggedOn.store(1);
    CMktInqFO task;
    INQ_CRITERIA_LEG c{};
    c.token = kFut;
    Put(c.book_type, "N");
    int32_t fromLocal = -1;
    // The rates are stored before anything else, so when that fails the task does not go on to
    // read or ask.
    EXPECT_EQ(task.StartFromContract(c, &fromLocal), 0);
    EXPECT_EQ(fromLocal, 0);
    // The database belongs to the fixture, so the session lets go of it before it ends.
    session.m_pDatabase = nullptr;
}


// The stored text of each caption, byte for byte as today's window writes it.
TEST_F(MarketInquiryTest, TheStoredTextOfEachCaption) {
    struct Case {
        const char* caption;
        const char* text;
    };
    // The text starts with left, top, right and bottom: 1030 - 6 = 1024 and 384 - 214 = 170, the
    // size the window was opened with. An empty caption leaves its field empty but keeps the
    // separators, so the number of fields stays the same.
    const Case cases[] = {{"Market Inquiry", "6,214,1030,384|1|Market Inquiry|"}, {"", "6,214,1030,384|1||"}};
    for (const Case& c : cases) {
        inq->GetFrame()->SetWindowText(c.caption);
        ASSERT_EQ(inq->StoreSettings(4), 1);
        std::string text;
        ASSERT_NE(CAppRegistry().GetUserValue("MKTINQ-4", text), 0);
        EXPECT_EQ(text, c.text) << c.caption;
    }
}

}  // namespace
