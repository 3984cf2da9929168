// The "Order Limits" page of the limits sheet: a user's order value and
// quantity limits and his spread limits at the host (managers pick the user,
// a dealer sees his own), the capital market's own limits, and the upload of
// a file of such limits, one line per host reply.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "limits/CLimitUpload.h"
#include "limits/OrdLimRecords.h"
#include "platform/framework/PropertySheet.h"
#include "runtime/CPendingMsgQ.h"

struct HostMessage;
class CMarketSession;

// Where the page's requests go.
class IOrdLimLink {
public:
    virtual ~IOrdLimLink() = default;
    // Posted at once to the market's interactive connection; true when posted.
    virtual bool Post(int market, const std::vector<uint8_t>& request) = 0;
    // An inquiry of the CD market on a TCP link passes the send allowance:
    // 1 send now, 0 parked in queue, -1 neither.
    virtual int CanSendOrQueue(const std::vector<uint8_t>& request, CPendingMsgQ* queue) = 0;
    virtual void FlushPendingQueue(CPendingMsgQ* queue, int market) = 0;
};
// The running program's link, through the session's connection windows.
std::unique_ptr<IOrdLimLink> MakeAppOrdLimLink();

class COrdLim : public CPropertyPage, public limits::ILimitUploadPage {
public:
    enum : UINT {
        IDD = 192,
        kSelectCM = 1096, kSelectCD = 1097,
        kUserLabel = 1241, kUserList = 1027, kCheckLimits = 1099,
        kValue = 1090, kQuantity = 1091, kUnlimited = 1092, kSet = 1098,
        kSpreadGroup = 1242, kSpreadValueLabel = 1243, kSpreadQuantityLabel = 1244,
        kSpreadValue = 1094, kSpreadQuantity = 1095, kSpreadUnlimited = 1100, kSetSpread = 1101,
        kFileName = 7037, kBrowse = 7038, kUpload = 7039,
        kStatus = 1035,
    };
    enum Market : int { kMarketCM = 0, kMarketCD = 1 };
    enum Origin : int { kNothingSent = 0, kSingleSet = 1, kUploadSet = 2 };
    static constexpr const char* kTextValuesNotChanged = "Values not changed";
    static constexpr const char* kTextValueNotEntered = "Value limit not entered";
    static constexpr const char* kTextQuantityNotEntered = "Quantity limit not entered";
    static constexpr const char* kTextSpreadNotChanged = "Spread Values not changed";
    static constexpr const char* kTextSpreadValueNotEntered = "Spread Value limit not entered";
    static constexpr const char* kTextSpreadQuantityNotEntered = "Spread Quantity limit not entered";
    static constexpr const char* kTextSending = "Sending request..";
    static constexpr const char* kTextSendingToHost = "Sending message to Host..";
    static constexpr const char* kTextWaitingForHost = "Waiting for host to response..";
    static constexpr const char* kTextUpdateSuccessful = "Update successful";

    explicit COrdLim(std::unique_ptr<IOrdLimLink> link = MakeAppOrdLimLink());
    ~COrdLim() override;

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnOK() override {}
    void OnCancel() override {}

    void OnSelectCM();
    void OnSelectCD();
    void OnCheckLimits();
    void OnUserSelChange();
    void OnUserSetFocus();
    void OnUnlimited();
    void OnSpreadUnlimited();
    void OnValueChanged();
    void OnQuantityChanged();
    void OnSpreadValueChanged();
    void OnSpreadQuantityChanged();
    virtual void SetLimits();
    void OnSetSpreadLimits();
    void OnHostData(const HostMessage& reply, int market);
    void OnInvitation();
    void OnBrowse();
    void OnUpload();
    void OnDestroyPage();

    int Market() const { return m_nMarket; }
    UINT DefaultButton() const { return m_nDefault; }
    void SetDefaultButton(UINT id) { m_nDefault = id; }
    int PendingCount() const { return m_Queue.GetCount(); }
    limits::CLimitUpload& Upload() { return m_Upload; }
    std::string Text(UINT id) const;

    // The upload's hands on the page.
    void SendUploadRecord(const limits::LIMIT_UPLOAD_RECORD& record) override;
    void PostUploadProgress() override;
    void ShowUploadStatus(const std::string& text) override { SetText(kStatus, text); }
    void FocusFileName() override { Focus(kFileName); }
    void SetUploadRunning(bool running) override;
    std::string MemberId() override;

private:
    struct Group {
        UINT value, quantity, unlimited, set;
    };
    static constexpr Group kOrderGroup{kValue, kQuantity, kUnlimited, kSet};
    static constexpr Group kSpreadGroupIds{kSpreadValue, kSpreadQuantity, kSpreadUnlimited, kSetSpread};

    static CMarketSession& Session(int market);
    static bool LoggedOn(int market);
    int16_t UserType() const;
    int32_t SelectedUser() const;
    void SendInquiries(int32_t user);
    void SendInquiry(const std::vector<uint8_t>& request);
    void EnableGroup(const Group& g, bool on);
    void UnlimitedClicked(const Group& g);
    void EditChanged(const Group& g, bool value);
    ordlim::GroupInput ReadInput(const Group& g) const;
    void ShowReplyLimits(const Group& g, const ordlim::LimitsReply& r);
    void ShowSessionLimits();
    void CdReply(const HostMessage& reply);
    void CmReply(const HostMessage& reply);
    void AfterSend(const Group& g);
    void SetDefault(UINT id) { m_nDefault = id; }

    void Enable(UINT id, bool on);
    void Show(UINT id, bool on);
    bool Checked(UINT id) const;
    void Check(UINT id, bool on);
    void SetText(UINT id, const std::string& text);
    void Focus(UINT id);

    std::unique_ptr<IOrdLimLink> m_Link;
    CPendingMsgQ m_Queue;
    int m_nMarket = kMarketCD;
    bool m_bUserListRequested = false;
    ordlim::ShownLimits m_OrderShown, m_SpreadShown;
    UINT m_nDefault = kCheckLimits;
    Origin m_Origin = kNothingSent;
    limits::CLimitUpload m_Upload;
    std::vector<std::pair<UINT, bool>> m_SavedStates;
    bool m_bFiltering = false;
    bool m_bShowing = false;  // the page writes its edits itself
    bool m_bRegistered = false;
};
