// The validating edit: accepts only the characters its input kind allows
// (digits, prices, dates, times, pick lists and others), completes entries
// from its pick list or a companion list, steps through expiry dates with a
// popup calendar, and reports keys, focus changes and double clicks to its
// owner with CTRL_NOTIFY records. Posted records are copies (PostNotify), so a
// late reader sees that key's values and an edit may die before they are read.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/CtrlNotify.h"
#include "platform/controls/DateDefs.h"
#include "platform/framework/CommCtrls.h"
#include "platform/framework/StdCtrls.h"

class CGEdit : public CEdit {
    DECLARE_DYNCREATE(CGEdit)
public:
    // Input kinds (the pick list's sub-kind uses the same numbers for its filter).
    enum Kind : int {
        kFree = 0,
        kDigits = 1,
        kPrice = 2,
        kAlphaNumeric = 3,
        kDate = 4,
        kTime = 5,
        kPickList = 6,
        kSignedInteger = 7,
        kSignedDecimal = 8,
        kFixedPrice = 9,
        kAnyText = 10,
        kValidatedNumber = 11,
    };
    // Bit 31 of the kind word: created without ES_AUTOHSCROLL.
    static constexpr uint32_t kNoAutoScroll = 0x80000000u;
    static constexpr UINT kPopupCalendarId = 1005;

    // For attaching to a dialog's edit control.
    CGEdit();
    CGEdit(int kind, BOOL autoComplete, int listSubKind);
    // Constructs and creates.
    CGEdit(DWORD style, const RECT& rect, CWnd* parent, UINT id, uint32_t kindWord, BOOL autoComplete,
           int listSubKind);
    // Constructs, creates and shows the display text of initialText (for the
    // pick-list kind also its entries); the control factory's form.
    CGEdit(const char* initialText, DWORD style, const RECT& rect, CWnd* parent, UINT id, uint32_t kindWord,
           int notifyValue, BOOL autoComplete, int listSubKind);
    ~CGEdit() override;

    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id, uint32_t kindWord);

    // --- Settings ---------------------------------------------------------------
    void SetKind(int kind) { m_nKind = kind; }
    int GetKind() const { return m_nKind; }
    int SetNotify(int value);
    int SetAutoComplete(BOOL on);
    void EnablePaste(BOOL on) { m_bPasteAllowed = on != FALSE; }
    int SetFocusNotify(int value);
    int SetKillFocusNotify(int value);
    BOOL SetDblClkNotify(BOOL on);
    BOOL GetDblClkNotify() const { return m_bDblClkNotify; }
    void SetKeepEnabledLook(BOOL on) { m_bKeepEnabledLook = on != FALSE; }
    // Told of each key as it reaches the edit, before the edit's own steps and
    // the notification it posts: an owner may start on a key's work sooner.
    void SetKeyDownWatch(std::function<void(UINT key, UINT flags)> watch) { m_keyDownWatch = std::move(watch); }
    int SetDateStepping(BOOL on);
    void SetPrecision(int integerDigits, int decimalDigits);
    // The signed-decimal filter and the price kinds' point merge; a digits
    // edit also takes one decimal point, its remembered limit counting the
    // digits around it (0 turns the rules off again).
    void EnableDecimalRules(BOOL on = TRUE) { m_bDecimalRules = on != FALSE; }
    bool HasDecimalRules() const { return m_bDecimalRules; }
    void ResetLimit() { m_nSavedLimit = -1; }
    // Tab stays in the edit (reported, not moving the dialog's focus).
    void SetKeepTab(BOOL on) { m_bKeepTab = on != FALSE; }
    int ApplyPrecision();
    int TruncateNumber(int integerDigits, int decimalDigits);
    static int GetCtrlId(const CGEdit* edit);
    // Runs a character through the kind's filter as if typed; TRUE when it was let in.
    BOOL TypeChar(UINT ch);

    // --- Pick lists and completion ----------------------------------------------
    int AddListItem(const char* text, UINT number);
    void ClearList();
    UINT GetListData() const;
    int SelectListItem(const char* text, UINT number, BOOL addIfMissing);
    int RemoveListItem(const char* text);
    int FindListItemByPrefix(const char* prefix, std::string* display = nullptr);
    int SetListWrap(BOOL on);
    int SetListTypeAhead(BOOL on);
    void SetCompanionList(CComboBox* list);
    std::string BuildInitialText(const char* initialText);
    int GetListCount() const { return static_cast<int>(m_list.size()); }
    // The entries as stored: "display\n%u".
    const std::vector<std::string>& GetListEntries() const { return m_list; }

    // --- Dates --------------------------------------------------------------------
    // "ddMMMyyyy": the day with a leading zero below 10, the month from the string table.
    static std::string DateText(const SYSTEMTIME& date);
    static SYSTEMTIME DateFromOle(double date);
    void SendCalendarNotify(const SYSTEMTIME& date, UINT code);
    CMonthCalCtrl* GetPopupCalendar() const { return m_pCalendar; }
    bool HasCurrentDate() const { return m_bCurrentDate; }
    double CurrentDate() const { return m_dtCurrent; }

    bool m_bUseCalendarDlg = false;  // Down opens the calendar dialog (set by its owner)

    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg void OnChar(UINT ch, UINT repeat, UINT flags);
    afx_msg void OnSetFocus(CWnd* oldWnd);
    afx_msg void OnKillFocus(CWnd* newWnd);
    afx_msg void OnContextMenu(CWnd* wnd, CPoint pt);
    afx_msg void OnEnable(BOOL enable);
    afx_msg void OnLButtonDown(UINT flags, CPoint pt);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint pt);
    afx_msg UINT OnGetDlgCode();
    DECLARE_MESSAGE_MAP()

private:
    void Init(int kind, BOOL autoComplete, int listSubKind);
    // Fills the record and posts a copy to the owner (or parent).
    void PostCtrlNotify(UINT code, int value, int flag);
    HWND NotifyTarget() const;
    // The filter of a kind: true lets the character in.
    bool Accepts(int kind, UINT ch);
    bool AcceptsPrice(UINT ch, int intDigits, int decDigits, bool fixed);
    bool AcceptsDate(UINT ch);
    bool AcceptsTime(UINT ch);
    bool AcceptsTimeDelete();  // the Delete key in the time kind
    bool AcceptsSignedDecimal(UINT ch);
    bool AcceptsDigitsWithPoint(UINT ch);
    // The key-down steps of the kinds.
    void PriceKeyStep(UINT key, int cut);
    void ValidatedKeyStep(UINT key);
    void ValidateNumber();
    void OnDateKey(UINT key);
    void OpenPopupCalendar();
    void DestroyPopupCalendar();
    void StepDate(bool forward);
    void CycleList(UINT key);
    void TypeAhead(UINT ch);
    void CompleteFromCompanion(UINT code, bool typed);
    void ShowEntry(int index);
    std::string Display(int index) const;
    std::string Text() const;
    void SetTextKeepNotify(const std::string& text);
    int Limit() const { return static_cast<int>(GetLimitText()); }

    // State, in the order the edit's modes use it.
    double m_dtCurrent = 0;
    bool m_bCurrentDate = false;
    int m_nFocusNotify = 0;
    int m_nKillFocusNotify = 0;
    bool m_bListTypeAhead = false;
    bool m_bKeepEnabledLook = false;
    DWORD m_dwCreateStyle = 0;
    RECT m_rcCreate{};
    UINT m_nCreateId = 0;
    int m_nKind = 0;
    std::vector<std::string> m_list;  // "display\n%u"
    int m_nListSubKind = -1;
    bool m_bPasteAllowed = true;
    bool m_bDateStepping = true;
    int m_nCurrentEntry = -1;
    bool m_bListWrap = false;
    CTRL_NOTIFY m_notify{};
    std::function<void(UINT, UINT)> m_keyDownWatch;
    int m_nNotifyValue = 0;
    bool m_bDblClkNotify = false;
    CMonthCalCtrl* m_pCalendar = nullptr;
    CComboBox* m_pCompanion = nullptr;
    bool m_bAutoComplete = false;
    int m_nCompanionIndex = -1;
    std::string m_strLastCompleted;
    bool m_bDecimalRules = false;
    int m_nCurrentLimit = -1;
    int m_nSavedLimit = -1;
    bool m_bFilterArmed = true;
    int m_nIntegerDigits = 3;
    int m_nDecimalDigits = 7;
    std::string m_strSaved;
    int m_nSavedSelStart = 0;
    int m_nSavedSelEnd = 0;
    bool m_bKeepTab = false;
    bool m_bValidating = false;
};
