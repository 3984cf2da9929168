// The demo terminal's settings: a "DEMO" connection profile for hostsim's demo
// (TCP 127.0.0.1:10501, broadcast on UDP 239.255.42.1:10502 through the
// loopback interface, drives D), written through the settings object.
#pragma once

#include <string>

namespace demosetup {
struct DemoPorts {
    std::string interactivePort = "10501";
    std::string broadcastPort = "10502";
};
// Writes the skeleton, the profile and the template user; 1 when done.
// Needs a session (the settings object reads it).
int WriteDemoSettings(const DemoPorts& ports = {});
}  // namespace demosetup
