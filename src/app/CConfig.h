// One market's configuration record: the connection profile loaded at
// start-up, the report connection derived from it and the template user's
// four view values. Two of them live in the session, one per market.
#pragma once

#include <cstring>
#include <string>

#include "app/CAppRegistry.h"
#include "app/ConnectionSettings.h"
#include "common/FieldText.h"

class CGeneralConfig;
class CUserConfig;

class CConfig {
public:
    CConfig() = default;
    virtual ~CConfig() = default;

    int LoadConnection(const std::string& profile);
    int SaveConnection(const std::string& profile);
    int ReadUserConfig(const std::string& user, int market);
    int SaveUserConfig(const std::string& user, int market);

    // The pages of the open System Configuration window (nothing when none is
    // open): the record into the page and back.
    void FillGeneralPage();
    void UpdateFromGeneralPage();
    void FillUserPage();
    void UpdateFromUserPage();
    void FillGeneralPage(CGeneralConfig& page);
    void UpdateFromGeneralPage(CGeneralConfig& page);
    void FillUserPage(CUserConfig& page);
    void UpdateFromUserPage(CUserConfig& page);

    // A field of the current record by its registry name ("" for a name that
    // is no field); the report record's with report set.
    std::string GetValue(const std::string& name, bool report = false) const;
    // Copies text into a field cut to its width.
    static void SetField(char* field, size_t width, const std::string& text);
    template <size_t N>
    static void SetField(char (&field)[N], const std::string& text) { SetField(field, N, text); }
    // A field's text, for the callers outside this folder that read it here.
    std::string m_ProfileName;
    std::string m_UserNumber;
    CONNECTION_SETTINGS m_Current{};
    CONNECTION_SETTINGS m_Report{};
    USER_VIEW_SETTINGS m_View{};
    CAppRegistry m_Registry;

private:
    void DeriveReport();
};
