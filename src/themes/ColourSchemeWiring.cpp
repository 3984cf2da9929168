/*
 * Connects the shell to the colour schemes: it installs two hooks, builds the colour page over the
 * application session and writes a scheme file out of the built-in tables. The loads look up the
 * session at the moment they run and do nothing without one, working through an adapter and a
 * scheme that end with the call. The page, which stays longer, carries its own adapters.
 */
#include "themes/ColourSchemeWiring.h"

#include <vector>

#include "app/CAppSession.h"
#include "app/CWindowRegistry.h"
#include "app/ShellHooks.h"
#include "common/WindowKinds.h"
#include "themes/CAppSchemeSession.h"
#include "themes/CAppThemeSession.h"
#include "themes/CColorConfig.h"
#include "themes/CColorScheme.h"
#include "themes/SchemeFileIo.h"
#include "themes/SchemeKinds.h"

namespace themes {

namespace {

// Shifts an unsigned copy so the low byte comes first on any host: 7 is written as 07 00 00 00.
void PutLe32(std::vector<uint8_t>& out, int32_t value) {
    for (int b = 0; b < 4; ++b) out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * b)));
}

// The built-in record of a kind: its windows' built-in colours, or the
// session's for the kinds that have only those.
std::vector<uint8_t> BuiltInRecord(int kind) {
    // Zero-filled so fields without a built-in colour read 0: kind 30 has 28 bytes and two
    // colours, leaving bytes 8 to 27 zero.
    std::vector<uint8_t> record(SchemeBodyBytes(kind), 0);
    for (size_t d = 0; d < kWindowDefaultCount; ++d)
        if (kWindowDefaults[d].kind == kind) {
            ApplyBuiltIn(kWindowDefaults[d], record.data(), record.size());
            return record;
        }
    for (size_t d = 0; d < kSharedDefaultCount; ++d)
        if (kSharedDefaults[d].kind == kind) ApplyBuiltIn(kSharedDefaults[d], record.data(), record.size());
    return record;
}

// The sessions the application's colour page works on, made before the page.
struct AppColourSessions {
    explicit AppColourSessions(CAppSession& s) : schemes(s), themes(s) {}
    CAppSchemeSession schemes;
    CAppThemeSession themes;
};

// The adapters sit in the first base because bases are constructed in the order listed, and
// CColorConfig is handed both in its constructor.
class CAppColorConfig : private AppColourSessions, public CColorConfig {
public:
    explicit CAppColorConfig(CAppSession& s) : AppColourSessions(s), CColorConfig(schemes, themes, s.m_ConfigActivePage) {}
};

}  // namespace

CPropertyPage* MakeColourPage() {
    CAppSession* s = GetAppSession();
    return s ? new CAppColorConfig(*s) : nullptr;
}

bool WriteBuiltInSchemeFile(const std::string& folder) {
    std::vector<uint8_t> bytes;
    const auto put = [&](int kind, int instance) {
        PutLe32(bytes, kind);
        PutLe32(bytes, instance);
        const std::vector<uint8_t> record = BuiltInRecord(kind);
        bytes.insert(bytes.end(), record.begin(), record.end());
    };
    // Market watch entries carry numbers 1 to 5 as their instance, while the other kinds count
    // from 0.
    for (int number = 1; number <= 5; ++number) put(kKindMarketWatch, number);
    for (int kind : kSchemeWriteOrder)
        for (int i = 0; i < CWindowRegistry::SchemeInstances(kind); ++i) put(kind, i);
    return WriteWholeFile(folder + "\\VranCD.ncf", bytes);
}

void ApplySchemeToNewestMarketWatch() {
    CAppSession* s = GetAppSession();
    if (!s) return;
    CAppSchemeSession session(*s);
    CColorScheme scheme(session);
    scheme.LoadNewestMarketWatch(kKindMarketWatch);
}

void InstallColourSchemes() {
    shell::GetHooks().makeColourPage = MakeColourPage;
    shell::GetHooks().loadSchemeFile = [](const std::string&, int kindFilter, int value) {
        CAppSession* s = GetAppSession();
        if (!s) return;
        CAppSchemeSession session(*s);
        CColorScheme scheme(session);
        scheme.LoadSchemeFile(kindFilter, value);
    };
}

}  // namespace themes
