#include "app/CGeneralConfig.h"

#include <cctype>
#include <mutex>

#include "app/CAppRegistry.h"
#include "app/CAppSession.h"
#include "app/CSysConfiguration.h"
#include "app/TypedInput.h"
#include "common/FieldText.h"
#include "platform/controls/ControlDefs.h"
#include "platform/controls/DateDefs.h"
#include "platform/framework/MessageMap.h"
#include "platform/sys/Paths.h"
#include "platform/window/MessageBox.h"

namespace {

// The X.25 card software's list of servers.
constexpr const char* kEiconServers = "SOFTWARE\\Eicon\\Common\\Comms\\Eclan\\ServersList";

CConfig* DefaultRecord() {
    CAppSession* s = GetAppSession();
    return s ? &s->GetConfig(s->GetDefaultMarket()) : nullptr;
}

void FillList(CWnd* page, UINT id, std::initializer_list<const char*> items, const char* selected) {
    CWnd* list = page->GetDlgItem(id);
    if (!list) return;
    list->SendMessage(CB_RESETCONTENT);
    for (const char* item : items) list->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    list->SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(selected));
}

std::string ListSelection(CWnd* page, UINT id) {
    std::string text;
    page->GetDlgItemText(static_cast<int>(id), text);
    return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(CGeneralConfig, CPropertyPage)
    ON_CBN_SELCHANGE(kConfigName, OnNameSelChange)
    ON_CBN_KILLFOCUS(kConfigName, OnNameKillFocus)
    ON_CBN_SELCHANGE(kCmProtocol, OnCmProtocolChange)
    ON_CBN_SELCHANGE(kCdProtocol, OnCdProtocolChange)
    ON_CBN_SELCHANGE(kIntProtocol, OnIntProtocolChange)
    ON_EN_CHANGE(kDrxPort, OnDrxPortChange)
END_MESSAGE_MAP()

void CGeneralConfig::RegisterTemplate() {
    static std::once_flag once;
    std::call_once(once, [] {
        platform::fw::DialogTemplate t;
        t.id = IDD;
        t.caption = "General Configuration";
        t.style = WS_CHILD | WS_CAPTION | DS_SETFONT;
        t.cx = 300;
        t.cy = 182;
        const DWORD label = WS_VISIBLE;
        const DWORD list = WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL;
        const DWORD combo = WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL;
        const DWORD edit = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
        const DWORD group = WS_VISIBLE | BS_GROUPBOX;
        t.items = {
            {0xFFFF, WC_STATIC, "Configuration Name", label, 0, 7, 9, 70, 10},
            {kConfigName, WC_COMBOBOX, "", combo, 0, 80, 7, 120, 80},
            {0xFFFF, WC_STATIC, "Market", label, 0, 7, 26, 70, 10},
            {kMarket, WC_COMBOBOX, "", list | WS_DISABLED, 0, 80, 24, 60, 40},
            {0xFFFF, WC_STATIC, "Keyboard Type", label, 0, 150, 26, 55, 10},
            {kKeyboard, WC_COMBOBOX, "", list, 0, 205, 24, 88, 40},
            {0xFFFF, WC_STATIC, "Log Drive", label, 0, 7, 43, 70, 10},
            {kLogDrive, WC_COMBOBOX, "", list, 0, 80, 41, 60, 80},
            {0xFFFF, WC_STATIC, "Report Drive", label, 0, 150, 43, 55, 10},
            {kReportDrive, WC_COMBOBOX, "", list, 0, 205, 41, 60, 80},
            {0xFFFF, WC_STATIC, "Local Address", label, 0, 7, 60, 70, 10},
            {kLocalAddress, WC_EDIT, "", edit, 0, 80, 58, 60, 12},
            {0xFFFF, WC_STATIC, "IP Address", label, 0, 150, 60, 55, 10},
            {kLocalIP, WC_IPADDRESS, "", WS_VISIBLE | WS_TABSTOP, 0, 205, 58, 88, 12},
            {0xFFFF, WC_STATIC, "Eicon Server Name", label, 0, 7, 77, 70, 10},
            {kEiconServer, WC_COMBOBOX, "", combo, 0, 80, 75, 100, 80},
            {0xFFFF, WC_STATIC, "DRX IP Address", label, 0, 7, 94, 70, 10},
            {kDrxIP, WC_EDIT, "", edit, 0, 80, 92, 60, 12},
            {0xFFFF, WC_STATIC, "DRX Port", label, 0, 150, 94, 55, 10},
            {kDrxPort, WC_EDIT, "", edit | ES_NUMBER, 0, 205, 92, 40, 12},
            {0xFFFF, WC_BUTTON, "CD Broadcast", group, 0, 7, 110, 140, 66},
            {0xFFFF, WC_STATIC, "Protocol", label, 0, 14, 124, 45, 10},
            {kCdProtocol, WC_COMBOBOX, "", list, 0, 62, 122, 60, 40},
            {kCdAddressLabel, WC_STATIC, "Multicast", label, 0, 14, 141, 45, 10},
            {kCdAddress, WC_EDIT, "", edit, 0, 62, 139, 78, 12},
            {kCdCallDataLabel, WC_STATIC, "Port ID", label, 0, 14, 158, 45, 10},
            {kCdCallData, WC_EDIT, "", edit, 0, 62, 156, 78, 12},
            {0xFFFF, WC_BUTTON, "Interactive", group, 0, 153, 110, 140, 66},
            {0xFFFF, WC_STATIC, "Protocol", label, 0, 160, 124, 45, 10},
            {kIntProtocol, WC_COMBOBOX, "", list, 0, 208, 122, 60, 40},
            {kIntAddressLabel, WC_STATIC, "IP Address", label, 0, 160, 141, 45, 10},
            {kIntAddress, WC_EDIT, "", edit, 0, 208, 139, 78, 12},
            {kIntCallDataLabel, WC_STATIC, "Port ID", label, 0, 160, 158, 45, 10},
            {kIntCallData, WC_EDIT, "", edit, 0, 208, 156, 78, 12},
            // The CM market's group: kept, but this edition configures no CM feed.
            {0xFFFF, WC_BUTTON, "CM Broadcast", BS_GROUPBOX, 0, 7, 110, 140, 66},
            {0xFFFF, WC_STATIC, "Protocol", 0, 0, 14, 124, 45, 10},
            {kCmProtocol, WC_COMBOBOX, "", list & ~WS_VISIBLE, 0, 62, 122, 60, 40},
            {kCmAddressLabel, WC_STATIC, "Address", 0, 0, 14, 141, 45, 10},
            {kCmAddress, WC_EDIT, "", edit & ~WS_VISIBLE, 0, 62, 139, 78, 12},
            {kCmCallDataLabel, WC_STATIC, "Call Data", 0, 0, 14, 158, 45, 10},
            {kCmCallData, WC_EDIT, "", edit & ~WS_VISIBLE, 0, 62, 156, 78, 12},
        };
        platform::fw::RegisterDialogTemplate(t);
    });
}

CGeneralConfig::CGeneralConfig() : CPropertyPage((RegisterTemplate(), IDD)) {
    m_Market = "CD";
    m_Keyboard = "IBM PS/2";
    m_CmProtocol = "X25";
    m_CdProtocol = "UDP";
    m_IntProtocol = "TCP";
    for (char letter : platform::ConfiguredDrives()) m_DriveEntries.push_back(std::string("[-") + letter + "-]");
    m_LogDrive = m_ReportDrive = DriveEntry("");
}

CGeneralConfig::~CGeneralConfig() {
    if (CAppSession* s = GetAppSession()) s->m_FirstStart = 0;
}

std::string CGeneralConfig::DriveEntry(const std::string& letter) const {
    if (!letter.empty()) {
        const char wanted = static_cast<char>(std::toupper(static_cast<unsigned char>(letter[0])));
        for (const std::string& entry : m_DriveEntries)
            if (entry.size() >= 3 && entry[2] == wanted) return entry;
        return std::string("[-") + wanted + "-]";
    }
    if (m_DriveEntries.size() >= 2) return m_DriveEntries[1];
    return m_DriveEntries.empty() ? std::string() : m_DriveEntries[0];
}

bool CGeneralConfig::IsProfileName(const std::string& name) {
    if (name.empty() || name.size() > CRegistry::kMaxKeyName) return false;
    for (char c : name)
        if (c == '\\' || std::iscntrl(static_cast<unsigned char>(c))) return false;
    return true;
}

void CGeneralConfig::DoDataExchange(CDataExchange* dx) {
    CPropertyPage::DoDataExchange(dx);
    DDX_Text(dx, kConfigName, m_ConfigName);
    DDX_CBString(dx, kMarket, m_Market);
    DDX_CBString(dx, kKeyboard, m_Keyboard);
    DDX_CBStringExact(dx, kLogDrive, m_LogDrive);
    DDX_CBStringExact(dx, kReportDrive, m_ReportDrive);
    DDX_Text(dx, kLocalAddress, m_LocalAddress);
    DDX_Text(dx, kLocalIP, m_LocalIPAddress);
    DDX_Text(dx, kEiconServer, m_EiconServer);
    DDX_Text(dx, kDrxIP, m_DrxIPAddress);
    DDX_Text(dx, kDrxPort, m_DrxPort);
    DDX_CBStringExact(dx, kCdProtocol, m_CdProtocol);
    DDX_Text(dx, kCdAddress, m_CdAddress);
    DDX_Text(dx, kCdCallData, m_CdCallData);
    DDX_CBStringExact(dx, kIntProtocol, m_IntProtocol);
    DDX_Text(dx, kIntAddress, m_IntAddress);
    DDX_Text(dx, kIntCallData, m_IntCallData);
    DDX_CBStringExact(dx, kCmProtocol, m_CmProtocol);
    DDX_Text(dx, kCmAddress, m_CmAddress);
    DDX_Text(dx, kCmCallData, m_CmCallData);
}

void CGeneralConfig::FillFixedLists() {
    FillList(this, kMarket, {"CD"}, "CD");
    FillList(this, kKeyboard, {"IBM PS/2"}, "IBM PS/2");
    for (UINT id : {kLogDrive, kReportDrive}) {
        CWnd* list = GetDlgItem(id);
        if (!list) continue;
        list->SendMessage(CB_RESETCONTENT);
        for (const std::string& entry : m_DriveEntries)
            list->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
        list->SendMessage(CB_SETCURSEL, m_DriveEntries.size() >= 2 ? 1 : 0);
    }
    FillList(this, kCmProtocol, {"X25", "UDP"}, "X25");
    FillList(this, kCdProtocol, {"X25", "UDP"}, "UDP");
    FillList(this, kIntProtocol, {"X25", "TCP"}, "TCP");
}

void CGeneralConfig::FillEiconServers() {
    CWnd* list = GetDlgItem(kEiconServer);
    if (!list) return;
    for (const std::string& server : CAppRegistry::SubKeyNames(kEiconServers)) {
        CRegistry key;
        if (key.Open(HKEY_CURRENT_USER, kEiconServers, server, 0) != 1) continue;
        const std::string name = key.ReadString("ServerName");
        if (!name.empty()) list->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    }
}

void CGeneralConfig::FillProfileNames() {
    CWnd* list = GetDlgItem(kConfigName);
    if (!list) return;
    for (const std::string& name : CAppRegistry::SubKeyNames(std::string(CAppRegistry::kRootPath) +
                                                             "\\Application Settings"))
        list->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
}

BOOL CGeneralConfig::OnInitDialog() {
    FillFixedLists();
    CPropertyPage::OnInitDialog();
    FillEiconServers();
    CAppSession* s = GetAppSession();
    if (s) m_RememberedProfile = s->m_ProfileName;
    if (s && !s->m_FirstStart) {
        CConfig& record = s->GetConfig(s->GetDefaultMarket());
        record.LoadConnection(s->m_ProfileName);
        record.FillGeneralPage(*this);
    }
    FillProfileNames();
    const std::pair<UINT, int> limits[] = {{kLocalAddress, 15}, {kDrxIP, 15}, {kDrxPort, 5}, {kCdAddress, 15},
                                           {kCdCallData, 20},   {kIntAddress, 15}, {kIntCallData, 20},
                                           {kCmAddress, 15},    {kCmCallData, 20}};
    for (const auto& [id, limit] : limits) SendDlgItemMessage(static_cast<int>(id), EM_LIMITTEXT, limit, 0);
    SendDlgItemMessage(kEiconServer, CB_LIMITTEXT, 16, 0);
    for (Group g : {kCmGroup, kCdGroup, kInteractiveGroup}) RefreshLabels(g);
    return TRUE;
}

namespace {
const UINT kProtocols[] = {CGeneralConfig::kCmProtocol, CGeneralConfig::kCdProtocol, CGeneralConfig::kIntProtocol};
}

bool CGeneralConfig::SetGroupLabels(Group group) {
    static const UINT labels[][2] = {{kCmAddressLabel, kCmCallDataLabel},
                                     {kCdAddressLabel, kCdCallDataLabel},
                                     {kIntAddressLabel, kIntCallDataLabel}};
    const bool x25 = ListSelection(this, kProtocols[group]) == "X25";
    const char* address = x25 ? "Address" : group == kInteractiveGroup ? "IP Address" : "Multicast";
    const char* callData = x25 ? "Call Data" : "Port ID";
    SetDlgItemText(static_cast<int>(labels[group][0]), address);
    SetDlgItemText(static_cast<int>(labels[group][1]), callData);
    return x25;
}

void CGeneralConfig::RefreshLabels(Group group) {
    static const UINT fields[][2] = {{kCmAddress, kCmCallData}, {kCdAddress, kCdCallData}, {kIntAddress, kIntCallData}};
    const bool x25 = SetGroupLabels(group);
    CAppSession* s = GetAppSession();
    CConfig* record = DefaultRecord();
    if (!record || (s && s->m_FirstStart && m_PageFlag)) return;
    const CONNECTION_SETTINGS& r = record->m_Current;
    std::string a, c;
    switch (group) {
        case kCmGroup:
            a = x25 ? localdb::FieldText(r.PrimaryMarketAddressX25) : localdb::FieldText(r.PrimaryMarketAddressUDP);
            c = x25 ? localdb::FieldText(r.PrimaryMarketCallDataX25) : localdb::FieldText(r.PrimaryMarketCallDataUDP);
            break;
        case kCdGroup:
            a = x25 ? localdb::FieldText(r.SecondaryMarketAddressX25) : localdb::FieldText(r.SecondaryMarketAddressUDP);
            c = x25 ? localdb::FieldText(r.SecondaryMarketCallDataX25) : localdb::FieldText(r.SecondaryMarketCallDataUDP);
            break;
        case kInteractiveGroup:
            a = x25 ? localdb::FieldText(r.InteractiveAddress) : localdb::FieldText(r.InteractiveIPAddress);
            c = x25 ? localdb::FieldText(r.InteractiveCallData) : localdb::FieldText(r.InteractiveTCPPort);
            break;
    }
    SetDlgItemText(static_cast<int>(fields[group][0]), a.c_str());
    SetDlgItemText(static_cast<int>(fields[group][1]), c.c_str());
}

void CGeneralConfig::LoadProfile(const std::string& name) {
    if (CConfig* record = DefaultRecord()) {
        record->LoadConnection(name);
        record->FillGeneralPage(*this);
    }
    RefreshLabels(kCmGroup);
    RefreshLabels(kCdGroup);
}

void CGeneralConfig::OnNameSelChange() {
    if (!m_PageFlag) return;
    CWnd* list = GetDlgItem(kConfigName);
    const int at = list ? static_cast<int>(list->SendMessage(CB_GETCURSEL)) : -1;
    if (at < 0) return;
    char name[CRegistry::kMaxKeyName + 1] = {};
    if (list->SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(at)) > static_cast<LRESULT>(CRegistry::kMaxKeyName))
        return;
    list->SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(name));
    m_PageFlag = false;
    LoadProfile(name);
    m_PageFlag = true;
    SetDlgItemText(kMarket, "CD");
    SendDlgItemMessage(kMarket, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("CD"));
}

void CGeneralConfig::ClearToDefaults(const std::string& typedName) {
    m_LocalAddress.clear();
    m_LocalIPAddress.clear();
    m_EiconServer.clear();
    m_DrxIPAddress.clear();
    m_DrxPort.clear();
    m_CdAddress.clear();
    m_CdCallData.clear();
    m_IntAddress.clear();
    m_IntCallData.clear();
    m_CmAddress.clear();
    m_CmCallData.clear();
    m_ConfigName = typedName;
    m_Market = "CD";
    m_Keyboard = "IBM PS/2";
    m_LogDrive = m_ReportDrive = DriveEntry("");
    m_CmProtocol = "X25";
    m_CdProtocol = "UDP";
    m_IntProtocol = "TCP";
    UpdateData(FALSE);
    SendDlgItemMessage(kEiconServer, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    SetDlgItemText(kEiconServer, "");
    // The labels only: the fields stay empty.
    for (Group g : {kCmGroup, kCdGroup, kInteractiveGroup}) SetGroupLabels(g);
}

void CGeneralConfig::OnNameKillFocus() {
    if (!m_PageFlag) return;
    std::string typed;
    GetDlgItemText(kConfigName, typed);
    const bool listed = SendDlgItemMessage(kConfigName, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                           reinterpret_cast<LPARAM>(typed.c_str())) != CB_ERR;
    if (listed) {
        m_PageFlag = false;
        LoadProfile(typed);
        OnCancel();
        RefreshLabels(kCmGroup);
        RefreshLabels(kCdGroup);
    } else if (m_ConfigName.empty()) {
        m_PageFlag = false;
        ClearToDefaults(typed);
    }
    SendDlgItemMessage(kMarket, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("CD"));
    m_PageFlag = true;
}

void CGeneralConfig::OnDrxPortChange() { typedinput::KeepDigits(::GetDlgItem(m_hWnd, kDrxPort)); }

BOOL CGeneralConfig::OnSetActive() {
    if (CAppSession* s = GetAppSession()) s->m_ConfigActivePage = 0;
    // The colour page takes its modified mark down while another page is in front.
    if (CPropertySheet* sheet = GetSheet()) sheet->QuerySiblings(0, 0, this);
    return CPropertyPage::OnSetActive();
}

BOOL CGeneralConfig::OnCommand(WPARAM wParam, LPARAM lParam) {
    SetModified(FALSE);
    return CPropertyPage::OnCommand(wParam, lParam);
}

BOOL CGeneralConfig::OnApply() {
    CAppSession* s = GetAppSession();
    if (s && s->m_LogonInProgress) return FALSE;
    m_SaveFailed = false;
    const BOOL applied = CPropertyPage::OnApply();
    return m_SaveFailed ? FALSE : applied;
}

void CGeneralConfig::OnOK() {
    CAppSession* s = GetAppSession();
    auto* sheet = dynamic_cast<CSysConfiguration*>(GetSheet());
    if (s) s->m_FirstStart = 0;
    if (s && s->GetLoggedOnMarketCount() == 0 && sheet && !sheet->IsReopenRequested()) {
        UpdateData(TRUE);
        if (IsProfileName(m_ConfigName)) {
            CConfig& record = s->GetConfig(s->GetDefaultMarket());
            record.UpdateFromGeneralPage(*this);
            if (record.SaveConnection("") == 0) {
                m_SaveFailed = true;
                AfxMessageBox(kNotSavedText, MB_OK | MB_ICONERROR);
                m_PageFlag = true;
                return;
            }
            s->m_FirstStart = 0;
            sheet->AnnounceSaved();
        } else {
            AfxMessageBox(kInvalidText, MB_OK);
            sheet->RequestReopen(true);
        }
    }
    m_PageFlag = true;
    CPropertyPage::OnOK();
}

void CGeneralConfig::OnCancel() {
    CAppSession* s = GetAppSession();
    if (s && s->m_FirstStart) {
        s->m_ProfileName = m_RememberedProfile;
        s->m_FirstStart = 0;
    }
    CPropertyPage::OnCancel();
}
