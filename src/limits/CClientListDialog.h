// The client dialogs (modal): search, add, modify and delete the records of
// the logged-on trading member in one table of the common database, save them
// to a list file and upload them from a file. The client master and the
// debarred client master are this dialog on their own table; what differs
// between them is the table's (limits::ClientTable).
#pragma once

#include <string>
#include <vector>

#include "limits/ClientFiles.h"
#include "limits/ClientTable.h"
#include "platform/framework/CDialog.h"
#include "platform/framework/CommCtrls.h"
#include "ui/CGEdit.h"

class CClientListDialog : public CDialog {
public:
    enum : UINT {
        kAccount = 1082, kParticipant = 1007, kName = 1004, kPan = 1130, kPanLabel = 1129,
        kSearch = 9, kList = 1081, kAdd = 1000, kModify = 1001, kDelete = 1002, kSelectAll = 1035, kSave = 1083,
        kFileName = 1084, kBrowse = 1085, kUpload = 1006, kMarket = 1086, kExit = 8, kStatus = 1005,
    };
    enum Column : int { kColAccount = 0, kColParticipant = 1, kColName = 2, kColPan = 3 };

    CClientListDialog(const limits::ClientTable& table, CWnd* parent);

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
    // 0 when the upload line may be added, else its error code.
    int ValidateUploadRecord(limits::UploadFields& fields) const;
    bool WriteListFile(const std::string& path);
    void WriteBackupFile();

    int Market() const { return m_nMarket; }
    bool Modifying() const { return m_bModifying; }
    std::string GetStatusText() const;
    CListCtrl& List() { return m_List; }
    const std::string& SaveFolder() const { return m_strSaveFolder; }
    const std::string& UploadFolder() const { return m_strUploadFolder; }
    const limits::ClientTable& Table() const { return m_Table; }

protected:
    // The market and account the dialog opens on (a table that takes a preset).
    void PresetClient(int market, const std::string& account);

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

    const limits::ClientTable& m_Table;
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
