#include "demosetup/DemoSettings.h"

#include "app/CAppRegistry.h"
#include "app/CConfig.h"

namespace demosetup {

int WriteDemoSettings(const DemoPorts& ports) {
    CAppRegistry registry;
    if (!registry.WriteDefaultAppSettings()) return 0;
    CONNECTION_SETTINGS r{};
    CConfig::SetField(r.Market, "CD");
    CConfig::SetField(r.KeyBoard, "Standard");
    CConfig::SetField(r.LocalIPAddress, "127.0.0.1");
    CConfig::SetField(r.LogDrive, "D");
    CConfig::SetField(r.ReportDrive, "D");
    CConfig::SetField(r.InteractiveProtocol, "TCP");
    CConfig::SetField(r.InteractiveIPAddress, "127.0.0.1");
    CConfig::SetField(r.InteractiveTCPPort, ports.interactivePort);
    CConfig::SetField(r.PrimaryMarketProtocol, "UDP");
    CConfig::SetField(r.PrimaryMarketAddressUDP, "239.255.42.1");
    CConfig::SetField(r.PrimaryMarketCallDataUDP, ports.broadcastPort);
    CConfig::SetField(r.SecondaryMarketProtocol, "UDP");
    CConfig::SetField(r.SecondaryMarketAddressUDP, "239.255.42.1");
    CConfig::SetField(r.SecondaryMarketCallDataUDP, ports.broadcastPort);
    if (!registry.WriteConnectionSettings(r, "DEMO")) return 0;
    USER_VIEW_SETTINGS view{1, 1, 0, 0};
    return registry.WriteViewSettings(view, "0", 1);
}

}  // namespace demosetup
