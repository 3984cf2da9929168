#include "app/CConfig.h"
#include "common/FieldText.h"

#include <algorithm>
#include <cstring>

void CConfig::SetField(char* field, size_t width, const std::string& text) {
    std::memset(field, 0, width);
    std::memcpy(field, text.data(), std::min(text.size(), width - 1));
}

int CConfig::LoadConnection(const std::string& profile) {
    m_Registry.ReadConnectionSettings(m_Current, profile);
    m_ProfileName = profile;
    DeriveReport();
    return 1;
}

void CConfig::DeriveReport() {
    std::memcpy(m_Report.InteractiveAddress, m_Current.InteractiveAddress, sizeof m_Report.InteractiveAddress);
    std::memcpy(m_Report.LocalAddress, m_Current.LocalAddress, sizeof m_Report.LocalAddress);
    std::memcpy(m_Report.EiconServerName, m_Current.EiconServerName, sizeof m_Report.EiconServerName);
    std::string callData = localdb::FieldText(m_Current.InteractiveCallData);
    const size_t cut = callData.rfind('_');
    callData = cut == std::string::npos ? "rpt" : callData.substr(0, cut + 1) + "rpt";
    SetField(m_Report.InteractiveCallData, callData);
}

int CConfig::SaveConnection(const std::string& profile) {
    return m_Registry.WriteConnectionSettings(m_Current, profile.empty() ? m_ProfileName : profile);
}

int CConfig::ReadUserConfig(const std::string& user, int market) {
    if (market != 0 && market != 1) return 0;
    if (!m_Registry.ReadViewSettings(m_View, user, market)) return 0;
    m_UserNumber = user;
    return 1;
}

int CConfig::SaveUserConfig(const std::string& user, int market) {
    return m_Registry.WriteViewSettings(m_View, user.empty() ? m_UserNumber : user, market);
}

std::string CConfig::GetValue(const std::string& name, bool report) const {
    return ConnectionFieldText(report ? m_Report : m_Current, name);
}
