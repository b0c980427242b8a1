// A mapped source cut short by another program reads as zeros past its new end and is marked,
// instead of ending the process with SIGBUS; a bus error elsewhere still reaches its own handler.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "assembler_internal.h"

namespace tarnwick::assembler::detail {
namespace {

constexpr std::size_t kFileBytes = 1u << 20;

// A scratch file of kFileBytes bytes of 'x', open for reading; removed with the object.
struct ScratchFile {
    ScratchFile() {
        char name[] = "/tmp/mapped_text_testXXXXXX";
        fd = mkstemp(name);
        path = name;
        const std::string block(4096, 'x');
        for (std::size_t done = 0; done < kFileBytes; done += block.size())
            EXPECT_EQ(write(fd, block.data(), block.size()), static_cast<ssize_t>(block.size()));
    }
    ~ScratchFile() {
        close(fd);
        unlink(path.c_str());
    }
    int fd = -1;
    std::string path;
};

TEST(MappedText, AFileCutShortReadsAsZerosAndIsMarked) {
    ScratchFile file;
    std::unique_ptr<MappedText> mapped = MappedText::Map(file.fd, kFileBytes, file.path);
    ASSERT_NE(mapped, nullptr);
    const std::string_view text = mapped->Text();
    EXPECT_EQ(text[0], 'x');
    EXPECT_FALSE(mapped->Shrank());
    ASSERT_EQ(ftruncate(file.fd, 4096), 0);
    mapped->LetGo(text);  // the pages kept so far are dropped, as the reader does
    EXPECT_EQ(text[100], 'x');  // still in the file
    EXPECT_EQ(text[kFileBytes / 2], '\0');
    EXPECT_EQ(text[kFileBytes - 1], '\0');
    EXPECT_TRUE(mapped->Shrank());
    EXPECT_EQ(mapped->Path(), file.path);
}

// A file rewritten in place while it is read (same size, new bytes) may give the run pages of two
// versions: it is marked as changed. A new file renamed over the name is not this file.
TEST(MappedText, AFileRewrittenInPlaceIsMarkedChanged) {
    ScratchFile file;
    // Written long ago: file times tick in milliseconds, and the rewrite must not fall in the same tick.
    const timespec longAgo[2] = {{0, UTIME_OMIT}, {1, 0}};
    ASSERT_EQ(futimens(file.fd, longAgo), 0);
    std::unique_ptr<MappedText> mapped = MappedText::Map(file.fd, kFileBytes, file.path);
    ASSERT_NE(mapped, nullptr);
    EXPECT_FALSE(mapped->Changed());
    ASSERT_EQ(pwrite(file.fd, "y", 1, 12345), 1);
    EXPECT_TRUE(mapped->Changed());
    EXPECT_FALSE(mapped->Shrank());
}

TEST(MappedText, AFileReplacedByRenameIsNoChange) {
    ScratchFile file;
    std::unique_ptr<MappedText> mapped = MappedText::Map(file.fd, kFileBytes, file.path);
    ASSERT_NE(mapped, nullptr);
    const std::string other = file.path + ".new";
    const int fd = open(other.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "new", 3), 3);
    close(fd);
    ASSERT_EQ(rename(other.c_str(), file.path.c_str()), 0);
    EXPECT_FALSE(mapped->Changed());
}

// The test's own handler stands for whatever a program using the library installed before.
std::uintptr_t foreignFault = 0;
void ForeignHandler(int, siginfo_t* info, void*) {
    foreignFault = reinterpret_cast<std::uintptr_t>(info->si_addr);
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    mmap(reinterpret_cast<void*>(foreignFault & ~(page - 1)), page, PROT_READ,
         MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
}

TEST(MappedText, ABusErrorOutsideTheMappingsReachesTheHandlerBefore) {
    struct sigaction ours {}, before {};
    ours.sa_sigaction = ForeignHandler;
    ours.sa_flags = SA_SIGINFO;
    sigemptyset(&ours.sa_mask);
    ASSERT_EQ(sigaction(SIGBUS, &ours, &before), 0);
    {
        ScratchFile source, other;
        std::unique_ptr<MappedText> mapped = MappedText::Map(source.fd, kFileBytes, source.path);
        ASSERT_NE(mapped, nullptr);
        void* elsewhere = mmap(nullptr, kFileBytes, PROT_READ, MAP_PRIVATE, other.fd, 0);
        ASSERT_NE(elsewhere, MAP_FAILED);
        ASSERT_EQ(ftruncate(other.fd, 0), 0);
        const volatile char* bytes = static_cast<const char*>(elsewhere);
        EXPECT_EQ(bytes[8192], '\0');
        EXPECT_EQ(foreignFault, reinterpret_cast<std::uintptr_t>(elsewhere) + 8192);
        EXPECT_FALSE(mapped->Shrank());
        munmap(elsewhere, kFileBytes);
    }
    // With the last mapping gone the handler before is back in place.
    struct sigaction now {};
    sigaction(SIGBUS, &before, &now);
    EXPECT_EQ(now.sa_sigaction, &ForeignHandler);
}

}  // namespace
}  // namespace tarnwick::assembler::detail
