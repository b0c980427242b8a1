// Helpers of the compiler-core tests: compile a whole source text with the generated files
// captured, compile one expression on a fresh state, normalise one line, and write expected
// instruction lines in a short form ("move.l #5,d0" for "\tmove.l\t#5,d0").
#pragma once
#include <stdlib.h>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "expression/expression.h"
#include "pipeline/compile_state.h"
#include "pipeline/driver.h"
#include "pipeline/normalise.h"
#include "pipeline/symbols.h"
#include "tarnwick/compiler.h"
#include "crlf_lines.h"
#include "value_names.h"

namespace tarnwick::core_test {

class RecordingHost : public CompileHost {
public:
    void ShowCompileError(const CompileError& error) override { errors.push_back(error); }
    void ShowMessage(const std::string& caption, const std::string& text, MessageIcon) override {
        messages.push_back(caption + ": " + text);
    }
    void SetStatus(const std::string& text) override { statuses.push_back(text); }
    void ShowDiagnostic(const CompileDiagnostic& diagnostic) override { diagnostics.push_back(diagnostic); }
    std::vector<CompileError> errors;
    std::vector<CompileDiagnostic> diagnostics;
    std::vector<std::string> messages;
    std::vector<std::string> statuses;
};

// A private folder removed with its contents when the test ends.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarnwick-core-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~TempFolder() {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

using test_text::SplitCrLf;

// "move.l #5,d0" -> "\tmove.l\t#5,d0"; "rts" -> "\trts"; a word ending in ":" stays a label line.
inline std::string Instruction(const std::string& shortForm) {
    if (!shortForm.empty() && shortForm.back() == ':' && shortForm.find(' ') == std::string::npos) return shortForm;
    const auto blank = shortForm.find(' ');
    if (blank == std::string::npos) return "\t" + shortForm;
    return "\t" + shortForm.substr(0, blank) + "\t" + shortForm.substr(blank + 1);
}

inline std::vector<std::string> Instructions(const std::vector<std::string>& shortForms) {
    std::vector<std::string> lines;
    for (const auto& line : shortForms) lines.push_back(Instruction(line));
    return lines;
}

// One whole compilation (asm mode: nothing is assembled) with its files captured.
struct Compilation {
    TempFolder work;
    RecordingHost host;
    GeneratedText text;
    CompileResult result;

    std::string Error() const { return host.errors.empty() ? "" : host.errors.front().message; }
    std::vector<std::string> Code() const { return SplitCrLf(text.code); }
    // The program's own code: from after the runtime include to before "forever:".
    std::vector<std::string> Body() const {
        std::vector<std::string> lines = Code();
        std::vector<std::string> body;
        for (std::size_t i = 2; i < lines.size() && lines[i] != "forever:"; ++i)
            if (!lines[i].empty()) body.push_back(lines[i]);
        return body;
    }
};

inline std::unique_ptr<Compilation> CompileSource(const std::string& source,
                                                  const std::function<void(CompileRequest&)>& setup = {},
                                                  CompileStop stop = CompileStop::BeforeAssembly) {
    auto compilation = std::make_unique<Compilation>();
    CompileRequest request;
    request.documentText = source;
    request.fileName = (compilation->work.path() / "main.twk").string();
    request.uniqueFileName = true;
    request.workFolder = compilation->work.path();
    request.overrides.labelCheck = false;
    if (setup) setup(request);
    compilation->result = CompileProgramCapturing(request, compilation->host, &compilation->text, stop);
    return compilation;
}

// One expression compiled on a fresh compile state.
struct ExpressionRunResult {
    std::string type;
    std::vector<std::string> code;
    std::vector<std::string> strings;
    std::string error;
    bool wholeValue = true;
    std::vector<std::string> variables;  // the variable table after the call, from index 1
};

inline ExpressionRunResult CompileOneExpression(const std::string& expression, const std::string& requested,
                                                const std::function<void(CompileState&)>& setup = {}) {
    RecordingHost host;
    auto state = std::make_unique<CompileState>();
    state->Host = &host;
    std::string strings;
    state->output.StringFile.capture = &strings;
    if (setup) setup(*state);
    ExpressionRunResult run;
    run.type = ValueTypeName(CompileExpression(*state, expression, RequestedNamed(requested)));
    run.code = SplitCrLf(state->output.CodeBuffer);
    run.strings = SplitCrLf(strings);
    run.error = host.errors.empty() ? "" : host.errors.front().message;
    run.wholeValue = state->WholeValueResult;
    for (std::size_t i = 1; i < state->symbols.VariableNames.size(); ++i) run.variables.push_back(state->symbols.VariableNames[i]);
    return run;
}

// Declares variables (storage labels) before an expression is compiled, e.g. an array.
inline std::function<void(CompileState&)> WithVariables(std::vector<std::pair<std::string, int>> variables) {
    return [variables](CompileState& state) {
        for (const auto& [label, size] : variables) AddVariable(state, label, size);
    };
}

// The tokens of one normalised line and the first error.
struct NormalisedLine {
    std::vector<std::string> tokens;
    std::string label;
    int last = -1;
    std::string error;
};

// A token written with its kind as a prefix, as the token tables of these tests spell them
// ("__COMMAND_PRINT", "__EQUATION_x", "__TO_10"; an argument has no prefix).
inline std::string Spelling(const Token& token) {
    static constexpr std::array<std::string_view, 7> kPrefixes{"", "__COMMAND_", "__EQUATION_", "__VAR_",
                                                              "__INIT_", "__TO_", "__STEP_"};
    return std::string(kPrefixes[static_cast<std::size_t>(token.kind)]) + token.text;
}

inline NormalisedLine Normalise(const std::string& line) {
    RecordingHost host;
    auto state = std::make_unique<CompileState>();
    state->Host = &host;
    NormalisedLine result;
    result.last = NormaliseLine(*state, line);
    result.label = state->line.LineLabel;
    for (int i = 0; i <= result.last && i < kTokenSlots; ++i) result.tokens.push_back(Spelling(state->line.Tokens[i]));
    result.error = host.errors.empty() ? "" : host.errors.front().message;
    return result;
}

}  // namespace tarnwick::core_test
