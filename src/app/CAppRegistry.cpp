/*
 * Reads and writes the application's settings under the current user's registry hive: application
 * values, connection profiles and per-user values. Most methods work through the single member
 * key, which OpenKey moves from path to path, so each has to open its own path before it reads or
 * writes. User values lie under a path built from the market's suffix and a user number, where
 * \"0\" holds the shared defaults. ReadAppSettings is the start-up path: it checks that the
 * settings exist and then fills the session's profile, configurations and broadcast settings.
 */
#include "app/CAppRegistry.h"

#include <cctype>
#include <charconv>

#include "app/CAppSession.h"
#include "app/CConfig.h"
#include "common/FieldText.h"

namespace {

// The order matters: the two longer paths are built from kRoot when the program initializes, so
// kRoot must be defined before them.
const std::string kRoot = CAppRegistry::kRootPath;
const std::string kAppSettings = kRoot + "\\Application Settings";
const std::string kUserSettings = kRoot + "\\User Settings";

// A market without a suffix keeps its users directly under User Settings; one with a suffix gets a
// subkey of that name, so equal user numbers of two markets don't collide.
std::string MarketUserPath(int market) {
    const std::string suffix = CAppSession::GetMarketSuffix(market);
    return suffix.empty() ? kUserSettings : kUserSettings + "\\" + suffix;
}

// Opens without creating, through a key of its own, so a test neither leaves a new key behind nor
// moves the member key.
bool KeyExists(const std::string& path) {
    CRegistry key;
    return key.Open(HKEY_CURRENT_USER, path, "", 0) == 1;
}

}  // namespace

// The whole text must be a number. \"15\" gives 15 and \"-5\" gives -5, while \"15px\", \" 15\",
// \"+15\" and a value too large for int give the fallback.
int CAppRegistry::ReadNumber(const std::string& text, int fallback) {
    if (text.empty()) return fallback;
    int value = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || p != end) return fallback;
    return value;
}

// A path that can't be opened and one without subkeys both give an empty list. The local key
// leaves the member key where it was.
std::vector<std::string> CAppRegistry::SubKeyNames(const std::string& path) {
    std::vector<std::string> names;
    CRegistry key;
    if (key.Open(HKEY_CURRENT_USER, path, "", 0) != 1) return names;
    for (std::string name; key.EnumKey(name) == 1;) names.push_back(name);
    return names;
}

// Gives the name of the user's subkey. With type 1, an m_LogonUserId of 512 and an m_UserId of 7,
// the result is \"512\"; an id of zero or less gives \"0\", the shared defaults.
std::string CAppRegistry::UserNumber(int market) {
    CAppSession* s = GetAppSession();
    if (!s) return "0";
    const CMarketSession& m = s->GetMarketSession(market);
    // User types 1 and 2 keep their settings under the second user number
    // for reading and writing alike, so what they save is found again.
    const int id = (m.m_UserType == 1 || m.m_UserType == 2) ? m.m_LogonUserId : m.m_UserId;
    return std::to_string(id > 0 ? id : 0);
}

// Closes the previous key first, so one path is open at a time and, after a failure, the old path
// can't be written by mistake. With create 0 a missing key is an error; with 1 it is made.
int CAppRegistry::OpenKey(const std::string& path, int create) {
    m_Key.Close();
    return m_Key.Open(HKEY_CURRENT_USER, path, "", create);
}

// ---- Application settings -------------------------------------------------------

std::string& CAppRegistry::GetDefaultMarket(std::string& out) {
    // Opens with create, so asking for the default market also makes the root key. The caller's
    // string is returned so that the call can be tested in place.
    out = OpenKey(kRoot, 1) == 1 ? m_Key.ReadString("DefaultMarket") : "";
    return out;
}

std::string CAppRegistry::GetProfileName(int market) {
    // Only markets 0 and 1 have a default profile; others read as an empty name before any key is
    // touched.
    if (market != 0 && market != 1) return "";
    if (OpenKey(kAppSettings, 1) != 1) return "";
    return m_Key.ReadString(market == 1 ? "CDDefault" : "CMDefault");
}

std::string CAppRegistry::GetProfileName(const std::string& marketName) {
    // An unknown market name has a negative id and gives an empty profile name.
    const int market = CAppSession::GetMarketId(marketName);
    return market < 0 ? "" : GetProfileName(market);
}

void CAppRegistry::SetUserId(int market, const std::string& userId) {
    // Other markets and a key that can't be opened are passed over silently, since the method has
    // no result to report them.
    if ((market == 0 || market == 1) && OpenKey(kAppSettings, 1) == 1)
        m_Key.WriteString(market == 1 ? "CD User ID" : "CM User ID", userId.c_str());
}

void CAppRegistry::SetMemberId(int market, const std::string& memberId) {
    if ((market == 0 || market == 1) && OpenKey(kAppSettings, 1) == 1)
        m_Key.WriteString(market == 1 ? "CD Member ID" : "CM Member ID", memberId.c_str());
}

std::string CAppRegistry::GetAppValue(const std::string& name) {
    // Doesn't create the key. A key that can't be opened reads as empty text, so the caller can't
    // tell it from an empty value.
    return OpenKey(kAppSettings, 0) == 1 ? m_Key.ReadString(name.c_str()) : "";
}

int CAppRegistry::SetAppValue(const std::string& name, const std::string& text) {
    if (OpenKey(kAppSettings, 1) != 1) return 0;
    return m_Key.WriteString(name.c_str(), text.c_str()) == 1 ? 1 : 0;
}

// Returns 0 as soon as a needed piece is absent: either main key, the default market, its profile
// name or the profile's key. The session may be partly filled by then, since the default market
// and the profile name are set before the later checks.
int CAppRegistry::ReadAppSettings() {
    // Tested before anything else because GetProfileName opens Application Settings with create,
    // after which the key would always seem to exist.
    if (!KeyExists(kAppSettings) || !KeyExists(kUserSettings)) return 0;
    std::string market;
    if (GetDefaultMarket(market).empty()) return 0;
    CAppSession* s = GetAppSession();
    if (!s) return 0;
    s->SetDefaultMarket(CAppSession::GetMarketId(market));
    s->m_ProfileName = GetProfileName(market);
    if (s->m_ProfileName.empty()) return 0;
    if (!KeyExists(kAppSettings + "\\" + s->m_ProfileName)) return 0;

    const int defaultMarket = s->GetDefaultMarket();
    CConfig& defaults = s->GetConfig(defaultMarket);
    // User 0 of the default market is the template. If its configuration can't be read, a minimal
    // one is written: menu and tool bar on, both print switches off.
    if (OpenKey(MarketUserPath(defaultMarket) + "\\0", 1) == 1 && !defaults.ReadUserConfig("0", defaultMarket)) {
        // Opened again so that the writes land in user 0's key whatever has been opened since.
        OpenKey(MarketUserPath(defaultMarket) + "\\0", 1);
        m_Key.WriteString("Menu", "1");
        m_Key.WriteString("Toolbar", "1");
        m_Key.WriteString("IntRptPrint", "0");
        m_Key.WriteString("BstRptPrint", "0");
    }
    // Market 0 goes first because a market without a saved configuration takes over market 0's
    // view settings and stores them as its own.
    for (int m = 0; m < 2; ++m) {
        CConfig& config = s->GetConfig(m);
        config.LoadConnection(GetProfileName(m));
        if (!config.ReadUserConfig("0", m)) {
            config.m_View = s->GetConfig(0).m_View;
            config.SaveUserConfig("0", m);
        }
    }
    s->m_StreamRoles[0] = 'P';
    s->m_StreamRoles[1] = 'S';
    // The broadcast thread picks its streams from these when it makes the
    // feed's window; without them no feed starts and no logon view opens.
    {
        const CONNECTION_SETTINGS& c = s->GetConfig(1).m_Current;
        // Works on a copy and stores it back whole, so the broadcast settings not named here keep
        // their values. The source is market 1's connection, whichever market is the default.
        BROADCAST_SETTINGS b = s->GetBroadcastSettings();
        b.primaryProtocol = localdb::FieldText(c.PrimaryMarketProtocol);
        b.secondaryProtocol = localdb::FieldText(c.SecondaryMarketProtocol);
        b.primaryCallDataUdp = localdb::FieldText(c.PrimaryMarketCallDataUDP);
        b.secondaryCallDataUdp = localdb::FieldText(c.SecondaryMarketCallDataUDP);
        s->SetBroadcastSettings(b);
    }
    return 1;
}

// Blanks the values even if they were set before. With an empty DefaultMarket, ReadAppSettings
// returns 0 until WriteConnectionSettings has stored a profile for market 1.
int CAppRegistry::WriteDefaultAppSettings() {
    if (OpenKey(kRoot, 1) != 1 || m_Key.WriteString("DefaultMarket", "") != 1) return 0;
    if (OpenKey(kAppSettings, 1) != 1) return 0;
    for (const char* name : {"CMDefault", "CDDefault", "CM User ID", "CM Member ID", "CD User ID", "CD Member ID"})
        if (m_Key.WriteString(name, "") != 1) return 0;
    // Goes into Application Settings, which is still the open key; a failed write here doesn't
    // fail the call.
    if (CAppSession* s = GetAppSession()) m_Key.WriteString("Version", s->GetVersionText().c_str());
    if (OpenKey(kRoot, 1) != 1) return 0;
    // User Settings is made without values, because ReadAppSettings requires the key to exist.
    return OpenKey(kUserSettings, 1) == 1 ? 1 : 0;
}

// ---- Connection profiles ---------------------------------------------------------

namespace {

// Ties a registry value name to a place in the connection record, so that fields can be read and
// written by name in a loop.
struct ProfileField {
    const char* name;
    size_t offset;
    size_t width;
};

// Offset and width come from the member itself, so the table follows a changed field size. The
// registry name is given separately because some names differ from the member's, as \"Interactive
// IP Address\" does.
#define VRAN_FIELD(reg, member) \
    ProfileField { reg, offsetof(CONNECTION_SETTINGS, member), sizeof(CONNECTION_SETTINGS::member) }

// In the record's order.
const ProfileField kFields[] = {
    VRAN_FIELD("Market", Market),
    VRAN_FIELD("KeyBoard", KeyBoard),
    VRAN_FIELD("LocalAddress", LocalAddress),
    VRAN_FIELD("LocalIPAddress", LocalIPAddress),
    VRAN_FIELD("EiconServerName", EiconServerName),
    VRAN_FIELD("LogDrive", LogDrive),
    VRAN_FIELD("ReportDrive", ReportDrive),
    VRAN_FIELD("InteractiveAddress", InteractiveAddress),
    VRAN_FIELD("InteractiveCallData", InteractiveCallData),
    VRAN_FIELD("InteractiveProtocol", InteractiveProtocol),
    VRAN_FIELD("Interactive IP Address", InteractiveIPAddress),
    VRAN_FIELD("Interactive TCP Port", InteractiveTCPPort),
    VRAN_FIELD("PrimaryMarketProtocol", PrimaryMarketProtocol),
    VRAN_FIELD("PrimaryMarketAddressX25", PrimaryMarketAddressX25),
    VRAN_FIELD("PrimaryMarketCallDataX25", PrimaryMarketCallDataX25),
    VRAN_FIELD("PrimaryMarketAddressUDP", PrimaryMarketAddressUDP),
    VRAN_FIELD("PrimaryMarketCallDataUDP", PrimaryMarketCallDataUDP),
    VRAN_FIELD("SecondaryMarketProtocol", SecondaryMarketProtocol),
    VRAN_FIELD("SecondaryMarketAddressX25", SecondaryMarketAddressX25),
    VRAN_FIELD("SecondaryMarketCallDataX25", SecondaryMarketCallDataX25),
    VRAN_FIELD("SecondaryMarketAddressUDP", SecondaryMarketAddressUDP),
    VRAN_FIELD("SecondaryMarketCallDataUDP", SecondaryMarketCallDataUDP),
    VRAN_FIELD("DRXPort", DRXPort),
    VRAN_FIELD("DRXIPAddress", DRXIPAddress),
};
// Stops the build when a row is added or dropped without this count being changed too.
static_assert(std::size(kFields) == 24);
#undef VRAN_FIELD

// The match is exact, including case and spaces. Null means an unknown name.
const ProfileField* FindField(const std::string& name) {
    for (const ProfileField& f : kFields)
        if (name == f.name) return &f;
    return nullptr;
}

std::string FieldText(const CONNECTION_SETTINGS& r, const ProfileField& f) {
    return localdb::FieldText(reinterpret_cast<const char*>(&r) + f.offset, f.width);
}

}  // namespace

// Unlike the writer below, accepts any name: one that is not in the table gives empty text.
std::string ConnectionFieldText(const CONNECTION_SETTINGS& record, const std::string& name) {
    const ProfileField* f = FindField(name);
    return f ? FieldText(record, *f) : "";
}

// Reading never creates the profile: a name that names none (a mistyped one,
// say) reads as empty fields and leaves nothing behind.
int CAppRegistry::ReadConnectionSettings(CONNECTION_SETTINGS& record, const std::string& profile) {
    // An empty profile name reads from Application Settings itself. The loop runs even when the
    // open fails, so every field of the record is overwritten and none keeps an earlier profile's
    // text.
    OpenKey(profile.empty() ? kAppSettings : kAppSettings + "\\" + profile, 0);
    for (const ProfileField& f : kFields)
        CConfig::SetField(reinterpret_cast<char*>(&record) + f.offset, f.width, m_Key.ReadString(f.name));
    return 1;
}

// Stores the profile's fields and then makes it the default. It stops at the first failed write,
// and what was written before that stays in the registry.
int CAppRegistry::WriteConnectionSettings(const CONNECTION_SETTINGS& r, const std::string& profile) {
    if (OpenKey(kAppSettings + "\\" + profile, 1) != 1) return 0;
    // Looks the name up without a null test, so each name passed here must stand in kFields.
    auto write = [&](const char* name) {
        return m_Key.WriteString(name, FieldText(r, *FindField(name)).c_str()) == 1;
    };
    for (const char* name : {"Market", "KeyBoard", "LocalAddress", "LocalIPAddress", "LogDrive", "ReportDrive",
                             "InteractiveAddress", "InteractiveCallData", "InteractiveProtocol", "EiconServerName",
                             "DRXPort", "DRXIPAddress", "Interactive IP Address", "Interactive TCP Port"})
        if (!write(name)) return 0;
    // Address and call data are written only for the side's chosen protocol: \"UDP\" on the
    // primary side writes PrimaryMarketAddressUDP and PrimaryMarketCallDataUDP and leaves the
    // stored X25 pair alone. Any other protocol writes just its own name.
    for (const std::string side : {"Primary", "Secondary"}) {
        const std::string protocolName = side + "MarketProtocol";
        if (!write(protocolName.c_str())) return 0;
        const std::string protocol = FieldText(r, *FindField(protocolName));
        if (protocol == "X25" || protocol == "UDP") {
            const std::string address = side + "MarketAddress" + protocol;
            const std::string callData = side + "MarketCallData" + protocol;
            if (!write(address.c_str()) || !write(callData.c_str())) return 0;
        }
    }
    const std::string market = FieldText(r, *FindField("Market"));
    if (OpenKey(kAppSettings, 1) != 1) return 0;
    // Only a profile of market 1 becomes the default. For another market the result is 0 although
    // the profile's fields are already stored.
    if (CAppSession::GetMarketId(market) != 1) return 0;
    if (m_Key.WriteString("CDDefault", profile.c_str()) != 1) return 0;
    if (OpenKey(kRoot, 1) != 1 || m_Key.WriteString("DefaultMarket", market.c_str()) != 1) return 0;
    return 1;
}

std::string CAppRegistry::GetProfileValue(const std::string& profile, const std::string& name) {
    // As in ReadConnectionSettings, an empty profile means Application Settings, and nothing is
    // created.
    if (OpenKey(profile.empty() ? kAppSettings : kAppSettings + "\\" + profile, 0) != 1) return "";
    return m_Key.ReadString(name.c_str());
}

// ---- User settings ------------------------------------------------------------------

int CAppRegistry::GetUserValue(const std::string& name, std::string& out, int market) {
    // Cleared first, so a failed read leaves no old text. A result of 1 says that the user's key
    // was opened; the value itself may still be empty.
    out.clear();
    if (name.empty() || OpenKey(MarketUserPath(market) + "\\" + UserNumber(market), 0) != 1) return 0;
    out = m_Key.ReadString(name.c_str());
    return 1;
}

int CAppRegistry::SetUserValue(const std::string& name, const std::string& text, int market) {
    // Creates the user's key on first use, where the reading counterpart only opens it.
    if (name.empty() || OpenKey(MarketUserPath(market) + "\\" + UserNumber(market), 1) != 1) return 0;
    m_Key.WriteString(name.c_str(), text.c_str());
    return 1;
}

// Without a market argument the path has no market suffix, though the user number is still the
// current market's. For a market with a suffix this is another key than the overload above uses,
// so values must be read and written through the same form.
int CAppRegistry::GetUserValue(const std::string& name, std::string& out) {
    out.clear();
    CAppSession* s = GetAppSession();
    const int market = s ? s->GetCurrentMarket() : 0;
    if (name.empty() || OpenKey(kUserSettings + "\\" + UserNumber(market), 0) != 1) return 0;
    out = m_Key.ReadString(name.c_str());
    return 1;
}

int CAppRegistry::SetUserValue(const std::string& name, const std::string& text) {
    // Without a session it falls back to market 0, and UserNumber then gives \"0\".
    CAppSession* s = GetAppSession();
    const int market = s ? s->GetCurrentMarket() : 0;
    if (name.empty() || OpenKey(kUserSettings + "\\" + UserNumber(market), 1) != 1) return 0;
    m_Key.WriteString(name.c_str(), text.c_str());
    return 1;
}

// Returns 1 only when all four switches are present. Otherwise the session gets the default font
// and views; v gets defaults only if the market's path is missing altogether.
int CAppRegistry::ReadViewSettings(USER_VIEW_SETTINGS& v, const std::string& user, int market) {
    CAppSession* s = GetAppSession();
    auto defaults = [&] {
        if (!s) return;
        s->m_FontSize = 15;
        s->m_FontName = "Verdana";
        s->m_StandardView = 1;
        s->m_PreviousView = 1;
        s->m_ResetView = 0;
    };
    if (!KeyExists(MarketUserPath(market))) {
        v = USER_VIEW_SETTINGS{1, 1, 0, 0};
        defaults();
        return 0;
    }
    OpenKey(MarketUserPath(market) + "\\" + user, 0);
    int32_t* fields[] = {&v.Menu, &v.Toolbar, &v.IntRptPrint, &v.BstRptPrint};
    const char* names[] = {"Menu", "Toolbar", "IntRptPrint", "BstRptPrint"};
    // An empty text counts as not set and ends the read. If Menu and Toolbar are found but
    // IntRptPrint is empty, v keeps the two values read and the caller's other two. Text that is
    // no number reads as 0.
    for (int i = 0; i < 4; ++i) {
        const std::string text = m_Key.ReadString(names[i]);
        if (text.empty()) {
            defaults();
            return 0;
        }
        *fields[i] = ReadNumber(text, 0);
    }
    if (s) {
        s->m_FontName = m_Key.ReadString("Font");
        s->m_FontSize = ReadNumber(m_Key.ReadString("FontSize"), 0);
        s->m_StandardView = ReadNumber(m_Key.ReadString("StandardView"), 1);
        s->m_PreviousView = ReadNumber(m_Key.ReadString("PreviousView"), 1);
        s->m_ResetView = ReadNumber(m_Key.ReadString("ResetView"), 0);
        // Name and size go together: a size saved without a font name is replaced along with it.
        if (s->m_FontName.empty()) {
            s->m_FontName = "Verdana";
            s->m_FontSize = 15;
        }
    }
    return 1;
}

// The writes are chained, so the first failure ends them and the values before it stay written.
int CAppRegistry::WriteViewSettings(const USER_VIEW_SETTINGS& v, const std::string& user, int market) {
    CAppSession* s = GetAppSession();
    if (OpenKey(MarketUserPath(market) + "\\" + user, 1) != 1) return 0;
    auto w = [&](const char* name, const std::string& text) { return m_Key.WriteString(name, text.c_str()) == 1; };
    // On the first start, user 0 gets fixed values and the contents of v are ignored.
    if (user == "0" && s && s->m_FirstStart) {
        // The first-start template.
        return w("Menu", "1") && w("Toolbar", "1") && w("Font", "Verdana") && w("FontSize", "15") &&
                       w("StandardView", "1") && w("ResetView", "0")
                   ? 1
                   : 0;
    }
    // Font and view values come from the session, not from v; without a session the usual defaults
    // are written.
    const std::string font = s ? s->m_FontName : "Verdana";
    const int size = s ? s->m_FontSize : 15, standard = s ? s->m_StandardView : 1, reset = s ? s->m_ResetView : 0;
    return w("Menu", std::to_string(v.Menu)) && w("Toolbar", std::to_string(v.Toolbar)) &&
                   w("IntRptPrint", std::to_string(v.IntRptPrint)) && w("BstRptPrint", std::to_string(v.BstRptPrint)) &&
                   w("Font", font) && w("FontSize", std::to_string(size)) &&
                   w("StandardView", std::to_string(standard)) && w("ResetView", std::to_string(reset))
               ? 1
               : 0;
}

// Existing settings are loaded into the session, and only an empty color scheme is filled in. If
// there are no User Settings at all, the current user's key is created with empty values.
int CAppRegistry::WriteDefaultUserSettings() {
    CAppSession* s = GetAppSession();
    if (!s) return 0;
    if (KeyExists(kUserSettings)) {
        const int market = s->GetCurrentMarket();
        OpenKey(MarketUserPath(market) + "\\" + UserNumber(market), 0);
        s->m_ColorSchemeName = m_Key.ReadString("ColorScheme");
        if (s->m_ColorSchemeName.empty()) {
            if (m_Key.WriteString("ColorScheme", "VranCD") != 1) return 0;
            s->m_ColorSchemeName = "VranCD";
        }
        s->m_ThemeName = m_Key.ReadString("Theme");
        return 1;
    }
    if (OpenKey(kUserSettings + "\\" + UserNumber(s->GetCurrentMarket()), 1) != 1) return 0;
    // Empty values count as not set: ReadViewSettings answers them with its defaults.
    for (const char* name : {"Theme", "ColorScheme", "Menu", "Toolbar", "IntRptPrint", "BstRptPrint"})
        if (m_Key.WriteString(name, "") != 1) return 0;
    s->m_ColorSchemeName.clear();
    s->m_ThemeName.clear();
    return 1;
}

int CAppRegistry::GetColorSchemeName(int market) {
    CAppSession* s = GetAppSession();
    if (!s) return 0;
    std::string name;
    // A result of 1 replaces the session's name even with empty text, because it tells only that
    // the key was opened.
    const int read = GetUserValue("ColorScheme", name, market);
    if (read == 1) s->m_ColorSchemeName = name;  // a key that cannot open keeps the name
    return read;
}

int CAppRegistry::SetColorSchemeName(int market) {
    CAppSession* s = GetAppSession();
    // Saves the name the session holds now, so the session must be changed before the call.
    return s ? SetUserValue("ColorScheme", s->m_ColorSchemeName, market) : 0;
}

int CAppRegistry::GetSwitchOverFlag(int market) {
    std::string text;
    GetUserValue("SwitchOver Flag", text, market);
    // The length test keeps the loop inside the text and rejects longer words. \"TRUE\" and
    // \"True\" give 1; \"1\", \"yes\" and a missing value give 0.
    if (text.size() != 4) return 0;
    for (size_t i = 0; i < 4; ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != "true"[i]) return 0;
    return 1;
}

std::string CAppRegistry::GetOnlineFilter(int filterMarket, int number, int market) {
    // Two markets play a part: filterMarket chooses the value's name and market the user key it
    // lies in. Filter 3 of market 1 is named \"CD OnLine Filter3\".
    if (filterMarket != 0 && filterMarket != 1) return "";
    std::string text;
    GetUserValue(std::string(filterMarket == 1 ? "CD" : "CM") + " OnLine Filter" + std::to_string(number), text,
                 market);
    return text;
}

void CAppRegistry::SetOnlineFilter(int filterMarket, const std::string& text, int number, int market) {
    if (filterMarket != 0 && filterMarket != 1) return;
    // The name must be built exactly as in GetOnlineFilter, or a saved filter won't be found
    // again.
    SetUserValue(std::string(filterMarket == 1 ? "CD" : "CM") + " OnLine Filter" + std::to_string(number), text,
                 market);
}

std::string CAppRegistry::GetDefaultTheme(int market) {
    std::string text;
    GetUserValue("DefaultTheme", text, market);
    return text;
}

int CAppRegistry::SetDefaultTheme(const std::string& theme, int market) {
    return SetUserValue("DefaultTheme", theme, market);
}

// Stores under the path without a market suffix, for the current market's user.
int CAppRegistry::SetDefaultTheme(const std::string& theme) { return SetUserValue("DefaultTheme", theme); }

// ---- Lockout settings -----------------------------------------------------------------

int CAppRegistry::GetSystemTimeOutPeriod(int market) {
    std::string text;
    GetUserValue("SystemTimeOutPeriod", text, market);
    // A missing or unreadable period is 0.
    return ReadNumber(text, 0);
}

int CAppRegistry::SetSystemTimeOutPeriod(int seconds, int market) {
    return SetUserValue("SystemTimeOutPeriod", std::to_string(seconds), market);
}

int CAppRegistry::GetUserTimeOutPeriod(int market) {
    std::string text;
    GetUserValue("UserTimeOutPeriod", text, market);
    // Without a period of their own, users get the system's: an empty user value and a system
    // value of 300 give 300. The fallback is read on every call and moves the member key, which
    // does no harm because the text has already been copied out.
    return ReadNumber(text, GetSystemTimeOutPeriod(market));
}

int CAppRegistry::SetUserTimeOutPeriod(int seconds, int market) {
    return SetUserValue("UserTimeOutPeriod", std::to_string(seconds), market);
}

int CAppRegistry::GetUseSystemTimeOut(int market) {
    std::string text;
    GetUserValue("UseSystemTimeOut", text, market);
    // On unless the value is exactly \"No\"; a missing value, an unopened key and \"no\" all give
    // 1.
    return text == "No" ? 0 : 1;
}

int CAppRegistry::SetUseSystemTimeOut(int flag, int market) {
    // Any nonzero flag is stored as \"Yes\". The spelling of \"No\" must match the test in
    // GetUseSystemTimeOut.
    return SetUserValue("UseSystemTimeOut", flag ? "Yes" : "No", market);
}
