// The tarnwick command line: commands, options and the usage text.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "image_options.h"
#include "tarnwick/compiler.h"

namespace tarnwick::cli {

enum class Command { Build, Asm, Check, Run, Image, Help, Version };

struct Invocation {
    Command command = Command::Help;
    std::string source;
    std::string output;     // build / run: --output
    std::string emitDir;    // asm: --emit
    std::string settings;   // --settings ("" = the default settings file)
    std::string topic;      // help: the keyword or function to look up ("" = the usage text)
    OptionOverrides overrides;
    ImageInvocation image;  // image: the conversion and its output form
    bool imageHelp = false; // image --help
};

struct ParseOutcome {
    std::optional<Invocation> invocation;
    std::string error;  // set when the command line is wrong
};

ParseOutcome ParseCommandLine(const std::vector<std::string>& arguments);
std::string UsageText();

}  // namespace tarnwick::cli
