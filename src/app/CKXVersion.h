// A version of three two-character parts: the program's ("03" "53" "00") and
// the local database's ("01" "09" "00") ride in the logon and update requests.
#pragma once

#include <cstdlib>
#include <string>

class CKXVersion {
public:
    CKXVersion(std::string first, std::string second, std::string third)
        : m_First(std::move(first)), m_Second(std::move(second)), m_Third(std::move(third)) {}
    virtual ~CKXVersion() = default;

    std::string GetFirst() const { return m_First; }
    std::string GetSecond() const { return m_Second; }
    std::string GetThird() const { return m_Third; }
    std::string GetVersionString() const { return m_First + m_Second + m_Third; }
    long GetVersionNumber() const { return std::strtol(GetVersionString().c_str(), nullptr, 10); }
    // "3.5.3": the first part's second character, then the second part's two.
    std::string GetVersionText() const {
        auto at = [](const std::string& s, size_t i) { return i < s.size() ? s[i] : '0'; };
        return std::string{at(m_First, 1), '.', at(m_Second, 0), '.', at(m_Second, 1)};
    }

private:
    std::string m_First, m_Second, m_Third;
};
