// The report printing option: asks whether the reports just received are to
// be printed now and whether the answer is to be remembered. The report
// object sets the prompt, runs it modally and reads both answers back.
#pragma once

#include <memory>
#include <string>

#include "platform/framework/CDialog.h"
#include "platform/framework/MessageMap.h"

struct PRINT_SELECTION {
    int save = 0;      // the Save box when the user answered
    int printNow = 0;  // 1 Yes, 0 No
};

class CPrintSelector : public CDialog {
public:
    static constexpr UINT IDD = 170;
    static constexpr UINT kPrompt = 1091;
    static constexpr UINT kSave = 3;
    static constexpr UINT kYes = 6;
    static constexpr UINT kNo = 7;

    explicit CPrintSelector(CWnd* parent = nullptr);
    ~CPrintSelector() override;
    static void RegisterTemplate();

    int GetPrintChoice() const { return m_pSelection->printNow; }
    int GetSaveChoice() const { return m_pSelection->save; }

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    // The close box: No, not saved.
    void OnCancel() override;
    afx_msg void OnYes();
    afx_msg void OnNo();
    afx_msg void OnClose();

    int m_Closed = 0;
    std::string m_Prompt;
    std::unique_ptr<PRINT_SELECTION> m_pSelection;
    CWnd* m_pSaveBox = nullptr;

    DECLARE_MESSAGE_MAP()

private:
    void Answer(int printNow);
};
