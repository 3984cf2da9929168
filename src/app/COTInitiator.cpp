/*
 * Keeps the installed initiator in an atomic pointer; it is borrowed, never deleted here.
 */
#include "app/COTInitiator.h"

#include <atomic>

namespace {
std::atomic<COTInitiator*> g_Initiator{nullptr};
}

COTInitiator* COTInitiator::GetInstance() { return g_Initiator.load(); }
void COTInitiator::SetInstance(COTInitiator* initiator) { g_Initiator.store(initiator); }
