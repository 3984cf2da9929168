// The demo terminal's settings: a "DEMO" connection profile for hostsim's demo
// (TCP 127.0.0.1:10501, broadcast on UDP 239.255.42.1:10502 through the
// loopback interface, drives D) with hostsim's logon keys and default initial
// password, written through the settings object; and the databases a first
// logon opens (INITIAL and the common database) on drive D.
#pragma once

#include <string>

namespace demosetup {
struct DemoPorts {
    std::string interactivePort = "10501";
    std::string broadcastPort = "10502";
};
// hostsim's logon key file: $VRAN_DEMO_LOGON_KEYS when set, else the copy in
// the source tree the tool was built from.
std::string DemoLogonKeyFile();
// Writes the skeleton, the profile, the template user and the demo dealers'
// PRO PAN; 1 when done.
// Needs a session (the settings object reads it).
int WriteDemoSettings(const DemoPorts& ports = {});
// Writes INITIAL and an empty common database below "D:\VRANCDDB-QWX", each
// only when it is not there yet (a later run keeps what the demo stored);
// 1 when both are there. Uses the engine, so call it before the terminal
// starts its own.
int WriteDemoDatabases(std::string& error);
}  // namespace demosetup
