// "Trade Mod/COL/Trade Cxl Status" (window kind 72): a corporate manager of
// the derivatives market reads a user's trade modification, COL or trade
// cancellation status at the host and switches it to the other value.
#pragma once

#include <cstdint>
#include <string>

#include "limits/CUserAdminDialog.h"

class CTrdModStatus : public CUserAdminDialog {
public:
    enum : UINT {
        IDD = 222,
        kUser = 1177, kExit = IDCANCEL, kStatusLine = 1049,
        kTradeModUser = 1181, kTradeModStatus = 1182, kCheckTradeMod = 1183, kChangeTradeMod = 1035,
        kColUser = 1186, kColStatus = 1188, kCheckCol = 1184, kChangeCol = 1036,
        kTradeCxlUser = 1191, kTradeCxlStatus = 1193, kCheckTradeCxl = 1195, kChangeTradeCxl = 1037,
    };
    enum Facility : int { kTradeModification = 0, kTradeCancellation = 1, kCol = 2, kFacilities = 3 };
    enum State : int16_t { kNotKnown = 0, kEnabled = 1, kDisabled = 2 };
    static constexpr const char* kTextEnable = "Enable";
    static constexpr const char* kTextDisable = "Disable";

    explicit CTrdModStatus(CWnd* parent = nullptr, useradmin::MarketSink sink = useradmin::InteractiveSink());
    ~CTrdModStatus() override;

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override {}

    void OnUserSelChange();
    void OnCheckTradeModStatus() { Check(kTradeModification); }
    void OnCheckColStatus() { Check(kCol); }
    void OnCheckTradeCxlStatus() { Check(kTradeCancellation); }
    void OnChangeTradeModStatus() { Change(kTradeModification); }
    void OnChangeColStatus() { Change(kCol); }
    void OnChangeTradeCxlStatus() { Change(kTradeCancellation); }

    int16_t StateOf(Facility f) const { return m_State[f]; }
    int32_t ReferenceOf(Facility f) const { return m_Reference[f]; }
    // A refusal's text; empty for a code the dialog does not name.
    static std::string ErrorText(int16_t error);

protected:
    void OnHostData(const HostMessage& reply) override;

private:
    struct Controls {
        UINT user, status, check, change;
        char enabled, disabled;
    };
    static const Controls& ControlsOf(Facility f);
    static Facility FacilityOf(const HostMessage& reply);

    void SendUserListRequest();
    void Check(Facility f);
    void Change(Facility f);
    void OnUserList(const HostMessage& reply);
    void OnStatusReply(const HostMessage& reply, bool change);
    void Show(Facility f, int32_t user, char status);
    void ShowErrorText(int16_t error);

    int32_t m_Reference[kFacilities] = {};
    int16_t m_State[kFacilities] = {};
};
