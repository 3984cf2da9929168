// Plugs the connection windows into the worker threads' object factory.
#pragma once

// Called by the application's start-up, before the worker threads are
// asked to create the broadcast and interactive windows.
void RegisterHostConnectionCreators();
