// What the program's wiring calls once at start-up: the makers of the client
// pick list and the client master that the order and trade windows open, and
// the main frame's client master, debarred client master, order limits,
// user/branch limits and user administration commands.
#pragma once

void InstallLimits();
