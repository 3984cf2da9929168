// The inquiry window: a criteria bar of contract fields (one row, two for a
// spread), a title and a status line. As a window of its own (kind 9) it is
// the contract selection of the depth and spread inquiries: Enter validates
// the contract against the local database and hands it to the inquiry task
// of its mode. The activity log, auction, snap quote, outstanding-orders and
// previous-trades inquiries derive from it and reuse the bar.
//
// A subclass calls OnCreate first and adds its controls (numbers above 17)
// and labels (11-17, above 21), calls ShowView with its mode, and finds the
// validated criteria of Enter in GetCriteria(0) (token 0 when refused).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "common/CPrimaryInquiry.h"
#include "common/InquiryRecords.h"
#include "ui/CMDIChildView.h"
#include "ui/ListWindowCommands.h"

// The inquiry family's four colours: label background and text, status
// background and text.
struct COLOR_INQUIRY {
    COLORREF colour[4] = {RGB(0, 0, 128), RGB(255, 255, 255), RGB(255, 255, 100), RGB(0, 0, 0)};
};
static_assert(sizeof(COLOR_INQUIRY) == 16);

class CMarketSession;
struct CONTRACT_SELECTION;

class CComInquiryWnd : public CMDIChildView {
    DECLARE_DYNCREATE(CComInquiryWnd)
public:
    // The criteria bar's controls; leg 2 repeats 1-7 from 11.
    enum Control : int {
        kMkt = 0,
        kInstrument = 1,
        kSymbol = 2,
        kSeries = 3,
        kExpiry = 4,
        kStrike = 5,
        kOptionType = 6,
        kBookType = 7,
        kAuctionNo = 8,
        kInt = 9,
        kDiv = 10,
        kLeg2Instrument = 11,
        kLeg2Symbol = 12,
        kLeg2Series = 13,
        kLeg2Expiry = 14,
        kLeg2Strike = 15,
        kLeg2OptionType = 16,
        kLeg2BookType = 17,
    };
    enum Label : int { kLabelLeg1 = 18, kLabelLeg2 = 19, kLabelStatus = 20, kLabelTitle = 21 };
    static constexpr int kCriteriaControls = 18;
    static constexpr int kCriteriaLabels = 22;
    // Where each inquiry window's numbers start: GetWindowKind answers the
    // base plus the count of open windows of its kind.
    enum NumberBase : int {
        kNumberBaseComInquiry = 9000,
        kNumberBaseOutstandingOrders = 28000,
        kNumberBaseSnapQuote = 30000,
        kNumberBasePreviousTrades = 33000,
        kNumberBaseActivityLog = 37000,
        kNumberBaseAuction = 47000,
    };
    // Caption-menu commands.
    static constexpr UINT kCmdSysConfig = 51;
    static constexpr UINT kCmdToggleCaption = 52;

    CComInquiryWnd();
    ~CComInquiryWnd() override;

    // ---- View hooks ------------------------------------------------------------
    // Prepares the bar for an inquiry mode and shows the window (or submits
    // at once); 0 when it refuses or cannot fill its lists.
    int ShowView(int mode, int extra) override;
    // The first visible market watch fills the record; source kind 8. Always 1.
    int GetSelection(OT_INIT_INFO* info) override;
    void InitFrameDefaults() override;
    // Writes the frame's rectangle, caption flag and caption under "COMINQ-<number>".
    int StoreSettings(int number) override;
    int GetWindowKind() override;
    void OnControlKey(int id, int key, LPARAM value) override;
    void OnDefaultAction() override;
    void OnEscape() override;
    void OnArrowKey(int id) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // ---- What subclasses use ------------------------------------------------------
    // Enter: validate and submit; SubmitInquiry's result, 0 when refused earlier.
    int RunDefaultAction();
    // The string-table text `id` into the status line (0 clears it). Returns 1.
    int ShowStatusText(UINT id);
    // 0: remembers the visible and enabled criteria controls and disables
    // them (not the one with the focus); 1: enables the remembered ones again.
    void EnableCriteriaBar(int enable);
    // Field states of a leg for an instrument class; leg is 1 or 11.
    void ApplyInstrumentType(int leg);  // equity
    void ResetLegFields(int leg);       // futures
    void ApplyOptionFields(int leg);    // options
    void ApplyAuctionFields(int leg);   // auction (leg 1)
    // One filter of the row under the criteria bar: a label over its edit.
    struct FILTER_FIELD {
        int label, control;
        const char* text;
        int left, width;  // times the screen factor
        DWORD align;
        int kind, limit;  // CGEdit kind; limit 0: none
    };
    // Each filter's label two field heights below the bar's first row and its
    // edit four below; digit edits take digitStyle too, labels the label font when asked.
    void CreateFilterRow(std::initializer_list<FILTER_FIELD> filters, DWORD digitStyle, bool labelFont);
    // Member, branch and dealer filter controls from the logged-on user.
    void InitUserFiltersCM(int a, int b, int c);
    void InitUserFiltersCD(int a, int b, int c);
    // Leg 1 of the criteria into leg 1 of the submitted criteria.
    void CopyLegCriteria();
    // The error text of a host reply of `length` bytes: 128 characters at 52
    // (market 0) or 54 (market 1), cut after the last '.'; else empty.
    static std::string GetReplyErrorText(const uint8_t* record, size_t length, int market);

    // The host's time now: the clock's last tick, before the first one the
    // host time computed now; and a time's local text ("%H:%M:%S" or another
    // strftime format).
    static int64_t HostTimeNow();
    static std::string HostTimeText(int64_t host, const char* format = "%H:%M:%S");

    // ---- State --------------------------------------------------------------------------
    int GetMode() const { return m_nMode; }
    const INQ_CRITERIA_LEG& GetCriteria(int leg) const { return m_Criteria[leg == 1 ? 1 : 0]; }
    const INQ_CRITERIA_LEG& GetSubmitted(int leg) const { return m_Submitted[leg == 1 ? 1 : 0]; }
    int IsAwaitingReply() const { return m_bAwaitingReply; }
    int LastSubmissionFailed() const { return m_bLastFailed; }
    int GetLeg1Code() const { return m_nLeg1Code; }
    float GetSpacingFactor() const { return m_fSpacing; }
    bool HasTask() const { return m_pTask != nullptr; }
    std::string GetStatusText() const { return m_szStatus; }
    std::string GetCtrlText(int n) const;
    void SetCtrlText(int n, const std::string& text);
    // The caption menu's entries as they would show now (0 for a separator).
    struct MenuItem {
        UINT command;
        std::string text;
    };
    std::vector<MenuItem> BuildCaptionMenu() const;
    // The menu state the list windows built on this one read alike: a print
    // job running, the frame's caption shown.
    ui::LIST_MENU_STATE ListMenuState() const;
    // The text StoreSettings writes for the frame.
    std::string SettingsText() const;

    // Colours (the colour scheme sets them): label back, label text, status back, status text.
    COLOR_INQUIRY m_Colours{{RGB(100, 150, 0), RGB(0, 0, 0), RGB(255, 255, 100), RGB(0, 0, 0)}};
    COLOR_INQUIRY& Colours() { return m_Colours; }

    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSetFocus(CWnd* oldWnd);
    afx_msg void OnPaint();
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg void OnRButtonDown(UINT flags, CPoint pt);
    // A view request: ShowView of the window, a subclass's as much as this one's.
    afx_msg LRESULT OnShowRequest(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDataArrived(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCriteriaMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnColourChange(WPARAM wParam, LPARAM lParam);
    // The client pick list's answer: its account into the client field (the
    // cancelled pick, wParam 1, only puts the focus back there).
    afx_msg LRESULT OnClientChosen(WPARAM wParam, LPARAM lParam);
    void OnSysConfigCommand(UINT id);
    // Ctrl+Down in the client field: the client pick list filtered to
    // `market`, whose choice comes back to the windows of this kind.
    void OpenClientPicker(int market);
    // The list windows' menu: the caption hidden or shown again (and the
    // flag kept), and the listing PrepareReport fills printed or previewed
    // (nothing while a job runs), on landscape paper when asked.
    void ToggleListCaption();
    void PrintListing(bool preview, bool landscape);
    virtual void PrepareReport() {}
    // Repaints in the current colours (the scheme has changed them).
    virtual void ApplyColours();

    // A list window's frame over the inquiry frame's defaults: across the
    // screen at `top` (times the screen's height factor), `height` high,
    // within its size limits, with its title, at z-order level 30.
    struct LIST_FRAME {
        int top, height;
        int32_t minWidth, maxWidth, minHeight, maxHeight;
        uint8_t flag49;
        uint8_t titleLimit;
        const char* title;
    };
    void InitListFrame(const LIST_FRAME& frame);

    // ---- Field helpers for subclasses ------------------------------------------------
    void ShowCtrl(int n, bool show);
    void ShowLabel(int n, bool show);
    void EnableCtrl(int n, bool enable);
    bool IsCtrlEnabled(int n) const;
    void FocusCtrl(int n);
    // Positions a pick list on an entry by its text; false when absent.
    bool SelectListText(int n, const std::string& text);
    void SetStatusLine(const std::string& text);

    // Set by a subclass's constructor: its NumberBase, and the control the
    // client pick list fills (none: -1).
    int m_nNumberBase = kNumberBaseComInquiry;
    int m_nClientControl = -1;
    // Members a subclass reads.
    int m_bAwaitingReply = 0;
    float m_fSpacing = 1.0f;
    int m_nMode = -1;
    int m_nLeg1Code = -1;
    int m_nLeg2Code = -1;
    int16_t m_nCaptionShown = 1;
    int16_t m_nSpreadResult = 0;
    char m_szStatus[129] = {};
    int m_bLastFailed = 0;
    INQ_CRITERIA_LEG m_Criteria[2] = {};
    INQ_CRITERIA_LEG m_Submitted[2] = {};
    std::unique_ptr<CPrimaryInquiry> m_pTask;

private:
    // Showing (ShowView's steps).
    void ShowTitle();
    void ArrangeFieldsForMode();
    void ArrangeStandard();
    void ArrangeCompact();
    void ArrangeFields(float factor);
    int FillCriteriaLists();
    int FillInstrumentCombo(int n);
    void FillOptionTypeList(int n);
    void FillBookTypeList(int n);
    void PrefillFromMarketWatch();
    void PrefillFromOptionChain();
    void PrefillFirstRow(const CONTRACT_SELECTION& sel, int code, bool fromChain);
    void PrefillSpread(int32_t leg1, int32_t leg2);
    void PrefillSpreadLeg(int leg, const CONTRACT_SELECTION& sel, const std::string& letter, int code);
    void AutomaticSubmission();
    // Enter.
    int ReadLeg1Criteria();
    int ReadLeg2Criteria();
    int ValidateLeg1(const std::string& typedStrike);
    int ValidateLeg2(const std::string& typedStrike);
    int CheckAuctionBookType();
    int ContractExists();
    int SubmitInquiry();
    void CopyLeg2Criteria();
    int RefuseField(UINT text, int focus);
    int CheckSpreadLegs();
    // The reply a waiting task expects.
    bool IsAwaitedReply(const uint8_t* data, size_t length) const;
    int RouteReply(const uint8_t* data, size_t length, int market);
    void DestroyTask() { m_pTask.reset(); }
    void SetSymbolCompletion(int n, bool derivatives);
    // A field's text and whether it takes input.
    void SetField(int n, const std::string& text, bool enable);
    void SetLeg1Extras(const char* intText, bool intEnabled, bool divEnabled, bool auction);
    static bool IsSpreadMode(int mode) { return mode == 3 || mode == 5 || mode == 8; }
    void ApplyUserFilters(const CMarketSession& s, int a, int b, int c, bool derivatives);

    // EnableCriteriaBar(0)'s set, kept per window.
    bool m_Remembered[kCriteriaControls] = {};
    bool m_bRemembering = false;
    CBrush* m_pBrush = nullptr;
};

// Installs the inquiry window as the view of window kind 9.
void InstallInquiryWindows();
