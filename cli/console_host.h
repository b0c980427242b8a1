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
    // Reports (messages that are not failures) are kept instead of printed, until PrintHeldReports:
    // a build names the image where it is placed, not the work folder it was made in.
    void HoldReports() { holdReports_ = true; }
    // Prints the kept reports with every mention of `madeAt` replaced by `placedAt`.
    void PrintHeldReports(const std::string& madeAt, const std::string& placedAt);

private:
    std::string mainAbsolute_;
    std::string mainShownAs_;
    bool failureShown_ = false;
    bool holdReports_ = false;
    std::string heldReports_;
};

// CR LF inside a message text becomes the terminal's own line end; a NUL byte is shown as \0.
std::string TerminalText(const std::string& text);

}  // namespace tarnwick::cli
