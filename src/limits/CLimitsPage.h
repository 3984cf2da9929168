// What the branch and user order value limit pages share: the market choice,
// the id list and the fetch, the shown limits with their "Unlimited" boxes
// and new-limit edits, the host's replies, the status line, the upload of a
// limits file and the printed report. Each page gives its helper, its
// controls and its checks.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "limits/CLimitUpload.h"
#include "limits/LimitTexts.h"
#include "platform/framework/PropertySheet.h"
#include "platform/gfx/GdiObjects.h"

class CMarketSession;
struct HostMessage;

class CLimitsPage : public CPropertyPage, public limits::ILimitUploadPage {
public:
    enum : UINT {
        kSelectCM = 1096, kSelectCD = 1097, kStatus = 1035, kPrint = 1092,
        kFileName = 1168, kBrowse = 1169, kUpload = 1170,
    };
    // Futures buy, futures sell, options buy, options sell.
    static constexpr UINT kNewLimit[4] = {1102, 1106, 1110, 1114};
    static constexpr UINT kUnlimitedBox[4] = {1103, 1107, 1111, 1115};
    static constexpr UINT kSetLimit[4] = {1104, 1108, 1112, 1116};
    static constexpr UINT kUsedLimit[4] = {1105, 1109, 1113, 1117};
    enum Market : int { kMarketCM = 0, kMarketCD = 1 };
    enum class Awaited { kNone, kManual, kUploadLine };

    ~CLimitsPage() override;

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnOK() override {}
    void OnCancel() override {}

    void OnSelectCD();
    void OnSelectCM();
    void OnFetch();
    void OnListChange();
    void OnUnlimitedClicked(int row);
    void OnNewLimitUpdate(int row);
    void OnHostData(const HostMessage& reply);
    virtual void OnModify() = 0;
    void OnPrint();
    void OnBrowse();
    void OnUpload();
    void OnDestroyPage();
    virtual void ShowLimits() = 0;
    virtual void ClearFields();
    void ShowStatus(const std::string& text);

    int Market() const { return m_nMarket; }
    Awaited AwaitedReply() const { return m_Awaited; }
    limits::CLimitUpload& Upload() { return m_Upload; }
    std::string StatusText() const;
    std::string ItemText(UINT id) const;
    // The report of what the page shows now: title, closing text, heading, body.
    virtual std::vector<std::string> ReportLines() const = 0;

    // The upload's hands on the page.
    void SendUploadRecord(const limits::LIMIT_UPLOAD_RECORD& record) override;
    void PostUploadProgress() override;
    // The upload's progress leaves the focus where it is (on Stop while it runs).
    void ShowUploadStatus(const std::string& text) override { SetText(kStatus, text); }
    void FocusFileName() override { Focus(kFileName); }
    void SetUploadRunning(bool running) override;
    std::string MemberId() override;

protected:
    struct Ids {
        UINT templateId;
        int kind;
        UINT list, fetch, modify;
    };
    CLimitsPage(const Ids& ids, limits::LimitFile file, std::initializer_list<int16_t> modifyReplies);

    // The derivatives market's session, and whether its user may use the page.
    static const CMarketSession& Session(int market);
    virtual bool MayUse(int market) const = 0;
    bool Dealer() const;
    // The helper of the derivatives market, made on choosing it.
    virtual void MakeHelper() = 0;
    virtual void DropHelper() = 0;
    virtual bool HasHelper() const = 0;
    virtual int RequestList() = 0;
    virtual int RequestLimits(int id) = 0;
    virtual bool ParseList(const HostMessage& reply, std::vector<int32_t>& ids) = 0;
    virtual bool ParseLimits(const HostMessage& reply) = 0;
    virtual std::string ErrorText(const HostMessage& reply) = 0;
    virtual void SendHelperUpload(const limits::LIMIT_UPLOAD_RECORD& record) = 0;
    // The derivatives market's own steps on choosing it.
    virtual void StartDerivatives() = 0;
    // A modification reply nobody awaits that the page drops.
    virtual bool DropsUnawaited(int16_t code) const = 0;
    virtual bool IsModifyReply(int16_t code) const = 0;
    virtual bool IsListReply(int16_t code) const = 0;
    virtual bool IsLimitsReply(int16_t code) const = 0;
    // The length of the page's limits record.
    virtual size_t RecordLength() const = 0;
    bool Short(const HostMessage& reply) const;
    // After a reply: the upload controls and, for a dealer, the edits.
    virtual void AfterReply(bool error) = 0;

    // Takes one row's new set limit from its box or edit into `held`.
    void TakeNewLimit(int row, double& held) const;
    // One set limit into its field, box and edit; one used limit into its field.
    void ShowSetLimit(int row, double wire);
    void ShowUsedLimit(int row, double wire) { SetText(kUsedLimit[row], limits::UsedLimitText(wire)); }
    limits::LimitReportRows ShownRows() const;
    void SentModify();

    void Enable(UINT id, bool on);
    void Enable(std::initializer_list<UINT> ids, bool on);
    void EnableEdits(bool on);
    void EnableUploadControls(bool on);
    bool Checked(UINT id) const;
    void Check(UINT id, bool on);
    void SetText(UINT id, const std::string& text);
    void Focus(UINT id);
    void EmptyList();
    void AddListId(int32_t id);

    Ids m_Ids;
    int m_nMarket = kMarketCD;
    Awaited m_Awaited = Awaited::kNone;
    limits::CLimitUpload m_Upload;
    CBrush m_Grey{RGB(192, 192, 192)};
    CBrush m_White{RGB(255, 255, 255)};

private:
    void ReleaseRegistry();
    // The controls the upload disables, and their states before it.
    std::vector<std::pair<UINT, bool>> m_SavedStates;
    bool m_bFiltering[4] = {};
    bool m_bRegistered = false;
};
