// The compile driver: options, label pre-pass, the main pass over the source lines, the end of
// the program, the variable layout and the hand-over to the assembly step.
#include "pipeline/driver.h"
#include "pipeline/normalise.h"

#include <chrono>
#include <memory>
#include <system_error>

#include "pipeline/assemble.h"
#include "statements/assignments.h"
#include "pipeline/include_program.h"
#include "pipeline/program_limits.h"
#include "pipeline/word_operators.h"
#include "core/line_map.h"
#include "core/names.h"
#include "core/paths.h"
#include "core/symbols.h"
#include "optimise/loop_tracking.h"
#include "optimise/statement_text.h"
#include "statements/data_picture.h"
#include "statements/generators.h"
#include "tarnwick/settings.h"
#include "tarnwick/compile_messages.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;

constexpr int kPrecheckStatusEveryLines = 50;
constexpr std::string_view kLineEnd = "\r\n";

using Clock = std::chrono::steady_clock;

// --- options ---------------------------------------------------------------------------------

struct DriverOptions {
    bool keepAsm = false;
    bool binToFolder = false;
    fs::path securityCode;  // "" when none is set
};

// A relative path in the settings file is taken from the settings file's folder.
fs::path SettingPath(const std::string& value, const fs::path& settingsPath) {
    if (value.empty()) return {};
    const fs::path path(value);
    return path.is_absolute() ? path : settingsPath.parent_path() / path;
}

DriverOptions ReadOptions(CompileState& state, const CompileRequest& request) {
    const fs::path& settings = request.settingsPath;
    const OptionOverrides& overrides = request.overrides;
    state.LabelsPrechecked =
        overrides.labelCheck.value_or(!SettingIsOn(settings, Setting::SkipLabelCheck)) && !state.CheckOnly;
    state.Options.OutputTarget =
        overrides.target.value_or(TargetOfSettingWord(ReadSetting(settings, Setting::Destination)));
    state.Options.IgnoreScd = overrides.ignoreScd.value_or(SettingIsOn(settings, Setting::IgnoreScd));
    state.Optimize = request.optimize && overrides.optimize.value_or(SettingIsOn(settings, Setting::OptimizeCode));
    DriverOptions options;
    options.keepAsm = overrides.keepAsm.value_or(SettingIsOn(settings, Setting::KeepAsm));
    options.binToFolder = overrides.binToFolder.value_or(SettingIsOn(settings, Setting::ImageToSourceFolder));
    options.securityCode = overrides.securityCode ? fs::path(*overrides.securityCode)
                                                  : SettingPath(ReadSetting(settings, Setting::SecurityCode), settings);
    return options;
}

// --- source lines ----------------------------------------------------------------------------

void LoadDocumentLines(CompileState& state, const std::string& documentText) {
    state.source.SourceLines = SplitSourceLines(documentText + "\r\n");
    state.source.SourceLineCount = static_cast<std::int32_t>(state.source.SourceLines.size()) - 1;
}

std::string SourcePathOf(const CompileRequest& request, const fs::path& assemblerPath) {
    std::error_code error;
    if (request.uniqueFileName && !request.fileName.empty())
        return fs::absolute(request.fileName, error).lexically_normal().string();
    return fs::absolute(assemblerPath, error).lexically_normal().string();
}

void Status(CompileState& state, const std::string& text) { state.Host->SetStatus(text); }

// The host's turn between two lines; true when it asked to stop the compilation.
bool YieldStops(CompileState& state) {
    state.Host->Yield();
    if (state.Host->StopRequested()) state.Cancelled = true;
    return state.Cancelled;
}

// A compile error or the host's stop ends the passes.
bool Ended(const CompileState& state) { return state.CompileFailed || state.Cancelled; }

// --- passes ----------------------------------------------------------------------------------

// Enters a label found by the pre-pass; false after "Label Already Exists!".
bool EnterPrecheckedLabel(CompileState& state) {
    if (state.line.LineLabel.empty()) return true;
    if (!IsNewLabel(state, state.line.LineLabel)) {
        ReportCompileError(state, MessageText(Message::LabelAlreadyExists));
        return false;
    }
    AddLabel(state, state.line.LineLabel);
    return true;
}

// The file named by an INCLUDE statement of the current line, or "".
std::string IncludedFileOfLine(const CompileState& state) {
    for (int i = 0; i <= state.line.LastToken && i + 1 < kTokenSlots; ++i)
        if (state.line.Tokens[i].IsStatement("INCLUDE")) return state.line.Tokens[i + 1].text;
    return "";
}

// The labels of an included file, so that references to them pass the check. Errors point into
// that file; a file that cannot be read is reported by the main pass.
void PrecheckIncludedLabels(CompileState& state, const std::string& name) {
    std::vector<std::string> lines;
    if (!ReadIncludedLines(state, name, lines)) return;
    const std::int32_t includingLine = state.source.LineNumber;
    state.source.InInclude = true;
    state.source.IncludeName = name;
    state.source.IncludeFileIndex = RegisterSourceFile(state, state.SourceFolder + name, name);
    for (std::size_t i = 0; i + 1 < lines.size() && !state.CompileFailed; ++i) {
        state.source.LineNumber = static_cast<std::int32_t>(i + 1);
        if (lines[i].empty()) continue;
        state.line.LastToken = NormaliseLine(state, lines[i]);
        if (state.CompileFailed) return;
        const bool asmBlock = OpensAsmBlock(state);
        EnterPrecheckedLabel(state);
        if (!asmBlock) EnterPictureLabels(state);
        // assembly lines are not BASIC lines
        while (asmBlock && i + 2 < lines.size() && !IsEndAsmLine(lines[i + 1])) ++i;
        if (asmBlock) ++i;
    }
    if (state.CompileFailed) return;
    state.source.InInclude = false;
    state.source.LineNumber = includingLine;
}

// Enters every line label of the main document and of the files it includes, so that
// references can be checked.
void LabelPrePass(CompileState& state) {
    while (state.source.LineNumber < state.source.SourceLineCount) {
        if (YieldStops(state)) return;
        state.source.CurrentLine = state.source.SourceLines[state.source.LineNumber];
        ++state.source.LineNumber;
        if (++state.source.ProgressCount == kPrecheckStatusEveryLines) {
            Status(state, "Label Check" + NumberText(state.source.LineNumber));
            state.source.ProgressCount = 0;
        }
        if (state.source.CurrentLine.empty()) continue;
        state.line.LastToken = NormaliseLine(state, state.source.CurrentLine);
        if (state.CompileFailed) return;
        const bool asmBlock = OpensAsmBlock(state);
        if (!EnterPrecheckedLabel(state) || !WithinProgramLimits(state)) return;
        if (!asmBlock) EnterPictureLabels(state);
        if (state.CompileFailed) return;
        if (asmBlock) {
            SkipAsmBlock(state);  // assembly lines are not BASIC lines
            continue;
        }
        const std::string included = IncludedFileOfLine(state);
        if (!included.empty()) PrecheckIncludedLabels(state, included);
        if (state.CompileFailed) return;
    }
}

// Writes CodeBuffer with its line map; lines not mapped yet belong to `rest`.


// The end of the main document: open blocks are errors. False when the pass must go on.
bool EndOfSource(CompileState& state) {
    if (state.source.InInclude) {
        // Back to the document's own lines (kept aside, not split again: programs may include often).
        state.source.InInclude = false;
        state.source.SourceLines = std::move(state.source.DocumentLines);
        state.source.SourceLineCount = static_cast<std::int32_t>(state.source.SourceLines.size()) - 1;
        state.source.LineNumber = state.source.IncludeReturnLine;
        return false;
    }
    // An open block is reported where it was opened: the innermost one still open.
    if (state.blocks.IfDepth != 0)
        ReportCompileErrorAt(state, MessageText(Message::IfThenWithoutEndIf), state.blocks.IfStack[state.blocks.IfDepth].opened);
    else if (state.blocks.WhileDepth != 0)
        ReportCompileErrorAt(state, MessageText(Message::WhileWithoutWend), state.blocks.WhileStack[state.blocks.WhileDepth].opened);
    return true;
}

// The first statement keyword of the line ("" when the line starts with no statement keyword).
std::string FirstKeywordOfLine(const CompileState& state) {
    if (state.line.LastToken < 0 || !state.line.Tokens[0].Is(TokenKind::Statement)) return "";
    return ToUpper(state.line.Tokens[0].text);
}

bool IsStatementKeyword(const std::string& upperWord) { return FindKeyword(upperWord) != nullptr; }

// A word at column 1 is always a label: a label spelt like a statement is most likely an
// unindented statement, so it gets a warning (the line still compiles as a label).
void PlaceLineLabel(CompileState& state) {
    const std::string& label = state.line.LineLabel;
    EmitLine(state, "__LABEL_" + label + ":");
    WriteDataLabel(state, "__DATA_P" + label + ":");
    if (!state.symbols.PlacedLabels.Contains(label) && CheckName(state, label)) state.symbols.PlacedLabels.Add(label);
    if (IsStatementKeyword(ToUpper(label)))
        ShowDiagnostic(state, DiagnosticKind::Warning,
                       FormatMessage(Message::LabelNamedLikeStatement, label),
                       CurrentPosition(state));
}

// After "Cannot identify instruction!" on a line that starts with a label: the column-1 rule
// is the likely cause when the label is a statement word or what follows it is none.
bool ExplainColumnOneLabel(CompileState& state) {
    if (state.line.LineLabel.empty()) return false;
    const std::string first = FirstKeywordOfLine(state);
    const bool labelIsKeyword = IsStatementKeyword(ToUpper(state.line.LineLabel));
    if (!labelIsKeyword && (first.empty() || IsStatementKeyword(first))) return false;
    ShowDiagnostic(state, DiagnosticKind::Note,
                   FormatMessage(Message::ColumnOneLabel, state.line.LineLabel),
                   CurrentPosition(state));
    return true;
}

// A word of the source as a note quotes it: at most 40 characters, control bytes as '?'.
std::string QuotedSourceText(const std::string& word) {
    constexpr std::size_t kLongest = 40;
    std::string text = word.size() > kLongest ? word.substr(0, kLongest) + "..." : word;
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
    return text;
}

// True when `word` is the first word of an indented line and a colon follows it.
bool IsIndentedColonWord(const std::string& line, const std::string& word) {
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == 0 || start == std::string::npos) return false;
    const std::size_t end = line.find_first_of(" \t:", start);
    return end != std::string::npos && line[end] == ':' && line.compare(start, end - start, word) == 0;
}

// After "Cannot identify instruction!": the word that is no statement, and the statement it was
// most likely meant to be, or that an indented word ending in a colon is not a label.
void ExplainUnknownStatement(CompileState& state) {
    if (state.FirstError.message != MessageText(Message::CannotIdentifyInstruction)) return;
    if (ExplainColumnOneLabel(state)) return;
    const std::int32_t index = state.line.TokenIndex - 1;
    if (index < 0 || index >= kTokenSlots || !state.line.Tokens[index].Is(TokenKind::Statement)) return;
    const std::string& word = state.line.Tokens[index].text;
    const std::string_view nearest = NearestKeyword(ToUpper(word));
    std::string note = FormatMessage(Message::NotAStatement, QuotedSourceText(word));
    if (!nearest.empty()) note = FormatMessage(Message::NotAStatementNearest, QuotedSourceText(word), nearest);
    else if (IsIndentedColonWord(state.source.CurrentLine, word))
        note = FormatMessage(Message::IndentedColonWord, QuotedSourceText(word));
    ShowDiagnostic(state, DiagnosticKind::Note, note, CurrentPosition(state));
}

void MainPass(CompileState& state) {
    state.source.CurrentLine.clear();
    state.source.LineNumber = 0;
    state.source.ProgressCount = 0;
    while (true) {
        if (YieldStops(state)) return;
        if (state.source.LineNumber >= state.source.SourceLineCount) {
            if (EndOfSource(state)) return;
            continue;
        }
        state.source.CurrentLine = state.source.SourceLines[state.source.LineNumber];
        ++state.source.LineNumber;
        if (state.source.CurrentLine.empty()) continue;
        state.line.TokenIndex = 0;
        state.line.LastToken = NormaliseLine(state, state.source.CurrentLine);
        if (state.CompileFailed) return ExplainWordOperators(state);
        const CodeMark lineText = state.Optimize ? MarkCode(state) : CodeMark{};
        if (!state.line.LineLabel.empty()) PlaceLineLabel(state);
        CompileStatements(state);
        OptimiseCompiledLine(state, lineText);
        if (state.CompileFailed) ExplainUnknownStatement(state);
        if (state.CompileFailed) ExplainWordOperators(state);
        if (state.CompileFailed || !WithinProgramLimits(state)) return;
        if (state.source.IncludeSwitched) {
            state.source.IncludeSwitched = false;
            continue;
        }
        if (!LoopTextHeld(state)) CountCompiledLine(state);  // a loop's text stays whole until its NEXT
    }
}

void FinishProgramText(CompileState& state) {
    MapCodeBuffer(state, CurrentPosition(state));
    state.output.CodeBuffer += "forever:\r\n\tbra\tforever\r\n\r\n";
    state.output.CodeBuffer += state.output.LibraryIncludes;
    state.output.CodeBuffer += "\r\n\tEVEN\r\n\r\n";
    FlushCodeBuffer(state, SourcePosition{});
    FlushDataLabels(state);
    ShowProgress(state);
}

bool LivesInSaveRam(const std::string& label) {
    const std::string upper = ToUpper(label);
    return StartsWith(upper, "__INTEGER_EXT_") || StartsWith(upper, "__LONG_EXT_") || StartsWith(upper, "__STRING_EXT_");
}

// Equates for every variable in declaration order, then the heap start.
void AllocateVariables(CompileState& state) {
    std::uint32_t ram = state.Options.VariableBase;
    std::uint32_t sram = state.Options.SramAddress;
    for (std::size_t i = 1; i < state.symbols.VariableNames.size(); ++i) {
        const std::string& label = state.symbols.VariableNames[i];
        std::uint32_t& counter = LivesInSaveRam(label) ? sram : ram;
        state.output.CodeFile.WriteLine(label + "\tEQU\t$" + HexText(counter));
        counter += static_cast<std::uint32_t>(state.symbols.VariableSizes[i]);
    }
    if (state.output.UsesSoundDriver) {
        state.output.CodeFile.WriteLine("SOUND_RAM\tEQU\t$" + HexText(ram));
        ram += kSoundDriverRamBytes;
    }
    state.output.CodeFile.WriteLine("HEAPSTART\tEQU\t$" + HexText(ram));
    state.HeapStart = ram;
    for (const std::string& equate : WordDataEquates(state)) state.output.CodeFile.WriteLine(equate);
    state.output.CodeFile.WriteLine("\tinclude\tbasicstr.s\r\n\tEVEN\r\n\r\n\tinclude\tbasicdat.s\r\n\tEVEN\r\n\r\n");
}

// Held in memory, the files' text goes to the bundled assembler without being written.
bool OpenOutputFiles(CompileState& state, GeneratedText* text, bool holdInMemory) {
    if (text != nullptr) {
        state.output.CodeFile.capture = &text->code;
        state.output.StringFile.capture = &text->strings;
        state.output.DataFile.capture = &text->data;
    }
    const fs::path& work = state.WorkFolder;
    const bool opened = state.output.CodeFile.Open(work / kAssemblerSource, holdInMemory) &&
                        state.output.StringFile.Open(work / "basicstr.s", holdInMemory) &&
                        state.output.DataFile.Open(work / "basicdat.s", holdInMemory);
    if (!opened) {
        ReportCompileError(state, FormatMessage(Message::CannotWriteGeneratedFiles, work.string()));
        return false;
    }
    state.output.CodeFile.WriteLine("\tinclude\tbasicasm.cni\r\n");
    state.output.DataFile.WriteLine("__DATASTART:");
    return true;
}

// "" when the three files were written whole, else the first failure, naming the file.
std::string CloseOutputFiles(CompileState& state) {
    std::string problem;
    for (OutputFile* file : {&state.output.CodeFile, &state.output.StringFile, &state.output.DataFile}) {
        file->Close();
        if (problem.empty()) problem = file->Problem();
    }
    return problem;
}

// A generated file that did not reach the disk whole (a full disk) fails the build with its name.
bool ReportUnwritten(const std::string& problem, CompileHost& host, CompileResult& result) {
    if (problem.empty()) return false;
    result.compileFailed = true;
    host.ShowMessage("Compile...", problem, MessageIcon::Critical);
    return true;
}

void FillResult(const CompileState& state, CompileResult& result) {
    result.compileFailed = state.CompileFailed;
    result.cancelled = state.Cancelled;
    result.firstError = state.FirstError;
    result.variableNames = state.symbols.VariableNames.Entries();
    result.variableSizes = state.symbols.VariableSizes;
    result.heapStart = state.HeapStart;
    result.options = state.Options;
    result.cdProgramFiles = state.CdProgramFiles;
    result.includedFiles = state.source.IncludedFiles;
    result.inputFiles.insert(result.inputFiles.end(), state.source.InputFiles.begin(), state.source.InputFiles.end());
}

AssemblyJob MakeAssemblyJob(CompileState& state, const CompileRequest& request, const DriverOptions& options,
                            const fs::path& assemblerPath, bool inProcess, double seconds) {
    AssemblyJob job;
    job.workFolder = state.WorkFolder;
    job.assemblerPath = assemblerPath;
    job.inProcess = inProcess;
    job.options = state.Options;
    job.keepAsm = options.keepAsm;
    job.binToFolder = options.binToFolder;
    job.documentPath = request.uniqueFileName ? state.DocumentPath : std::string();
    job.generated = {state.output.CodeFile.TakeHeldText(), state.output.StringFile.TakeHeldText(), state.output.DataFile.TakeHeldText()};
    job.cdProgramText = state.output.CdProgramText;
    job.soundDriver = state.output.UsesSoundDriver;
    job.securityCodePath = options.securityCode;
    job.compileSeconds = seconds;
    job.lineMap = LineMapOf(state);
    return job;
}

}  // namespace


void CompileStatements(CompileState& state) {
    while (state.line.TokenIndex <= state.line.LastToken && state.line.TokenIndex < kTokenSlots && !state.CompileFailed) {
        const Token& token = state.line.Tokens[state.line.TokenIndex];
        if (token.Is(TokenKind::Assignment)) {
            if (EndsWith(token.text, "+") || EndsWith(token.text, "-")) CompileCompoundAssignment(state);
            else CompileAssignment(state);
        } else if (token.IsIncrement()) {
            CompileIncrement(state);
        } else if (!token.Is(TokenKind::Statement)) {
            ++state.line.TokenIndex;
        } else {
            const std::string keyword = ToUpper(token.text);
            ++state.line.TokenIndex;
            const KeywordRow* row = FindKeyword(keyword);
            if (row == nullptr || (row->action == KeywordAction::Generate && row->generator == nullptr)) {
                ReportCompileError(state, MessageText(Message::CannotIdentifyInstruction));
            } else if (row->action == KeywordAction::Generate) {
                row->generator(state);
            } else if (row->action == KeywordAction::Include) {
                state.source.IncludeSwitched = IncludeProgram(state);
                return;
            }
        }
    }
}

CompileResult CompileProgramCapturing(const CompileRequest& request, CompileHost& host, GeneratedText* text,
                                      CompileStop stop) {
    const auto started = Clock::now();
    CompileResult result;
    const fs::path assemblerPath = ResolveAssemblerPath(request);
    if (stop == CompileStop::Normal && !AssemblerPresent(assemblerPath)) {
        ShowAssemblerMissing(host);
        return result;
    }
    // The bundled assembler runs in-process on the text in memory; any other runs as a program.
    const bool inProcess = stop == CompileStop::Normal && !request.checkOnly && IsBundledAssembler(assemblerPath);
    auto state = std::make_unique<CompileState>();
    state->Host = &host;
    if (request.workFolder.empty()) {
        // Never fall back to the current folder: generated files are written and deleted there.
        ReportCompileError(*state, MessageText(Message::NoWorkFolder));
        FillResult(*state, result);
        return result;
    }
    state->CheckOnly = request.checkOnly;
    state->WorkFolder = request.workFolder;
    state->DocumentPath = SourcePathOf(request, assemblerPath);
    state->SourceFolder = FolderOf(state->DocumentPath);
    state->SourceFolderShort = state->SourceFolder;
    if (!request.libraryFolder.empty()) state->LibraryFolder = (fs::absolute(request.libraryFolder) / "").string();
    state->source.SourceFiles.push_back({state->DocumentPath, ""});
    LoadDocumentLines(*state, request.documentText);
    const DriverOptions options = ReadOptions(*state, request);
    if (state->Optimize) NoteRegisterStatements(*state);
    AddLabel(*state, "endcode");

    if (state->LabelsPrechecked) LabelPrePass(*state);
    if (!Ended(*state) && OpenOutputFiles(*state, text, inProcess)) {
        MainPass(*state);
        if (!Ended(*state) && state->blocks.ForDepth != 0)
            ReportCompileErrorAt(*state, MessageText(Message::ForWithoutNext), state->blocks.ForStack[state->blocks.ForDepth].opened);
    }
    if (!Ended(*state)) {
        FinishProgramText(*state);
        AllocateVariables(*state);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    FillResult(*state, result);
    if (Ended(*state) || state->CheckOnly) {
        CloseOutputFiles(*state);
        DeleteGeneratedFiles(state->WorkFolder, false);
        return result;
    }
    const AssemblyJob job = MakeAssemblyJob(*state, request, options, assemblerPath, inProcess, seconds);
    if (stop == CompileStop::BeforeAssembly) {
        // asm mode: the whole of basic.s goes through the code writer, so callers see the tail too.
        for (const auto& line : TargetTailLines(job.options.OutputTarget, job.cdProgramText)) state->output.CodeFile.WriteLine(line);
        if (!ReportUnwritten(CloseOutputFiles(*state), host, result)) ReportUnwritten(WriteRuntimeSources(job), host, result);
        return result;
    }
    if (ReportUnwritten(CloseOutputFiles(*state), host, result)) {
        DeleteGeneratedFiles(state->WorkFolder, false);
        return result;
    }
    if (host.StopRequested()) {
        result.cancelled = true;
        DeleteGeneratedFiles(state->WorkFolder, false);
        return result;
    }
    AssembleImage(job, host, result);
    return result;
}

CompileResult CompileProgram(const CompileRequest& request, CompileHost& host) {
    return CompileProgramCapturing(request, host, nullptr, CompileStop::Normal);
}

}  // namespace tarnwick
