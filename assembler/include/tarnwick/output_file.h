// Writing a program's output file (an image, a map, a kept assembler text) without ever turning
// what stands at the path into something else: a regular file or a new name is replaced whole
// through a temporary file and a rename, a character device or FIFO (/dev/null, a pipe) is written
// in place, a symbolic link is followed to its target, and anything else is refused. Shared by
// snasm68k and the tarnwick command.
#pragma once
#include <string>
#include <string_view>

namespace tarnwick::output {

enum class Way { Replace, InPlace, Refuse };

struct Target {
    std::string path;     // what is written: the final target of a symbolic link
    Way way = Way::Refuse;
    std::string refusal;  // for Refuse: why, e.g. "is a directory"
};

// Decides how `path` is written, before anything is; follows symbolic links (a dangling one to
// the name it points at).
Target Resolve(const std::string& path);

// Writes the whole text; "" on success, else why not (the caller names the file). A temporary
// file is named `.<prefix>-XXXXXX` beside the target and never outlives the call, not even when
// the program is ended by a signal meanwhile.
std::string Write(const Target& target, std::string_view data, std::string_view prefix);

// True when both paths name one existing file, through any symbolic or hard link.
bool SameFile(const std::string& a, const std::string& b);

}  // namespace tarnwick::output
