// The configuration record and the System Configuration pages: which page
// value each profile field and view value maps to.
#include <cctype>

#include "app/CAppRegistry.h"
#include "app/CAppSession.h"
#include "app/CConfig.h"
#include "app/CGeneralConfig.h"
#include "app/CSysConfiguration.h"
#include "app/CUserConfig.h"
#include "common/FieldText.h"
#include "platform/controls/ControlDefs.h"

namespace {

using localdb::FieldText;

CGeneralConfig* OpenGeneralPage() {
    CSysConfiguration* sheet = GetOpenSysConfiguration();
    CGeneralConfig* page = sheet ? sheet->GetGeneralPage() : nullptr;
    return page && page->GetSafeHwnd() ? page : nullptr;
}

CUserConfig* OpenUserPage() {
    CSysConfiguration* sheet = GetOpenSysConfiguration();
    CUserConfig* page = sheet ? sheet->GetUserPage() : nullptr;
    return page && page->GetSafeHwnd() ? page : nullptr;
}

// The letter a drive entry ("[-D-]") shows in its third place.
std::string DriveLetter(const std::string& entry) { return entry.size() >= 3 ? entry.substr(2, 1) : std::string(); }

}  // namespace

void CConfig::FillGeneralPage() {
    if (CGeneralConfig* page = OpenGeneralPage()) FillGeneralPage(*page);
}
void CConfig::UpdateFromGeneralPage() {
    if (CGeneralConfig* page = OpenGeneralPage()) UpdateFromGeneralPage(*page);
}
void CConfig::FillUserPage() {
    if (CUserConfig* page = OpenUserPage()) FillUserPage(*page);
}
void CConfig::UpdateFromUserPage() {
    if (CUserConfig* page = OpenUserPage()) UpdateFromUserPage(*page);
}

void CConfig::FillGeneralPage(CGeneralConfig& page) {
    const CONNECTION_SETTINGS& r = m_Current;
    page.m_ConfigName = m_ProfileName;
    page.m_Market = FieldText(r.Market);
    page.m_Keyboard = FieldText(r.KeyBoard);
    page.m_LogDrive = page.DriveEntry(FieldText(r.LogDrive));
    page.m_ReportDrive = page.DriveEntry(FieldText(r.ReportDrive));
    page.m_LocalAddress = FieldText(r.LocalAddress);
    page.m_LocalIPAddress = FieldText(r.LocalIPAddress) == "0.0.0.0" ? std::string() : FieldText(r.LocalIPAddress);
    page.m_EiconServer = FieldText(r.EiconServerName);
    page.m_DrxIPAddress = FieldText(r.DRXIPAddress);
    page.m_DrxPort = FieldText(r.DRXPort);
    page.m_IntProtocol = FieldText(r.InteractiveProtocol);
    if (page.m_IntProtocol == "X25") {
        page.m_IntAddress = FieldText(r.InteractiveAddress);
        page.m_IntCallData = FieldText(r.InteractiveCallData);
    } else if (page.m_IntProtocol == "TCP") {
        page.m_IntAddress = FieldText(r.InteractiveIPAddress);
        page.m_IntCallData = FieldText(r.InteractiveTCPPort);
    }
    auto broadcast = [](const std::string& protocol, std::string& address, std::string& callData, const char* x25a,
                        const char* x25c, const char* udpa, const char* udpc) {
        if (protocol == "X25") {
            address = x25a;
            callData = x25c;
        } else if (protocol == "UDP") {
            address = udpa;
            callData = udpc;
        }
    };
    page.m_CmProtocol = FieldText(r.PrimaryMarketProtocol);
    broadcast(page.m_CmProtocol, page.m_CmAddress, page.m_CmCallData, FieldText(r.PrimaryMarketAddressX25).c_str(),
              FieldText(r.PrimaryMarketCallDataX25).c_str(), FieldText(r.PrimaryMarketAddressUDP).c_str(),
              FieldText(r.PrimaryMarketCallDataUDP).c_str());
    page.m_CdProtocol = FieldText(r.SecondaryMarketProtocol);
    broadcast(page.m_CdProtocol, page.m_CdAddress, page.m_CdCallData, FieldText(r.SecondaryMarketAddressX25).c_str(),
              FieldText(r.SecondaryMarketCallDataX25).c_str(), FieldText(r.SecondaryMarketAddressUDP).c_str(),
              FieldText(r.SecondaryMarketCallDataUDP).c_str());
    page.UpdateData(FALSE);
    // The profile's X.25 server, added first when the card's list lacks it.
    const std::string server = page.m_EiconServer;
    if (!server.empty()) {
        LRESULT at = page.SendDlgItemMessage(CGeneralConfig::kEiconServer, CB_FINDSTRINGEXACT,
                                             static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(server.c_str()));
        if (at == CB_ERR)
            at = page.SendDlgItemMessage(CGeneralConfig::kEiconServer, CB_INSERTSTRING, 0,
                                         reinterpret_cast<LPARAM>(server.c_str()));
        page.SendDlgItemMessage(CGeneralConfig::kEiconServer, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
    }
}

void CConfig::UpdateFromGeneralPage(CGeneralConfig& page) {
    page.UpdateData(TRUE);
    CONNECTION_SETTINGS& r = m_Current;
    m_ProfileName = page.m_ConfigName;
    SetField(r.Market, page.m_Market);
    SetField(r.KeyBoard, page.m_Keyboard);
    SetField(r.LogDrive, DriveLetter(page.m_LogDrive));
    SetField(r.ReportDrive, DriveLetter(page.m_ReportDrive));
    SetField(r.InteractiveProtocol, page.m_IntProtocol);
    if (page.m_IntProtocol == "X25") {
        SetField(r.InteractiveAddress, page.m_IntAddress);
        SetField(r.InteractiveCallData, page.m_IntCallData);
    } else if (page.m_IntProtocol == "TCP") {
        SetField(r.InteractiveIPAddress, page.m_IntAddress);
        SetField(r.InteractiveTCPPort, page.m_IntCallData);
    }
    SetField(r.LocalAddress, page.m_LocalAddress);
    SetField(r.LocalIPAddress, page.m_LocalIPAddress);
    SetField(r.EiconServerName, page.m_EiconServer.substr(0, 15));
    SetField(r.DRXPort, page.m_DrxPort);
    SetField(r.DRXIPAddress, page.m_DrxIPAddress);
    SetField(r.PrimaryMarketProtocol, page.m_CmProtocol);
    if (page.m_CmProtocol == "X25") {
        SetField(r.PrimaryMarketAddressX25, page.m_CmAddress);
        SetField(r.PrimaryMarketCallDataX25, page.m_CmCallData);
    } else if (page.m_CmProtocol == "UDP") {
        SetField(r.PrimaryMarketAddressUDP, page.m_CmAddress);
        SetField(r.PrimaryMarketCallDataUDP, page.m_CmCallData);
    }
    SetField(r.SecondaryMarketProtocol, page.m_CdProtocol);
    if (page.m_CdProtocol == "X25") {
        SetField(r.SecondaryMarketAddressX25, page.m_CdAddress);
        SetField(r.SecondaryMarketCallDataX25, page.m_CdCallData);
    } else if (page.m_CdProtocol == "UDP") {
        SetField(r.SecondaryMarketAddressUDP, page.m_CdAddress);
        SetField(r.SecondaryMarketCallDataUDP, page.m_CdCallData);
    }
}

void CConfig::FillUserPage(CUserConfig& page) {
    page.m_UserNumber = m_UserNumber;
    page.m_Menu = m_View.Menu ? 1 : 0;
    page.m_Toolbar = m_View.Toolbar ? 1 : 0;
    page.m_InteractivePrint = m_View.IntRptPrint ? 1 : 0;
    page.m_BroadcastPrint = m_View.BstRptPrint ? 1 : 0;
    if (CAppSession* s = GetAppSession()) {
        page.m_FontSize = std::to_string(s->m_FontSize);
        page.m_Font = s->m_FontName;
        page.m_View = s->m_StandardView ? 1 : 0;
        page.m_ResetView = s->m_ResetView ? 1 : 0;
    }
    page.UpdateData(FALSE);
}

void CConfig::UpdateFromUserPage(CUserConfig& page) {
    page.UpdateData(TRUE);
    m_UserNumber = page.m_UserNumber;
    m_View.Menu = page.m_Menu;
    m_View.Toolbar = page.m_Toolbar;
    m_View.IntRptPrint = page.m_InteractivePrint;
    m_View.BstRptPrint = page.m_BroadcastPrint;
    if (CAppSession* s = GetAppSession()) {
        s->m_FontSize = CAppRegistry::ReadNumber(page.m_FontSize, s->m_FontSize);
        s->m_FontName = page.m_Font;
        s->m_StandardView = page.m_View;
        s->m_ResetView = page.m_ResetView;
    }
}
