// The General page of System Configuration (dialog 131): the connection
// profile of the default market, its drives, addresses, protocols, X.25
// server and chart data server. The configuration record copies the page's
// values in and out (CConfig::FillGeneralPage, UpdateFromGeneralPage).
#pragma once

#include <string>
#include <vector>

#include "platform/framework/PropertySheet.h"

class CGeneralConfig : public CPropertyPage {
public:
    static constexpr UINT IDD = 131;
    enum : UINT {
        kConfigName = 1025, kMarket = 1002, kKeyboard = 1003, kLogDrive = 1004, kReportDrive = 1005,
        kLocalAddress = 1006, kLocalIP = 1010, kEiconServer = 1128, kDrxIP = 1167, kDrxPort = 1166,
        kCdProtocol = 1011, kCdAddress = 1012, kCdCallData = 1013,
        kIntProtocol = 1014, kIntAddress = 1015, kIntCallData = 1016,
        kCmProtocol = 1007, kCmAddress = 1008, kCmCallData = 1009,
        // The address and call-data labels of the CM, CD and interactive groups.
        kCmAddressLabel = 1301, kCmCallDataLabel, kCdAddressLabel, kCdCallDataLabel, kIntAddressLabel,
        kIntCallDataLabel,
    };
    enum Group { kCmGroup, kCdGroup, kInteractiveGroup };
    static constexpr const char* kSavedText = "Settings Saved.\nPlease Restart the Application";
    static constexpr const char* kInvalidText = "Invalid Data";
    // The settings could not be written: nothing is announced as saved and
    // the window stays open.
    static constexpr const char* kNotSavedText = "Settings Not Saved.";

    CGeneralConfig();
    ~CGeneralConfig() override;
    static void RegisterTemplate();

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    void OnCancel() override;
    BOOL OnApply() override;
    BOOL OnSetActive() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // A drive list's entry for a letter ("[-D-]"); the default (second)
    // entry for none.
    std::string DriveEntry(const std::string& letter) const;
    // The labels of a group from its protocol, with the record's pair of that
    // protocol in its two fields (unless a first start is being typed in).
    void RefreshLabels(Group group);
    // Whether a typed configuration name can name a profile key.
    static bool IsProfileName(const std::string& name);

    // The page's values, one per control.
    std::string m_ConfigName, m_Market, m_Keyboard, m_LogDrive, m_ReportDrive, m_LocalAddress, m_LocalIPAddress,
        m_EiconServer, m_DrxIPAddress, m_DrxPort, m_CdProtocol, m_CdAddress, m_CdCallData, m_IntProtocol,
        m_IntAddress, m_IntCallData, m_CmProtocol, m_CmAddress, m_CmCallData;
    // The session's profile name when the page was made (Cancel at a first
    // start puts it back).
    std::string m_RememberedProfile;
    // Cleared while the configuration-name handlers load or clear the page.
    bool m_PageFlag = true;
    // Set by an OK whose profile could not be written; the apply then refuses.
    bool m_SaveFailed = false;

    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

protected:
    afx_msg void OnNameSelChange();
    afx_msg void OnNameKillFocus();
    afx_msg void OnCmProtocolChange() { RefreshLabels(kCmGroup); }
    afx_msg void OnCdProtocolChange() { RefreshLabels(kCdGroup); }
    afx_msg void OnIntProtocolChange() { RefreshLabels(kInteractiveGroup); }
    afx_msg void OnDrxPortChange();

private:
    void FillFixedLists();
    void FillEiconServers();
    void FillProfileNames();
    void LoadProfile(const std::string& name);
    void ClearToDefaults(const std::string& typedName);
    // The two labels of a group from its protocol; true for "X25".
    bool SetGroupLabels(Group group);
    std::vector<std::string> m_DriveEntries;
};
