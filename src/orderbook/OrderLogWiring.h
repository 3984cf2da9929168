// Sets the view classes of the order log's windows.
#pragma once

void InstallOrderLog();
