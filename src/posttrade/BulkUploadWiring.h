// What the program's wiring calls once at start-up: the bulk trade
// cancellation and modification dialogs behind their menu commands.
#pragma once

void InstallBulkUploads();
