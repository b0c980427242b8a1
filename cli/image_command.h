// tarnwick image: a PNG picture to BASIC data lines or binary files.
#pragma once
#include "command_line.h"

namespace tarnwick::cli {

// Converts, prints the findings on standard error and writes the output; the exit status.
int RunImageCommand(const Invocation& invocation);

}  // namespace tarnwick::cli
