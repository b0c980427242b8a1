// The IDE's Compile against `tarnwick build` on the same generated 300,000-line program: the
// command line run as a program, the IDE as its main window (offscreen) from the Compile command to
// the end of the compilation, output pane and status bar included. Prints the median wall time of
// each in seconds and their ratio. Built beside tarnwick and snasm68k (bin/).
//   ide_compile_bench [RUNS] [LINES]
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QApplication>
#include <QEventLoop>
#include <Qsci/qsciscintilla.h>

#include "app/ide_environment.h"
#include "app/user_interface.h"
#include "document/document_window.h"
#include "main/main_window.h"

// Passed to posix_spawn so the child build runs with this process's environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Program writes whole ten-line blocks, so a count that is not a multiple of ten is rounded up.
constexpr int kDefaultLines = 300000;
constexpr int kDefaultRuns = 3;

// Answers every question with its default and shows nothing.
class SilentUserInterface : public tarnwick::ide::UserInterface {
public:
    // Prints the box to stderr and answers Ok, so a question raised during a compilation neither
    // blocks the run nor goes unseen.
    tarnwick::ide::BoxAnswer MessageBox(QWidget*, const QString& text, const QString& title,
                                        tarnwick::ide::BoxIcon, tarnwick::ide::BoxButtons) override {
        std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(text));
        return tarnwick::ide::BoxAnswer::Ok;
    }
    // Empty answers act as cancelled dialogs, and WaitWhileVisible returns at once, so nothing in
    // the run waits for a user.
    std::optional<QString> OpenFileName(QWidget*, const tarnwick::ide::FileDialogRequest&) override { return {}; }
    std::optional<QString> SaveFileName(QWidget*, const tarnwick::ide::FileDialogRequest&) override { return {}; }
    std::optional<int> AskLineNumber(QWidget*, int, int) override { return {}; }
    void WaitWhileVisible(QWidget*) override {}
    bool OpenUrl(const QUrl&) override { return false; }
};

// Blocks of ten lines: a label, assignments, a one-line IF, a comment, text output and DATA; the
// image stays within the cartridge space.
std::string Program(int lines) {
    std::string text;
    text.reserve(std::size_t(lines) * 16);
    // The loop runs while k * 10 < lines: for 25 lines, k takes 0, 1 and 2, giving 30 lines, the
    // blank one included.
    for (int k = 0; k * 10 < lines; ++k) {
        const std::string n = std::to_string(k);
        // Only a0 to a49 are used, repeating every 50 blocks, so the variable count stays fixed
        // however long the program is.
        const std::string v = std::to_string(k % 50);
        text += "block" + n + ":\n"
                "\ta" + v + " = a" + v + " + 1\n"
                "\t' block " + n + "\n"
                "\tIF a" + v + " > 10 THEN a" + v + " = 0\n"
                "\tb = a" + v + "\n"
                "\n"
                "\tx& = x& + 3\n"
                "\tREM nothing\n"
                "\tLOCATE 1, 2\n"
                "\tDATA " + std::to_string(k % 200) + ", 4\n";
    }
    return text;
}

// Times one `tarnwick build` from spawn to exit, with its image and settings file in the temporary
// folder; returns -1 if the spawn fails and ends the benchmark if the build exits nonzero or by a
// signal.
double RunCommandLine(const fs::path& tarnwick, const fs::path& source, const fs::path& folder) {
    std::vector<std::string> words{tarnwick.string(), "build", source.string(), "--output",
                                   (folder / "cli.bin").string(), "--settings", (folder / "none.ini").string()};
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;  // its report is not part of the benchmark's output
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    const auto start = Clock::now();
    pid_t pid = 0;
    // posix_spawn takes argv[0] as a path without searching PATH, which is why main passes an
    // absolute path.
    const int spawned = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) return -1;
    int status = 0;
    // Blocks until the child ends, so the time covers the whole build.
    waitpid(pid, &status, 0);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "tarnwick build failed\n");
        std::exit(1);
    }
    return seconds;
}

// The time covers the Compile call and the events handled in the local loop until CompileFinished
// quits it, so output pane and status bar updates are counted.
double RunIde(tarnwick::ide::MainWindow& main) {
    QEventLoop loop;
    QObject::connect(&main, &tarnwick::ide::MainWindow::CompileFinished, &loop, &QEventLoop::quit);
    const auto start = Clock::now();
    main.Compile();
    loop.exec();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (!main.LastCompilation().compileSucceeded) {
        std::fprintf(stderr, "the IDE's compilation failed\n");
        std::exit(1);
    }
    return seconds;
}

// Takes a copy so the caller's order is kept; with an even count it picks the upper middle value,
// e.g. index 2 of four.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    // Set only when unset, and before QApplication exists, since the platform is chosen when it is
    // constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultRuns;
    // At least 10 lines, so Program writes at least one block.
    const int lines = argc > 2 ? std::max(10, std::atoi(argv[2])) : kDefaultLines;
    QApplication app(argc, argv);
    std::string pattern = (fs::temp_directory_path() / "tarnwick-ide-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return 1;
    const fs::path folder = pattern;
    const std::string program = Program(lines);
    const fs::path source = folder / "big.twk";
    // The temporary stream is flushed and closed at the end of this statement, before any
    // command-line run reads the file.
    std::ofstream(source, std::ios::binary) << program;

    const fs::path bin = fs::path(argv[0]).parent_path();
    std::vector<double> cli;
    // Every command-line run finishes before the window is created.
    for (int i = 0; i < runs; ++i) cli.push_back(RunCommandLine(fs::absolute(bin / "tarnwick"), source, folder));

    tarnwick::ide::IdeEnvironment env;
    // Settings, work files and data all point into the temporary folder, so the final remove_all
    // takes them away.
    env.applicationDirectory = QString::fromStdString(folder.string());
    env.settingsPath = QString::fromStdString((folder / "settings.ini").string());
    env.workFolder = QString::fromStdString((folder / "work").string());
    fs::create_directories(folder / "work");
    env.assemblerPath = QString::fromStdString(fs::absolute(bin / "snasm68k").string());
    env.dataHome = QString::fromStdString((folder / "data").string());
    env.programSearchPath = QString::fromStdString((folder / "nothing").string());
    SilentUserInterface ui;
    tarnwick::ide::MainWindow main(ui, env);
    main.Load({});
    // Every IDE run compiles this same document text.
    main.ActiveDocument()->Editor()->setText(QString::fromStdString(program));
    std::vector<double> ide;
    for (int i = 0; i < runs; ++i) ide.push_back(RunIde(main));
    // Clears the modified flag so closing the window raises no save question.
    main.ActiveDocument()->Editor()->setModified(false);
    main.close();

    const double cliMedian = Median(cli), ideMedian = Median(ide);
    // A ratio above 1 means the IDE was slower: 2.0 s against 1.6 s prints 1.25.
    std::printf("lines %d, runs %d\ntarnwick build: %.3f s\nIDE Compile:    %.3f s\nIDE / command line: %.2f\n", lines,
                runs, cliMedian, ideMedian, ideMedian / cliMedian);
    std::error_code error;
    // The error_code overload keeps a failed removal from throwing.
    fs::remove_all(folder, error);
    return 0;
}
