#include "orderentry/COrderEntryDefault.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/CAppRegistry.h"
#include "app/CAppSession.h"
#include "common/CMarketSession.h"
#include "common/OrderEntrySettings.h"
#include "common/OrderFlags.h"
#include "localdb/CKorvexDB.h"
#include "localdb/records/ClientTypes.h"
#include "orderentry/COTInitiatorImpl.h"
#include "orderentry/COrderEntryLink.h"
#include "orderentry/OrderEntryTexts.h"
#include "orderentry/TextIds.h"
#include "platform/controls/ControlDefs.h"
#include "platform/framework/Framework.h"
#include "platform/sys/File.h"
#include "platform/window/MessageBox.h"
#include "runtime/CUtility.h"

using namespace orderentry;

namespace {

constexpr const char* kStored = " Default Values Stored  ";
constexpr const char* kNoChanges = "No changes to save";
constexpr const char* kCmMarketTypes[] = {"NORMAL", "ODDLOT", "RETDBT", "AUCTION", "ALL"};

platform::fw::DialogTemplate DefaultsTemplate() {
    using Item = platform::fw::DialogItem;
    platform::fw::DialogTemplate t;
    t.id = COrderEntryDefault::IDD;
    t.caption = "Order Entry Default";
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
    t.cx = 245;
    t.cy = 241;
    t.fontFace = "Tahoma";
    t.fontPoints = 8;
    const DWORD v = WS_VISIBLE;
    const DWORD radio = v | BS_AUTORADIOBUTTON | WS_TABSTOP;
    const DWORD check = v | BS_AUTOCHECKBOX | WS_TABSTOP;
    const DWORD list = v | CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
    using D = COrderEntryDefault;
    t.items = {
        Item{0xFFFF, "Static", "Market", 0, 0, 150, 8, 30, 8},
        Item{D::kMarket, "ComboBox", "", list & ~WS_VISIBLE, 0, 185, 6, 50, 60},
        Item{D::kEnable, "Button", "&Enable", radio | WS_GROUP, 0, 12, 8, 50, 10},
        Item{D::kDisable, "Button", "&Disable", radio, 0, 70, 8, 50, 10},
        Item{0xFFFF, "Button", "Save Previous Order Details ", v | BS_GROUPBOX, 0, 5, 22, 235, 26},
        Item{D::kSaveAccount, "Button", "&Account No.", check, 0, 12, 33, 70, 10},
        Item{D::kSaveParticipant, "Button", "&Participant", check, 0, 100, 33, 70, 10},
        Item{D::kColOrder, "Button", "COL Order", check, 0, 12, 52, 80, 10},
        Item{D::kClientWarning, "Button", "&Client A/C check warning required", check, 0, 12, 64, 160, 10},
        Item{0xFFFF, "Static", "Market Type", v, 0, 12, 81, 55, 8},
        Item{D::kMarketType, "ComboBox", "", list, 0, 75, 79, 80, 70},
        Item{0xFFFF, "Static", "Pro-Cli", v, 0, 12, 97, 55, 8},
        Item{D::kProCli, "ComboBox", "", list, 0, 75, 95, 80, 40},
        Item{D::kAccountLabel, "Static", "Account No.", 0, 0, 12, 113, 55, 8},
        Item{D::kAccount, "ComboBox", "", CBS_DROPDOWN | CBS_UPPERCASE | WS_VSCROLL | WS_TABSTOP, 0, 75, 111, 80, 90},
        Item{0xFFFF, "Button", "Quantity", v | BS_GROUPBOX, 0, 5, 126, 235, 26},
        Item{D::kMktWatch, "Button", "MKT WATCH", radio | WS_GROUP, 0, 12, 137, 55, 10},
        Item{D::kRegLot, "Button", "REG LOT", radio, 0, 70, 137, 50, 10},
        Item{D::kDefaultQty, "Button", "DEFAULT QTY", radio, 0, 122, 137, 62, 10},
        Item{D::kDefaultQtyEdit, "Edit", "", v | WS_BORDER | ES_NUMBER | WS_TABSTOP, 0, 186, 136, 48, 12},
        Item{0xFFFF, "Button", "Self Trade Prevention Option", v | BS_GROUPBOX, 0, 5, 155, 235, 24},
        Item{D::kCancelPassive, "Button", "Cancel Passive Order", radio | WS_GROUP, 0, 12, 165, 95, 10},
        Item{D::kCancelActive, "Button", "Cancel Active Order", radio, 0, 122, 165, 95, 10},
        Item{0xFFFF, "Static", "PRO PAN", v, 0, 12, 186, 55, 8},
        Item{D::kProPan, "Edit", "", v | WS_BORDER | ES_UPPERCASE | WS_TABSTOP, 0, 75, 184, 80, 12},
        Item{0xFFFF, "Static", "Remarks", v, 0, 12, 201, 55, 8},
        Item{D::kRemarks, "Edit", "", v | WS_BORDER | WS_DISABLED, 0, 75, 199, 160, 12},
        Item{D::kSlicing, "Button", "Enable user level order slicing", check, 0, 12, 214, 150, 10},
        Item{D::kStatus, "Static", "", v, 0, 12, 228, 120, 8},
        Item{D::kSave, "Button", "&Save", v | BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 135, 224, 48, 14},
        Item{D::kExit, "Button", "E&xit", v | BS_PUSHBUTTON | WS_TABSTOP, 0, 188, 224, 48, 14},
        Item{0xFFFF, "Button", "Currency Combination", BS_GROUPBOX, 0, 160, 40, 80, 28},
        Item{D::kCrossQty, "Button", "DEFAULT QTY", BS_AUTOCHECKBOX | WS_TABSTOP, 0, 165, 52, 60, 10},
        Item{D::kCrossQtyEdit, "Edit", "", WS_BORDER | ES_NUMBER | WS_TABSTOP, 0, 200, 52, 36, 12},
    };
    return t;
}

bool IsCount(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return std::strtoll(text.c_str(), nullptr, 10) >= 1;
}

std::string Format(const char* format, int a) {
    char text[32];
    std::snprintf(text, sizeof text, format, a);
    return text;
}

}  // namespace

COrderEntryDefault::COrderEntryDefault(CWnd* parent, COrderEntryLink* link, COTInitiatorImpl* initiator)
    : CDialog(IDD, parent),
      m_Link(link != nullptr ? link : GetOrderEntryLink()),
      m_Initiator(initiator != nullptr ? initiator : COTInitiatorImpl::GetInstance()) {
    RegisterTemplate();
    getUserValue = [](const std::string& name, std::string& out, int market) {
        return CAppRegistry().GetUserValue(name, out, market);
    };
    setUserValue = [](const std::string& name, const std::string& text, int market) {
        return CAppRegistry().SetUserValue(name, text, market);
    };
    writeStpLog = [](const std::string& line) { CUtility::WriteStpLog(line); };
}

void COrderEntryDefault::RegisterTemplate() { platform::fw::RegisterDialogTemplate(DefaultsTemplate()); }

BEGIN_MESSAGE_MAP(COrderEntryDefault, CDialog)
    ON_BN_CLICKED(COrderEntryDefault::kMktWatch, OnMktWatchQty)
    ON_BN_CLICKED(COrderEntryDefault::kRegLot, OnRegLotQty)
    ON_BN_CLICKED(COrderEntryDefault::kDefaultQty, OnDefaultQty)
    ON_BN_CLICKED(COrderEntryDefault::kCrossQty, OnCrossCcyQty)
    ON_CBN_SELCHANGE(COrderEntryDefault::kProCli, OnProCliChange)
    ON_CBN_SELCHANGE(COrderEntryDefault::kMarketType, OnMarketTypeChange)
    ON_CBN_SELCHANGE(COrderEntryDefault::kMarket, OnMarketChange)
    ON_CBN_EDITUPDATE(COrderEntryDefault::kAccount, OnAccountEditUpdate)
    ON_EN_UPDATE(COrderEntryDefault::kProPan, OnPanUpdate)
    ON_BN_CLICKED(COrderEntryDefault::kEnable, OnEnableDefaults)
    ON_BN_CLICKED(COrderEntryDefault::kDisable, OnDisableDefaults)
    ON_BN_CLICKED(COrderEntryDefault::kSaveAccount, OnSaveAccount)
    ON_BN_CLICKED(COrderEntryDefault::kSaveParticipant, OnParticipant)
    ON_BN_CLICKED(COrderEntryDefault::kSave, OnSave)
    ON_BN_CLICKED(COrderEntryDefault::kExit, OnExit)
END_MESSAGE_MAP()

// ---- Small control helpers -----------------------------------------------------------

std::string COrderEntryDefault::ItemText(UINT id) const {
    std::string text;
    GetDlgItemText(static_cast<int>(id), text);
    return text;
}
int COrderEntryDefault::Selection(UINT id) const {
    return static_cast<int>(SendDlgItemMessage(static_cast<int>(id), CB_GETCURSEL));
}
void COrderEntryDefault::Enable(UINT id, bool on) {
    if (CWnd* w = GetDlgItem(static_cast<int>(id))) w->EnableWindow(on ? TRUE : FALSE);
}
void COrderEntryDefault::Show(UINT id, bool on) {
    if (CWnd* w = GetDlgItem(static_cast<int>(id))) w->ShowWindow(on ? SW_SHOW : SW_HIDE);
}
void COrderEntryDefault::Focus(UINT id) {
    if (CWnd* w = GetDlgItem(static_cast<int>(id))) GotoDlgCtrl(w);
}
void COrderEntryDefault::Status(const char* text) { SetDlgItemText(kStatus, text); }
void COrderEntryDefault::Refuse(const char* text, UINT focus) {
    Status(text);
    if (focus != 0) Focus(focus);
}
void COrderEntryDefault::CheckQuantityMode(UINT radio) {
    // The three ids are not one range: each is set on its own.
    for (UINT id : {kMktWatch, kRegLot, kDefaultQty})
        CheckDlgButton(static_cast<int>(id), id == radio ? BST_CHECKED : BST_UNCHECKED);
}
void COrderEntryDefault::ShowAccount(bool show) {
    Show(kAccountLabel, show);
    Show(kAccount, show);
}

// ---- Opening and filling ------------------------------------------------------------

BOOL COrderEntryDefault::OnInitDialog() {
    CDialog::OnInitDialog();
    m_ProPanEdit.SubclassDlgItem(kProPan, this);
    SendDlgItemMessage(kDefaultQtyEdit, EM_LIMITTEXT, 9);
    SendDlgItemMessage(kCrossQtyEdit, EM_LIMITTEXT, 9);
    SendDlgItemMessage(kProPan, EM_LIMITTEXT, 10);
    FillMarkets();
    if (m_Market < 0) return TRUE;  // no market logged on: nothing to show
    const int m = m_Market;
    const bool enabled = g_OrdDefEnabled[m].load() == 1;
    CheckRadioButton(kEnable, kDisable, enabled ? kEnable : kDisable);
    EnableControls(enabled);
    CheckDlgButton(kClientWarning, g_ClientAcWarning[m].load() ? BST_CHECKED : BST_UNCHECKED);
    const CLIENT_DETAIL& detail = g_ClientDetail[m];
    CheckDlgButton(kSaveAccount, detail.remember_account == 1 ? BST_CHECKED : BST_UNCHECKED);
    const bool remembered = detail.remember_account == 1;
    Enable(kAccount, !remembered && enabled);
    Enable(kProCli, !remembered && enabled);
    CheckDlgButton(kSaveParticipant, remembered && detail.remember_participant == 1 ? BST_CHECKED : BST_UNCHECKED);
    Enable(kSaveParticipant, remembered);
    Enable(kDefaultQtyEdit, g_FixedQtyMode.load() == 1);
    if (g_CrossCcyDefOn.load() == 1) {
        CheckDlgButton(kCrossQty, BST_CHECKED);
        SetDlgItemText(kCrossQtyEdit, g_CrossCcyQty.c_str());
        Enable(kCrossQtyEdit, enabled);
    } else {
        std::string value;
        const size_t colon = getUserValue("Cross Currency Value", value, m) ? value.find(':') : std::string::npos;
        if (colon != std::string::npos) g_CrossCcyQty = value.substr(colon + 1);
        if (value.empty()) {
            g_CrossCcyDefOn = 0;
            g_CrossCcyQty.clear();
        }
        CheckDlgButton(kCrossQty, g_CrossCcyQty.empty() ? BST_UNCHECKED : BST_CHECKED);
        SetDlgItemText(kCrossQtyEdit, g_CrossCcyQty.c_str());
        Enable(kCrossQtyEdit, false);
    }
    CheckDlgButton(kColOrder, g_ColDefault.load() ? BST_CHECKED : BST_UNCHECKED);
    CheckRadioButton(kCancelPassive, kCancelActive, g_StpDefault.load() == 1 ? kCancelActive : kCancelPassive);
    CheckDlgButton(kSlicing, detail.slicing == 1 ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
}

void COrderEntryDefault::FillMarkets() {
    SendDlgItemMessage(kMarket, CB_RESETCONTENT);
    const bool cm = m_Link->Session(0).m_LoggedOn.load() != 0;
    const bool cd = m_Link->Session(1).m_LoggedOn.load() != 0;
    if (cm) SendDlgItemMessage(kMarket, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("CM"));
    if (cd) SendDlgItemMessage(kMarket, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("CD"));
    if (cm && cd)
        m_Market = m_Link->CurrentMarket() == 1 ? 1 : 0;
    else if (cm || cd)
        m_Market = cd ? 1 : 0;
    else
        m_Market = -1;
    if (m_Market < 0) return;
    SendDlgItemMessage(kMarket, CB_SETCURSEL, cm && cd ? m_Market : 0);
    FillForMarket(m_Market);
}

void COrderEntryDefault::FillAccounts(int market) {
    SendDlgItemMessage(kAccount, CB_RESETCONTENT);
    SendDlgItemMessage(kAccount, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(StringText(kTextAccount)));
    CLIENT_SEARCH search;
    search.broker_id = FieldText(m_Link->Session(market).m_MemberId);
    search.market_index = market;
    std::vector<ldb_client_info> clients;
    CKorvexDB* db = m_Link->Db();
    if (db == nullptr || db->SearchClientDB(search, clients) != 0) return;
    for (const ldb_client_info& c : clients)
        SendDlgItemMessage(kAccount, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(FieldText(c.account_number).c_str()));
    SendDlgItemMessage(kAccount, CB_SETCURSEL, 0);
}

void COrderEntryDefault::FillForMarket(int market) {
    const bool cd = market == 1;
    SendDlgItemMessage(kMarketType, CB_RESETCONTENT);
    if (cd) {
        SendDlgItemMessage(kMarketType, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("NORMAL"));
    } else {
        for (const char* type : kCmMarketTypes) SendDlgItemMessage(kMarketType, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(type));
    }
    SendDlgItemMessage(kProCli, CB_RESETCONTENT);
    SendDlgItemMessage(kProCli, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("PRO"));
    SendDlgItemMessage(kProCli, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("CLI"));
    Enable(kMktWatch, cd);
    Enable(kRemarks, false);
    if (cd) SetDlgItemText(kRemarks, "");
    FillAccounts(market);
    ldb_ord_default_info stored{};
    CKorvexDB* db = m_Link->Db();
    const bool found = db != nullptr && db->GetOrdDefault(stored, static_cast<int16_t>(market)) == 0;
    int mode = -1;
    if (!found) {
        CheckQuantityMode(kRegLot);
        SendDlgItemMessage(kMarketType, CB_SETCURSEL, 0);
        SendDlgItemMessage(kProCli, CB_SETCURSEL, 0);
        if (cd) {
            ShowAccount(false);
            SetDlgItemText(kRemarks, "");
        }
    } else {
        SendDlgItemMessage(kMarketType, CB_SETCURSEL, stored.market_type - 1);
        SendDlgItemMessage(kProCli, CB_SETCURSEL, stored.pro_client - 1);
        SetDlgItemText(kRemarks, FieldText(stored.remarks).c_str());
        if (stored.pro_client == 2) {
            ShowAccount(true);
            const std::string account = TrimRight(FieldText(stored.account_number));
            const std::string wanted = account.empty() ? StringText(kTextAccount) : account;
            const LRESULT at = SendDlgItemMessage(kAccount, CB_FINDSTRING, static_cast<WPARAM>(-1),
                                                  reinterpret_cast<LPARAM>(wanted.c_str()));
            SendDlgItemMessage(kAccount, CB_SETCURSEL, at == CB_ERR ? 0 : at);
        } else {
            ShowAccount(false);
        }
        mode = stored.quantity_mode;
        UINT radio = kRegLot;
        if (mode == 1) radio = kMktWatch;
        if (cd && mode == 2) radio = kDefaultQty;
        CheckQuantityMode(radio);
        if (cd && mode == 2) SetDlgItemText(kDefaultQtyEdit, FieldText(stored.default_quantity).c_str());
    }
    // Both markets show the PRO PAN: a capital-market Save takes the box's text.
    SetDlgItemText(kProPan, g_ProPan.c_str());
    Enable(kDefaultQtyEdit, cd && mode == 2);
    SendDlgItemMessage(kAccount, CB_LIMITTEXT, 10);
    // The lists and texts in the application's font 6, once the shell made it.
    CAppSession* session = GetAppSession();
    if (HFONT font = session != nullptr ? session->GetFont(6) : nullptr)
        for (UINT id : {kMarketType, kProCli, kAccount, kRemarks, kStatus})
            SendDlgItemMessage(static_cast<int>(id), WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    Focus(kMarket);
}

void COrderEntryDefault::EnableControls(bool on) {
    Enable(kMarket, true);
    for (UINT id : {kMarketType, kProCli, kAccount, kRegLot, kDefaultQty, kDefaultQtyEdit, kCrossQty, kCrossQtyEdit,
                    kColOrder})
        Enable(id, on);
    Enable(kMktWatch, on && m_Market == 1);
    Enable(kRemarks, false);
}

void COrderEntryDefault::SetFlagsOfMarket(int m) {
    const bool enabled = g_OrdDefEnabled[m].load() == 1;
    CheckRadioButton(kEnable, kDisable, enabled ? kEnable : kDisable);
    EnableControls(enabled);
    CheckDlgButton(kClientWarning, g_ClientAcWarning[m].load() ? BST_CHECKED : BST_UNCHECKED);
    const CLIENT_DETAIL& detail = g_ClientDetail[m];
    CheckDlgButton(kSaveAccount, detail.remember_account == 1 ? BST_CHECKED : BST_UNCHECKED);
    if (detail.remember_account == 1) {
        Enable(kAccount, false);
        Enable(kProCli, false);
    }
    CheckDlgButton(kSaveParticipant, detail.remember_participant == 1 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kSlicing, detail.slicing == 1 ? BST_CHECKED : BST_UNCHECKED);
    Enable(kDefaultQtyEdit, g_FixedQtyMode.load() == 1);
}

// ---- Handlers -----------------------------------------------------------------------

void COrderEntryDefault::OnMktWatchQty() {
    Status("");
    Enable(kDefaultQtyEdit, false);
    SetDlgItemText(kDefaultQtyEdit, "");
}

void COrderEntryDefault::OnRegLotQty() { OnMktWatchQty(); }

void COrderEntryDefault::OnDefaultQty() {
    Enable(kDefaultQtyEdit, true);
    SetDlgItemText(kDefaultQtyEdit, "");
    SendDlgItemMessage(kDefaultQtyEdit, EM_LIMITTEXT, 9);
    Focus(kDefaultQtyEdit);
    Status("");
}

void COrderEntryDefault::OnCrossCcyQty() {
    SetDlgItemText(kCrossQtyEdit, "");
    const bool on = Checked(kCrossQty);
    Enable(kCrossQtyEdit, on);
    if (on) Focus(kCrossQtyEdit);
    Status("");
}

void COrderEntryDefault::OnProCliChange() {
    Status("");
    ShowAccount(Selection(kProCli) == 1);
}

void COrderEntryDefault::OnMarketTypeChange() { Status(""); }

void COrderEntryDefault::OnMarketChange() {
    Status("");
    CheckQuantityMode(0);
    ShowAccount(false);
    Enable(kMktWatch, false);
    char name[8] = {};
    const LRESULT at = SendDlgItemMessage(kMarket, CB_GETCURSEL);
    if (at != CB_ERR) SendDlgItemMessage(kMarket, CB_GETLBTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(name));
    m_Market = std::strcmp(name, "CD") == 0 ? 1 : 0;
    FillForMarket(m_Market);
    SetFlagsOfMarket(m_Market);
}

bool COrderEntryDefault::FilterLastCharacter(UINT id, bool allowUnderscore, bool keepCaret) {
    if (m_Filtering) return false;
    std::string text = ItemText(id);
    DWORD selection = static_cast<DWORD>(SendDlgItemMessage(static_cast<int>(id), keepCaret ? EM_GETSEL : CB_GETEDITSEL));
    size_t caret = HIWORD(selection);
    if (caret == 0 || caret > text.size()) return false;
    const unsigned char c = static_cast<unsigned char>(text[caret - 1]);
    if (std::isalnum(c) || (allowUnderscore && c == '_')) return false;
    m_Filtering = true;
    text.erase(caret - 1, 1);
    SetDlgItemText(static_cast<int>(id), text.c_str());
    if (keepCaret)
        SendDlgItemMessage(static_cast<int>(id), EM_SETSEL, caret - 1, caret - 1);
    else
        SendDlgItemMessage(static_cast<int>(id), CB_SETEDITSEL, 0, static_cast<LPARAM>(-1));
    m_Filtering = false;
    CUtility::Beep();
    return true;
}

void COrderEntryDefault::OnAccountEditUpdate() { FilterLastCharacter(kAccount, false, false); }

void COrderEntryDefault::OnPanUpdate() { FilterLastCharacter(kProPan, true, true); }

void COrderEntryDefault::OnEnableDefaults() {
    EnableControls(true);
    const bool remembered = Checked(kSaveAccount);
    Enable(kAccount, !remembered);
    Enable(kProCli, !remembered);
    Enable(kDefaultQtyEdit, Checked(kDefaultQty));
    Enable(kCrossQtyEdit, Checked(kCrossQty));
}

void COrderEntryDefault::OnDisableDefaults() { EnableControls(false); }

void COrderEntryDefault::OnSaveAccount() {
    if (Checked(kSaveAccount)) {
        Enable(kAccount, false);
        Enable(kProCli, false);
        SendDlgItemMessage(kAccount, CB_SETCURSEL, static_cast<WPARAM>(-1));
        Enable(kSaveParticipant, true);
    } else {
        Enable(kSaveParticipant, false);
        CheckDlgButton(kSaveParticipant, BST_UNCHECKED);
        const bool enabled = Checked(kEnable);
        Enable(kAccount, enabled);
        Enable(kProCli, enabled);
    }
}

void COrderEntryDefault::OnParticipant() {}

void COrderEntryDefault::OnSave() { SaveDefaults(); }

void COrderEntryDefault::OnExit() {
    EndDialog(IDCANCEL);
    if (m_Market >= 0) WriteBackupFile(m_Market);
}

void COrderEntryDefault::OnCancel() { OnExit(); }

// ---- Saving ---------------------------------------------------------------------------

void COrderEntryDefault::SaveDefaults() {
    if (m_Market < 0) return;  // no market logged on: nothing to save it for
    const int m = m_Market;
    const bool enabled = Checked(kEnable);
    const bool crossOn = enabled && Checked(kCrossQty);
    const std::string crossQty = ItemText(kCrossQtyEdit);
    const std::string pan = ItemText(kProPan);
    const bool fixedQty = !Checked(kMktWatch) && !Checked(kRegLot);
    const std::string defaultQty = ItemText(kDefaultQtyEdit);
    const bool client = Selection(kProCli) == 1;
    const std::string account = TrimRight(ItemText(kAccount));
    const CMarketSession& session = m_Link->Session(m);
    // Every input is checked before anything changes.
    if (crossOn && crossQty.empty()) return Refuse("Please Enter Qty for Currency Combination", kCrossQtyEdit);
    if (crossOn && !IsCount(crossQty))
        return Refuse("Please Enter Valid Qty for Currency Combination", kCrossQtyEdit);
    if (!pan.empty() && pan != "PAN_EXEMPT") {
        bool valid = pan.size() == 10;
        for (char c : pan) valid = valid && std::isalnum(static_cast<unsigned char>(c));
        if (!valid) return Refuse("Invalid PAN ID", kProPan);
    }
    if (enabled && fixedQty && defaultQty.empty()) return Refuse("Please Enter Default Qty", kDefaultQtyEdit);
    if (enabled && fixedQty && !IsCount(defaultQty))
        return Refuse("Please Enter Valid Default Qty", kDefaultQtyEdit);
    CKorvexDB* db = m_Link->Db();
    if (enabled && client && !account.empty() && !IsCaption(account, kTextAccount) &&
        (db == nullptr || db->IsClientPresent(account.c_str(), session.m_MemberId) != -5))
        return Refuse(" Client is not in databse.Add through Client Master ", 0);

    bool changed = false;
    if (crossOn) {
        changed = changed || g_CrossCcyDefOn.load() == 0 || g_CrossCcyQty != crossQty;
        g_CrossCcyDefOn = 1;
        g_CrossCcyQty = crossQty;
    } else if (enabled) {
        changed = changed || g_CrossCcyDefOn.load() == 1;
        g_CrossCcyDefOn = 0;
        g_CrossCcyQty.clear();
    } else {
        g_CrossCcyDefOn = 0;
        g_ColDefault = 0;
    }
    CLIENT_DETAIL& detail = g_ClientDetail[m];
    auto take = [&changed](auto& setting, int value) {
        if (setting != value) changed = true;
        setting = value;
    };
    take(detail.slicing, Checked(kSlicing) ? 1 : 0);
    const int stp = Checked(kCancelActive) ? 1 : 0;
    if (g_StpDefault.load() != stp) changed = true;
    g_StpDefault = stp;
    if (pan != g_ProPan) {
        changed = true;
        g_ProPan = pan;
    }
    const int warning = Checked(kClientWarning) ? 1 : 0;
    if (g_ClientAcWarning[m].load() != warning) changed = true;
    g_ClientAcWarning[m] = warning;
    take(detail.remember_account, Checked(kSaveAccount) ? 1 : 0);
    take(detail.remember_participant, Checked(kSaveParticipant) ? 1 : 0);

    ldb_ord_default_info stored{};
    const bool haveStored = db != nullptr && db->GetOrdDefault(stored, static_cast<int16_t>(m)) == 0;
    if (!enabled) {
        const bool wasEnabled = g_OrdDefEnabled[m].load() == 1;
        if (wasEnabled) SetSlot(m, ldb_ord_default_info{});
        Status(wasEnabled || changed ? kStored : kNoChanges);
        g_OrdDefEnabled[m] = 0;
        g_FixedQtyMode = 0;
        WriteRegistryDefaults();
        return;
    }
    if (g_OrdDefEnabled[m].load() == 0) {
        SetSlot(m, haveStored ? stored : ldb_ord_default_info{});
        g_OrdDefEnabled[m] = 1;
        changed = true;
    }
    ldb_ord_default_info record{};
    SetText(record.remarks, TrimRight(ItemText(kRemarks)).substr(0, 24));
    if (!fixedQty) {
        record.quantity_mode = Checked(kMktWatch) ? 1 : 0;
        SetText(record.default_quantity, "REG LOT");
        g_FixedQtyMode = 0;
    } else {
        record.quantity_mode = 2;
        SetText(record.default_quantity, defaultQty);
        g_FixedQtyMode = 1;
    }
    record.market_type = static_cast<int16_t>(Selection(kMarketType) + 1);
    record.pro_client = static_cast<int16_t>(Selection(kProCli) + 1);
    if (client) SetText(record.account_number, account.substr(0, 10));
    const int col = Checked(kColOrder) ? 1 : 0;
    if (g_ColDefault.load() != col) changed = true;
    g_ColDefault = col;
    const bool same = haveStored && stored.market_type == record.market_type &&
                      FieldText(stored.remarks) == FieldText(record.remarks) &&
                      stored.pro_client == record.pro_client &&
                      FieldText(stored.account_number) == FieldText(record.account_number) &&
                      stored.quantity_mode == record.quantity_mode &&
                      FieldText(stored.default_quantity) == FieldText(record.default_quantity);
    if (same && !changed) {
        Status(kNoChanges);
        return;
    }
    if (db == nullptr || db->AddOrdDefault(record, static_cast<int16_t>(m)) != 0) return;
    WriteRegistryDefaults();
    Status(kStored);
    SetSlot(m, record);
}

void COrderEntryDefault::SetSlot(int market, const ldb_ord_default_info& record) {
    if (m_Initiator != nullptr) m_Initiator->GetOrderDefault(market) = record;
}

void COrderEntryDefault::WriteRegistryDefaults() {
    const int m = m_Market;
    if (m < 0) return;
    const CLIENT_DETAIL& d = g_ClientDetail[m];
    char text[128];
    std::snprintf(text, sizeof text, "%d;%d", g_OrdDefEnabled[m].load(), g_ClientAcWarning[m].load());
    setUserValue("Order Entry Default", text, m);
    std::snprintf(text, sizeof text, "%d;%s;%d;%d;%s", d.remember_account, FieldText(d.account).c_str(), d.pro_cli,
                  d.remember_participant, FieldText(d.participant).c_str());
    setUserValue("Client Detail", text, m);
    setUserValue("Cross Currency Value", Format("%d:", g_CrossCcyDefOn.load()) + g_CrossCcyQty, m);
    setUserValue("COL Default Value", Format("%d", g_ColDefault.load()), m);
    std::string stored;
    const std::string stp = Format("%d", g_StpDefault.load());
    if (!getUserValue("STP Default Value", stored, m) || stored != stp) {
        setUserValue("STP Default Value", stp, m);
        std::snprintf(text, sizeof text, "%s %s", "Self Trade Prevention Option has been set to ",
                      g_StpDefault.load() == 1 ? "'Cancel Active Order'." : "'Cancel Passive Order'.");
        writeStpLog(text);
    }
    stored.clear();
    if (!getUserValue("PRO PAN Value", stored, m) || stored != g_ProPan) setUserValue("PRO PAN Value", g_ProPan, m);
    stored.clear();
    const std::string slicing = Format("%d", d.slicing);
    if (!getUserValue("User Level Order Slicing Value", stored, m) || stored != slicing)
        setUserValue("User Level Order Slicing Value", slicing, m);
}

void COrderEntryDefault::WriteBackupFile(int market) {
    const std::string path =
        m_Link->UserFolder(market) + "\\defaultord" + std::to_string(m_Link->Session(market).m_UserId) + ".dat";
    platform::CrtFile* file = platform::FOpen(path, "wb");
    if (file == nullptr) {
        ::MessageBox(GetSafeHwnd(), "Can't Create Order Entry Default Detail Backup File", "Error ",
                     MB_OK | MB_ICONWARNING);
        return;
    }
    ldb_ord_default_info stored{};
    CKorvexDB* db = m_Link->Db();
    if (db != nullptr && db->GetOrdDefault(stored, static_cast<int16_t>(market)) == 0)
        platform::FWrite(&stored, sizeof stored, 1, file);
    platform::FClose(file);
}

bool RunOrderEntryDefaultCommand(UINT command, CWnd* parent) {
    if (command != ID_ORDER_ENTRY_DEFAULT) return false;
    COrderEntryDefault dialog(parent);
    dialog.DoModal();
    return true;
}
