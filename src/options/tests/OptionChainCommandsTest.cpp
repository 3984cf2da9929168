// The option chain as a contract source and an order preset, its menu and
// commands, its stored settings and its saved view state, on a live chain.
#include <cstddef>
#include <utility>

#include "app/CAppCommands.h"
#include "app/CAppRegistry.h"
#include "app/COTInitiator.h"
#include "app/CSysConfiguration.h"
#include "common/OtInitInfo.h"
#include "options/OptionChainSession.h"
#include "platform/display/Keys.h"
#include "options/OptionChainSettings.h"
#include "options/tests/OptionChainWindowFixture.h"
#include "test-support/ModalScript.h"

namespace octest {
namespace {

// Takes the place of the opener of order windows, so that a test can read what the chain asked for
// without any window being opened.
class RecordingInitiator : public COTInitiator {
public:
    int OpenOTWindow(OT_INIT_INFO* info) override {
        // Stored as a copy, so the record can be read after the chain's call has returned and its
        // own is gone.
        opened.push_back(*info);
        return 1;
    }
    std::vector<OT_INIT_INFO> opened;
};

// A registered window; as the inquiry window it counts the selection news.
class Inquiry : public CWnd {
public:
    int told = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_SELECTION_CHANGED) ++told;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Adds to the window fixture the targets a selection can be offered to, and helpers for the stored
// values. Targets are real windows owned by this class and made known to the session either in its
// window list or in an object slot.
class ChainCommandsTest : public ChainWindowTest {
public:
    void SetUp() override {
        ChainWindowTest::SetUp();
        COTInitiator::SetInstance(&initiator);
    }
    // The order matters: targets leave the session while it still exists, and the initiator, a
    // member of this object, is taken out before it dies with the fixture.
    void TearDown() override {
        TearDownTargets();
        COTInitiator::SetInstance(nullptr);
        ChainWindowTest::TearDown();
    }
    // Also called between the cases of one test, so it must leave both lists empty and be harmless
    // when they already are. The session forgets the windows before they are destroyed and so is
    // not left with pointers to dead ones.
    void TearDownTargets() {
        for (int slot : {toolslot::kOfflnOrd, toolslot::kCloseOut}) session.SetObjectEntry(slot, OBJECT_TABLE_ENTRY{});
        for (auto& [kind, w] : registered) session.g_WindowList.Unregister(kind, w.get());
        for (auto& [kind, w] : registered) w->DestroyWindow();
        registered.clear();
        for (auto& w : owned) w->DestroyWindow();
        owned.clear();
    }
    // Makes a window and enters it in the session's window list under the given kind. The returned
    // pointer is owned by the registered list and ends with TearDownTargets.
    Inquiry* Register(int kind, bool visible) {
        auto w = std::make_unique<Inquiry>();
        w->CreateEx(0, AfxRegisterWndClass(0), "target", WS_POPUP | (visible ? WS_VISIBLE : 0), CRect(0, 0, 10, 10),
                    nullptr, 0);
        session.RegisterWindow(kind, w.get(), ::GetCurrentThreadId(), visible);
        registered.emplace_back(kind, std::move(w));
        // The cast holds because this method is the one place that fills the list, and it puts in
        // nothing but Inquiry objects.
        return static_cast<Inquiry*>(registered.back().second.get());
    }
    // Makes a hidden window known through an object slot and not through the window list, the
    // other way in which the chain finds a target.
    void Made(int slot) {
        auto w = std::make_unique<CWnd>();
        w->CreateEx(0, AfxRegisterWndClass(0), "object", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0);
        session.SetObjectEntry(slot, OBJECT_TABLE_ENTRY{w.get(), nullptr, ::GetCurrentThreadId()});
        owned.push_back(std::move(w));
    }
    // The record is filled with 0x7f first, so a field the chain forgot would show as stray
    // characters and could not pass for an empty text.
    CONTRACT_SELECTION Selected() const {
        CONTRACT_SELECTION s;
        std::memset(&s, 0x7f, sizeof s);  // every byte written by the chain
        EXPECT_EQ(oc->GetSelectedContract(s), 1);
        return s;
    }
    // Reads up to the first zero byte from the offset, so a field must be terminated to compare
    // equal.
    static std::string At(const CONTRACT_SELECTION& s, size_t offset) {
        return reinterpret_cast<const char*>(&s) + offset;
    }
    std::string UserValue(const char* name) {
        std::string text;
        CAppRegistry().GetUserValue(name, text, session.GetCurrentMarket());
        return text;
    }
    // A failed ASSERT in a helper leaves the helper alone and the calling test runs on; the same
    // goes for Reopen.
    void SetUserValue(const char* name, const std::string& text) {
        ASSERT_EQ(CAppRegistry().SetUserValue(name, text, session.GetCurrentMarket()), 1);
    }
    // The chain destroyed with its frame and made again, as at the next logon.
    void Reopen() {
        // The session's entry goes first, then the window. The destruction writes the settings,
        // and the pending messages are worked off before a new chain reads them.
        session.ClearRegistryEntry(kKindOptionChain, 0);
        frame->DestroyWindow();
        PumpPending();
        oc = Open();
        ASSERT_NE(oc, nullptr);
    }

    RecordingInitiator initiator;
    std::vector<std::unique_ptr<CWnd>> owned;
    // The kind is kept beside the window because Unregister needs both.
    std::vector<std::pair<int, std::unique_ptr<CWnd>>> registered;
};

TEST_F(ChainCommandsTest, SelectedContractOfARowSideOrTheHeader) {
    ASSERT_EQ(ShowFor("OPTCUR", "83.5000", "PE"), 1);
    const int r8400 = Row(kStrike8400);  // a call only
    struct Case {
        const char* name;
        int side, row;
        const char* strike;
        const char* type;
    } cases[] = {
        {"the put selected at showing", -1, -1, "83.5000", "PE"},
        {"the call of a row without a put", kCallSide, r8400, "84.0000", "CE"},
        {"the missing put of that row: the header", kPutSide, r8400, "", ""},
        {"no side: the header", kNoSide, -1, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A side of -1 matches neither branch and so leaves the selection that ShowFor made.
        if (c.side == kNoSide) oc->Divider().Select(kNoSide, -1, 0);
        else if (c.side > 0) oc->Divider().Select(c.side, c.row, 1);
        const CONTRACT_SELECTION s = Selected();
        // The record's byte layout, as the windows that read it take it.
        EXPECT_EQ(At(s, 0), "N");
        // "OPTCUR" and its terminator fill bytes 2 to 8, right up to the symbol at 9. A change in
        // one field's length would shift the later offsets, which are fixed here as plain numbers.
        EXPECT_EQ(At(s, 2), "OPTCUR");
        EXPECT_EQ(At(s, 9), "USDINR");
        EXPECT_EQ(At(s, 31), "");
        EXPECT_EQ(At(s, 34), expiryText);
        // Where the chosen side has no contract, strike and type are both blank, although the row
        // itself has a strike; instrument, symbol and expiry still come from the header.
        EXPECT_EQ(At(s, 46), c.strike);
        EXPECT_EQ(At(s, 58), c.type);
    }
}

TEST_F(ChainCommandsTest, BeforeAnyChainTheHeaderGivesTheTypedInstrumentOnly) {
    ASSERT_EQ(ShowFor(""), 1);
    // Unlike the header of a built chain in the test above, symbol and expiry are blank here too.
    const CONTRACT_SELECTION s = Selected();
    EXPECT_EQ(At(s, 0), "N");
    EXPECT_EQ(At(s, 2), "OPTCUR");  // edit 0, label 5 shows "-"
    EXPECT_EQ(At(s, 9), "");
    EXPECT_EQ(At(s, 34), "");
    EXPECT_EQ(At(s, 46), "");
    EXPECT_EQ(At(s, 58), "");
}

TEST_F(ChainCommandsTest, OrderPresetTakesTheSidesPricesByBuyOrSell) {
    ASSERT_EQ(ShowFor("OPTCUR", "83.5000", "CE"), 1);
    const int r = Row(kStrike8350);
    ASSERT_EQ(oc->Divider().GetSide(), kCallSide);
    // Zeroed at the start, since the checks further down read an untouched field as 0 or as an
    // empty text.
    OT_INIT_INFO buy{};
    buy.side = 1;
    ASSERT_EQ(oc->GetSelection(&buy), 1);
    // The preset marks its source with 25, while a selection offered by message, tested below,
    // carries 2.
    EXPECT_EQ(buy.source, 25);
    EXPECT_STREQ(buy.instrument, "OPTCUR");
    EXPECT_STREQ(buy.symbol, "USDINR");
    EXPECT_EQ(std::string(buy.expiry), expiryText);
    EXPECT_STREQ(buy.strike, "83.5000");
    EXPECT_STREQ(buy.optionType, "CE");
    EXPECT_STREQ(buy.price, "0.5100");  // the offer
    // The offer quantity is compared with the text in the grid, so record and display must agree
    // in format as well as in value.
    EXPECT_EQ(std::string(buy.quantity), Cell(r, kCallOfferQty));
    EXPECT_STREQ(buy.price2, "0.4900");  // the bid as the opposite
    EXPECT_STREQ(buy.quantity2, "10");
    OT_INIT_INFO sell{};
    // Side 2 swaps the two pairs: the bid of 0.4900 becomes the price and the offer of 0.5100 the
    // opposite one, each with its own quantity.
    sell.side = 2;
    oc->GetSelection(&sell);
    EXPECT_STREQ(sell.price, "0.4900");
    EXPECT_STREQ(sell.quantity, "10");
    EXPECT_STREQ(sell.price2, "0.5100");
    EXPECT_EQ(std::string(sell.quantity2), Cell(r, kCallOfferQty));
    // No side: the texts but no source, no prices.
    oc->Divider().Select(kNoSide, -1, 0);
    OT_INIT_INFO none{};
    none.side = 1;
    oc->GetSelection(&none);
    EXPECT_EQ(none.source, 0);
    EXPECT_STREQ(none.price, "");
    // A side without a contract: the source, no prices.
    oc->Divider().Select(kPutSide, Row(kStrike8400), 1);
    OT_INIT_INFO absent{};
    absent.side = 1;
    oc->GetSelection(&absent);
    EXPECT_EQ(absent.source, 25);
    EXPECT_STREQ(absent.price, "");
}

TEST_F(ChainCommandsTest, OfferedSelectionGoesToTheFirstWindowThatTakesIt) {
    ASSERT_EQ(ShowFor("OPTCUR", "83.5000", "PE"), 1);
    enum Target { kMultiLegVisible, kMultiLegHidden, kOfflineSheet, kCloseOut, kTradeCancel };
    const struct {
        const char* name;
        // The order in these lists is the order of creation. Close-out is made before the offline
        // sheet in one case and the sheet still wins, so the rank is the chain's own and not that
        // of arrival.
        std::vector<Target> open;
        int kind;  // -1: none opened
    } cases[] = {
        {"nothing open", {}, -1},
        {"order entry", {kMultiLegVisible, kCloseOut}, 7},
        {"a hidden order entry is passed over", {kMultiLegHidden, kOfflineSheet}, 10},
        {"the offline sheet before close-out", {kCloseOut, kOfflineSheet}, 10},
        {"close-out", {kCloseOut, kTradeCancel}, 16},
        {"multiple trade cancellation", {kTradeCancel}, 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (Target t : c.open) switch (t) {
                case kMultiLegVisible: Register(kKindMultiLegOrderWindow, true); break;
                case kMultiLegHidden: Register(kKindMultiLegOrderWindow, false); break;
                case kOfflineSheet: Made(toolslot::kOfflnOrd); break;
                case kCloseOut: Made(toolslot::kCloseOut); break;
                // Registered hidden, yet expected to be found: being visible matters for the order
                // entry window but not for this one.
                case kTradeCancel: Register(kKindMultipleTradeCxl, false); break;
            }
        // Emptied for each case, so that the count of one below belongs to this message.
        initiator.opened.clear();
        // The message's parameters are not read.
        oc->SendMessage(WM_MW_OFFER_CONTRACT, 1, 0);
        if (c.kind < 0) {
            EXPECT_TRUE(initiator.opened.empty());
        } else {
            ASSERT_EQ(initiator.opened.size(), 1u);
            EXPECT_EQ(initiator.opened[0].requestKind, c.kind);
            EXPECT_EQ(initiator.opened[0].source, 2);
            EXPECT_EQ(initiator.opened[0].side, 1);
            EXPECT_STREQ(initiator.opened[0].strike, "83.5000");
            EXPECT_STREQ(initiator.opened[0].optionType, "PE");
        }
        // Without this a window from one case would still be open in the next and could take its
        // selection.
        TearDownTargets();
    }
    // A visible inquiry window is told and nothing else opens.
    Inquiry* inquiry = Register(kKindComInquiryWnd, true);
    // The order entry window would take the selection if it were asked, so an empty record below
    // shows that the inquiry window comes before it.
    Register(kKindMultiLegOrderWindow, true);
    initiator.opened.clear();
    oc->SendMessage(WM_MW_OFFER_CONTRACT, 0, 0);
    EXPECT_EQ(inquiry->told, 1);
    EXPECT_TRUE(initiator.opened.empty());
}

TEST_F(ChainCommandsTest, MenuTextsFollowTheFlagsAndTheCommandsRecolour) {
    ASSERT_EQ(ShowFor("OPTCUR", "83.5000", "PE"), 1);
    // Builds the menu anew at each call, so the texts show the flags as they stand at that moment.
    auto texts = [&] {
        std::vector<std::string> t;
        for (const auto& item : oc->ContextMenuItems()) t.push_back(item.text);
        return t;
    };
    EXPECT_EQ(texts(), (std::vector<std::string>{"System Config&uration", "Disable &HighLight", "",
                                                 "Hide &Grid Lines", "Set Column &Widths to Default"}));
    const COLOR_OPTIONCHAIN& k = oc->Colours();
    CGridCtrl& g = *oc->Grid();
    EXPECT_EQ(g.GetLineColour(), k.grid_lines);
    oc->SendMessage(WM_COMMAND, COptionChain::kCmdGridLines, 0);
    EXPECT_FALSE(oc->AreGridLinesOn());
    // Switched off, the lines are still drawn but in the background colour, which is why the test
    // looks at a colour and not at a line count.
    EXPECT_EQ(g.GetLineColour(), k.background);
    oc->SendMessage(WM_COMMAND, COptionChain::kCmdHighlight, 0);
    EXPECT_FALSE(oc->IsHighlightOn());
    // With the highlight off, the whole range of pairs takes the plain text and background
    // colours, so a cell marked as up or down looks like the rest.
    for (int p = kPairNeutral; p <= kPairSpare; ++p) {
        EXPECT_EQ(g.GetPaletteTextColour(p), k.text) << p;
        EXPECT_EQ(g.GetPaletteBackColour(p), k.background) << p;
    }
    EXPECT_EQ(texts()[1], "Enable &HighLight");
    EXPECT_EQ(texts()[3], "Show &Grid Lines");
    // The same commands switch back, and the colours must return from the chain's colour set, not
    // from what the grid held last.
    oc->SendMessage(WM_COMMAND, COptionChain::kCmdHighlight, 0);
    oc->SendMessage(WM_COMMAND, COptionChain::kCmdGridLines, 0);
    EXPECT_EQ(g.GetLineColour(), k.grid_lines);
    EXPECT_EQ(g.GetPaletteBackColour(kPairDown), k.down_back);
    EXPECT_EQ(g.GetPaletteTextColour(kPairDown), k.down_text);
    EXPECT_EQ(g.GetPaletteBackColour(kPairUp), k.up_back);
    EXPECT_EQ(g.GetPaletteTextColour(kPairUp), k.up_text);
    EXPECT_EQ(g.GetPaletteBackColour(kPairSpare), k.background);
    // 67 hides and shows the grid; 68 puts back the default widths.
    oc->SendMessage(WM_COMMAND, COptionChain::kCmdGridWindow, 0);
    EXPECT_FALSE(g.IsWindowVisible());
    oc->SendMessage(WM_COMMAND, COptionChain::kCmdGridWindow, 0);
    EXPECT_TRUE(g.IsWindowVisible());
    // No width has been changed so far in this test, so this value serves as the default to
    // compare with after the reset.
    const int strikeWidth = g.GetColumnWidth(kStrike);
    g.SetColumnWidth(kStrike, 200);
    oc->SendMessage(WM_COMMAND, COptionChain::kCmdDefaultWidths, 0);
    EXPECT_EQ(g.GetColumnWidth(kStrike), strikeWidth);
    EXPECT_TRUE(g.IsWindowVisible());
}

// The first item runs the configuration sheet modally on its colour page,
// with the chain recorded as the window whose colours it sets.
TEST_F(ChainCommandsTest, SystemConfigurationOpensTheColourPageForTheChain) {
    ASSERT_EQ(ShowFor("OPTCUR", "83.5000", "PE"), 1);
    session.GetMarketSession(1).m_LoggedOn.store(1);  // the colour page is there only while logged on
    // Start values that differ from the expected kind and instance 0, so the checks below can pass
    // only if the command has written both.
    g_ColourTargetKind = 0;
    g_ColourTargetInstance = -7;
    bool running = false;  // the step ran inside the command, not after it
    int page = -1, kind = 0, instance = -7;
    bool colourPage = false;
    testsupport::ModalScript script;
    // The step runs while the sheet's modal loop has control. It answers false until the sheet is
    // visible, to be tried again, and true once it has read the state and closed the sheet.
    script.Add([&] {
        CSysConfiguration* sheet = GetOpenSysConfiguration();
        if (!running || !sheet || !sheet->GetSafeHwnd() || !::IsWindowVisible(sheet->GetSafeHwnd())) return false;
        page = sheet->GetActiveIndex();
        colourPage = dynamic_cast<CColourPagePlaceholder*>(sheet->GetActivePage()) != nullptr;
        kind = g_ColourTargetKind;
        instance = g_ColourTargetInstance;
        // Cancel ends the modal loop. Without it the SendMessage that runs the command would not
        // return.
        sheet->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                           reinterpret_cast<LPARAM>(::GetDlgItem(sheet->GetSafeHwnd(), IDCANCEL)));
        return true;
    });
    // Started before the command, because the command blocks until the sheet is closed.
    script.Start();
    running = true;
    oc->SendMessage(WM_COMMAND, COptionChain::kCmdSystemConfig, 0);
    running = false;
    PumpPending();
    // Undoes the logon set above before the checks, so it is put back even if one of them fails.
    session.GetMarketSession(1).m_LoggedOn.store(0);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(script.Abandoned(), 0);
    // Pages count from 0, so this is the third one; the check of its class below guards against
    // another page in that place.
    EXPECT_EQ(page, 2);
    EXPECT_TRUE(colourPage);
    EXPECT_EQ(kind, kKindOptionChain);
    EXPECT_EQ(instance, 0);
    EXPECT_EQ(GetOpenSysConfiguration(), nullptr);
}

TEST_F(ChainCommandsTest, SettingsAreWrittenAtDestructionAndReadBack) {
    ASSERT_EQ(ShowFor("OPTCUR", "83.5000", "PE"), 1);
    oc->SendMessage(WM_COMMAND, COptionChain::kCmdHighlight, 0);
    // The width and the switched highlight both differ from the defaults, so a chain that merely
    // started afresh would fail the checks after reopening.
    oc->Grid()->SetColumnWidth(kStrike, 90);
    Reopen();
    EXPECT_EQ(UserValue(optionchain::kHighlightValue), "FALSE");
    EXPECT_EQ(UserValue(optionchain::kGridLinesValue), "TRUE");
    EXPECT_EQ(UserValue(optionchain::kResolutionValue), "1024");
    EXPECT_FALSE(oc->IsHighlightOn());
    EXPECT_TRUE(oc->AreGridLinesOn());
    EXPECT_EQ(oc->Grid()->GetColumnWidth(kStrike), 90);
    // "FALSE" for the lines; anything else for the highlight means on.
    session.ClearRegistryEntry(kKindOptionChain, 0);
    frame->DestroyWindow();  // writes its own values: the test's come after
    PumpPending();
    SetUserValue(optionchain::kGridLinesValue, "FALSE");
    SetUserValue(optionchain::kHighlightValue, "no");
    oc = Open();
    ASSERT_NE(oc, nullptr);
    EXPECT_FALSE(oc->AreGridLinesOn());
    EXPECT_TRUE(oc->IsHighlightOn());
    // The stored flag must reach the grid's colours as well, not just the chain's own flag.
    EXPECT_EQ(oc->Grid()->GetLineColour(), oc->Colours().background);
}

TEST_F(ChainCommandsTest, StoredLayoutsAndResolutions) {
    ASSERT_EQ(ShowFor(""), 1);
    const int defaultWidth = oc->Grid()->GetColumnWidth(kStrike);
    // A whole layout in column order with the strike's width changed.
    auto layout = [&](int strike, int columns) {
        // Gives "0:w,1:w,..." with the live widths of the chain that is open when it is called.
        // The texts are therefore built before the loop destroys that chain.
        std::string t;
        for (int col = 0; col < columns; ++col)
            t += (col ? "," : "") + std::to_string(col) + ":" +
                 std::to_string(col == kStrike ? strike : oc->Grid()->GetColumnWidth(col));
        return t;
    };
    const std::string good = layout(80, kColumnCount);
    struct Case {
        const char* name;
        std::string layout, resolution;
        // One bad entry rejects the whole layout: with ",19:80" added, the strike's own pair still
        // says 80 and the default is expected. The valid columns run from 0 to 18, so 19 is the
        // first one outside.
        int strikeWidth;  // -1: the default
    } cases[] = {
        {"a good layout, same screen", good, "1024", 80},
        {"a resolution of 0 never resets", good, "0", 80},
        {"a resolution that is not a number never resets", good, "wide", 80},
        {"another screen resets once", good, "1280", -1},
        {"a column outside the grid", good + ",19:80", "1024", -1},
        {"a width wider than the screen", layout(2000, kColumnCount), "1024", -1},
        {"not pairs", layout(80, kColumnCount - 1) + ",18-27", "1024", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session.ClearRegistryEntry(kKindOptionChain, 0);
        frame->DestroyWindow();
        PumpPending();
        // Stored after the old chain has gone, since its destruction writes these same values, and
        // before the new one opens and reads them.
        SetUserValue(optionchain::kColumnSettingsValue, c.layout);
        SetUserValue(optionchain::kResolutionValue, c.resolution);
        oc = Open();
        ASSERT_NE(oc, nullptr);
        // The stored resolution takes effect at the first showing, so the chain has to be shown
        // before its width is read.
        ASSERT_EQ(ShowFor(""), 1);
        EXPECT_EQ(oc->Grid()->GetColumnWidth(kStrike), c.strikeWidth < 0 ? defaultWidth : c.strikeWidth);
        // Only the first showing looks at the resolution.
        oc->Grid()->SetColumnWidth(kStrike, 70);
        // The width of 70 must outlast a second showing even in the case of another screen, where
        // the first one reset the widths.
        ASSERT_EQ(ShowFor(""), 1);
        EXPECT_EQ(oc->Grid()->GetColumnWidth(kStrike), 70);
    }
}

TEST_F(ChainCommandsTest, ViewStateRoundTripAndBadBlobs) {
    ASSERT_EQ(ShowFor("OPTCUR", "83.5000", "PE"), 1);
    oc->SendMessage(WM_COMMAND, COptionChain::kCmdGridLines, 0);  // lines off, highlight on
    BYTE* blob = nullptr;
    const uint16_t length = oc->SaveWindowState(&blob);
    ASSERT_NE(blob, nullptr);
    // The text has 13 characters, so the blob is 12 + 1 + 13 + 1 = 27 bytes with its terminator.
    EXPECT_EQ(length, 12 + 1 + std::strlen("OPTIONS CHAIN") + 1);
    std::vector<BYTE> saved(blob, blob + length);
    // The blob is allocated by the chain and handed over to the caller, who frees it as an array.
    // The copy above keeps the bytes for the restores.
    delete[] blob;
    // Both flags are turned away from the saved state, to lines on and highlight off, so the
    // restore has to change each of them.
    oc->SendMessage(WM_COMMAND, COptionChain::kCmdGridLines, 0);
    oc->SendMessage(WM_COMMAND, COptionChain::kCmdHighlight, 0);
    oc->RestoreWindowState(saved.data(), saved.size());
    EXPECT_TRUE(oc->IsHighlightOn());
    EXPECT_FALSE(oc->AreGridLinesOn());  // the word is applied
    EXPECT_EQ(oc->Grid()->GetLineColour(), oc->Colours().background);
    EXPECT_EQ(oc->Grid()->GetPaletteBackColour(kPairUp), oc->Colours().up_back);
    // Short and unterminated blobs restore the defaults; nothing past the length is read.
    for (size_t cut : {size_t{0}, size_t{11}, saved.size() - 1}) {
        SCOPED_TRACE(cut);
        oc->SendMessage(WM_COMMAND, COptionChain::kCmdHighlight, 0);
        // The lengths are 0, 11 and 26: nothing, one byte short of the first twelve, and all but
        // the terminator. Each copy is exactly as long as its length says, so a read beyond it
        // would leave the allocation.
        std::vector<BYTE> part(saved.begin(), saved.begin() + static_cast<std::ptrdiff_t>(cut));
        oc->RestoreWindowState(part.empty() ? nullptr : part.data(), part.size());
        EXPECT_TRUE(oc->IsHighlightOn());
        // At 26 bytes the flags are complete and say lines off, yet the lines stay on: a blob that
        // fails its check is refused as a whole and not applied in part.
        EXPECT_TRUE(oc->AreGridLinesOn());
    }
}

}  // namespace
}  // namespace octest

namespace octest {
namespace {

// The grid's notifications as the grid sends them to the chain.
class ChainGridKeysTest : public ChainCommandsTest {
public:
    // Sends the record that the grid would send and returns the chain's answer. The row travels in
    // value, the column's position in flag and the key in y. SendMessage returns after the
    // handling, so a local record is enough.
    LRESULT Notify(UINT code, int row, int col, UINT key = 0) {
        CTRL_NOTIFY n{};
        n.hdr.hwndFrom = oc->Grid()->GetSafeHwnd();
        n.hdr.idFrom = COptionChain::kGridId;
        n.hdr.code = code;
        n.value = row;
        n.flag = col;
        n.y = static_cast<intptr_t>(key);
        return oc->SendMessage(WM_NOTIFY, COptionChain::kGridId, reinterpret_cast<LPARAM>(&n));
    }
    int FocusedCtrl() const {
        // The focus may sit in a child of a control, such as the edit inside it, so the search
        // accepts descendants too. With the focus elsewhere, as in the grid, the answer is -1.
        const HWND focus = ::GetFocus();
        for (int c = COptionChain::kInstrument; c <= COptionChain::kBlack76; ++c)
            if (CWnd* w = oc->GetCtrl(c); w && (w->GetSafeHwnd() == focus || ::IsChild(w->GetSafeHwnd(), focus)))
                return c;
        return -1;
    }
};

TEST_F(ChainGridKeysTest, ClicksKeysAndTheDoubleClick) {
    ASSERT_EQ(ShowFor("OPTCUR", "83.5000", "CE"), 1);
    CGridCtrl& g = *oc->Grid();
    const int r8325 = Row(kStrike8325);
    // A click on a put cell: the puts side, and the chain is the source.
    optionchain::SetOptionChainFlag(session, 0);
    // The grid reports the place of a column on display and not its identifier, hence the
    // conversion by GetColumnPosition.
    EXPECT_EQ(Notify(CGridCtrl::kCodeLDown, r8325, g.GetColumnPosition(kPutBid)), 1);
    EXPECT_EQ(oc->Divider().GetSide(), kPutSide);
    EXPECT_EQ(oc->Divider().GetRightRow(), r8325);
    EXPECT_EQ(session.GetOptionChainFlag(), 1);
    // End and Home (key up) pick the side's last and first rows.
    EXPECT_EQ(Notify(CGridCtrl::kCodeKeyUp, r8325, 0, VK_END), 1);
    EXPECT_EQ(oc->Divider().GetRightRow(), g.GetRowCount() - 1);
    EXPECT_EQ(Notify(CGridCtrl::kCodeKeyUp, 0, 0, VK_HOME), 1);
    EXPECT_EQ(oc->Divider().GetRightRow(), 0);
    // Tab from the puts side leaves the grid for the instrument edit.
    optionchain::SetOptionChainFlag(session, 0);
    g.SetFocus();
    EXPECT_EQ(Notify(CGridCtrl::kCodeKeyDown, 0, 0, VK_TAB), 1);
    // Leaving the grid also drops the side, so no contract remains selected while the header has
    // the focus.
    EXPECT_EQ(oc->Divider().GetSide(), kNoSide);
    EXPECT_EQ(FocusedCtrl(), COptionChain::kInstrument);
    EXPECT_EQ(session.GetOptionChainFlag(), 1);
    // Header codes answer 0 and do nothing.
    for (UINT code : {CGridCtrl::kCodeDividerDbl, CGridCtrl::kCodeHeaderClick, CGridCtrl::kCodeHeaderDbl})
        EXPECT_EQ(Notify(code, 0, 0), 0) << code;
    // A double click offers the row to the open order window.
    Register(kKindMultiLegOrderWindow, true);
    // The double click must offer this call at 83.2500 and not the contract chosen at the start of
    // the test.
    oc->Divider().Select(kCallSide, r8325, 1);
    EXPECT_EQ(Notify(CGridCtrl::kCodeLDbl, r8325, g.GetColumnPosition(kCallBid)), 1);
    ASSERT_EQ(initiator.opened.size(), 1u);
    EXPECT_EQ(initiator.opened[0].requestKind, 7);
    EXPECT_STREQ(initiator.opened[0].strike, "83.2500");
    EXPECT_STREQ(initiator.opened[0].optionType, "CE");
    // Esc in the grid hides the chain.
    EXPECT_EQ(Notify(CGridCtrl::kCodeKeyDown, 0, 0, VK_ESCAPE), 1);
    // The frame is hidden but not destroyed, and the flag that the click and Tab set to 1 goes
    // back to 0.
    EXPECT_FALSE(frame->IsWindowVisible());
    EXPECT_EQ(session.GetOptionChainFlag(), 0);
}

// A view in a frame of its own that notes the keys offered to it.
class FrontView : public CMDIChildView {
    // The frame is given just the runtime class and makes the view from it, which needs this macro
    // and the matching one after the class.
    DECLARE_DYNCREATE(FrontView)
public:
    FrontView() { m_nWindowKind = kKindMBP; }
    // Records the code and value of what is offered and reports it as taken. Both the result of 1
    // and the TRUE tell the sender that the key is used up.
    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* result) override {
        const auto* n = reinterpret_cast<const CTRL_NOTIFY*>(lParam);
        offered.emplace_back(n->hdr.code, n->value);
        if (result) *result = 1;
        return TRUE;
    }
    std::vector<std::pair<UINT, intptr_t>> offered;
};
IMPLEMENT_DYNCREATE(FrontView, CMDIChildView)

// Page Up and Page Down in the grid, and End and Home let go, go first to
// the window in front; the chain's own End and Home work only when there is
// none (or the chain is that window).
TEST_F(ChainGridKeysTest, PagingKeysAreOfferedToTheWindowInFront) {
    ASSERT_EQ(ShowFor("OPTCUR", "83.5000", "CE"), 1);
    CGridCtrl& g = *oc->Grid();
    const int r8325 = Row(kStrike8325);
    oc->Divider().Select(kCallSide, r8325, 1);
    session.UpdateZOrder(frame, 255);  // the chain itself in front: nothing is offered
    EXPECT_EQ(Notify(CGridCtrl::kCodeKeyUp, r8325, 0, VK_END), 1);
    EXPECT_EQ(oc->Divider().GetLeftRow(), g.GetRowCount() - 1);

    auto* info = new WND_CREATE_INFO{};
    info->cs.cx = 300;
    info->cs.cy = 200;
    info->cs.style = static_cast<LONG>(WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW);
    info->view_class = RUNTIME_CLASS(FrontView);
    info->kind = kKindMBP;
    auto* depthFrame = new CMDIChild;
    depthFrame->SetCreateInfo(info);
    ASSERT_TRUE(depthFrame->Create(nullptr, "Depth", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200),
                                   main));
    auto* depth = dynamic_cast<FrontView*>(depthFrame->GetView());
    ASSERT_NE(depth, nullptr);
    // The view counts as the window in front after two steps: an entry under its kind and a place
    // at the front of the order for its frame. The assertion after them makes sure of this before
    // any key is sent.
    session.SetRegistryEntry(kKindMBP, 0, depth, ::GetCurrentThreadId());
    session.UpdateZOrder(depthFrame, 255);
    ASSERT_EQ(CUtility::GetActiveMDIView(), depth);
    // The chain's handle as it arrives in value: cut to 32 bits and extended with its sign.
    // Comparing the full handle could fail for a value that does not fit.
    const auto handle = static_cast<intptr_t>(static_cast<int32_t>(reinterpret_cast<intptr_t>(oc->GetSafeHwnd())));
    struct Case {
        UINT code;
        UINT key;
    };
    // The paging keys are offered when pressed, but Home and End when released, so each key is
    // paired with its own code.
    for (const Case c : {Case{CGridCtrl::kCodeKeyDown, VK_PRIOR}, Case{CGridCtrl::kCodeKeyDown, VK_NEXT},
                         Case{CGridCtrl::kCodeKeyUp, VK_HOME}, Case{CGridCtrl::kCodeKeyUp, VK_END}}) {
        SCOPED_TRACE(c.key);
        depth->offered.clear();
        g.SetFocus();
        // Selected again for each key, so that the unchanged row below speaks for this key alone.
        oc->Divider().Select(kCallSide, r8325, 1);
        // An offered key answers 0, while the keys that the chain handles itself answer 1.
        EXPECT_EQ(Notify(c.code, r8325, g.GetColumnPosition(kCallBid), c.key), 0);
        ASSERT_EQ(depth->offered.size(), 1u);
        // The key itself arrives as the code of the offered record, in place of the grid's
        // key-down or key-up code.
        EXPECT_EQ(depth->offered[0].first, c.key);
        EXPECT_EQ(depth->offered[0].second, handle);
        EXPECT_EQ(oc->Divider().GetLeftRow(), r8325);  // taken: the chain's row stays
    }
    // Other keys are the chain's own.
    depth->offered.clear();
    EXPECT_EQ(Notify(CGridCtrl::kCodeKeyUp, r8325, 0, VK_DOWN), 1);
    EXPECT_TRUE(depth->offered.empty());
    // Hidden, the frame is no window in front.
    depthFrame->ShowWindow(SW_HIDE);
    EXPECT_EQ(Notify(CGridCtrl::kCodeKeyUp, r8325, 0, VK_HOME), 1);
    EXPECT_TRUE(depth->offered.empty());
    EXPECT_EQ(oc->Divider().GetLeftRow(), 0);
    // The session lets go of frame and view before they are destroyed, so later tests find no
    // pointer to them.
    session.RemoveFromZOrder(depthFrame);
    session.ClearRegistryEntry(kKindMBP, 0);
    depthFrame->DestroyWindow();
    PumpPending();
}

TEST_F(ChainGridKeysTest, HeaderTabsThroughTheEditsAndButtons) {
    ASSERT_EQ(ShowFor(""), 1);
    // A header control puts the key itself in the code, where the grid sends a code of its own and
    // carries the key in another field.
    auto key = [&](int control, UINT vk) {
        CTRL_NOTIFY n{};
        n.hdr.hwndFrom = oc->GetCtrl(control)->GetSafeHwnd();
        n.hdr.idFrom = static_cast<UINT_PTR>(control);
        n.hdr.code = vk;
        oc->SendMessage(WM_NOTIFY, static_cast<WPARAM>(control), reinterpret_cast<LPARAM>(&n));
    };
    key(COptionChain::kInstrument, VK_TAB);
    EXPECT_EQ(FocusedCtrl(), COptionChain::kSymbol);
    key(COptionChain::kBlack76, VK_TAB);  // no chain: back to the instrument
    EXPECT_EQ(FocusedCtrl(), COptionChain::kInstrument);
    // Enter with the typed contract builds its chain.
    oc->SetCtrlText(COptionChain::kSymbol, "USDINR");
    oc->SetCtrlText(COptionChain::kExpiry, expiryText);
    key(COptionChain::kExpiry, VK_RETURN);
    // Works off what Enter has left in the message queue before the grid is checked.
    PumpPending();
    EXPECT_TRUE(oc->IsGridActive());
    key(COptionChain::kBlack76, VK_TAB);  // a chain: into its calls
    // The same Tab on the same button went to the instrument edit above; the difference is that
    // there is now a chain to enter.
    EXPECT_EQ(oc->Divider().GetSide(), kCallSide);
}

}  // namespace
}  // namespace octest
