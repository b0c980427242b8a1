// Parsing the tarnwick command line into one invocation.
#include "command_line.h"

#include <array>
#include <string_view>

#include "tarnwick/settings_keys.h"
#include "tarnwick/command_line_messages.h"

namespace tarnwick::cli {
namespace {

// Pairs a command word with its Command; ParseCommandLine compares the first argument against each
// row's name.
struct CommandName {
    std::string_view name;
    Command command;
};
// Version has no row here: ParseCommandLine reaches it only through "--version", so a bare
// "version" is an unknown command.
constexpr std::array<CommandName, 6> kCommands{{
    {"build", Command::Build}, {"asm", Command::Asm}, {"check", Command::Check}, {"run", Command::Run},
    {"image", Command::Image}, {"help", Command::Help},
}};

// "cartridge, segacd or segacdprogram"
std::string TargetNameList() {
    // Puts ", " between names and " or " before the last one, so three targets a, b, c give "a, b
    // or c" and a single target gives just its name; the unknown-target message uses it.
    std::string list;
    for (std::size_t i = 0; i < kTargets.size(); ++i)
        list += (i == 0 ? "" : i + 1 == kTargets.size() ? " or " : ", ") + std::string(kTargets[i].name);
    return list;
}

// "cartridge|segacd|segacdprogram"
std::string TargetChoices() {
    std::string choices;
    // A "|" is added only once the text is non-empty, so the first name gets no leading bar; the
    // --target line of the usage text uses this.
    for (const auto& row : kTargets) choices += (choices.empty() ? "" : "|") + std::string(row.name);
    return choices;
}

// A failed outcome carries no invocation, so callers tell success from failure by whether
// invocation is set, not by the error text.
ParseOutcome Error(std::string text) { return {std::nullopt, std::move(text)}; }

// The "Image options:" part of the image command's usage.
std::string ImageOptionsText() {
    // Keeps everything from the "Image options:" heading to the end; the image usage text must
    // contain that heading, or find gives npos and substr throws std::out_of_range.
    const std::string text = ImageUsageText();
    return text.substr(text.find("Image options:"));
}

// The image command drops its own word and hands the rest to ParseImageArguments, which fills the
// image settings, source, output and help flag and returns an empty text on success.
ParseOutcome ParseImage(const std::vector<std::string>& arguments, Invocation& invocation) {
    const std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
    std::string problem = ParseImageArguments(rest, invocation.image, invocation.source, invocation.output, invocation.imageHelp);
    if (!problem.empty()) return Error(problem);
    return {invocation, ""};
}

}  // namespace

// The section and key names come from the settings-key table, so the run command's description
// names the same keys the settings file uses.
std::string UsageText() {
    const SettingKey& emulator = KeyOf(Setting::Emulator);
    const SettingKey& arguments = KeyOf(Setting::EmulatorArguments);
    std::string extensions;
    // Same joining as TargetNameList, but over the targets' file extensions.
    for (std::size_t i = 0; i < kTargets.size(); ++i)
        extensions += (i == 0 ? "" : i + 1 == kTargets.size() ? " or " : ", ") + std::string(kTargets[i].extension);
    return std::string() + "usage: tarnwick COMMAND SOURCE [options]\n"
           "\n"
           "Commands:\n"
           "  build SOURCE   compile SOURCE and assemble the image (written to --output, by default\n"
           "                 SOURCE with the target's extension: " + extensions + ")\n"
           "  asm SOURCE --emit DIR\n"
           "                 compile only: write basic.s, basicstr.s, basicdat.s and basicasm.cni\n"
           "                 (the assembler's input files) into DIR\n"
           "  check SOURCE   check-only compilation: print the memory report (every variable's\n"
           "                 address and size, then the work RAM used and free)\n"
           "  run SOURCE     build, then start the emulator configured in the settings\n"
           "                 (section " + std::string(emulator.section) + ": " + std::string(emulator.key) +
           ", the program, and " + std::string(arguments.key) + ", its\n"
           "                 arguments with %f for the image) on the image; with none set, the\n"
           "                 first installed of blastem and mame\n"
           "  image PICTURE.png\n"
           "                 convert a PNG picture into tiles, palettes and a map for LOADTILES,\n"
           "                 PALLETTES and DRAWTILES (tarnwick image --help)\n"
           "  help KEYWORD   show the manual entry of a statement or function: its syntax\n"
           "                 and what it does (tarnwick help PRINT, tarnwick help MID$)\n"
           "  help, --help   show this text\n"
           "  --version      show the version\n"
           "\n"
           "Options (defaults come from the settings file; flags override them):\n"
           "  --target " + TargetChoices() + "   the kind of image\n"
           "  --output FILE        where build and run write the image\n"
           "  --emit DIR           where asm writes the assembler's input files\n"
           "  --keep-asm           also keep basic.s beside the image (FILE with .s)\n"
           "  --label-check        check label references in a pre-pass\n"
           "  --no-label-check     leave unknown labels to the assembler\n"
           "  --ignore-scd         compile the CD statements (CDPLAY, LOADSCD, ADDSCD, ...) to nothing\n"
           "  --no-optimize        leave the generated code exactly as each statement translates\n"
           "                       (the optimiser is on unless the settings turn it off)\n"
           "  --optimize           optimise the generated code even when the settings turn it off\n"
           "  --settings FILE      use this settings file instead of the default one\n"
           "  --security-code FILE copy your Sega CD security code into a boot disc's security-code slot\n"
           "                       (without one the disc is built, but a real Sega CD BIOS will not boot it)\n"
           "\n" + ImageOptionsText() + "\n"
           "Outputs never replace the source or a file it includes; besides --output, a file is\n"
           "replaced only when an earlier run of tarnwick wrote it. The work folder is made under\n"
           "$TMPDIR (or /tmp) and removed at the end, also when the command is interrupted.\n"
           "\n"
           "Exit status: 0 success, 1 compile or assembly error, 2 usage error.\n"
           "Compile errors are printed as FILE:LINE: error: MESSAGE (an assembler error in the\n"
           "generated code at the BASIC line it came from); notes and warnings as FILE:LINE: note:\n"
           "MESSAGE and FILE:LINE: warning: MESSAGE.\n";
}

// arguments[0] must be the command word (no program name). The order is: help and version first,
// then the command table, then image and help hand-offs, then the option loop, then the checks
// that tie options to commands.
ParseOutcome ParseCommandLine(const std::vector<std::string>& arguments) {
    Invocation invocation;
    if (arguments.empty()) return Error(FormatMessage(CommandLineMessage::NoCommand));
    const std::string& first = arguments[0];
    // Invocation's command already defaults to Help with an empty topic, so "--help" leads to the
    // usage text without setting anything.
    if (first == "--help" || first == "-h") return {invocation, ""};
    if (first == "--version") {
        invocation.command = Command::Version;
        return {invocation, ""};
    }
    bool known = false;
    for (const auto& row : kCommands)
        if (first == row.name) invocation.command = row.command, known = true;
    if (!known) return Error(FormatMessage(CommandLineMessage::UnknownCommand, first));
    // Image options never pass through the option loop below, so its rules (and the --emit and
    // --output checks) do not apply to it.
    if (invocation.command == Command::Image) return ParseImage(arguments, invocation);
    if (invocation.command == Command::Help) {
        // "help PRINT" sets topic to "PRINT"; "help --help" and "help -h" leave it empty, which
        // means the usage text; a second keyword is an error.
        if (arguments.size() > 2) return Error(FormatMessage(CommandLineMessage::HelpTakesOneKeyword));
        if (arguments.size() == 2 && arguments[1] != "--help" && arguments[1] != "-h") invocation.topic = arguments[1];
        return {invocation, ""};
    }

    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Takes the following argument as the option's value and advances i past it, so the loop's
        // ++i skips it; false when the option is the last argument. The value is not checked, so
        // "--output --keep-asm" takes "--keep-asm" as the file name.
        const auto value = [&](std::string& target) {
            if (i + 1 >= arguments.size()) return false;
            target = arguments[++i];
            return true;
        };
        // Returns at once: later arguments are not parsed, and the missing-source and option
        // checks at the end are skipped, so "build --help" shows help.
        if (argument == "--help" || argument == "-h") {
            invocation.command = Command::Help;
            return {invocation, ""};
        } else if (argument == "--version") {
            invocation.command = Command::Version;
            return {invocation, ""};
        } else if (argument == "--target") {
            std::string name;
            if (!value(name)) return Error(FormatMessage(CommandLineMessage::TargetNeedsValue));
            // A null row means the name matches no known target; the message lists the valid
            // names.
            const TargetRow* row = TargetNamed(name);
            if (row == nullptr) return Error(FormatMessage(CommandLineMessage::UnknownTarget, name, TargetNameList()));
            invocation.overrides.target = row->target;
        } else if (argument == "--output") {
            if (!value(invocation.output)) return Error(FormatMessage(CommandLineMessage::OutputNeedsFile));
        } else if (argument == "--emit") {
            if (!value(invocation.emitDir)) return Error(FormatMessage(CommandLineMessage::EmitNeedsFolder));
        } else if (argument == "--settings") {
            if (!value(invocation.settings)) return Error(FormatMessage(CommandLineMessage::SettingsNeedsFile));
        } else if (argument == "--security-code") {
            std::string file;
            if (!value(file)) return Error(FormatMessage(CommandLineMessage::SecurityCodeNeedsFile));
            invocation.overrides.securityCode = file;
        } else if (argument == "--keep-asm") {
            invocation.overrides.keepAsm = true;
        } else if (argument == "--label-check") {
            invocation.overrides.labelCheck = true;
        } else if (argument == "--no-label-check") {
            invocation.overrides.labelCheck = false;
        } else if (argument == "--ignore-scd") {
            invocation.overrides.ignoreScd = true;
        } else if (argument == "--no-optimize") {
            invocation.overrides.optimize = false;
        } else if (argument == "--optimize") {
            invocation.overrides.optimize = true;
        } else if (argument.size() > 1 && argument[0] == '-') {
            return Error(FormatMessage(CommandLineMessage::UnknownOption, argument));
        } else if (invocation.source.empty()) {
            invocation.source = argument;
        } else {
            return Error(FormatMessage(CommandLineMessage::MoreThanOneSource));
        }
    }
    // Every command reaching this point (build, asm, check, run) needs a source.
    if (invocation.source.empty()) return Error(FormatMessage(CommandLineMessage::NoSource));
    const bool emits = invocation.command == Command::Asm;
    // --emit is required for asm and rejected for every other command, so both directions are
    // checked.
    if (emits && invocation.emitDir.empty()) return Error(FormatMessage(CommandLineMessage::AsmNeedsEmit));
    if (!emits && !invocation.emitDir.empty()) return Error(FormatMessage(CommandLineMessage::EmitBelongsToAsm));
    const bool writesImage = invocation.command == Command::Build || invocation.command == Command::Run;
    // Only build and run write an image, so --output on check or asm is refused instead of
    // ignored.
    if (!writesImage && !invocation.output.empty()) return Error(FormatMessage(CommandLineMessage::OutputBelongsToBuildAndRun));
    return {invocation, ""};
}

}  // namespace tarnwick::cli
