/*
 * Checks what a session prepares for its windows: fonts, contract colours, hidden lookup lists,
 * the default account and the text tables. The fixture connects the session to a fake contract
 * database, a fake instrument reader and the real database host, so a rebuild runs from the fake's
 * data through the host into the combo boxes. The fakes report a missing record as -2, and tests
 * change their public fields to choose the answers. Rebuilding needs the common database flag, and
 * market data counts only for logged-on markets.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "app/CAppSession.h"
#include "app/SessionLdbHost.h"
#include "localdb/CRDMDB.h"
#include "localdb/LdbHost.h"
#include "platform/controls/Controls.h"
#include "platform/framework/CWnd.h"
#include "platform/framework/StdCtrls.h"
#include "platform/gfx/GdiObjects.h"
#include "platform/sys/StringTable.h"
#include "platform/window/MessageBox.h"
#include "runtime/CUtility.h"
#include "runtime/RuntimeDbReader.h"

namespace {

// Instrument numbers by name; every other read finds nothing.
class InstrumentReader : public CRuntimeDbReader {
public:
    // An instrument missing here is reported as unknown, which a test uses to reach the neutral
    // colour.
    std::map<std::string, int16_t> numbers;
    int GetInstrumentInfo(const char* name, ldb_instrument_info* out) override {
        const auto it = numbers.find(name);
        if (it == numbers.end()) return -2;
        // Only the number is filled in; the rest of the record stays as the caller passed it.
        out->instrument_id = it->second;
        return 0;
    }
    int GetFirstSecurity(std::vector<ldb_security_info>&) override { return -2; }
    int GetIRFDataFromAssetInfo(std::vector<ldb_asset_info>&) override { return -2; }
    int LDBReadContract(const CONTRACT_DESC&, ldb_security_info*) override { return -2; }
    int GetSecurityInfoByToken(int32_t, ldb_security_info*) override { return -2; }
    int GetAssetInfoFromDB(int32_t, ldb_asset_info*) override { return -2; }
    int GetIndexValue(int32_t, ldb_index_info*) override { return -2; }
    int GetMarketInfoByToken(int32_t, int32_t, ldb_market_info*) override { return -2; }
    int GetMarketInfoByMarket(int32_t, int32_t*) override { return -2; }
    int GetWatchRecord(int32_t, int16_t, int32_t, ldb_watch_record*, int16_t) override { return -2; }
    int GetMBPInfoFO(int32_t, int32_t, MBP_INFO_FO*) override { return -2; }
    int GetSpdMktInfo(int32_t, int32_t, ldb_spmkt_info*) override { return -2; }
    int ReadStoredOrder(const ORDER_INDEX_B_KEY&, ldb_order_info&) override { return -2; }
    int ReadStoredAuctionOrder(const ORDER_INDEX_B_KEY&, ldb_auction_order_info&) override { return -2; }
};

// The reads the lookup lists and the default-account check make.
class LookupDb : public CRDMDB {
public:
    bool contractsReadable = true;
    // Symbols under and over the instrument limit given to the load. They end up in the lists that
    // GetSymbolList returns for false and true.
    std::map<std::string, std::string> below, above;
    std::vector<int32_t> expiries;
    std::map<int, std::vector<std::string>> descriptors;  // by market
    std::vector<std::string> clients;
    std::vector<std::pair<std::string, int>> stored;  // account, market

    int LoadSymbolMapsAndExpiries(std::map<std::string, std::string>& b, std::map<std::string, std::string>& a,
                                  int32_t limit) override {
        // Any limit other than 1001 fails like an unreadable database, so a rebuild that passes
        // another limit fails its test.
        if (!contractsReadable || limit != 1001) return -2;
        b = below;
        a = above;
        // The expiries do not go back through the parameters: they reach the session through the
        // installed host, so the host must be set before a rebuild.
        localdb::Host().SetExpiries(expiries);
        localdb::Host().FillSymbolLists({}, expiries);
        return 0;
    }
    int GetAllSDNames(std::vector<ldb_shortdescriptor_info>& out, int16_t market) override {
        const auto it = descriptors.find(market);
        // A market without an entry answers -2, while one with an empty vector would answer 0 and
        // add nothing.
        if (it == descriptors.end()) return -2;
        for (const std::string& name : it->second) {
            ldb_shortdescriptor_info r{};
            // The record is zeroed first, so a shorter name ends in zero bytes. A name as long as
            // the field fills it without a terminator.
            std::memcpy(r.descriptor, name.data(), std::min(name.size(), sizeof r.descriptor));
            out.push_back(r);
        }
        return 0;
    }
    int IsClientPresent(const char* account, const char* broker) override {
        // Accounts are held as "account/broker", so the same account under another broker is not
        // found. Finding it is reported as -5, not 0; a caller that took every negative result as
        // absent would reset valid accounts.
        for (const std::string& c : clients)
            if (c == std::string(account) + "/" + broker) return -5;
        return -2;
    }
    int AddOrdDefault(const ldb_ord_default_info& record, int16_t market) override {
        // Keeps what would have been written, so a test can tell a changed record from one that
        // was also stored.
        stored.emplace_back(std::string(record.account_number), market);
        return 0;
    }
    int HasXXSeriesContract(const char* symbol) override { return std::string(symbol) == "USDINR" ? 1 : 0; }
};

std::vector<std::string> Items(CComboBox* list) {
    std::vector<std::string> out;
    // A list that was never created reads as empty here. Where the difference matters, the tests
    // compare the pointer itself.
    if (!list) return out;
    for (int i = 0; i < list->GetCount(); ++i) {
        std::string text;
        list->GetLBText(i, text);
        out.push_back(text);
    }
    return out;
}

int32_t ExchDate(int16_t year, int16_t month, int16_t day) {
    int16_t parts[3] = {year, month, day};
    // Expiries carry the time 14:30, as contract expiries do in these tests; the colour map must
    // therefore match date and time together with the value asked for.
    int16_t time[4] = {14, 30, 0, 0};
    return CUtility::DateTimeTextToExchTime(parts, nullptr, time, nullptr);
}

class SessionResources : public ::testing::Test {
protected:
    void SetUp() override {
        platform::controls::RegisterControls();
        platform::MessageBoxService::Instance().Clear();
        main.CreateEx(0, AfxRegisterWndClass(0), "main", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                      nullptr);
        // The lookup lists become children of this window, so it has to exist before a rebuild.
        session.SetMainFrame(&main);
        session.m_pDatabase = &db;
        session.GetUtility().SetDbReader(&reader);
        localdb::SetHost(&host);
    }
    void TearDown() override {
        // Host, reader and database are destroyed before the session, because members go in
        // reverse order of declaration. The pointers to them are withdrawn here so that the
        // session's destructor finds none of them.
        localdb::SetHost(nullptr);
        session.m_pDatabase = nullptr;
        session.GetUtility().SetDbReader(nullptr);
        session.SetMainFrame(nullptr);
        main.DestroyWindow();
    }
    // Sets the member number as well, since it is the broker under which the default-account check
    // looks up a client.
    void LogOn(int market) {
        session.GetMarketSession(market).m_LoggedOn.store(1);
        std::strcpy(session.GetMarketSession(market).m_MemberId, "M0042");
    }

    // Declared first and so destroyed last; the members below are lent to it by pointer.
    CAppSession session;
    CWnd main;
    LookupDb db;
    InstrumentReader reader;
    CSessionLdbHost host;
};

TEST_F(SessionResources, FontsOfTheTableAndTheUserFont) {
    struct Row {
        int slot;
        LONG height, width, weight;
        BYTE italic, pitchAndFamily;
        const char* face;
    };
    const Row rows[] = {
        {0, 16, 0, 800, 0, FF_ROMAN, "Times New Roman"},
        {7, 36, 22, 500, 0, FF_MODERN | FIXED_PITCH, ""},
        {12, 40, 0, 800, 1, FF_ROMAN, "Times New Roman"},
        {14, 15, 7, 400, 0, FF_SWISS | FIXED_PITCH, ""},
        {16, 18, 6, 900, 0, FF_ROMAN, "MS Sans Serif"},
        // asked one pixel high: the face's smallest size, not an unreadable one
        {8, 13, 0, 400, 0, FF_MODERN | FIXED_PITCH, "MS Sans Serif"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.slot);
        // Stops the test at a missing font, since the next line reads the font through its object.
        ASSERT_NE(session.GetFont(r.slot), nullptr);
        LOGFONT lf{};
        ASSERT_GT(session.GetFontObject(r.slot)->GetLogFont(&lf), 0);
        EXPECT_EQ(lf.lfHeight, r.height);
        EXPECT_EQ(lf.lfWidth, r.width);
        EXPECT_EQ(lf.lfWeight, r.weight);
        EXPECT_EQ(lf.lfItalic, r.italic);
        EXPECT_EQ(lf.lfPitchAndFamily, r.pitchAndFamily);
        EXPECT_STREQ(lf.lfFaceName, r.face);
    }
    // Slots 15, 18 and 19 are objects without a font until the user font is made.
    for (int slot : {15, 18, 19}) {
        // The object exists before its font does, so a window may hold the pointer early but has
        // to expect a null font handle.
        EXPECT_NE(session.GetFontObject(slot), nullptr) << slot;
        EXPECT_EQ(session.GetFont(slot), nullptr) << slot;
    }
    // Valid slots run from 0 to 19; a number on either side gives null and no access outside the
    // table.
    EXPECT_EQ(session.GetFontObject(20), nullptr);
    EXPECT_EQ(session.GetFontObject(-1), nullptr);

    session.m_FontName = "Arial";
    session.m_FontSize = 17;
    // Name and size are read at the time of this call, so they have to be set before it. The size
    // is used as the height: 17 gives lfHeight 17.
    session.CreateUserFont();
    LOGFONT lf{};
    ASSERT_GT(session.GetFontObject(15)->GetLogFont(&lf), 0);
    EXPECT_EQ(lf.lfHeight, 17);
    EXPECT_EQ(lf.lfWeight, 500);
    EXPECT_EQ(lf.lfPitchAndFamily, FF_DECORATIVE);
    EXPECT_STREQ(lf.lfFaceName, "Arial");
}

TEST_F(SessionResources, ContractColoursFollowTheThreeNearestExpiries) {
    // The numbers are chosen around the limit of 201: 1500 and 250 lie above it, 150 below.
    reader.numbers = {{"OPTCUR", 1500}, {"FUTCUR", 250}, {"IDX", 150}};
    const int32_t jan = ExchDate(2027, 1, 20), feb = ExchDate(2027, 2, 17), mar = ExchDate(2027, 3, 24),
                  apr = ExchDate(2027, 4, 28);
    // Unsorted and repeated: one key per date, ranked by date.
    session.BuildExpiryColourMap({apr, feb, jan, mar, feb});
    struct Case {
        int32_t expiry;
        const char* instrument;
        const char* optionType;
        COLORREF colour;
    };
    const Case cases[] = {
        {feb, "OPTCUR", "PE", 0xDAC1CC},  // triplet 1, third colour
        {jan, "OPTCUR", "CE", 0xDDCD93},  // triplet 0, second colour
        {mar, "FUTCUR", "", 0xDAEAFD},    // a future of triplet 2: first colour
        {apr, "FUTCUR", "", 0xC3D9DD},    // the fourth expiry is neutral
        {feb, "OPTCUR", "XX", 0xC3D9DD},  // neither call nor put
        {jan, "IDX", "CE", 0xC3D9DD},     // instrument number below 201
        {jan, "NONE", "CE", 0xC3D9DD},    // unknown instrument
        {ExchDate(2027, 5, 26), "FUTCUR", "", 0xC3D9DD},  // an expiry not in the map
    };
    for (const Case& c : cases)
        EXPECT_EQ(session.GetContractColour(c.expiry, c.instrument, c.optionType), c.colour)
            << c.instrument << " " << c.optionType << " " << c.expiry;
}

TEST_F(SessionResources, RebuildBeforeTheCommonDatabaseOpensChangesNothing) {
    // The common database flag has not been set, so the rebuild stops before it creates a list or
    // shows a message, even though a database pointer is present.
    EXPECT_EQ(session.RebuildLookupLists(), 0);
    EXPECT_EQ(session.GetSymbolList(false), nullptr);
    EXPECT_EQ(session.GetSymbolList(true), nullptr);
    EXPECT_EQ(session.GetShortDescriptorList(), nullptr);
    EXPECT_EQ(platform::MessageBoxService::Instance().Count(), 0u);
}

TEST_F(SessionResources, RebuildFillsTheListsFromTheDatabases) {
    db.below = {{"GOLD", "GOLD"}, {"BANK", "BANK"}};
    db.above = {{"USDINR", "USDINR"}, {"EURINR", "EURINR"}};
    int32_t today = 0;
    ASSERT_EQ(session.GetUtility().GetTodayExchTime(today), 1);
    // 52200 seconds are 14 hours 30 minutes, the expiry time of day. One date lies 30 days back
    // and the other 40 days ahead, far enough from today for the time of day not to matter.
    const int32_t past = today - 30 * 86400 + 52200, later = today + 40 * 86400 + 52200;
    db.expiries = {past, later};
    db.descriptors = {{0, {"CMDESC"}}, {1, {"ZETA", "ALPHA"}}};
    LogOn(1);  // CD only: market 0's descriptors stay out
    // Without this flag the rebuild would return 0 at once, as in the test before.
    session.SetCommonDbFlag(0, 1);

    ASSERT_EQ(session.RebuildLookupLists(), 1);
    EXPECT_EQ(Items(session.GetSymbolList(false)), (std::vector<std::string>{"BANK", "GOLD"}));
    EXPECT_EQ(Items(session.GetSymbolList(true)), (std::vector<std::string>{"EURINR", "USDINR"}));
    // The fake hands the names over as ZETA, ALPHA, so the order seen here comes from the list.
    EXPECT_EQ(Items(session.GetShortDescriptorList()), (std::vector<std::string>{"ALPHA", "ZETA"}));
    char pastText[16] = {}, laterText[16] = {};
    session.GetUtility().ExchTimeToDateText(past, pastText);
    session.GetUtility().ExchTimeToDateText(later, laterText);
    EXPECT_EQ(Items(session.GetExpiryList(false)), (std::vector<std::string>{pastText, laterText}));
    // The list for true leaves out expiries already past; the one for false keeps them.
    EXPECT_EQ(Items(session.GetExpiryList(true)), (std::vector<std::string>{laterText}));
    ASSERT_EQ(session.GetExpiryDates().size(), 2u);
    EXPECT_LT(session.GetExpiryDates()[0], session.GetExpiryDates()[1]);
    // The lists are hidden children of the main frame, id 222.
    CComboBox* a = session.GetSymbolList(false);
    EXPECT_EQ(::GetParent(a->GetSafeHwnd()), main.GetSafeHwnd());
    EXPECT_EQ(::GetDlgCtrlID(a->GetSafeHwnd()), 222);
    EXPECT_FALSE(::IsWindowVisible(a->GetSafeHwnd()));

    // The database keeps the descriptor list current; a name is there once.
    host.PickListAdd("BETA");
    host.PickListAdd("BETA");
    host.PickListRemove("ZETA");
    // Two additions of BETA give one entry, and the removal takes ZETA out without a rebuild.
    EXPECT_EQ(Items(session.GetShortDescriptorList()), (std::vector<std::string>{"ALPHA", "BETA"}));

    // No contracts: the box, and the symbol lists stay empty.
    db.contractsReadable = false;
    // The descriptors are still loaded when the contracts fail. They come afresh from the
    // database, so ZETA is back and the BETA added through the host is gone, although the result
    // is 0.
    EXPECT_EQ(session.RebuildLookupLists(), 0);
    EXPECT_EQ(platform::MessageBoxService::Instance().Texts(),
              (std::vector<std::string>{"No Security in LDB. Please Upload"}));
    EXPECT_TRUE(Items(session.GetSymbolList(false)).empty());
    EXPECT_TRUE(Items(session.GetSymbolList(true)).empty());
    EXPECT_EQ(Items(session.GetShortDescriptorList()), (std::vector<std::string>{"ALPHA", "ZETA"}));
}

TEST_F(SessionResources, DefaultAccountIsResetWhenItIsNoLongerValid) {
    LogOn(1);
    // The broker behind the slash must equal the member number set by LogOn, or CLI01 would count
    // as gone too.
    db.clients = {"CLI01/M0042"};
    struct Case {
        int16_t proClient;
        const char* account;
        int mode;
        const char* text;
        bool reset;
    };
    // Mode 1 asks the client master about the stored account and ignores the text. Mode 0 compares
    // the stored account with the text: CLI01 against CLI01 resets, against CLI09 does not. In
    // either mode a pro_client of 1 keeps the record.
    const Case cases[] = {
        {2, "CLI01", 1, "", false},      // still in the client master for the broker
        {2, "CLI02", 1, "", true},       // gone from the client master
        {1, "CLI02", 1, "", false},      // the flag field 1 keeps the record as it is
        {2, "CLI01", 0, "CLI01", true},  // the client being changed
        {2, "CLI01", 0, "CLI09", false},
        {1, "CLI01", 0, "CLI01", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.account) + " mode " + std::to_string(c.mode));
        db.stored.clear();
        // A reference into the session's own record, so the check after the call sees what the
        // reset wrote there.
        ldb_ord_default_info& r = session.GetOrderDefaultHolder().GetOrderDefault(1);
        r = ldb_ord_default_info{};
        r.pro_client = c.proClient;
        std::strcpy(r.account_number, c.account);
        session.ResetDefaultAccount(c.mode, c.text, 1);
        EXPECT_STREQ(r.account_number, c.reset ? "ACCOUNT" : c.account);
        // A reset is written to the database once, for the market passed in; a record that is kept
        // must cause no write at all.
        EXPECT_EQ(db.stored, c.reset ? (std::vector<std::pair<std::string, int>>{{"ACCOUNT", 1}})
                                     : (std::vector<std::pair<std::string, int>>{}));
    }
}

TEST_F(SessionResources, SymbolsKnownAndTextTables) {
    // No list has been built in this test, so the answer cannot come from the symbol lists; the
    // fake database knows USDINR alone.
    EXPECT_EQ(session.IsSymbolKnown("USDINR"), 1);
    EXPECT_EQ(session.IsSymbolKnown("XYZ"), 0);
    auto texts = [](ShellTextTable t) {
        std::vector<std::string> out;
        // The tables hold string ids, not texts. Resolving them here checks the order of the ids
        // and the string resources together.
        for (UINT id : CAppSession::GetTextTable(t)) out.push_back(platform::StringText(id));
        return out;
    };
    EXPECT_EQ(texts(ShellTextTable::kBookTypeNames),
              (std::vector<std::string>{"Regular Lot", "Special Terms", "Odd Lot", "Retail Debt", "Auction",
                                        "Negotiated", "Stop Loss"}));
    // Nine short names stand against seven long ones, and the order differs from position 5 on, so
    // an index into one table must not be used for the other.
    EXPECT_EQ(texts(ShellTextTable::kBookTypeShortNames),
              (std::vector<std::string>{"RL", "ST", "OL", "RD", "AU", "SL", "NT", "MT", "ALL"}));
    EXPECT_EQ(texts(ShellTextTable::kOrderValidity),
              (std::vector<std::string>{"DAY", "IOC", "GTDT", "GTD", "GTC", "BOC"}));
    EXPECT_EQ(texts(ShellTextTable::kCoverUncover), (std::vector<std::string>{"U", "V", "A"}));
}

}  // namespace
