// What the program's wiring calls once at start-up: the exercise and
// position-liquidation helper as the formatter's maker and the stored
// request's confirmation record as the offline slips' builder.
#pragma once

void InstallExPl();
