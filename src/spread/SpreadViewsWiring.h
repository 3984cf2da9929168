// Registers the spread depth, activity log and order status windows' view
// classes and the spread inquiry tasks (modes 3 and 8) at start-up.
#pragma once

void InstallSpreadViews();
