// Start-up of the depth windows: their view classes and inquiry tasks.
#pragma once

void RegisterDepthViews();
