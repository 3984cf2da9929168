#pragma once
// The status dialog "Upload Process" of the master-file upload: which files
// were found and loaded, a progress bar over the four files and a status
// line. The upload drives it through UploadProgress.

#include "localdb/upload/CUploadLDB.h"
#include "platform/framework/CDialog.h"

class CUploadUI : public CDialog, public UploadProgress {
public:
    enum : UINT {
        IDD = 207,
        IDC_PARTICIPANT_CHECK = 1132,
        IDC_CONTRACT_CHECK = 1136,
        IDC_PROGRESS = 1139,
        IDC_STATUS = 1140,
        IDC_PARTICIPANT_TEXT = 1150,
        IDC_CONTRACT_TEXT = 1152,
        IDC_SPREAD_TEXT = 1164,
        IDC_SPREAD_CHECK = 1165,
        IDC_COMB_TEXT = 1166,
        IDC_COMB_CHECK = 1167,
    };

    explicit CUploadUI(CWnd* parent = nullptr);
    // Declares dialog 207; done once before the dialog is first made.
    static void RegisterTemplate();

    void SetStatusText(const char* text) override;
    void SetParticipantFileState(int state) override;
    void SetContractFileState(int state) override;
    void SetSpdContractFileState(int state) override;
    void SetCombContractFileState(int state) override;
    void MarkParticipantUploaded() override;
    void MarkContractUploaded() override;
    void MarkSpdContractUploaded() override;
    void MarkCrossCurrUploaded() override;
    void SetProgressRange(int low, int high) override;
    void StepProgress() override;
    void SetProgress(int position) override;
    void EnableOk() override;
    void CloseAsOk() override;

    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

protected:
    afx_msg void OnShowWindow(BOOL show, UINT status);
    afx_msg void OnDrawItem(int id, LPDRAWITEMSTRUCT item);

private:
    void SetState(UINT id, int state, const char* found, const char* notFound);
    void Mark(UINT check, UINT text, const char* caption);
};
