// A compile state for calling the expression compiler and the built-in function generators
// directly, with the generated lines and the first compile error captured.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "expression/expression.h"
#include "expression/function_table.h"
#include "pipeline/compile_state.h"
#include "value_names.h"

namespace tarnwick::testing {

class CapturingHost : public CompileHost {
public:
    void ShowCompileError(const CompileError& error) override {
        if (message.empty()) message = error.message;
    }
    void ShowMessage(const std::string&, const std::string&, MessageIcon) override {}
    std::string message;
};

// Expected lines are written "mnemonic operands" with one blank between them; the generated
// form is TAB mnemonic TAB operands.
inline std::string Instruction(std::string_view written) {
    const std::size_t blank = written.find(' ');
    if (blank == std::string_view::npos) return "\t" + std::string(written);
    return "\t" + std::string(written.substr(0, blank)) + "\t" + std::string(written.substr(blank + 1));
}

inline std::vector<std::string> Instructions(const std::vector<std::string>& written) {
    std::vector<std::string> lines;
    for (const std::string& line : written) lines.push_back(Instruction(line));
    return lines;
}

// CodeBuffer split at its CR LF line ends.
inline std::vector<std::string> BufferLines(const std::string& buffer) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < buffer.size()) {
        std::size_t end = buffer.find("\r\n", start);
        if (end == std::string::npos) end = buffer.size();
        lines.push_back(buffer.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

struct FunctionsFixture {
    FunctionsFixture() {
        state.Host = &host;
        state.output.StringFile.capture = &strings;
        state.source.LineNumber = 1;
    }
    // Runs the named function's generator on the argument text.
    std::vector<std::string> Generate(std::string_view upperName, const std::string& argumentText) {
        const FunctionRow* row = FindFunction(upperName);
        if (row == nullptr) return {"<no function " + std::string(upperName) + ">"};
        state.ArgumentText = argumentText;
        row->generator(state, state.ArgumentText);
        return BufferLines(state.output.CodeBuffer);
    }
    std::vector<std::string> Compile(const std::string& expression, std::string_view requestedType) {
        resultType = ValueTypeName(CompileExpression(state, expression, RequestedNamed(requestedType)));
        return BufferLines(state.output.CodeBuffer);
    }
    CapturingHost host;
    CompileState state;
    std::string strings;
    std::string resultType;
};

}  // namespace tarnwick::testing
