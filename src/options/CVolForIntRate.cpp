// The volatility and interest-rate settings dialog: its controls, the asset
// list, the edit of one asset and the save of the switches.
#include "options/CVolForIntRate.h"

#include <cstring>
#include <mutex>

#include "app/CAppSession.h"
#include "common/FieldText.h"
#include "localdb/CKorvexDB.h"
#include "localdb/LdbContext.h"
#include "localdb/VolIntRates.h"
#include "options/DecoderRates.h"
#include "options/SettingsText.h"
#include "options/TextIds.h"
#include "platform/controls/ListViewDefs.h"
#include "platform/framework/DialogTemplate.h"
#include "platform/framework/StdCtrls.h"
#include "platform/sys/StringTable.h"
#include "platform/window/MessageBox.h"

// Lets the user pick the pricing model, choose exchange or custom values for volatility, foreign
// and domestic rate, and edit the custom values asset by asset. Open creates the dialog;
// OnInitDialog enters it in the session's object table, ticks the radio buttons from the stored
// setting rows and fills the list. An asset edit goes through m_Modify and is stored at once by
// StoreEditedRow, while the radio buttons and the domestic rate are written only when the user
// answers Yes on leaving. Destroying the window empties the table slot and deletes the object.
BEGIN_MESSAGE_MAP(CVolForIntRate, CDialog)
    ON_BN_CLICKED(kModify, OnModifyClicked)
    ON_BN_CLICKED(kDomesticExchange, OnDomesticExchangeClicked)
    ON_BN_CLICKED(kDomesticCustom, OnDomesticCustomClicked)
    ON_EN_CHANGE(kDomesticRate, OnDomesticRateChange)
    ON_NOTIFY(NM_DBLCLK, kAssetList, OnListDblClk)
END_MESSAGE_MAP()

namespace {

CAppSession* Session() { return GetAppSession(); }
CKorvexDB* Db() {
    CAppSession* s = Session();
    return s ? s->m_pDatabase : nullptr;
}

// GetAllAssetsForClient's modes.
constexpr int16_t kAllAssets = 0;
constexpr int16_t kAssetsByPrefix = 1;
// The key is a zero-filled buffer of this size; the search text, at most 10 characters, leaves at
// least 12 zero bytes behind it.
constexpr size_t kAssetKeySize = 22;

struct Column {
    int title;
    int width;
};
// In the order of AssetColumn, because FillAssetList writes its texts by those indices. A title is
// a string id, turned into text when the column is inserted.
constexpr Column kColumns[CVolForIntRate::kColumnCount] = {
    {kTextVolRatesAssetName, 65},         {kTextVolRatesExchVolatility, 70},    {kTextVolRatesExchForeignRate, 70},
    {kTextVolRatesCustomVolatility, 70}, {kTextVolRatesCustomForeignRate, 70},
};

}  // namespace

void CVolForIntRate::RegisterTemplate() {
    static std::once_flag once;
    // Every constructor call comes through here, but the template is built and registered just
    // once per run, even with calls from several threads.
    std::call_once(once, [] {
        using platform::StringText;
        platform::fw::DialogTemplate t;
        t.id = IDD;
        t.caption = StringText(kTextVolRatesCaption);
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT | DS_CENTER;
        t.cx = 322;
        t.cy = 228;
        const DWORD group = WS_VISIBLE | BS_GROUPBOX;
        const DWORD radio = WS_VISIBLE | BS_AUTORADIOBUTTON;
        // WS_GROUP marks the first button of each radio set. Auto radio buttons clear their
        // siblings only up to the next WS_GROUP control, so the sets stay independent; the
        // domestic rate edit carries the style too and so ends the last set.
        const DWORD first = radio | WS_GROUP | WS_TABSTOP;
        const DWORD edit = WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
        const DWORD push = WS_VISIBLE | WS_TABSTOP;
        const std::string exchange = StringText(kTextVolRatesExchangeDefined);
        const std::string custom = StringText(kTextVolRatesCustomDefined);
        t.items = {
            {0xFFFF, "Button", StringText(kTextVolRatesModelGroup), group, 0, 7, 4, 100, 50},
            {kBlackScholes, "Button", StringText(kTextVolRatesBlackScholes), first, 0, 13, 15, 90, 10},
            {kGarmanKohlhagen, "Button", StringText(kTextVolRatesGarmanKohlhagen), radio, 0, 13, 27, 90, 10},
            {kBlack76, "Button", StringText(kTextVolRatesBlack76), radio, 0, 13, 39, 90, 10},
            {0xFFFF, "Button", StringText(kTextVolRatesVolatilityGroup), group, 0, 111, 4, 100, 50},
            {kVolatilityExchange, "Button", exchange, first, 0, 117, 15, 90, 10},
            {kVolatilityCustom, "Button", custom, radio, 0, 117, 27, 90, 10},
            {0xFFFF, "Button", StringText(kTextVolRatesForeignGroup), group, 0, 215, 4, 100, 50},
            {kForeignExchange, "Button", exchange, first, 0, 221, 15, 90, 10},
            {kForeignCustom, "Button", custom, radio, 0, 221, 27, 90, 10},
            {0xFFFF, "Button", StringText(kTextVolRatesDomesticGroup), group, 0, 7, 57, 308, 27},
            {kDomesticExchange, "Button", exchange, first, 0, 13, 69, 90, 10},
            {kDomesticCustom, "Button", custom, radio, 0, 117, 69, 90, 10},
            {kDomesticRate, "Edit", "", edit | WS_GROUP, 0, 221, 67, 40, 12},
            {0xFFFF, "Static", StringText(kTextVolRatesAssetName), WS_VISIBLE | SS_LEFT, 0, 7, 92, 42, 8},
            {kSearchText, "Edit", "", edit | ES_UPPERCASE, 0, 50, 90, 80, 12},
            {kSearch, "Button", StringText(kTextVolRatesSearch), push | BS_DEFPUSHBUTTON, 0, 136, 89, 50, 14},
            {kAssetList, WC_LISTVIEW, "",
             WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 0, 7, 108, 308,
             94},
            {kModify, "Button", StringText(kTextVolRatesModify), push, 0, 206, 208, 50, 14},
            {kExit, "Button", StringText(kTextVolRatesExit), push, 0, 265, 208, 50, 14},
        };
        platform::fw::RegisterDialogTemplate(t);
    });
}

CVolForIntRate::CVolForIntRate() : CDialog(IDD, nullptr), m_Modify(this) { RegisterTemplate(); }

CVolForIntRate::~CVolForIntRate() = default;

// The cast gives null for an empty slot and for a window of another class, so a non-null result is
// a dialog of this class.
CVolForIntRate* CVolForIntRate::GetOpen() {
    CAppSession* s = Session();
    return s ? dynamic_cast<CVolForIntRate*>(s->GetObjectEntry(kObjectSlot).window) : nullptr;
}

CVolForIntRate* CVolForIntRate::Open() {
    CVolForIntRate* dialog = GetOpen();
    if (!dialog) {
        dialog = new CVolForIntRate;
        // A failed window deletes its object (PostNcDestroy).
        if (!dialog->Create(IDD, nullptr)) return nullptr;
    }
    dialog->ShowWindow(SW_SHOWNORMAL);
    return dialog;
}

// ---- Opening ----------------------------------------------------------------------------------------------

BOOL CVolForIntRate::OnInitDialog() {
    CDialog::OnInitDialog();
    if (CAppSession* s = Session()) {
        // The slot is what makes Open reuse this dialog; the entry must go again before the object
        // dies, which PostNcDestroy sees to.
        OBJECT_TABLE_ENTRY entry{};
        entry.object = this;
        entry.window = this;
        entry.thread_id = ::GetCurrentThreadId();
        s->SetObjectEntry(kObjectSlot, entry);
    }
    SendDlgItemMessage(kDomesticRate, EM_LIMITTEXT, kRateLimit);
    SendDlgItemMessage(kSearchText, EM_LIMITTEXT, kSearchLimit);
    // m_List has no window until this call, so the style, column and fill calls have to come after
    // it.
    m_List.SubclassDlgItem(kAssetList, this);
    m_List.SetExtendedStyle(m_List.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP |
                            LVS_EX_GRIDLINES);
    for (int c = 0; c < kColumnCount; ++c)
        m_List.InsertColumn(c, platform::StringText(kColumns[c].title), LVCFMT_LEFT, kColumns[c].width);

    // Zeroed first, so that without a database no choice matches 'U' and the exchange's values are
    // ticked. A model choice that is neither of the first two ends at Black 76.
    ldb_assetvolforintrate_info model{}, volatility{}, foreign{}, domestic{};
    if (CKorvexDB* db = Db()) {
        model = localdb::ReadVolIntRateRow(*db, kVolRowModel);
        volatility = localdb::ReadVolIntRateRow(*db, kVolRowVolatility);
        foreign = localdb::ReadVolIntRateRow(*db, kVolRowForeignRate);
        domestic = localdb::ReadVolIntRateRow(*db, kVolRowDomesticRate);
    }
    Check(model.choice == kModelBlackScholes       ? kBlackScholes
          : model.choice == kModelGarmanKohlhagen ? kGarmanKohlhagen
                                                   : kBlack76);
    // As the pricers read them: the user's values only at 'U' (a row the
    // logon has not made yet leaves the exchange's in force).
    Check(volatility.choice == kChoiceCustom ? kVolatilityCustom : kVolatilityExchange);
    Check(foreign.choice == kChoiceCustom ? kForeignCustom : kForeignExchange);
    const bool custom = domestic.choice == kChoiceCustom;
    Check(custom ? kDomesticCustom : kDomesticExchange);
    ShowDomesticRate(custom);

    // Must be set before FillAssetList, which reads the box; the first list is therefore asked for
    // with USDINR as the prefix.
    SetDlgItemText(kSearchText, kFirstSearch);
    FillAssetList();
    // The list has the focus.
    return FALSE;
}

bool CVolForIntRate::Checked(UINT id) const { return ::IsDlgButtonChecked(m_hWnd, static_cast<int>(id)) == BST_CHECKED; }

// Sets one button without clearing its siblings, which is enough in OnInitDialog, where each set
// is still blank and gets a single tick.
void CVolForIntRate::Check(UINT id) { ::CheckDlgButton(m_hWnd, static_cast<int>(id), BST_CHECKED); }

// Refills the box from the database each time: the stored custom rate, open for typing, or the
// exchange's, locked. A rate typed but not saved is therefore gone after a click on either button.
void CVolForIntRate::ShowDomesticRate(bool custom) {
    int32_t rate = 0;
    if (CKorvexDB* db = Db())
        rate = custom ? localdb::ReadVolIntRateRow(*db, kVolRowDomesticRate).custom_domestic_rate
                      : localdb::ExchangeDomesticRate(*db);
    SetDlgItemText(kDomesticRate, options::ScaledText(rate, options::kRateDecimals).c_str());
    ::EnableWindow(::GetDlgItem(m_hWnd, kDomesticRate), custom ? TRUE : FALSE);
}

void CVolForIntRate::OnDomesticExchangeClicked() { ShowDomesticRate(false); }
void CVolForIntRate::OnDomesticCustomClicked() { ShowDomesticRate(true); }

void CVolForIntRate::OnDomesticRateChange() {
    options::FilterEdit(::GetDlgItem(m_hWnd, kDomesticRate), options::FilterRateInput);
}

void CVolForIntRate::Tell(int textId, UINT style) { ::MessageBox(m_hWnd, platform::StringText(textId), nullptr, style); }

// ---- The asset list ---------------------------------------------------------------------------------------

void CVolForIntRate::FillAssetList() {
    m_List.DeleteAllItems();
    char text[kSearchLimit + 1] = {};
    ::GetDlgItemText(m_hWnd, kSearchText, text, sizeof text);
    char key[kAssetKeySize] = {};
    std::memcpy(key, text, std::strlen(text));
    std::vector<ldb_asset_info> assets;
    CKorvexDB* db = Db();
    // An empty key asks for all assets, any other for those by prefix. Without a database the
    // vector stays empty, so the loop below, which dereferences db, is not entered.
    if (db) db->GetAllAssetsForClient(key, assets, key[0] ? kAssetsByPrefix : kAllAssets);
    using options::ScaledText;
    for (const ldb_asset_info& a : assets) {
        const int row = m_List.InsertItem(m_List.GetItemCount(), localdb::TrimmedField(a.asset_name, sizeof a.asset_name).c_str());
        m_List.SetItemText(row, kColExchVolatility,
                           ScaledText(localdb::ExchangeVolatility(a), options::kVolatilityDecimals).c_str());
        m_List.SetItemText(row, kColExchForeignRate,
                           ScaledText(localdb::ExchangeForeignRate(a), options::kRateDecimals).c_str());
        // An asset without its row shows zeros.
        const ldb_assetvolforintrate_info custom = localdb::ReadVolIntRateRow(*db, kVolRowAsset, a.asset_token);
        m_List.SetItemText(row, kColCustomVolatility,
                           ScaledText(custom.custom_volatility, options::kVolatilityDecimals).c_str());
        m_List.SetItemText(row, kColCustomForeignRate,
                           ScaledText(custom.custom_foreign_rate, options::kRateDecimals).c_str());
        // The token goes in as unsigned 32 bits, so a negative one is not sign-extended.
        // StoreEditedRow casts back the same way: -1 is kept as 4294967295 and read back as -1.
        m_List.SetItemData(row, static_cast<DWORD_PTR>(static_cast<uint32_t>(a.asset_token)));
    }
    if (assets.empty()) {
        Tell(kTextVolRatesNoRecord);
        return;
    }
    // Only the focus mark is set, not the selection, so a Modify right after filling finds no
    // selected row and asks for one.
    m_List.SetItemState(0, LVIS_FOCUSED, LVIS_FOCUSED);
    m_List.SetFocus();
}

std::vector<std::vector<std::string>> CVolForIntRate::Rows() const {
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < m_List.GetItemCount(); ++r) {
        std::vector<std::string> row;
        for (int c = 0; c < kColumnCount; ++c) row.push_back(m_List.GetItemText(r, c));
        rows.push_back(row);
    }
    return rows;
}

// ---- One asset --------------------------------------------------------------------------------------------

void CVolForIntRate::OnListDblClk(NMHDR*, LRESULT* result) {
    *result = 0;
    OnModify();
}

void CVolForIntRate::OnModify() {
    const int row = m_List.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0) {
        Tell(m_List.GetItemCount() > 0 ? kTextVolRatesSelectToModify : kTextVolRatesNothingToModify);
        return;
    }
    m_Modify.m_strAssetName = m_List.GetItemText(row, kColName);
    m_Modify.m_strVolatility = m_List.GetItemText(row, kColCustomVolatility);
    m_Modify.m_strForeignRate = m_List.GetItemText(row, kColCustomForeignRate);
    // DoModal pumps messages, so this dialog can be closed and deleted before it returns. The
    // handle is kept in a local because m_hWnd could no longer be read then, and no member is
    // touched until IsWindow has passed.
    const HWND self = m_hWnd;
    const INT_PTR answer = m_Modify.DoModal();
    if (!::IsWindow(self)) return;
    if (answer == IDOK) StoreEditedRow(row);
}

void CVolForIntRate::StoreEditedRow(int row) {
    if (row < 0 || row >= m_List.GetItemCount()) return;
    const auto token = static_cast<int32_t>(static_cast<uint32_t>(m_List.GetItemData(row)));
    const int32_t volatility = options::ScaledValue(m_Modify.m_strVolatility, options::kVolatilityDecimals);
    const int32_t rate = options::ScaledValue(m_Modify.m_strForeignRate, options::kRateDecimals);
    CKorvexDB* db = Db();
    // A missing database and a failed write are reported alike, and the row keeps its old texts.
    if (!db || localdb::StoreAssetCustomValues(*db, token, volatility, rate) != kLdbOk) {
        Tell(kTextVolRatesNotSaved);
        return;
    }
    options::ReloadDecoderRates();
    // The row shows what is stored.
    m_List.SetItemText(row, kColName, m_Modify.m_strAssetName.c_str());
    m_List.SetItemText(row, kColCustomVolatility,
                       options::ScaledText(volatility, options::kVolatilityDecimals).c_str());
    m_List.SetItemText(row, kColCustomForeignRate, options::ScaledText(rate, options::kRateDecimals).c_str());
}

// ---- Closing ----------------------------------------------------------------------------------------------

bool CVolForIntRate::StoreSwitches(CKorvexDB& db) {
    const char model = Checked(kBlackScholes)      ? kModelBlackScholes
                       : Checked(kGarmanKohlhagen) ? kModelGarmanKohlhagen
                                                   : kModelBlack76;
    const char volatility = Checked(kVolatilityExchange) ? kChoiceExchange : kChoiceCustom;
    const char foreign = Checked(kForeignExchange) ? kChoiceExchange : kChoiceCustom;
    const bool domesticCustom = !Checked(kDomesticExchange);
    int32_t domesticRate = 0;
    // With the exchange's rate in force the box shows that rate, not the user's, so it is not read
    // and 0 goes to the store call.
    if (domesticCustom) {
        char text[32] = {};
        ::GetDlgItemText(m_hWnd, kDomesticRate, text, sizeof text);
        domesticRate = options::ScaledValue(text, options::kRateDecimals);
    }
    // The &= evaluates its right side even when stored is already false, so a failed row does not
    // stop the later ones: if only the volatility row fails, the other three are still written and
    // the result is false.
    bool stored = true;
    // The rows in this order; at 'E' the stored custom domestic rate stays.
    stored &= localdb::StoreSettingChoice(db, kVolRowModel, model) == kLdbOk;
    stored &= localdb::StoreSettingChoice(db, kVolRowVolatility, volatility) == kLdbOk;
    stored &= localdb::StoreSettingChoice(db, kVolRowForeignRate, foreign) == kLdbOk;
    stored &= localdb::StoreSettingChoice(db, kVolRowDomesticRate, domesticCustom ? kChoiceCustom : kChoiceExchange,
                                          domesticRate) == kLdbOk;
    return stored;
}

void CVolForIntRate::OnCancel() {
    const HWND self = m_hWnd;
    // Both answers close the dialog; No only skips the switches and the domestic rate, as asset
    // edits were stored when they were made.
    const int answer = ::MessageBox(m_hWnd, platform::StringText(kTextVolRatesSaveQuestion), nullptr,
                                    MB_YESNO | MB_ICONQUESTION);
    if (!::IsWindow(self)) return;
    if (answer == IDYES) {
        CKorvexDB* db = Db();
        const bool stored = db && StoreSwitches(*db);
        // What was stored is reloaded, all of it or not.
        options::ReloadDecoderRates();
        if (!stored) Tell(kTextVolRatesNotSaved);
    }
    // Tested again because Tell pumps messages as well. DestroyWindow leads to PostNcDestroy and
    // its delete, so nothing may use the object after it.
    if (::IsWindow(self)) DestroyWindow();
}

// Clears the slot only if it still names this window, so an entry set by another one is left
// alone; the delete must come last.
void CVolForIntRate::PostNcDestroy() {
    if (CAppSession* s = Session(); s && s->GetObjectEntry(kObjectSlot).window == this)
        s->SetObjectEntry(kObjectSlot, OBJECT_TABLE_ENTRY{});
    delete this;
}
