// Installs the real pieces of the terminal into the shell's registration
// points: the MDI frame, the view classes (placeholders for kinds not built
// yet), the host connections and their settings from the configuration
// records, the X.25 routes. Called once by the program (and the harness)
// after the session exists.
#pragma once

namespace wiring {
void InstallTerminalWiring();
// Before the application object goes: what the wiring installed that points at
// the session or its database is taken back (the order and trade helper).
void EndTerminalWiring();
// Without a screen no one can press a drawn button: boxes take their default
// answers and are echoed to stderr ("caption: text").
void InstallHeadlessBoxEcho();
// Fills the X.25 routes from a profile text "address=host:port;..."; a bad
// entry is skipped with an application-log line. Returns the routes set.
int ApplyX25Routes(const char* routes);
}  // namespace wiring
