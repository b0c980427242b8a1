// The usage errors of the tarnwick command, one row each: the command line prints
// "tarnwick: MESSAGE" and its usage and ends with status 2. The manual's list of messages
// (messages.html) is checked against this table. "%s" stands where the command inserts a word.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "tarnwick/compile_messages.h"

namespace tarnwick {

enum class CommandLineMessage : std::uint8_t {
    NoCommand, UnknownCommand, HelpTakesOneKeyword, TargetNeedsValue, UnknownTarget, OutputNeedsFile,
    EmitNeedsFolder, SettingsNeedsFile, SecurityCodeNeedsFile, UnknownOption, MoreThanOneSource, NoSource,
    AsmNeedsEmit, EmitBelongsToAsm, OutputBelongsToBuildAndRun,
};

struct CommandLineMessageRow {
    CommandLineMessage id;
    std::string_view name;  // the manual's anchor of the message
    std::string_view text;
};

// In the order of the CommandLineMessage enum.
inline constexpr CommandLineMessageRow kCommandLineMessages[] = {
    {CommandLineMessage::NoCommand, "NoCommand", "no command given"},
    {CommandLineMessage::UnknownCommand, "UnknownCommand", "unknown command '%s'"},
    {CommandLineMessage::HelpTakesOneKeyword, "HelpTakesOneKeyword", "help takes one keyword"},
    {CommandLineMessage::TargetNeedsValue, "TargetNeedsValue", "--target needs a value"},
    {CommandLineMessage::UnknownTarget, "UnknownTarget", "unknown target '%s' (%s)"},
    {CommandLineMessage::OutputNeedsFile, "OutputNeedsFile", "--output needs a file name"},
    {CommandLineMessage::EmitNeedsFolder, "EmitNeedsFolder", "--emit needs a folder"},
    {CommandLineMessage::SettingsNeedsFile, "SettingsNeedsFile", "--settings needs a file name"},
    {CommandLineMessage::SecurityCodeNeedsFile, "SecurityCodeNeedsFile", "--security-code needs a file name"},
    {CommandLineMessage::UnknownOption, "UnknownOption", "unknown option '%s'"},
    {CommandLineMessage::MoreThanOneSource, "MoreThanOneSource", "more than one source file given"},
    {CommandLineMessage::NoSource, "NoSource", "no source file given"},
    {CommandLineMessage::AsmNeedsEmit, "AsmNeedsEmit", "asm needs --emit DIR"},
    {CommandLineMessage::EmitBelongsToAsm, "EmitBelongsToAsm", "--emit belongs to the asm command"},
    {CommandLineMessage::OutputBelongsToBuildAndRun, "OutputBelongsToBuildAndRun", "--output belongs to build and run"},
};

constexpr bool CommandLineMessagesInEnumOrder() {
    for (std::size_t i = 0; i < std::size(kCommandLineMessages); ++i)
        if (static_cast<std::size_t>(kCommandLineMessages[i].id) != i) return false;
    return true;
}
static_assert(CommandLineMessagesInEnumOrder());

// The text with each "%s" replaced by the next of the words, in order.
template <typename... Words>
std::string FormatMessage(CommandLineMessage id, const Words&... words) {
    return FillMessage(kCommandLineMessages[static_cast<std::size_t>(id)].text, words...);
}

}  // namespace tarnwick
