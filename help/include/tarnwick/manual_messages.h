// The manual's list of messages: for every message of the compiler's table (and the assembler's and
// the build's), when it appears, a line that gives it and the line that was meant. The texts come
// from the code's tables; the data file docs/manual/messages.txt adds only the explanations.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "tarnwick/manual_entries.h"

namespace tarnwick {

// One message as the manual lists it: its table, anchor, kind and text, and what the data file says.
struct ManualMessage {
    std::string table;   // "compiler", "command line" or "assembler"
    std::string anchor;  // "msg-DataTypesDontMatch"
    std::string kind;    // "error", "warning", "note" or "hint"
    std::string text;    // as the code has it, "%s" where it inserts a word, CR LF as " / "
};

// What docs/manual/messages.txt says about one message.
struct MessageExplanation {
    std::string table = "compiler";  // the table of the message ("@table NAME" before it in the file)
    std::string text;                // the message, as ManualMessage::text
    std::string when;                // when it appears and what to do
    std::vector<std::string> wrong;  // a program that gives it, one source line each (may be empty)
    std::vector<std::string> right;  // the program that was meant, which compiles
    std::string target;              // the target the lines are compiled for ("" the default)
    std::string untestable;          // why no line can show it (then wrong and right are empty)
    int line = 0;                    // where the explanation starts in the data file
};

struct MessageExplanations {
    std::vector<MessageExplanation> entries;
    std::string error;  // "LINE: what is wrong" when the data file is malformed
};

// Every message of the code's tables, compiler first, in table order.
std::vector<ManualMessage> ManualMessages();

// The data file as built into the program, and its entries.
std::string_view ManualMessagesText();
MessageExplanations ParseMessageExplanations(std::string_view text);
const MessageExplanations& BuiltInMessageExplanations();

// The explanation of each message, in the order of the messages (nullptr where none): an
// explanation names its message by table and text, and messages of the same text (the assembler's
// "%s" of the user's own messages) take theirs in order.
std::vector<const MessageExplanation*> MatchExplanations(const std::vector<ManualMessage>& messages,
                                                         const MessageExplanations& explanations);

// The message of the table that a reference entry's "message:" line names (the manual's notes
// "(followed by the path)" and "(and the file's full path on a second line)" stand for the inserted
// text); nullptr when none does.
const ManualMessage* FindManualMessage(const std::vector<ManualMessage>& messages, std::string_view shown);

// True when a message the code reported is the listed text, each "%s" standing for any text.
bool MessageMatches(std::string_view listed, std::string_view reported);

// The page messages.html.
std::string RenderMessagesHtml(const ManualReference& reference, const std::vector<ManualMessage>& messages,
                               const MessageExplanations& explanations);

}  // namespace tarnwick
