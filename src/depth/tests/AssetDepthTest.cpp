// The asset market by price window: the stored snapshot of the selected
// asset, the asset depth broadcast, the depth rows and their change colours,
// commands and the menu, keys, the saved state and the report texts; and the
// relay's hand-over of the aggregate and asset broadcasts.
#include "DepthFixture.h"

#include "common/CtrlNotify.h"
#include "depth/COTCMBP.h"
#include "depth/DepthReport.h"
#include "localdb/records/ContractRecords.h"
#include "marketwatch/CInqDBHandler.h"
#include "marketwatch/CUIHelperThdHdlr.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/sys/Paths.h"
#include "platform/display/Clipboard.h"
#include "platform/display/Keys.h"
#include "platform/framework/CWnd.h"
#include "printing/CPrintView.h"
#include "test-support/GoldenText.h"
#include "test-support/TempFolder.h"
#include "runtime/FeatureLinks.h"

namespace {

using namespace depthtest;
using AG = COTCMBP::Grid;

// Differs from kAsset, the underlying asset the base fixture stores, so the tests have two known
// assets to tell apart.
constexpr int32_t kSpot = 70;  // an asset with its own outside market

// A visible market watch whose selected row is an asset.
class AssetWatch : public CWnd, public CMarketWatchRows {
public:
    // Any token but 0 counts as an asset row, even a contract's token, so a test can offer the
    // window a token that is no asset.
    int GetSelectedRowType() override { return token ? 6 : 0; }
    int GetSelectedContract(CONTRACT_SELECTION&) override { return 0; }
    // The token goes out both ways, through the pointer when there is one and as the result.
    int32_t GetSelectedRowRecord(int32_t* t) override {
        if (t) *t = token;
        return token;
    }
    void GetSelectedSpreadPrice(std::string&, int) override {}
    void GetSelectedCrossPrice(std::string&, int) override {}
    int GetWatchNumber() override { return 1; }
    int32_t token = 0;
};

// The order of the fields is the order of the braces in the tests: orders, price, yield, quantity.
// Prices and yields are in units of 1/10,000,000, so 65000000 is shown as 6.5000.
struct Side {
    int32_t orders, price, yield;
    int64_t qty;
};

// A 7214 of market 1 as the relay posts it (header in the PC's order, body big-endian).
std::vector<uint8_t> Bcast7214(int32_t token, const std::vector<Side>& buy, const std::vector<Side>& sell) {
    // The five buy levels fill 54 to 153 and the five sell levels 154 to 253, at 20 bytes each;
    // the last 8 bytes stay 0. Levels not given also stay 0, which the window takes as empty.
    std::vector<uint8_t> m(262, 0);
    PutHeader(m, TC_BCAST_ASSET_MBP);
    wire::PutBe32(m.data() + 40, uint32_t(token));
    auto put = [&](size_t at, const Side& s) {
        wire::PutBe32(m.data() + at, uint32_t(s.orders));
        wire::PutBe32(m.data() + at + 4, uint32_t(s.price));
        wire::PutBe32(m.data() + at + 8, uint32_t(s.yield));
        // The quantity travels as two 32-bit halves, the high one first: 4294967396 is sent as 1
        // and 100.
        wire::PutBe32(m.data() + at + 12, uint32_t(uint64_t(s.qty) >> 32));
        wire::PutBe32(m.data() + at + 16, uint32_t(s.qty));
    };
    // At most five levels a side: a sixth buy level would be written over the first sell level.
    for (size_t i = 0; i < buy.size(); ++i) put(54 + 20 * i, buy[i]);
    // A sixth sell level would end at 274, past the end of the 262 bytes.
    for (size_t i = 0; i < sell.size(); ++i) put(154 + 20 * i, sell[i]);
    return m;
}

// Adds an asset, a market watch and an asset window to the base bench. The base's own market by
// price window is open as well, in another registry kind.
class AssetDepthTest : public DepthTest {
protected:
    // The base goes first, because the database, the session and the main frame used here come
    // from it.
    void SetUp() override {
        DepthTest::SetUp();
        ldb_asset_info spot{};
        spot.asset_token = kSpot;
        spot.price_precision = 4;
        // Copies just the ten letters; any bytes after them are already 0 from the braces above.
        std::memcpy(spot.asset_name, "USDINRSPOT", 10);
        ASSERT_EQ(Add(-1, REC_COM_ASSET, spot), 0);
        ASSERT_TRUE(watch.CreateEx(0, "STATIC", "Watch", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 20), main, 904));
        // The asset window gets its asset from the selected row of the registered watch, so the
        // entry must be there before a test calls Show.
        session.SetRegistryEntry(kKindMarketWatch, 0, &watch, ::GetCurrentThreadId());
        asset = OpenAsset();
        ASSERT_NE(asset, nullptr);
    }
    // The registry entries go before the windows they point to. The watch is a member of this
    // class and is destroyed before the session, so the session must not keep its address. The
    // asset window itself goes with the main frame in the base's TearDown.
    void TearDown() override {
        session.ClearRegistryEntry(kKindOTCMBP, 0);
        session.ClearRegistryEntry(kKindMarketWatch, 0);
        watch.DestroyWindow();
        session.m_pPrintView = nullptr;
        DepthTest::TearDown();
    }
    // Makes the view through its frame: the frame creates the class named in the creation record,
    // and the view is then fetched from the frame. Returns null when either step fails, which
    // SetUp checks.
    COTCMBP* OpenAsset() {
        auto* info = new WND_CREATE_INFO{};
        const CRect rect(0, 200, 712, 355);
        info->cs.x = rect.left;
        info->cs.y = rect.top;
        info->cs.cx = rect.Width();
        info->cs.cy = rect.Height();
        info->cs.style = static_cast<LONG>(WS_CHILD | WS_OVERLAPPEDWINDOW);
        info->view_class = RUNTIME_CLASS(COTCMBP);
        info->kind = kKindOTCMBP;
        auto* f = new CMDIChild;
        f->SetCreateInfo(info);
        if (!f->Create(nullptr, "Asset Market By Price", WS_CHILD | WS_OVERLAPPEDWINDOW | WS_VISIBLE, rect, main))
            return nullptr;
        auto* w = dynamic_cast<COTCMBP*>(f->GetView());
        if (!w) return nullptr;
        // Registered before it is shown, as slot 0, the slot that Show and TearDown use.
        session.SetRegistryEntry(kKindOTCMBP, 0, w, ::GetCurrentThreadId());
        f->ShowWindow(SW_SHOW);
        w->ShowWindow(SW_SHOW);
        PumpPending();
        return w;
    }
    // The main frame's F6 on an asset row: the free flag, then the view request.
    int Show(int32_t token) {
        // The watch row must be set before ShowView asks for it. The free flag is set anew for
        // each call, so a test of a window that is not free has to call ShowView itself.
        watch.token = token;
        session.SetRegistryFreeFlag(kKindOTCMBP, 0, 1);
        const int r = asset->ShowView(0, 0);
        PumpPending();
        return r;
    }
    // Calls the handler directly, without the message queue, so its answer can be checked: 1 for a
    // message applied, 0 for one passed over.
    int Take(const std::vector<uint8_t>& m, int market = 1) { return asset->TakeHostData(m.data(), m.size(), market); }
    std::string A(AG g, int r, int c) const { return asset->GetGrid(g)->GetCellText(r, c); }
    // Finds which palette entry a cell uses. Two entries can hold the same colour, so the colour
    // alone would not tell; each entry therefore gets a marker colour for the length of the look.
    // A cell drawn from entry 2 then reports the background RGB(2, 2, 2).
    int AEntry(AG g, int row, int col, bool text = false) const {
        CGridCtrl& grid = *asset->GetGrid(g);
        COLORREF t[4], b[4];
        for (int e = 0; e < 4; ++e) {
            grid.GetPaletteEntry(e, t[e], b[e]);
            grid.SetPaletteEntry(RGB(1, 1, BYTE(e)), RGB(2, 2, BYTE(e)), e);
        }
        const COLORREF c = text ? grid.GetCellTextColour(row, col) : grid.GetCellBackColour(row, col);
        // The real colours go back before the search, so no return path can leave the markers in
        // the grid.
        for (int e = 0; e < 4; ++e) grid.SetPaletteEntry(t[e], b[e], e);
        for (int e = 0; e < 4; ++e)
            if (c == (text ? RGB(1, 1, BYTE(e)) : RGB(2, 2, BYTE(e)))) return e;
        // The cell's colour comes from none of the four entries.
        return -1;
    }

    AssetWatch watch;
    COTCMBP* asset = nullptr;
};

TEST_F(AssetDepthTest, AStored7214IsTheSnapshotShownWithTheWindow) {
    // The message is stored before the window is asked to show the asset, and no broadcast is
    // taken in this test, so the cells can only come from the store.
    CInqDBHandler store;
    auto m = Bcast7214(kSpot, {{3, 65000000, 71234567, 1500000}, {1, 64900000, 71300000, 4294967396LL}},
                       {{2, 65100000, 71100000, 2000000}});
    ASSERT_EQ(store.Store7214(m.data(), m.size()), 1);
    ASSERT_EQ(Show(kSpot), 1);
    EXPECT_EQ(asset->GetAssetToken(), kSpot);
    EXPECT_EQ(asset->GetContractKeys().token.load(), kSpot);
    EXPECT_EQ(A(AG::kBuy, 0, 0), "3");
    EXPECT_EQ(A(AG::kBuy, 0, 1), "  1500000");
    EXPECT_EQ(A(AG::kBuy, 0, 2), "6.5000");
    // Rounded to four places: 71234567 stands for 7.1234567.
    EXPECT_EQ(A(AG::kBuy, 0, 3), "7.1235");
    // The low half alone would be 100, which fits the column, so the stars prove that the high
    // half counts too.
    EXPECT_EQ(A(AG::kBuy, 1, 1), "***");  // 4,294,967,396 units: both halves read
    // The sell grid mirrors the buy grid: yield, price, quantity, orders.
    EXPECT_EQ(A(AG::kSell, 0, 0), "7.1100");
    EXPECT_EQ(A(AG::kSell, 0, 1), "6.5100");
    EXPECT_EQ(A(AG::kSell, 0, 3), "2");
    EXPECT_EQ(A(AG::kSell, 1, 1), "");
    EXPECT_EQ(A(AG::kTitle, 0, 1), "ASSET NAME:   USDINRSPOT");
    // Compares only the start of the text, because the time after it changes from run to run.
    EXPECT_EQ(A(AG::kTitle, 0, 0).rfind("Asset MBP as of ", 0), 0u);
    int16_t code;
    // The kept snapshot carries the inquiry reply's code, not the broadcast's code it was stored
    // with.
    std::memcpy(&code, asset->Snapshot() + 10, 2);
    EXPECT_EQ(code, TC_MBP_INQUIRY_REPLY);
}

TEST_F(AssetDepthTest, WithoutAnAssetRowOrAFreeWindow) {
    EXPECT_EQ(Show(0), 0);
    // No asset is -1 here, not the 0 that the watch returned.
    EXPECT_EQ(asset->GetAssetToken(), -1);
    EXPECT_EQ(A(AG::kTitle, 0, 1), " ");
    // The watch stub reports an asset row for this token as well, so the row type cannot be what
    // refuses it.
    EXPECT_EQ(Show(kFut), 0);  // a contract's token is no asset
    watch.token = kSpot;
    session.SetRegistryFreeFlag(kKindOTCMBP, 0, 0);
    EXPECT_EQ(asset->ShowView(0, 0), 1);  // no free window
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back(), "Can not display more tasks");
    // The title already names the asset, although the window was refused.
    EXPECT_EQ(A(AG::kTitle, 0, 1), "ASSET NAME:   USDINRSPOT");
}

TEST_F(AssetDepthTest, BroadcastsForTheAssetOnly) {
    ASSERT_EQ(Show(kSpot), 1);
    EXPECT_EQ(A(AG::kBuy, 0, 2), "");  // no stored snapshot: blank
    EXPECT_EQ(Take(Bcast7214(kSpot + 1, {{1, 65000000, 1, 10}}, {})), 0);
    EXPECT_EQ(Take(Bcast7214(kSpot, {{1, 65000000, 1, 10}}, {}), 0), 0);  // market 0
    EXPECT_EQ(A(AG::kBuy, 0, 2), "");
    // Nine digits still fit the quantity column, against the ten digits that became stars in the
    // stored snapshot test. An offer price of -1 stands for "ATO".
    ASSERT_EQ(Take(Bcast7214(kSpot, {{1, 65000000, 0, 999999999}, {2, 64900000, 0, 10}}, {{1, -1, 0, 5}})), 1);
    EXPECT_EQ(A(AG::kBuy, 0, 1), "999999999");
    EXPECT_EQ(A(AG::kBuy, 0, 3), "0.0000");  // a yield of 0 is shown
    EXPECT_EQ(A(AG::kSell, 0, 1), "ATO");
    EXPECT_EQ(AEntry(AG::kSell, 0, 1), 3);
    EXPECT_EQ(AEntry(AG::kSell, 0, 1, true), 0);  // an "ATO" offer marks its background only
    // Better and worse prices, and the ATO level comparing against 0.
    ASSERT_EQ(Take(Bcast7214(kSpot, {{1, 65100000, 0, 10}, {2, 64800000, 0, 10}}, {{1, 65200000, 0, 5}})), 1);
    // Against the message before, the first bid rose from 6.5000 to 6.5100, which is entry 2
    // (better); the second fell from 6.4900 to 6.4800, which is entry 1 (worse).
    EXPECT_EQ(AEntry(AG::kBuy, 0, 2), 2);
    EXPECT_EQ(AEntry(AG::kBuy, 1, 2), 1);
    // The level before was "ATO", so there is no earlier price to compare with and the plain entry
    // 0 is used.
    EXPECT_EQ(AEntry(AG::kSell, 0, 1), 0);
    ASSERT_EQ(Take(Bcast7214(kSpot, {{1, 65100000, 0, 10}}, {{1, 65300000, 0, 5}})), 1);
    EXPECT_EQ(AEntry(AG::kSell, 0, 1), 1);  // a dearer offer is worse
    EXPECT_EQ(A(AG::kBuy, 1, 2), "");       // blanked from the filled count down
    // A message with an error code is shown and not applied.
    auto bad = Bcast7214(kSpot, {{9, 1, 0, 1}}, {});
    // Only the error field changes; token and market still match, so the error alone keeps the 9
    // orders out of the grid.
    PutHeader(bad, TC_BCAST_ASSET_MBP, 16000);
    EXPECT_EQ(Take(bad), 0);
    EXPECT_EQ(A(AG::kBuy, 0, 0), "1");
    // After Esc nothing more for the asset.
    asset->OnEscape();
    EXPECT_EQ(asset->GetAssetToken(), -1);
    EXPECT_EQ(Take(Bcast7214(kSpot, {{4, 65000000, 0, 10}}, {})), 0);
}

TEST_F(AssetDepthTest, ASnapshotOfAnotherAssetIsStale) {
    ASSERT_EQ(Show(kSpot), 1);
    // Starts from the window's own snapshot, so header and length are right and the token and one
    // level are the only changes.
    std::vector<uint8_t> snapshot(asset->Snapshot(), asset->Snapshot() + 262);
    const int32_t other = kAsset;
    std::memcpy(snapshot.data() + 40, &other, 4);  // the snapshot's token is in the PC's order
    // The levels stay big-endian even though the token is not, so the two need different writes.
    wire::PutBe32(snapshot.data() + 54, 5);
    wire::PutBe32(snapshot.data() + 58, 65000000);
    EXPECT_EQ(asset->ApplySnapshot(snapshot.data(), snapshot.size()), 0);
    EXPECT_EQ(A(AG::kBuy, 0, 0), "");  // as the shown asset's empty snapshot left it
    // The same bytes with the shown asset's token are accepted, which proves that the token was
    // the reason for the refusal.
    std::memcpy(snapshot.data() + 40, &kSpot, 4);
    EXPECT_EQ(asset->ApplySnapshot(snapshot.data(), snapshot.size()), 1);
    EXPECT_EQ(A(AG::kBuy, 0, 0), "5");
}

TEST_F(AssetDepthTest, AnEmptyLevelBetweenFilledOnesKeepsItsTexts) {
    ASSERT_EQ(Show(kSpot), 1);
    ASSERT_EQ(Take(Bcast7214(kSpot, {{1, 65000000, 0, 10}, {1, 64900000, 0, 10}, {1, 64800000, 0, 10}}, {})), 1);
    // The middle level is now all 0, so two levels count as filled while the last of them sits in
    // row 2.
    ASSERT_EQ(Take(Bcast7214(kSpot, {{1, 65000000, 0, 10}, {0, 0, 0, 0}, {1, 64700000, 0, 10}}, {})), 1);
    EXPECT_EQ(A(AG::kBuy, 1, 2), "6.4900");  // row 1 keeps its texts
    // The kept text loses its change colour: the cell is back on the plain entry.
    EXPECT_EQ(AEntry(AG::kBuy, 1, 2), 0);
    EXPECT_EQ(A(AG::kBuy, 2, 2), "6.4700");  // blanked from the filled count (2), then written
    EXPECT_EQ(A(AG::kBuy, 3, 2), "");
}

TEST_F(AssetDepthTest, CommandsMenuAndKeys) {
    ASSERT_EQ(Show(kSpot), 1);
    ASSERT_EQ(Take(Bcast7214(kSpot, {{1, 65000000, 0, 10}, {2, 64900000, 0, 10}}, {{1, 65100000, 71000000, 5}})), 1);
    // 67: both title bars off moves the rows' grids down, and back.
    const CRect before = [&] {
        CRect r;
        asset->GetGrid(AG::kBuy)->GetWindowRect(&r);
        return r;
    }();
    asset->OnMenuCommand(COTCMBP::kCmdHeader);
    CRect after;
    asset->GetGrid(AG::kBuy)->GetWindowRect(&after);
    // The difference between the two tops the command uses, 51 and 36.
    EXPECT_EQ(after.top - before.top, 15);
    EXPECT_FALSE(asset->MenuState().header);
    asset->OnMenuCommand(COTCMBP::kCmdHeader);
    EXPECT_TRUE(asset->MenuState().header);
    EXPECT_EQ(A(AG::kBuy, 0, 2), "6.5000");  // the rows stay
    // Columns by their own ids: 68 the buy yield, 69 the sell yield.
    asset->OnMenuCommand(68);
    EXPECT_EQ(asset->GetGrid(AG::kBuy)->GetColumnWidth(3), 0);
    // The menu state lists the columns of both sides in one row, and index 3 is the last buy
    // column.
    EXPECT_FALSE(asset->MenuState().columnShown[3]);
    asset->OnMenuCommand(68);
    // The second toggle has to bring back the saved width, since the grid itself only knows 0 by
    // then.
    EXPECT_NE(asset->GetGrid(AG::kBuy)->GetColumnWidth(3), 0);
    asset->OnMenuCommand(69);
    EXPECT_EQ(asset->GetGrid(AG::kSell)->GetColumnWidth(0), 0);
    asset->OnMenuCommand(69);
    // Highlight off: the change entries carry the plain colours.
    asset->OnMenuCommand(COTCMBP::kCmdHighlight);
    COLORREF t2, b2;
    asset->GetGrid(AG::kBuy)->GetPaletteEntry(2, t2, b2);
    // Entry 2 marks a better price. With highlighting off its text takes the plain c0, and with it
    // on its own c2.
    EXPECT_EQ(t2, asset->Colours().c0);
    asset->OnMenuCommand(COTCMBP::kCmdHighlight);
    asset->GetGrid(AG::kBuy)->GetPaletteEntry(2, t2, b2);
    EXPECT_EQ(t2, asset->Colours().c2);
    // Moves over the filled rows (the buy grid's column 0 is the order count).
    CGridCtrl& buy = *asset->GetGrid(AG::kBuy);
    CGridCtrl& sell = *asset->GetGrid(AG::kSell);
    // Row 1 is the last filled buy row, so Down has to cross to the sell side and clear the buy
    // selection.
    buy.SelectRow(1);
    asset->MoveDepthSelection(COTCMBP::kIdBuy, VK_DOWN);
    EXPECT_EQ(sell.GetSelectedRow(), 0);
    EXPECT_EQ(buy.GetSelectedRow(), -1);
    asset->MoveDepthSelection(COTCMBP::kIdSell, VK_UP);
    // Going back up from sell row 0 lands on the last filled buy row, not on the last row of the
    // grid.
    EXPECT_EQ(buy.GetSelectedRow(), 1);
    asset->MoveDepthSelection(COTCMBP::kIdBuy, VK_UP);
    EXPECT_EQ(buy.GetSelectedRow(), 0);
    // Both sides are cleared first, so the next check starts from a single selection on the sell
    // side.
    sell.SelectRow(-1);
    buy.SelectRow(-1);
    sell.SelectRow(0);
    asset->MoveDepthSelection(COTCMBP::kIdSell, VK_DOWN);
    // The sell side has one filled row, so Down on it wraps round to the first buy row.
    EXPECT_EQ(buy.GetSelectedRow(), 0);
    EXPECT_EQ(asset->GetWindowKind(), 68001);
}

TEST_F(AssetDepthTest, ReportTexts) {
    ASSERT_EQ(Show(kSpot), 1);
    ASSERT_EQ(Take(Bcast7214(kSpot, {{1, 65000000, 71000000, 10}}, {{2, 65100000, 71100000, 5}})), 1);
    // Puts a fixed time into the title cell; the running clock would make the texts differ on each
    // run.
    asset->GetGrid(AG::kTitle)->SetCellText(0, 0, "Asset MBP as of 10:15:00", 0);
    const std::vector<std::string> print = asset->PrintLines();
    // Stops the test before the fixed indexes up to 5 are used on a list that is too short.
    ASSERT_GE(print.size(), 6u);
    EXPECT_EQ(print[0], "ASSET MARKET  BY  PRICE  REPORT");
    EXPECT_EQ(print[1], "End of ASSET MARKET  BY  PRICE  REPORT");
    EXPECT_EQ(print[3], "  Asset MBP as of 10:15:00  ASSET NAME:   USDINRSPOT");
    EXPECT_EQ(print[4], "");
    EXPECT_EQ(print[5].substr(0, 14), "  Buy Orders  ");
    EXPECT_NE(print[5].find("Buy Yield  |  Sell Yield"), std::string::npos);
    EXPECT_EQ(print.back(), "");
    // The extension in capitals must choose the text layout as well.
    const std::vector<std::string> txt = asset->ExportLines("x.TXT");
    EXPECT_EQ(txt[0], std::string(42, ' ') + "ASSET MARKET  BY  PRICE  REPORT");
    EXPECT_EQ(txt[2], std::string(23, ' ') + "Asset MBP as of 10:15:00  ASSET NAME:   USDINRSPOT");
    // Three blanks before the bar: one from the join's extra blank and two from the mark.
    EXPECT_NE(txt[4].find("Buy Yield   |  Sell Yield"), std::string::npos);
    EXPECT_EQ(txt.back(), std::string(43, ' ') + "End of ASSET MARKET  BY  PRICE  REPORT");
    const std::vector<std::string> csv = asset->ExportLines("x.csv");
    EXPECT_NE(csv[4].find("Buy Yield       ,Sell Yield"), std::string::npos);
    const std::vector<std::string> copy = asset->CopyLines();
    EXPECT_NE(copy[4].find("Buy Yield  |  \tSell Yield"), std::string::npos);
    asset->CopyToClipboard();
    std::string clip;
    ASSERT_TRUE(platform::display::GetClipboardText(clip));
    // The clipboard must hold the very lines CopyLines returned, joined by line ends.
    EXPECT_EQ(clip, depth::JoinCrLf(copy));
}

// What the window exports and prints, byte for byte as it always has.
TEST_F(AssetDepthTest, ExportFilesAndPrintLinesAsBefore) {
    ASSERT_EQ(Show(kSpot), 1);
    ASSERT_EQ(Take(Bcast7214(kSpot, {{1, 65000000, 71000000, 10}}, {{2, 65100000, 71100000, 5}})), 1);
    asset->GetGrid(AG::kTitle)->SetCellText(0, 0, "Asset MBP as of 10:15:00", 0);
    testsupport::TempFolder drive{"assetreport"};
    // Sends drive D to a temporary folder, so the export can use a path with a drive letter. The
    // map is shared by the whole process and has to be reset before later tests run.
    platform::SetDriveMap({{'D', drive.path}});
    // Both files and the print lines are gathered under headings into one text, so a single
    // comparison covers all three.
    std::string all;
    for (const char* name : {"asset.txt", "asset.csv"}) {
        EXPECT_TRUE(asset->WriteExport(std::string("D:\\") + name));
        all += std::string("== ") + name + "\n" + testsupport::FileBytes(drive.path + "/" + name);
    }
    platform::ResetDriveMap();
    all += "== print\n" + testsupport::JoinLines(asset->PrintLines());
    EXPECT_EQ(all, testsupport::GoldenText("lists/asset-mbp.txt", all));
}

TEST_F(AssetDepthTest, PictureOfTheWindow) {
    // Two messages are needed, because change colours appear only against an earlier price. The
    // second one raises the best bid and the best offer and turns an "ATO" offer into a priced
    // one.
    ASSERT_EQ(Show(kSpot), 1);
    ASSERT_EQ(Take(Bcast7214(kSpot, {{3, 65000000, 71234567, 1500000}, {1, 64900000, 71300000, 250000}},
                             {{2, 65100000, 71100000, 2000000}, {1, -1, 0, 100000}})),
              1);
    ASSERT_EQ(Take(Bcast7214(kSpot, {{3, 65100000, 71200000, 1500000}, {1, 64900000, 71300000, 250000}},
                             {{2, 65150000, 71000000, 2000000}, {1, 65300000, 70900000, 100000}})),
              1);
    CWnd* frame = asset->GetParent();
    frame->UpdateWindow();
    PumpPending();
    auto picture = platform::display::Compose(frame->GetSafeHwnd());
    ASSERT_TRUE(picture);
    // The picture is only saved, not compared; the test fails if it cannot be composed or written.
    EXPECT_TRUE(picture->SavePng(testsupport::OutputPath("asset_mbp.png")));
}

TEST_F(AssetDepthTest, TheRelayHandsA7214ToTheWindowOfItsAssetOnly) {
    ASSERT_EQ(Show(kSpot), 1);
    CUIHelperThdHdlr relay{session};
    ASSERT_TRUE(relay.CreateEx(0, AfxRegisterWndClass(0), "Thread Handler", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr));
    // Hands the relay a message as a pooled copy, with the market in the low word and the size in
    // the high word. The queue is then pumped so that what the relay passes on is handled before
    // the cell is read.
    auto relayed = [&](int32_t token, int32_t price) {
        auto m = Bcast7214(token, {{1, price, 0, 10}}, {});
        MSG_POOL_NODE* node = session.GetUtility().CopyToPooledBuffer(m.data(), m.size());
        relay.OnBcastData(MAKEWPARAM(1, m.size()), reinterpret_cast<LPARAM>(node));
        PumpPending();
    };
    relayed(kAsset, 61000000);
    EXPECT_EQ(A(AG::kBuy, 0, 2), "");
    relayed(kSpot, 65000000);
    EXPECT_EQ(A(AG::kBuy, 0, 2), "6.5000");
    asset->OnEscape();
    relayed(kSpot, 66000000);
    // After Esc the cells hold a single blank, not the empty text of a level that was never
    // filled.
    EXPECT_EQ(A(AG::kBuy, 0, 2), " ");
    // The relay is a local object, so its window is closed while the object still exists.
    relay.DestroyWindow();
}

// The record's seventh field (offset 24) is the selection's background and the
// eighth its text, as a scheme file holds them.
TEST_F(AssetDepthTest, SelectionColourIsTheSeventhFieldsBackground) {
    // Two different values, so that swapping background and text would fail the checks.
    const COLORREF back = 0x123456, text = 0x654321;
    // The fields are written by byte offset and not by name, which ties the test to the layout: at
    // four bytes a colour, offset 24 is c6 and offset 28 is c7.
    auto* bytes = reinterpret_cast<uint8_t*>(&asset->Colours());
    std::memcpy(bytes + 24, &back, 4);
    std::memcpy(bytes + 28, &text, 4);
    ::SendMessage(asset->GetSafeHwnd(), WM_COLOURS_CHANGED, 0, 0);
    // The message was sent, not posted, so the new colours are in place without pumping.
    for (AG g : {AG::kBuy, AG::kSell}) {
        EXPECT_EQ(asset->GetGrid(g)->GetSelBackColour(), back);
        EXPECT_EQ(asset->GetGrid(g)->GetSelTextColour(), text);
    }
}

}  // namespace
