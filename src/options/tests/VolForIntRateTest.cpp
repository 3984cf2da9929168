// The volatility and interest-rate settings dialog and its editor of one
// asset: what they show of the stored rows, what they store and when, the
// editor's checks, the refused writes, and the one dialog of the command.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/ShellHooks.h"
#include "common/CommandIds.h"
#include "options/CVolForIntRate.h"
#include "options/OptionsWiring.h"
#include "options/tests/OptionsFixture.h"
#include "platform/dbengine/EngineSettings.h"

namespace optionstest {
namespace {

using D = CVolForIntRate;
using E = CModifyVolIntRate;

// Shared ground for the dialog's tests. The helpers drive the dialog through its controls with
// clicks, focus changes and keys, so each test passes through the same handlers as a dealer's
// input, and the results are read back from the controls, the message box log and the stored rows.
class VolForIntRateTest : public OptionsTest {
protected:
    // A test may end with the dialog still open. It is destroyed before the base fixture is torn
    // down, because the session's object slot points to it while it is open and the next test must
    // start without one.
    void TearDown() override {
        if (D* d = D::GetOpen()) d->DestroyWindow();
        OptionsTest::TearDown();
    }
    // Pending messages are pumped before returning, so a test reads the dialog after its opening
    // work is done. The reference holds only until the dialog is destroyed.
    D& Open() {
        D* d = D::Open();
        EXPECT_NE(d, nullptr);
        PumpPending();
        return *d;
    }
    static HWND Item(D& d, UINT id) { return ::GetDlgItem(d.GetSafeHwnd(), static_cast<int>(id)); }
    static bool Checked(D& d, UINT id) { return d.IsDlgButtonChecked(static_cast<int>(id)) == BST_CHECKED; }
    // BM_CLICK is sent, not posted, so the button's handler has finished by the time this returns.
    // For a button that opens a modal window, that means the whole modal loop runs inside this
    // call.
    static void Click(HWND dialog, UINT id) {
        ::SendMessage(::GetDlgItem(dialog, static_cast<int>(id)), BM_CLICK, 0, 0);
        PumpPending();
    }
    // Types into a control as the dealer does: focus, select all, keys.
    static void TypeInto(HWND dialog, UINT id, const std::string& keys) {
        // The whole text is selected first, so the first key replaces the old value instead of
        // adding to it. Going through keys also puts each character through the field's own
        // filter, which setting the text at once would not show.
        HWND edit = ::GetDlgItem(dialog, static_cast<int>(id));
        ::SetFocus(edit);
        ::SendMessage(edit, EM_SETSEL, 0, -1);
        Keys(keys);
    }
    // The text is set in one go, so an empty search works the same way as any other.
    void Search(D& d, const std::string& text) {
        ::SetFocus(Item(d, D::kSearchText));
        ::SetWindowText(Item(d, D::kSearchText), text.c_str());
        Click(d.GetSafeHwnd(), D::kSearch);
    }
    // Selects the focused row with Space, as from the keyboard.
    static void SelectFocusedRow(D& d) {
        // This needs a row that already has the focus: the dialog gives it to the first row on
        // opening, and the tests rely on the same after a search. Focus alone is not enough for
        // "&Modify", which wants the row selected.
        d.List().SetFocus();
        Key(VK_SPACE);
    }
    // Runs the editor from "&Modify": the steps run inside its modal loop,
    // each given the editor's window; a step that pumps is not run again
    // from inside itself.
    void ModifyWith(D& d, const std::vector<std::function<void(HWND)>>& steps) {
        testsupport::ModalScript script;
        // One flag serves all the steps. A step that clicks pumps messages, and the script may be
        // asked again during that pump; while the flag is set every step answers false, so neither
        // the same step nor the next one starts inside it.
        bool running = false;
        for (const auto& step : steps)
            script.Add([&d, &running, step] {
                // The editor is looked up at each try, since its window exists only once "&Modify"
                // has opened it. Until it is visible the step answers false and stays due.
                HWND editor = d.Editor().GetSafeHwnd();
                if (running || !editor || !::IsWindowVisible(editor)) return false;
                running = true;
                step(editor);
                running = false;
                return true;
            });
        // The script has to be running before the click, because the click does not return until
        // the editor closes. Started afterwards, nothing would be left to press OK or Exit and the
        // test would hang.
        script.Start();
        Click(d.GetSafeHwnd(), D::kModify);
        // The last step closes the editor from within itself, so the click can return before the
        // script counts that step as done.
        testsupport::PumpUntil([&] { return script.Done(); });
        EXPECT_EQ(script.Abandoned(), 0);
    }
};

// The name, the two exchange values, then the two custom ones, which are all an edit changes.
// Volatility is stored in ten-thousandths and rates in hundredths: 130000 shows as 13.0000 and 425
// as 4.25.
const std::vector<std::string> kUsdRow = {"USDINR", "12.5000", "4.00", "13.0000", "4.25"};

TEST_F(VolForIntRateTest, OpensWithTheStoredSwitchesAndTheUsdinrRow) {
    Row(kVolRowAsset, kChoiceBlank, 99, 1, 1);  // a row of no asset shows nowhere
    D& d = Open();
    EXPECT_EQ(WindowText(d.GetSafeHwnd()), "Custom Settings For Volatility and Interest Rates");
    EXPECT_TRUE(Checked(d, D::kBlackScholes));
    EXPECT_TRUE(Checked(d, D::kVolatilityExchange));
    EXPECT_TRUE(Checked(d, D::kForeignExchange));
    EXPECT_TRUE(Checked(d, D::kDomesticExchange));
    // At 'E' the exchange's domestic rate, not the stored custom one.
    EXPECT_EQ(Text(d.GetSafeHwnd(), D::kDomesticRate), "7.00");
    EXPECT_FALSE(::IsWindowEnabled(Item(d, D::kDomesticRate)));
    // The dialog starts with this search already applied, which is why a single row is listed
    // although more assets are stored.
    EXPECT_EQ(Text(d.GetSafeHwnd(), D::kSearchText), "USDINR");
    EXPECT_EQ(d.Rows(), (std::vector<std::vector<std::string>>{kUsdRow}));
    // The item data ties a list row to its asset.
    EXPECT_EQ(d.List().GetItemData(0), static_cast<DWORD_PTR>(kUsd));
    EXPECT_EQ(d.List().GetItemState(0, LVIS_FOCUSED), static_cast<UINT>(LVIS_FOCUSED));
    EXPECT_EQ(::GetFocus(), d.List().GetSafeHwnd());
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(SavePicture(d.GetSafeHwnd(), "vol_rates.png"));
}

TEST_F(VolForIntRateTest, EachStoredSwitchChecksItsRadio) {
    struct Case {
        char model, volatility, foreign, domestic;
        UINT modelRadio, volatilityRadio, foreignRadio, domesticRadio;
        const char* domesticText;
    };
    // The last case has a model letter that is none of the three known ones, and it falls back to
    // Black 76. The cases also mix the switches, so a radio group wired to another group's row
    // would be noticed.
    const Case cases[] = {
        {'B', 'E', 'E', 'E', D::kBlackScholes, D::kVolatilityExchange, D::kForeignExchange, D::kDomesticExchange, "7.00"},
        {'G', 'U', 'U', 'U', D::kGarmanKohlhagen, D::kVolatilityCustom, D::kForeignCustom, D::kDomesticCustom, "6.50"},
        {'K', 'U', 'E', 'U', D::kBlack76, D::kVolatilityCustom, D::kForeignExchange, D::kDomesticCustom, "6.50"},
        {'X', 'E', 'U', 'E', D::kBlack76, D::kVolatilityExchange, D::kForeignCustom, D::kDomesticExchange, "7.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.model));
        // The rows are written before the dialog opens, since it reads them on opening. A result
        // of 0 means the write succeeded.
        ASSERT_EQ(db_.WriteUserAssetVolIntRateDB(0, 0, 0, kVolRowModel, 0, c.model), 0);
        ASSERT_EQ(db_.WriteUserAssetVolIntRateDB(0, 0, 0, kVolRowVolatility, 0, c.volatility), 0);
        ASSERT_EQ(db_.WriteUserAssetVolIntRateDB(0, 0, 0, kVolRowForeignRate, 0, c.foreign), 0);
        // The custom rate is 650 in every case, so whether 7.00 or 6.50 is shown depends on the
        // switch alone.
        ASSERT_EQ(db_.WriteUserAssetVolIntRateDB(0, 0, 650, kVolRowDomesticRate, 0, c.domestic), 0);
        D& d = Open();
        for (UINT radio : {c.modelRadio, c.volatilityRadio, c.foreignRadio, c.domesticRadio})
            EXPECT_TRUE(Checked(d, radio)) << radio;
        EXPECT_EQ(Text(d.GetSafeHwnd(), D::kDomesticRate), c.domesticText);
        EXPECT_EQ(::IsWindowEnabled(Item(d, D::kDomesticRate)) != FALSE, c.domestic == 'U');
        // The next round needs a new dialog that reads the rows just written.
        d.DestroyWindow();
    }
}

TEST_F(VolForIntRateTest, TheSearchListsAssetsByTheirNamesBeginning) {
    D& d = Open();
    Search(d, "");
    // Every asset in stored order, the domestic-rate asset left out; an
    // asset without its row shows zeros.
    const std::vector<std::vector<std::string>> all = {
        kUsdRow,
        {"EURINR", "9.8000", "0.50", "0.0000", "0.00"},
        {"GBPINR", "11.0000", "3.75", "11.0000", "3.75"},
    };
    EXPECT_EQ(d.Rows(), all);
    Search(d, "EUR");
    EXPECT_EQ(d.Rows(), (std::vector<std::vector<std::string>>{all[1]}));
    // Checked before the failing search below, so its box cannot be mistaken for one from a search
    // that found rows.
    EXPECT_TRUE(Boxes().empty());
    Search(d, "XYZ");
    EXPECT_TRUE(d.Rows().empty());
    EXPECT_EQ(LastBox(), "No record Found");
}

TEST_F(VolForIntRateTest, ModifyWantsASelectedRow) {
    D& d = Open();
    // A plain click will do here: a refusal opens no editor, so no script is needed to close one.
    Click(d.GetSafeHwnd(), D::kModify);  // the first row has the focus, not the selection
    EXPECT_EQ(LastBox(), "Please Select an item to modify");
    Search(d, "XYZ");
    Click(d.GetSafeHwnd(), D::kModify);
    EXPECT_EQ(LastBox(), "There is no item to modify");
    EXPECT_FALSE(d.Editor().GetSafeHwnd());
}

TEST_F(VolForIntRateTest, AnEditedAssetIsStoredTruncatedAndTheDecoderReloads) {
    D& d = Open();
    SelectFocusedRow(d);
    // The editor's controls are gone once its modal loop ends, so the first step copies what they
    // showed into these locals.
    std::string name, volatility, rate;
    bool nameEnabled = true;
    ModifyWith(d, {[&](HWND editor) {
                       name = Text(editor, E::kAssetName);
                       nameEnabled = ::IsWindowEnabled(::GetDlgItem(editor, E::kAssetName)) != FALSE;
                       volatility = Text(editor, E::kVolatility);
                       rate = Text(editor, E::kForeignRate);
                       TypeInto(editor, E::kVolatility, "12.34567");
                       TypeInto(editor, E::kForeignRate, "6.505");
                       EXPECT_TRUE(SavePicture(editor, "vol_rates_modify.png"));
                   },
                   [&](HWND editor) { Click(editor, IDOK); }});
    EXPECT_EQ(name, "USDINR");
    EXPECT_FALSE(nameEnabled);
    EXPECT_EQ(volatility, "13.0000");
    EXPECT_EQ(rate, "4.25");
    // The texts are cut, not rounded: 12.34567 would round to 12.3457 but becomes 12.3456, stored
    // as 123456, and 6.505 becomes 6.50, stored as 650.
    EXPECT_EQ(d.Editor().m_strVolatility, "12.3456");
    EXPECT_EQ(d.Editor().m_strForeignRate, "6.50");
    const ldb_assetvolforintrate_info stored = Stored(kVolRowAsset, kUsd);
    EXPECT_EQ(stored.custom_volatility, 123456);
    EXPECT_EQ(stored.custom_foreign_rate, 650);
    EXPECT_EQ(decoder.reloads, 1);
    // The listed row follows the edit without a new search, and the exchange's two values stay as
    // they were.
    EXPECT_EQ(d.Rows()[0], (std::vector<std::string>{"USDINR", "12.5000", "4.00", "12.3456", "6.50"}));
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(VolForIntRateTest, AnAssetWithoutItsRowGetsOneWithTheTypedValues) {
    D& d = Open();
    Search(d, "EUR");
    SelectFocusedRow(d);
    ModifyWith(d, {[&](HWND editor) {
                       TypeInto(editor, E::kVolatility, "7.5");
                       TypeInto(editor, E::kForeignRate, "0.75");
                   },
                   [&](HWND editor) { Click(editor, IDOK); }});
    const ldb_assetvolforintrate_info stored = Stored(kVolRowAsset, kEur);
    // The kind shows that a row now exists for this asset, which had none before the edit.
    EXPECT_EQ(stored.kind, kVolRowAsset);
    EXPECT_EQ(stored.custom_volatility, 75000);
    EXPECT_EQ(stored.custom_foreign_rate, 75);
    EXPECT_EQ(d.Rows()[0][D::kColCustomVolatility], "7.5000");
    // Searching again fills the list anew, so the value must come from what was saved and not from
    // the row patched after the edit.
    Search(d, "EUR");
    EXPECT_EQ(d.Rows()[0][D::kColCustomForeignRate], "0.75");
}

TEST_F(VolForIntRateTest, TheEditorChecksItsTextsInOrder) {
    struct Case {
        const char* volatility;
        const char* rate;
        const char* box;  // "" = closed with OK
    };
    // With both texts empty the rate is the one named, so its blank check comes before the
    // volatility's. 0.00001 counts as zero because only four decimals are kept, and "6." is read
    // as 6. The case that stores must stay last: the first one expects the stored 13.0000 and 4.25
    // unchanged.
    const Case cases[] = {
        {"13.0000", "4.25", "Values have not changed."},
        {"", "", "Enter Foreign Interest Rate"},
        {"5", "", "Enter Foreign Interest Rate"},
        {"", "4", "Enter Volatility"},
        {"0", "4", "Volatility cannot be zero"},
        {".", "4", "Volatility cannot be zero"},
        {"0.00001", "4", "Volatility cannot be zero"},
        {"5", "0.00", "Foreign Interest Rate cannot be zero"},
        {"5", ".", "Foreign Interest Rate cannot be zero"},
        {"6.", "4", ""},
    };
    D& d = Open();
    // Selected once for all the cases, so the selection has to survive each closing of the editor.
    SelectFocusedRow(d);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.volatility) + " / " + c.rate);
        // Without this, the last case, which expects no box, would find the one left by the case
        // before it.
        platform::MessageBoxService::Instance().Clear();
        const bool refused = *c.box != '\0';
        bool stayed = false;
        std::vector<std::function<void(HWND)>> steps = {[&](HWND editor) {
            ::SetWindowText(::GetDlgItem(editor, E::kVolatility), c.volatility);
            ::SetWindowText(::GetDlgItem(editor, E::kForeignRate), c.rate);
            Click(editor, IDOK);
        }};
        // A refused text leaves the editor open: Exit closes it.
        if (refused)
            steps.push_back([&](HWND editor) {
                // Reached only if the editor is still visible after OK, which proves that the
                // refusal did not close it.
                stayed = true;
                Click(editor, IDCANCEL);
            });
        ModifyWith(d, steps);
        EXPECT_EQ(LastBox(), c.box);
        EXPECT_EQ(stayed, refused);
    }
    // Only the last one stored; the others left the stored row alone.
    EXPECT_EQ(Stored(kVolRowAsset, kUsd).custom_volatility, 60000);
    EXPECT_EQ(Stored(kVolRowAsset, kUsd).custom_foreign_rate, 400);
}

TEST_F(VolForIntRateTest, ExitWithYesStoresTheSwitchesAndTheCustomDomesticRate) {
    D& d = Open();
    // The window handle is kept because the checks after Exit must not go through the dialog
    // object, which may be gone by then.
    const HWND w = d.GetSafeHwnd();
    Click(w, D::kGarmanKohlhagen);
    Click(w, D::kVolatilityCustom);
    Click(w, D::kForeignCustom);
    Click(w, D::kDomesticCustom);
    EXPECT_EQ(Text(w, D::kDomesticRate), "6.50");  // the stored custom rate
    EXPECT_TRUE(::IsWindowEnabled(Item(d, D::kDomesticRate)));
    TypeInto(w, D::kDomesticRate, "123");  // the rate filter keeps 12
    EXPECT_EQ(Text(w, D::kDomesticRate), "12");
    // The third decimal is dropped, so 8.25 is what gets stored, as 825.
    TypeInto(w, D::kDomesticRate, "8.255");
    EXPECT_EQ(Text(w, D::kDomesticRate), "8.25");
    // The answer is queued before the click, since the question is asked while the click is still
    // being handled.
    platform::MessageBoxService::Instance().PushAnswer(IDYES);
    Click(w, D::kExit);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Do You Want To Save the Settings"}));
    EXPECT_EQ(platform::MessageBoxService::Instance().Log().back().type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
    EXPECT_FALSE(::IsWindow(w));
    EXPECT_EQ(D::GetOpen(), nullptr);
    EXPECT_EQ(session.GetObjectEntry(D::kObjectSlot).window, nullptr);
    EXPECT_EQ(Stored(kVolRowModel).choice, 'G');
    EXPECT_EQ(Stored(kVolRowVolatility).choice, 'U');
    EXPECT_EQ(Stored(kVolRowForeignRate).choice, 'U');
    EXPECT_EQ(Stored(kVolRowDomesticRate).choice, 'U');
    EXPECT_EQ(Stored(kVolRowDomesticRate).custom_domestic_rate, 825);
    // Four settings are stored, but the decoder reloads once for the whole save.
    EXPECT_EQ(decoder.reloads, 1);
}

TEST_F(VolForIntRateTest, AtExchangeTheStoredCustomDomesticRateIsKeptAndShownAgain) {
    ASSERT_EQ(db_.WriteUserAssetVolIntRateDB(0, 0, 650, kVolRowDomesticRate, 0, kChoiceCustom), 0);
    D& first = Open();
    Click(first.GetSafeHwnd(), D::kDomesticExchange);
    EXPECT_EQ(Text(first.GetSafeHwnd(), D::kDomesticRate), "7.00");
    EXPECT_FALSE(::IsWindowEnabled(Item(first, D::kDomesticRate)));
    platform::MessageBoxService::Instance().PushAnswer(IDYES);
    Click(first.GetSafeHwnd(), D::kExit);
    EXPECT_EQ(Stored(kVolRowDomesticRate).choice, 'E');
    // Saving at 'E' writes the switch and leaves the custom rate alone, although the field showed
    // 7.00 at that moment.
    EXPECT_EQ(Stored(kVolRowDomesticRate).custom_domestic_rate, 650);

    // A fresh dialog reads them back; Custom Defined shows the kept rate.
    D& second = Open();
    EXPECT_TRUE(Checked(second, D::kDomesticExchange));
    Click(second.GetSafeHwnd(), D::kDomesticCustom);
    EXPECT_EQ(Text(second.GetSafeHwnd(), D::kDomesticRate), "6.50");
    EXPECT_TRUE(::IsWindowEnabled(Item(second, D::kDomesticRate)));
}

TEST_F(VolForIntRateTest, ExitWithNoWritesNothing) {
    D& d = Open();
    const HWND w = d.GetSafeHwnd();
    // Two switches are changed first, so a save made despite the No would show in the rows below.
    Click(w, D::kBlack76);
    Click(w, D::kVolatilityCustom);
    platform::MessageBoxService::Instance().PushAnswer(IDNO);
    ::SendMessage(w, WM_COMMAND, IDCANCEL, 0);  // Esc and the close box end here too
    PumpPending();
    EXPECT_FALSE(::IsWindow(w));
    EXPECT_EQ(Stored(kVolRowModel).choice, 'B');
    EXPECT_EQ(Stored(kVolRowVolatility).choice, 'E');
    EXPECT_EQ(decoder.reloads, 0);
}

TEST_F(VolForIntRateTest, ARefusedWriteIsSaidAndNothingIsShownAsStored) {
    D& d = Open();
    SelectFocusedRow(d);
    // The refused writes below wait for the lock before failing; a short wait keeps the test
    // quick.
    platform::dbengine::SetLockWaitMs(50);
    {
        // The lock is held until the end of this block, so both the editor's save and the save on
        // Exit meet it.
        ldbtest::LockHolder lock(db_, REC_USR_ASSETVOLFORINTRATE);
        ModifyWith(d, {[&](HWND editor) { TypeInto(editor, E::kVolatility, "7.5"); },
                       [&](HWND editor) { Click(editor, IDOK); }});
        EXPECT_EQ(LastBox(), "Unable to save the settings.");
        // The list keeps the old row: the typed 7.5 may appear only once it has been stored.
        EXPECT_EQ(d.Rows()[0], kUsdRow);
        EXPECT_EQ(decoder.reloads, 0);

        platform::MessageBoxService::Instance().Clear();
        Click(d.GetSafeHwnd(), D::kGarmanKohlhagen);
        platform::MessageBoxService::Instance().PushAnswer(IDYES);
        Click(d.GetSafeHwnd(), D::kExit);
        EXPECT_EQ(Boxes(), (std::vector<std::string>{"Do You Want To Save the Settings", "Unable to save the settings."}));
    }
    // Put back for the tests that follow, as the wait is set through the engine and not through
    // this fixture.
    platform::dbengine::SetLockWaitMs(10000);
    EXPECT_EQ(Stored(kVolRowModel).choice, 'B');
    EXPECT_EQ(Stored(kVolRowAsset, kUsd).custom_volatility, 130000);
}

// Assets from a master upload come without the logon's setting rows: the
// exchange's values are in force, and saving makes the rows.
class VolForIntRateWithoutRowsTest : public VolForIntRateTest {
protected:
    // Set in the constructor because GoogleTest runs it before SetUp, where it would be too late
    // for a derived class to choose after the base has prepared its data.
    VolForIntRateWithoutRowsTest() { settingRows = false; }
};

TEST_F(VolForIntRateWithoutRowsTest, ShowsWhatIsInForceAndSavingMakesTheRows) {
    D& d = Open();
    for (UINT radio : {D::kBlack76, D::kVolatilityExchange, D::kForeignExchange, D::kDomesticExchange})
        EXPECT_TRUE(Checked(d, radio)) << radio;
    EXPECT_EQ(Text(d.GetSafeHwnd(), D::kDomesticRate), "7.00");
    Click(d.GetSafeHwnd(), D::kVolatilityCustom);
    Click(d.GetSafeHwnd(), D::kDomesticCustom);
    // With no stored row there is no custom rate to bring back, so the field starts from zero.
    EXPECT_EQ(Text(d.GetSafeHwnd(), D::kDomesticRate), "0.00");
    TypeInto(d.GetSafeHwnd(), D::kDomesticRate, "6.75");
    platform::MessageBoxService::Instance().PushAnswer(IDYES);
    Click(d.GetSafeHwnd(), D::kExit);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Do You Want To Save the Settings"}));
    // The model and the foreign rate were never clicked, yet they get rows too: saving stores
    // every switch as shown, not just the changed ones.
    EXPECT_EQ(Stored(kVolRowModel).choice, 'K');
    EXPECT_EQ(Stored(kVolRowVolatility).choice, 'U');
    EXPECT_EQ(Stored(kVolRowForeignRate).choice, 'E');
    EXPECT_EQ(Stored(kVolRowDomesticRate).choice, 'U');
    EXPECT_EQ(Stored(kVolRowDomesticRate).custom_domestic_rate, 675);
    // With the switch now at custom, the rate in force is the typed 6.75 and no longer the
    // exchange's 7.00.
    EXPECT_EQ(localdb::EffectiveDomesticRate(db_), 675);
}

TEST_F(VolForIntRateTest, TheCommandMakesOneDialogAndShowsItAgain) {
    auto saved = shell::GetHooks().showToolWindow;
    // With the hook emptied first, the calls below can only reach what Install puts there.
    shell::GetHooks().showToolWindow = nullptr;
    options::Install();
    auto& show = shell::GetHooks().showToolWindow;
    show(nullptr, ID_VOLATILITY_AND_INTEREST_RATES, toolslot::kVolForIntRate);
    D* first = D::GetOpen();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(session.GetObjectEntry(toolslot::kVolForIntRate).window, first);
    // Hidden, not destroyed, so the second command has to find the same dialog and make it visible
    // again.
    first->ShowWindow(SW_HIDE);
    show(nullptr, ID_VOLATILITY_AND_INTEREST_RATES, toolslot::kVolForIntRate);
    EXPECT_EQ(D::GetOpen(), first);
    EXPECT_TRUE(first->IsWindowVisible());
    // The hooks are shared by the whole program, so the earlier one is put back for other tests.
    shell::GetHooks().showToolWindow = saved;
}

}  // namespace
}  // namespace optionstest
