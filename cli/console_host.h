// The compiler's host on a terminal: errors on stderr as FILE:LINE: error: MESSAGE, reports on stdout.
#pragma once
#include <string>

#include "tarnwick/compiler.h"

namespace tarnwick::cli {

class ConsoleHost : public CompileHost {
public:
    // mainShownAs: how the main source is named in messages (the path as the user typed it).
    ConsoleHost(std::string mainAbsolute, std::string mainShownAs);
    void ShowCompileError(const CompileError& error) override;
    void ShowMessage(const std::string& caption, const std::string& text, MessageIcon icon) override;
    void ShowAssemblerOutput(const std::string& text) override;
    void ShowDiagnostic(const CompileDiagnostic& diagnostic) override;
    bool failureShown() const { return failureShown_; }

private:
    std::string mainAbsolute_;
    std::string mainShownAs_;
    bool failureShown_ = false;
};

// CR LF inside a message text becomes the terminal's own line end.
std::string TerminalText(const std::string& text);

}  // namespace tarnwick::cli
