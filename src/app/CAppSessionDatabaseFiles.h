// What the database file routines ask of the terminal, answered by the
// session for the calling thread: its flagged open and close of the common
// and the user databases, a warning box and two session marks.
#pragma once

#include <memory>
#include <string>

#include "localdb/DatabaseFiles.h"

class CAppSession;

class CAppSessionDbFilesEnv : public CDbFilesEnv {
public:
    explicit CAppSessionDbFilesEnv(CAppSession& session) : m_Session(session) {}
    int CurrentMarket() override;
    void ShowMessage(const std::string& text) override;
    bool IsCommonOpen() override;
    bool OpenCommonDatabase() override;
    bool CloseCommonDatabase() override;
    bool IsUserOpen(int market) override;
    bool OpenUserDatabase(int market) override;
    void MarkRefreshDone() override;
    void SetRestoredSettingsFlag() override;

private:
    CAppSession& m_Session;
};

// The file routines over the session's local database; null while the session
// has none.
std::unique_ptr<CDatabaseFiles> MakeSessionDatabaseFiles(CAppSession& session, CAppSessionDbFilesEnv& env);
