// The offline order entry's place in the running program, installed once at
// start-up.
#pragma once

void InstallOffline();
