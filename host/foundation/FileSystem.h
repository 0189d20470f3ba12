// FileSystem: the one place where the host layer reaches files by name, so
// that the platforms' differences live here alone. A path is UTF-8 on every
// platform; on Windows it reaches the file system through the wide calls.
// A failure's message names the path and the system's reason, as
//   "<path>" cannot be opened: <reason>
#pragma once

#include "host/foundation/HostExport.h"
#include "host/foundation/WStr.h"

#include <cstddef>
#include <vector>

namespace tavlo {

class HOST_API FileSystem {
public:
    // Reads the whole file at path into bytes. On failure bytes is left as
    // it was and *message (when given) says why.
    static bool Read(const char* path, std::vector<unsigned char>& bytes, WStr* message);

    // Puts size bytes from data into the file at path, whole or not at all:
    // they go into a new file in the target's folder, reach the disk, and
    // that file then takes the target's name in one step. A file already
    // there keeps its permissions; through a symbolic link, the file the
    // link leads to is replaced and the link stays. On any failure the new
    // file is removed and the file at path is left untouched. A target
    // that is not a regular file (a folder, a device) or that may not be
    // written is refused before anything is written. The new file's name
    // is short and of a fixed length, so that a target of any name the file
    // system accepts can be replaced. On Windows a target
    // another program holds open is refused too (the system will not
    // replace it); on Linux it is replaced, the reader keeping the old bytes.
    static bool Replace(const char* path, const void* data, std::size_t size, WStr* message);
};

}  // namespace tavlo
