// Runs source lines through the normaliser and the statement dispatch on a fresh compile state
// and hands back the generated code, data and string lines and the first compile error.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "pipeline/compile_state.h"
#include "pipeline/driver.h"
#include "pipeline/normalise.h"
#include "tarnwick/compiler.h"
#include "crlf_lines.h"

namespace tarnwick::golden {

class RecordingHost : public CompileHost {
public:
    void ShowCompileError(const CompileError& error) override { errors.push_back(error.message); }
    void ShowMessage(const std::string&, const std::string&, MessageIcon) override {}
    std::vector<std::string> errors;
};

struct GeneratedLines {
    std::vector<std::string> code;     // CodeBuffer, one element per CR LF line
    std::vector<std::string> data;     // lines written to basicdat.s
    std::vector<std::string> strings;  // lines written to basicstr.s
    std::string error;                 // first compile error ("" when none)
};

using test_text::SplitCrLf;

// A compile state as the driver leaves it before the first line, with the data and string
// files captured in memory.
struct GoldenCompiler {
    RecordingHost host;
    CompileState state;
    std::string dataText;
    std::string stringText;

    GoldenCompiler() {
        state.Host = &host;
        state.output.DataFile.capture = &dataText;
        state.output.StringFile.capture = &stringText;
    }

    // Compiles the lines one by one as the main pass does: a line label is placed in the code
    // and the data file, then the line's statements are dispatched. Stops at the first error.
    void Compile(const std::vector<std::string>& lines) {
        for (const std::string& line : lines) {
            ++state.source.LineNumber;
            state.line.TokenIndex = 0;
            state.line.LastToken = NormaliseLine(state, line);
            if (state.CompileFailed) return;
            if (!state.line.LineLabel.empty()) {
                EmitLine(state, "__LABEL_" + state.line.LineLabel + ":");
                WriteDataLine(state, "__DATA_P" + state.line.LineLabel + ":");
            }
            if (state.line.LastToken >= 0) CompileStatements(state);
            if (state.CompileFailed) return;
        }
    }

    GeneratedLines Result() const {
        GeneratedLines out;
        out.code = SplitCrLf(state.output.CodeBuffer);
        out.data = SplitCrLf(dataText);
        out.strings = SplitCrLf(stringText);
        out.error = host.errors.empty() ? "" : host.errors.front();
        return out;
    }
};

inline GeneratedLines CompileLines(const std::vector<std::string>& lines,
                                   const std::function<void(CompileState&)>& setup = {}) {
    GoldenCompiler compiler;
    if (setup) setup(compiler.state);
    compiler.Compile(lines);
    return compiler.Result();
}

}  // namespace tarnwick::golden
