// Puts the subsystem's windows where the shell finds them: the ticker views
// by window kind, the ticker feed's creator, the dialogs of its commands.
#pragma once

void InstallSecurities();
