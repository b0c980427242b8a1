// Compiling a manual example (check-only, through the compiler library) in a private folder that
// also holds the files the example reads.
#pragma once
#include <stdlib.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pipeline/driver.h"
#include "scratch_folder.h"
#include "tarnwick/compiler.h"
#include "tarnwick/settings_keys.h"

namespace tarnwick::manual_test {

class RecordingHost : public CompileHost {
public:
    void ShowCompileError(const CompileError& error) override { errors.push_back(error); }
    void ShowMessage(const std::string&, const std::string&, MessageIcon) override {}
    void ShowDiagnostic(const CompileDiagnostic& diagnostic) override { diagnostics.push_back(diagnostic); }
    std::vector<CompileError> errors;
    std::vector<CompileDiagnostic> diagnostics;
};

struct ExampleOutcome {
    bool failed = false;
    std::string message;
    int line = 0;
    std::vector<std::string> warnings;  // "LINE: TEXT" of each note or warning
};

// The folder of the files that the manual's examples read, shipped with the manual.
inline std::filesystem::path ManualFilesFolder() {
    return std::filesystem::path(TARNWICK_SOURCE_DIR) / "docs/manual/files";
}

// A file an example reads, without the "library:" prefix that puts it in the library folder.
inline std::string ExampleFileName(const std::string& name) {
    return name.rfind("library:", 0) == 0 ? name.substr(8) : name;
}

// Writes the files an example reads: beside the source, or with the "library:" prefix into the
// library folder under XDG_DATA_HOME (which the compilation then uses). Each is the manual's own
// copy; only a Sega CD program, which the entry tells how to build, stands in as four zero bytes.
inline void WriteExampleFiles(const std::vector<std::string>& files, const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    for (const std::string& name : files) {
        const bool library = name.rfind("library:", 0) == 0;
        fs::path path = library ? folder / "data" / "tarnwick" / "slibrary" / name.substr(8) : folder / name;
        fs::create_directories(path.parent_path());
        const fs::path shipped = ManualFilesFolder() / ExampleFileName(name);
        std::error_code error;
        if (fs::is_regular_file(shipped, error)) {
            fs::copy_file(shipped, path, fs::copy_options::overwrite_existing, error);
            continue;
        }
        std::ofstream out(path, std::ios::binary);
        out << std::string(4, '\0');
    }
}

// The text with what is typed in square brackets taken out: the operators [AND], [OR] and [XOR]
// (any letter case) and the section names of the settings file ("[Paths]"). What is left may not
// hold a square bracket: the manual marks optional parts with angle brackets.
inline std::string WithoutLiteralBrackets(std::string text) {
    // "[⟨…⟩]" is the operator a message of the list of messages names: one of these three.
    std::vector<std::string> literal = {"[AND]", "[OR]", "[XOR]", "[⟨…⟩]"};
    for (const SettingKey& key : kSettingKeys) literal.push_back("[" + std::string(key.section) + "]");
    const auto upper = [](std::string value) {
        for (char& c : value) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return value;
    };
    for (const std::string& word : literal)
        for (std::size_t at; (at = upper(text).find(upper(word))) != std::string::npos;) text.erase(at, word.size());
    return text;
}

// A check-only compilation of the program text with default settings.
inline ExampleOutcome CompileExampleText(const std::string& text, const std::vector<std::string>& files = {}) {
    testing_support::ScratchFolder folder;
    WriteExampleFiles(files, folder.path());
    setenv("XDG_DATA_HOME", (folder.path() / "data").c_str(), 1);
    CompileRequest request;
    request.documentText = text;
    request.fileName = (folder.path() / "example.twk").string();
    request.uniqueFileName = true;
    request.checkOnly = true;
    request.workFolder = folder.path();
    request.settingsPath = folder.path() / "settings.ini";
    request.assemblerPath = std::filesystem::path(TARNWICK_BIN_DIR) / "snasm68k";
    RecordingHost host;
    const CompileResult result = CompileProgramCapturing(request, host, nullptr, CompileStop::BeforeAssembly);
    ExampleOutcome outcome;
    outcome.failed = result.compileFailed;
    if (!host.errors.empty()) outcome.message = host.errors.front().message, outcome.line = host.errors.front().line;
    for (const CompileDiagnostic& d : host.diagnostics)
        outcome.warnings.push_back(std::to_string(d.line) + ": " + d.message);
    return outcome;
}

}  // namespace tarnwick::manual_test
