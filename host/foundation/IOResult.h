// Results of the host's file operations. Save and Load answer them unchanged
// up the call chain, so 0 always means success.
#pragma once

using USHORT = unsigned short;

enum IOResult : int {
    IO_OK = 0,     // success
    IO_END = 1,    // no further chunk at this level
    IO_ERROR = 2,  // failure; the stream carries a message saying why
};
