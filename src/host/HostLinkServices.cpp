/*
 * Keeps one process-wide pointer each for the settings and the services, and answers with a static
 * default object while the pointer is null, so a getter has an object to refer to in both cases.
 */
#include "host/HostLinkServices.h"

#include <atomic>

#include "runtime/CUtility.h"

void CHostLinkServices::WriteAppLog(const std::string& line) { CUtility::WriteAppLog(line); }

namespace {

class EmptySettings : public CHostSettings {
public:
    std::string GetValue(int, const std::string&) const override { return {}; }
    std::string GetAlternateValue(int, const std::string&) const override { return {}; }
    std::string GetProfileValue(const std::string&) const override { return {}; }
};

EmptySettings g_EmptySettings;
CHostLinkServices g_DefaultServices;
// Atomic, so one thread can install while others read. The object itself is not owned here:
// whoever installs it keeps it alive while references to it are in use.
std::atomic<CHostSettings*> g_Settings{nullptr};
std::atomic<CHostLinkServices*> g_Services{nullptr};

}  // namespace

CHostSettings& GetHostSettings() {
    CHostSettings* s = g_Settings.load();
    return s ? *s : g_EmptySettings;
}

void SetHostSettings(CHostSettings* settings) { g_Settings.store(settings); }

CHostLinkServices& GetHostLinkServices() {
    CHostLinkServices* s = g_Services.load();
    return s ? *s : g_DefaultServices;
}

void SetHostLinkServices(CHostLinkServices* services) { g_Services.store(services); }
