// The client master ("Client Master", modal): searches, adds, modifies and
// deletes the clients of the logged-on trading member, saves them to a list
// file, uploads clients from a file and, when left, writes the backup file
// of all the member's clients and remembers the folders it used.
#pragma once

#include <string>
#include <vector>

#include "limits/ClientFiles.h"
#include "orderentry/IClientMasterUpdt.h"
#include "platform/framework/CDialog.h"
#include "platform/framework/CommCtrls.h"
#include "ui/CGEdit.h"

class CClientMasterUpdt : public CDialog, public IClientMasterUpdt {
public:
    enum : UINT {
        IDD = 163,
        kAccount = 1082, kParticipant = 1007, kName = 1004, kPan = 1130, kPanLabel = 1129,
        kSearch = 9, kList = 1081, kAdd = 1000, kModify = 1001, kDelete = 1002, kSelectAll = 1035, kSave = 1083,
        kFileName = 1084, kBrowse = 1085, kUpload = 1006, kMarket = 1086, kExit = 8, kStatus = 1005,
    };
    enum Column : int { kColAccount = 0, kColParticipant = 1, kColName = 2, kColPan = 3 };

    explicit CClientMasterUpdt(CWnd* parent = nullptr);

    void SetClientInfo(int market, const std::string& account) override;
    INT_PTR DoModal() override { return CDialog::DoModal(); }

    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnOK() override {}  // Enter is the default button's (Search)
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    void OnSearch();
    void RefreshList(bool fresh);
    void OnAdd();
    void OnModify();
    void CommitModify(int row);
    void OnDelete();
    void OnSelectAll();
    void OnSelChangeMarket();
    void OnSave();
    void OnBrowse();
    void OnUpload();
    void OnExit();

    void LoadPaths();
    void SavePaths();
    void UploadFile();
    bool WriteListFile(const std::string& path);
    void WriteBackupFile();

    int Market() const { return m_nMarket; }
    bool Modifying() const { return m_bModifying; }
    std::string GetStatusText() const;
    CListCtrl& List() { return m_List; }
    const std::string& SaveFolder() const { return m_strSaveFolder; }
    const std::string& UploadFolder() const { return m_strUploadFolder; }

private:
    limits::ClientContext Context() const;
    void SetStatus(const std::string& text);
    void Enable(UINT id, bool on);
    void Enable(std::initializer_list<UINT> ids, bool on);
    void Focus(UINT id);
    std::string Text(UINT id) const;
    void SetText(UINT id, const std::string& text);
    void TakeFields();
    void ClearFields();
    bool ParticipantKnown(const std::string& participant) const;
    void SelectRow(int row);
    void OnListClick();
    void OnListArrow();
    void OnFieldFocus(UINT id);
    void FilterTyped(UINT id);
    bool LoggedOn(int market) const;
    bool DeleteRow(int row);

    int m_nMarket = 1;
    int m_nPresetMarket = -1;
    std::string m_strPresetAccount;
    std::string m_strAccount, m_strName, m_strParticipant, m_strPan;
    std::string m_strSaveFolder, m_strUploadFolder;
    std::string m_strRememberedAccount, m_strRememberedName;
    bool m_bRowChosen = true;
    bool m_bModifying = false;
    bool m_bFiltering[4] = {};  // each edit's guard against its own correction

    CGEdit m_Account{0, 0, -1}, m_ParticipantEdit{0, 0, -1}, m_NameEdit{0, 0, -1}, m_PanEdit{0, 0, -1};
    CListCtrl m_List;
};
