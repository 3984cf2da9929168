// The market watch definitions store (window kind 14, a hidden view on
// thread slot 4): keeps which contracts stand in which row of which watch in
// the per-user definition file, the user database of the market and the
// watch list with its "PaneInfo" copy, and moves them between the three; it
// also stores the open interest and contract values of four broadcasts.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/WindowKinds.h"
#include "localdb/records/UserRecords.h"
#include "marketwatch/MarketWatchRecords.h"
#include "ui/CMDIChildView.h"

class CAppSession;
class CGridCtrl;
class CKorvexDB;

class CMktWatchDBHandler : public CMDIChildView {
    DECLARE_DYNCREATE(CMktWatchDBHandler)
public:
    CMktWatchDBHandler();
    explicit CMktWatchDBHandler(CAppSession& session);
    ~CMktWatchDBHandler() override = default;

    int GetWindowKind() override { return kKindMktWatchDBHandler; }

    // The definition file of a market: "MW-" + user id + "CD"/"" + ".dat" in
    // the market's "MWBackup" folder; reading names the dealer in a dealer logon.
    std::string DefinitionFilePath(int market, bool reading) const;
    static std::string DefinitionFilePath(const CAppSession* session, int market, bool reading);
    void LoadMWFile();            // the current market's file into the compositions
    // The file's text, read as the file's lines (of at most 255 characters).
    void LoadMWText(std::string_view text);
    int SaveMWFile(int market);   // 1 written, 0 not written (the earlier file kept)
    int CheckStoredWatches();
    void InitWatchRecords();
    // The creation steps after the framework's: the watch list, the rebuild,
    // the temporary file.
    void PrepareStore();

    LRESULT OnStoreRows(const MW_STORE_REQUEST& request, CGridCtrl* grid);
    // The pooled 20-byte composition row of WM_VIEW_REQUEST (released here).
    void ShowView(WPARAM wParam, LPARAM pooledRow);
    LRESULT OnSaveSettings(WPARAM market, LPARAM mode);
    LRESULT OnBcastData(WPARAM wParam, LPARAM lParam);

    // "MWTemp.dat" in the market's per-user database folder.
    static int TempFileExists(int market);
    static int DeleteTempFile(int market);

    // The watch list of a market to and from "PaneInfo"; 0 when none was stored.
    static int ReadWatchList(int market);
    static void WriteWatchList(int market);

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnMwStore(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnViewRequest(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSaveUserSettings(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnHostData(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CKorvexDB* Db() const;
    int CurrentMarket() const;
    bool Resolves(const ldb_watch_composition& entry) const;
    ldb_watch_record RecordFromRow(CGridCtrl& grid, int row, int kind, int32_t token, int32_t second) const;
    // A broadcast's values the database did not take ("7130 open interest of
    // token 21"): logged the first time only, so a held lock does not fill the
    // log with one line per broadcast.
    void LogNotStored(const std::string& what, int answer);

    CAppSession* m_pSession;
    std::set<std::string> m_NotStoredLogged;
};
