// Sets the view classes of the order log's windows: the log and the order status.
#pragma once

void InstallOrderLog();
