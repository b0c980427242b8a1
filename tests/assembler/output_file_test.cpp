// Writing an output by what stands at its path: a regular file or a new name through a temporary
// file and a rename, a device or FIFO in place, a link followed, anything else refused; a failed
// write says why, and no temporary file outlives the call, not even past a signal.
#include "tarnwick/output_file.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

#include "assembler_test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace tarnwick;

struct ResolveCase {
    const char* name;
    const char* path;  // relative paths are inside the case's folder
    output::Way way;
    const char* resolved;  // the path written ("" for the path itself)
    const char* refusal;
};

const ResolveCase kResolveCases[] = {
    {"ARegularFile", "file.bin", output::Way::Replace, "", ""},
    {"ANewName", "new.bin", output::Way::Replace, "", ""},
    {"TheNullDevice", "/dev/null", output::Way::InPlace, "", ""},
    {"AFifo", "pipe", output::Way::InPlace, "", ""},
    {"AFolder", "sub", output::Way::Refuse, "", "is a directory"},
    {"ANameInAMissingFolder", "missing/new.bin", output::Way::Refuse, "", "is in a folder that does not exist"},
    {"ALinkToAFile", "link.bin", output::Way::Replace, "sub/file.bin", ""},
    {"ALinkToALinkToTheNullDevice", "link2.bin", output::Way::InPlace, "/dev/null", ""},
    {"ADanglingLink", "dangling.bin", output::Way::Replace, "sub/later.bin", ""},
    {"ALoopOfLinks", "loop1", output::Way::Refuse, "", "is a loop of symbolic links"},
};

class Resolve : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(Resolve, DecidesHowThePathIsWritten) {
    const ResolveCase& c = GetParam();
    const fs::path folder = asmtest::TempDir(std::string("resolve_") + c.name);
    fs::remove_all(folder);
    fs::create_directories(folder / "sub");
    asmtest::WriteAll((folder / "file.bin").string(), "old");
    asmtest::WriteAll((folder / "sub/file.bin").string(), "old");
    ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0600), 0);
    fs::create_symlink("sub/file.bin", folder / "link.bin");
    fs::create_symlink("null.bin", folder / "link2.bin");
    fs::create_symlink("/dev/null", folder / "null.bin");
    fs::create_symlink("sub/later.bin", folder / "dangling.bin");
    fs::create_symlink("loop2", folder / "loop1");
    fs::create_symlink("loop1", folder / "loop2");
    const std::string path = c.path[0] == '/' ? std::string(c.path) : (folder / c.path).string();
    const output::Target target = output::Resolve(path);
    EXPECT_EQ(target.way, c.way);
    const std::string resolved = c.resolved[0] == 0 ? path : c.resolved[0] == '/' ? c.resolved : (folder / c.resolved).string();
    if (c.way != output::Way::Refuse) {
        EXPECT_EQ(target.path, resolved);
    }
    EXPECT_EQ(target.refusal, c.refusal);
    fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Cases, Resolve, ::testing::ValuesIn(kResolveCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Write, AFullDeviceSaysWhy) {
    EXPECT_EQ(output::Write(output::Resolve("/dev/full"), "image", "test"), "No space left on device");
    EXPECT_EQ(output::Write(output::Resolve("/dev/null"), "image", "test"), "");
}

TEST(Write, AFileThroughALinkIsReplacedAndTheLinkStays) {
    const fs::path folder = asmtest::TempDir("write_link");
    fs::remove_all(folder);
    fs::create_directories(folder / "sub");
    fs::create_symlink("sub/file.bin", folder / "link.bin");
    EXPECT_EQ(output::Write(output::Resolve((folder / "link.bin").string()), "new", "test"), "");
    EXPECT_TRUE(fs::is_symlink(folder / "link.bin"));
    EXPECT_EQ(asmtest::ReadAll((folder / "sub/file.bin").string()), "new");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder / "sub"), fs::directory_iterator()), 1);
    fs::remove_all(folder);
}

// The test's handler for SIGHUP looks into the folder when the signal is taken.
std::atomic<int> g_temporaryFilesAtSignal{-1};
std::string g_signalFolder;

int TemporaryFilesIn(const char* folder) {
    int count = 0;
    if (DIR* dir = opendir(folder)) {
        while (const dirent* entry = readdir(dir)) count += std::string(entry->d_name).rfind(".test-", 0) == 0;
        closedir(dir);
    }
    return count;
}

void OnHangup(int) { g_temporaryFilesAtSignal = TemporaryFilesIn(g_signalFolder.c_str()); }

// A signal that arrives while the temporary file exists is taken only once it is renamed: a
// program ended by it leaves no temporary file behind.
TEST(Write, ASignalWaitsUntilTheTemporaryFileIsGone) {
    const fs::path folder = asmtest::TempDir("write_signal");
    fs::remove_all(folder);
    fs::create_directories(folder);
    g_signalFolder = folder.string();
    struct sigaction action {}, previous {};
    action.sa_handler = OnHangup;
    sigemptyset(&action.sa_mask);
    sigaction(SIGHUP, &action, &previous);
    const pthread_t writer = pthread_self();
    std::atomic<bool> sent{false}, written{false};
    std::thread watcher([&] {
        // As soon as the temporary file is there, the signal goes to the writing thread.
        while (TemporaryFilesIn(g_signalFolder.c_str()) == 0)
            if (written) return;
        pthread_kill(writer, SIGHUP);
        sent = true;
    });
    const std::string data(128u << 20, 'x');
    EXPECT_EQ(output::Write(output::Resolve((folder / "big.bin").string()), data, "test"), "");
    written = true;
    watcher.join();
    sigaction(SIGHUP, &previous, nullptr);
    EXPECT_TRUE(sent);
    EXPECT_EQ(g_temporaryFilesAtSignal.load(), 0);
    EXPECT_EQ(fs::file_size(folder / "big.bin"), data.size());
    fs::remove_all(folder);
}

}  // namespace
