// What the program's wiring calls once at start-up, after the bulk uploads
// (whose link of the CD connection it shares): the multiple trade
// cancellation and modification dialog behind its menu command.
#pragma once

void InstallMultipleTrade();
