// The one recording host and capture fixture of the compiler tests: a host that keeps everything
// the compiler shows, a compile state whose generated code, data and string lines are captured,
// whole compilations with their files captured, and expected instruction lines in a short form
// ("move.l #5,d0" for "\tmove.l\t#5,d0").
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "expression/expression.h"
#include "expression/function_table.h"
#include "core/compile_state.h"
#include "optimise/statement_text.h"
#include "pipeline/driver.h"
#include "pipeline/normalise.h"
#include "core/symbols.h"
#include "scratch_folder.h"
#include "tarnwick/compiler.h"
#include "value_names.h"

namespace tarnwick::compile_test {

using testing_support::ReadFileText;
using testing_support::ScratchFolder;
using testing_support::WriteFileText;

// Generated text (CR LF line ends) split into its lines.
inline std::vector<std::string> SplitCrLf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

struct ShownMessage {
    std::string caption;
    std::string text;
    MessageIcon icon;
};

// Keeps everything the compiler shows, in order.
class RecordingHost : public CompileHost {
public:
    void ShowCompileError(const CompileError& error) override { errors.push_back(error); }
    void ShowMessage(const std::string& caption, const std::string& text, MessageIcon icon) override {
        messages.push_back({caption, text, icon});
    }
    void SetStatus(const std::string& text) override { statuses.push_back(text); }
    void Yield() override { ++yields; }
    void ShowAssemblerOutput(const std::string& text) override { assemblerOutputs.push_back(text); }
    void ShowDiagnostic(const CompileDiagnostic& diagnostic) override { diagnostics.push_back(diagnostic); }

    // The first compile error's message ("" when none).
    std::string FirstError() const { return errors.empty() ? "" : errors.front().message; }

    std::vector<CompileError> errors;
    std::vector<CompileDiagnostic> diagnostics;
    std::vector<ShownMessage> messages;
    std::vector<std::string> statuses;
    std::vector<std::string> assemblerOutputs;
    int yields = 0;
};

// "move.l #5,d0" -> "\tmove.l\t#5,d0"; "rts" -> "\trts"; a word ending in ":" stays a label line.
inline std::string Instruction(std::string_view shortForm) {
    const std::size_t blank = shortForm.find(' ');
    if (!shortForm.empty() && shortForm.back() == ':' && blank == std::string_view::npos) return std::string(shortForm);
    if (blank == std::string_view::npos) return "\t" + std::string(shortForm);
    return "\t" + std::string(shortForm.substr(0, blank)) + "\t" + std::string(shortForm.substr(blank + 1));
}

inline std::vector<std::string> Instructions(const std::vector<std::string>& shortForms) {
    std::vector<std::string> lines;
    for (const auto& line : shortForms) lines.push_back(Instruction(line));
    return lines;
}

// Expected lines put together from named pieces.
inline std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

struct GeneratedLines {
    std::vector<std::string> code;     // CodeBuffer, one element per CR LF line
    std::vector<std::string> data;     // lines written to basicdat.s
    std::vector<std::string> strings;  // lines written to basicstr.s
    std::string error;                 // first compile error ("" when none)
};

// A compile state as the driver leaves it before the first line, with the recording host and
// the data and string files captured in memory. Source lines, one expression or one function's
// generator are compiled on it directly.
struct CaptureFixture {
    RecordingHost host;
    CompileState state;
    std::string dataText;
    std::string stringText;
    std::string resultType;  // what the last Compile(expression, type) handed back

    CaptureFixture() {
        state.Host = &host;
        state.output.DataFile.capture = &dataText;
        state.output.StringFile.capture = &stringText;
    }
    CaptureFixture(const CaptureFixture&) = delete;
    CaptureFixture& operator=(const CaptureFixture&) = delete;

    // Compiles the lines one by one as the main pass does: a line label is placed in the code
    // and the data file, then the line's statements are dispatched and, when the state's
    // Optimize is set, the line's text optimised. Stops at the first error.
    void Compile(const std::vector<std::string>& lines) {
        for (const std::string& line : lines) {
            ++state.source.LineNumber;
            state.line.TokenIndex = 0;
            state.line.LastToken = NormaliseLine(state, line);
            if (state.CompileFailed) return;
            const CodeMark lineText = state.Optimize ? MarkCode(state) : CodeMark{};
            if (!state.line.LineLabel.empty()) {
                EmitLine(state, "__LABEL_" + state.line.LineLabel + ":");
                WriteDataLine(state, "__DATA_P" + state.line.LineLabel + ":");
            }
            if (state.line.LastToken >= 0) CompileStatements(state);
            OptimiseCompiledLine(state, lineText);
            if (state.CompileFailed) return;
        }
    }

    // Compiles one expression for the requested type; the code lines so far.
    std::vector<std::string> Compile(const std::string& expression, std::string_view requestedType) {
        resultType = ValueTypeName(CompileExpression(state, expression, RequestedNamed(requestedType)));
        return Code();
    }

    // Runs the named function's generator on the argument text; the code lines so far.
    std::vector<std::string> Generate(std::string_view upperName, const std::string& argumentText) {
        const FunctionRow* row = FindFunction(upperName);
        if (row == nullptr) return {"<no function " + std::string(upperName) + ">"};
        state.ArgumentText = argumentText;
        row->generator(state, state.ArgumentText);
        return Code();
    }

    std::vector<std::string> Code() const { return SplitCrLf(state.output.CodeBuffer); }
    std::string Error() const { return host.FirstError(); }

    GeneratedLines Result() const { return {Code(), SplitCrLf(dataText), SplitCrLf(stringText), Error()}; }
};

inline GeneratedLines CompileLines(const std::vector<std::string>& lines,
                                   const std::function<void(CompileState&)>& setup = {}) {
    auto fixture = std::make_unique<CaptureFixture>();
    if (setup) setup(fixture->state);
    fixture->Compile(lines);
    return fixture->Result();
}

// One row of a golden table: source lines in, the exact code lines out.
struct CodeCase {
    const char* name;
    std::vector<std::string> source;
    std::vector<std::string> code;
};

// Compiles each row on a fresh state (after `setup`): no error, exactly the row's code.
inline void ExpectCases(const std::vector<CodeCase>& cases, const std::function<void(CompileState&)>& setup = {}) {
    for (const CodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto out = CompileLines(c.source, setup);
        EXPECT_EQ(out.error, "");
        EXPECT_EQ(out.code, c.code);
    }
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
    auto fixture = std::make_unique<CaptureFixture>();
    if (setup) setup(fixture->state);
    const CompileState& state = fixture->state;
    ExpressionRunResult run;
    run.code = fixture->Compile(expression, requested);
    run.type = fixture->resultType;
    run.strings = SplitCrLf(fixture->stringText);
    run.error = fixture->Error();
    run.wholeValue = state.WholeValueResult;
    for (std::size_t i = 1; i < state.symbols.VariableNames.size(); ++i) run.variables.push_back(state.symbols.VariableNames[i]);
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
    auto fixture = std::make_unique<CaptureFixture>();
    CompileState& state = fixture->state;
    NormalisedLine result;
    result.last = NormaliseLine(state, line);
    result.label = state.line.LineLabel;
    for (int i = 0; i <= result.last && i < kTokenSlots; ++i) result.tokens.push_back(Spelling(state.line.Tokens[i]));
    result.error = fixture->Error();
    return result;
}

// One whole compilation (asm mode unless told: nothing is assembled) with its files captured.
struct Compilation {
    ScratchFolder work;
    RecordingHost host;
    GeneratedText text;
    CompileResult result;

    std::string Error() const { return host.FirstError(); }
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

// main.twk in a scratch folder that is also the work folder; `setup` adjusts the request.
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
    request.optimize = false;  // the golden texts are the literal translation; a test may ask for more
    if (setup) setup(request);
    compilation->result = CompileProgramCapturing(request, compilation->host, &compilation->text, stop);
    return compilation;
}

}  // namespace tarnwick::compile_test
