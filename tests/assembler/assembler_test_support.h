// Helpers shared by the assembler tests: in-memory assembly, hex bytes, and running programs.
#pragma once

#include "tarnwick/assembler.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace asmtest {

using tarnwick::assembler::AssembleOptions;
using tarnwick::assembler::AssembleResult;

inline AssembleResult AssembleText(const std::string& source, const std::string& options = {},
                                   std::map<std::string, std::string> extraFiles = {}) {
    AssembleOptions o;
    o.sourcePath = "test.s";
    o.sources = std::move(extraFiles);
    o.sources["test.s"] = source;
    o.initialOptions = options;
    return tarnwick::assembler::Assemble(o);
}

inline std::string Hex(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    char buf[4];
    for (std::uint8_t b : bytes) {
        std::snprintf(buf, sizeof buf, "%02X", b);
        out += buf;
    }
    return out;
}

// All diagnostics of a run, one formatted message per line.
inline std::string Messages(const AssembleResult& r) {
    std::string out;
    for (const auto& d : r.diagnostics) out += tarnwick::assembler::FormatDiagnostic(d) + "\n";
    return out;
}

// A source and every diagnostic of its run, formatted, one after another.
struct MessagesCase {
    const char* source;
    const char* messages;
};

// Bytes of one source as hex, or "ERROR: <messages>" when it fails.
inline std::string HexOf(const std::string& source, const std::string& options = {}) {
    AssembleResult r = AssembleText(source, options);
    if (!r.ok) return "ERROR: " + Messages(r);
    return Hex(r.image);
}

// Runs a program with an argument vector (no shell); returns its exit status, output in *out.
inline int RunProgram(const std::vector<std::string>& args, std::string* out = nullptr, const std::string& dir = {}) {
    int pipefd[2];
    if (pipe(pipefd) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(pipefd[1], 1);
        dup2(pipefd[1], 2);
        close(pipefd[0]);
        close(pipefd[1]);
        if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(127);
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(pipefd[1]);
    std::string text;
    char buf[4096];
    ssize_t n;
    while ((n = read(pipefd[0], buf, sizeof buf)) > 0) text.append(buf, static_cast<std::size_t>(n));
    close(pipefd[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (out) *out = text;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void WriteAll(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

inline bool FileExists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// The folders TempDir made, removed when the test program ends.
inline std::vector<std::string>& TempDirsMade() {
    static std::vector<std::string> made;
    return made;
}

inline void RemoveTempDirs() {
    std::error_code error;
    for (const std::string& dir : TempDirsMade()) std::filesystem::remove_all(dir, error);
}

// A scratch folder of the test program's own; it does not outlive the program.
inline std::string TempDir(const std::string& name) {
    std::string dir = std::string(::testing::TempDir()) + "tarnwick_asm_" + name + "_" + std::to_string(getpid());
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (TempDirsMade().empty()) std::atexit(RemoveTempDirs);
    TempDirsMade().push_back(dir);
    return dir;
}

}  // namespace asmtest
