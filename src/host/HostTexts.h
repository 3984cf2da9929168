// The texts the connection windows and transports show or log, each once.
#pragma once

namespace host_text {

// Names AddMessageToList, where kPendingAllocFailed names AddMessageToPendingList, so a log line
// tells which of the two allocations failed.
inline constexpr const char* kReRouteAllocFailed = "Error in allocating memory in AddMessageToList in x25";
// Starts with a colon and a blank, so it has to be appended to a text that says whose connection
// it was.
inline constexpr const char* kConnectionLost = ": Network error - Interactive connection lost";
inline constexpr const char* kBroadcastIdle = "BROADCAST CONFERENCE IDLE .";
inline constexpr const char* kBroadcastLoss = "POSSIBLE BROADCAST MESSAGE LOSS - RESTARTING BROADCAST";

// TCP link.
inline constexpr const char* kTcpInitFailed = "System Error, Unable to Initialize TCP";
inline constexpr const char* kCreateSocketFailed = "Unable to Create Socket";
inline constexpr const char* kConnectFailed = "Cannot connect to socket";
inline constexpr const char* kGpxNotRunning = "GPX not Running Please Start GPX";
inline constexpr const char* kLockFailed = "Error while locking";
inline constexpr const char* kMallocFailed = "Error while malloc";
inline constexpr const char* kTcpSendFailed = "Error in TCPsend";
inline constexpr const char* kInvalidPacketLength = "Invalid Packet Length";
inline constexpr const char* kLengthFailed = "Error in Generating Length";
inline constexpr const char* kChecksumFailed = "Error in generating checksum";
// The texts with "generating" are about making a field of a packet; kBadSequence and kBadChecksum,
// with "Validating", are about checking one.
inline constexpr const char* kSequenceFailed = "Error in generating sequence no.";
inline constexpr const char* kSendingFailed = "Error in sending data";
// The two variable names are plain text here, so renaming a variable in the code does not change
// this message.
inline constexpr const char* kNoCurrentMessage = "pCurrentMsg is NULL or uiCurrentMsgLen is 0";
inline constexpr const char* kBadSequence = "Error in Validating Sequence No";
inline constexpr const char* kBadChecksum = "Error in  Validating CheckSum";
inline constexpr const char* kClosedByHost = "Connection closed by host";
// Ends in a blank, which counts when the text is compared or joined to another.
inline constexpr const char* kPendingAllocFailed = "Error in allocating memory in AddMessageToPendingList ";
inline constexpr const char* kGpxErrorText = "Error While Sending Packet To Host";

// UDP.
inline constexpr const char* kUdpInitFailed = "System Error, Unable to Initialize UDP";

// X.25.
inline constexpr const char* kX25InitFailed = "Error in X25init";
// A printf format that needs one unsigned int argument. It prints at least four upper-case hex
// digits: 0x1A gives "X25 Error - code 001Ah".
inline constexpr const char* kX25ErrorCode = "X25 Error - code %04Xh";
// Has no placeholder, unlike kX25ErrorCode, so the code itself does not appear in it.
inline constexpr const char* kX25Unexpected = "Unexpected EICON error code";
inline constexpr const char* kX25AllocFailed = "Error in x25alloc";
inline constexpr const char* kX25SendFailed = "Error in x25send";
inline constexpr const char* kX25BufferAllocFailed = "Error while alloc";
inline constexpr const char* kX25MemoryProblem = "EICON Memory problem";
inline constexpr const char* kX25BroadcastSend = "MessageSend fn. is not implemented for broadcast";

// Logon keys.
inline constexpr const char* kLogonKeysInvalid = "Logon key configuration is missing or invalid: ";

}  // namespace host_text
