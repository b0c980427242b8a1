// Whole compilations for the two Sega CD targets, checked byte by byte: the boot disc's header,
// IP, security-code slot, SP with its module header, the clusters of the program and of the CD
// programs added with ADDSCD; and the CD program (.scd) that ADDSCD takes.
#include <gtest/gtest.h>

#include <filesystem>

#include "compile_fixture.h"
#include "pipeline/assemble.h"

namespace tarnwick::compile_test {
namespace {

namespace fs = std::filesystem;

// Compiles two CD programs and then a boot disc that adds them with ADDSCD, using the assembler
// beside the test binary, and checks the disc image at fixed offsets. Compile writes the source
// into the fixture folder, fills a CompileRequest and reads the image back only when imagePath is
// set. Long and Word read big-endian values through at(), so reading past the end throws instead
// of reading stray memory. SetUp builds one.scd and two.scd and copies them beside the sources so
// that the ADDSCD lines in kDisc can be resolved. Each test then compiles kDisc with a different
// security code or with check-only set. kCluster, 262144 bytes, is the unit to which each program
// on the disc is padded.
constexpr std::size_t kCluster = 262144;

struct Build {
    compile_test::RecordingHost host;
    CompileResult result;
    std::string image;  // the image's bytes ("" when none was made)
};

// Compiles source.twk in `folder` (its work files go to a folder of their own).
std::unique_ptr<Build> Compile(const ScratchFolder& folder, const std::string& name, const std::string& source,
                               Target target, const std::string& securityCode = "", bool checkOnly = false) {
    auto build = std::make_unique<Build>();
    // Each name gets its own work-<name> folder, so the two CD programs and the disc never
    // overwrite each other's basic.* files. All of them share one settings.ini.
    const fs::path work = folder / ("work-" + name);
    fs::create_directories(work);
    WriteFileText(folder / (name + ".twk"), source);
    CompileRequest request;
    request.documentText = source;
    request.fileName = (folder / (name + ".twk")).string();
    request.uniqueFileName = true;
    request.checkOnly = checkOnly;
    request.workFolder = work;
    request.settingsPath = folder / "settings.ini";
    request.assemblerPath = fs::path(TARNWICK_BIN_DIR) / "snasm68k";
    request.overrides.target = target;
    request.overrides.labelCheck = false;
    // An empty securityCode leaves the override unset. A disc built that way gets an empty slot
    // and the no-security-code note.
    if (!securityCode.empty()) request.overrides.securityCode = securityCode;
    build->result = CompileProgram(request, build->host);
    // When no image was made, image stays "", and the tests detect that with image.empty().
    if (!build->result.imagePath.empty()) build->image = ReadFileText(build->result.imagePath);
    return build;
}

std::uint32_t Long(const std::string& image, std::size_t offset) {
    std::uint32_t value = 0;
    // Each byte shifts the earlier ones up by 8 bits. For example, the bytes 46 FC 27 00 give
    // 0x46FC2700.
    for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(image.at(offset + i));
    return value;
}

// Big-endian: the first byte is the high byte. For example, 60 04 gives 0x6004.
std::uint16_t Word(const std::string& image, std::size_t offset) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(image.at(offset)) << 8 |
                                      static_cast<unsigned char>(image.at(offset + 1)));
}

std::string Blanks(std::size_t count) { return std::string(count, ' '); }

std::string Zeros(std::size_t count) { return std::string(count, '\0'); }

// Counts only messages whose text matches exactly, ignoring the caption.
int Count(const std::vector<compile_test::ShownMessage>& messages, const std::string& text) {
    return static_cast<int>(std::count_if(messages.begin(), messages.end(),
                                           [&](const compile_test::ShownMessage& m) { return m.text == text; }));
}

class SegaCdImage : public ::testing::Test {
protected:
    // Two CD programs for ADDSCD; the second is larger than the first.
    void SetUp() override {
        one = Compile(folder, "one", "\tPRINT \"ONE\"\r\n", Target::CDProgram);
        // The second program adds CDPLAY and LOADSCD, which makes it larger than the first. The
        // test below uses that to tell the two clusters apart.
        two = Compile(folder, "two", "\tPRINT \"TWO\"\r\n\tCDPLAY 3\r\n\tLOADSCD 2\r\n", Target::CDProgram);
        // If either CD program fails, the test stops before copy_file, with the assembler output
        // shown.
        ASSERT_FALSE(one->image.empty()) << one->result.assemblerOutput;
        ASSERT_FALSE(two->image.empty()) << two->result.assemblerOutput;
        // Each test gets a fresh fixture and so a fresh folder. The copies therefore never meet an
        // existing .scd, which copy_file would reject.
        fs::copy_file(one->result.imagePath, folder / "one.scd");
        fs::copy_file(two->result.imagePath, folder / "two.scd");
    }

    const std::string kDisc =
        "\tOPTION TITLE \"Disc\"\r\n\tADDSCD \"one.scd\"\r\n\tADDSCD \"two.scd\"\r\n\tCDPLAY 2\r\n\tLOADSCD 2\r\n";
    ScratchFolder folder;
    std::unique_ptr<Build> one;
    std::unique_ptr<Build> two;
};

TEST_F(SegaCdImage, CdProgramHasBothEntriesAndNoHeader) {
    // A CD program is reported but cannot be started on its own.
    EXPECT_FALSE(one->result.compileSucceeded);
    // The two branch words at offsets 0 and 2 are the same head that BootDiscLayout expects again
    // at the start of cluster 1.
    EXPECT_EQ(Word(one->image, 0), 0x6004) << "short branch to the cold entry";
    EXPECT_EQ(Word(one->image, 2), 0x6000) << "at +2 the branch to the warm entry";
    EXPECT_EQ(Long(one->image, 6), 0x46FC2700u) << "the cold entry masks interrupts";
    EXPECT_EQ(one->image.find("Tarnwick"), std::string::npos) << "no header is patched into a CD program";
    // Under one cluster, so each program fits the single padded cluster it is given on the disc.
    EXPECT_LT(one->image.size(), kCluster);
}

TEST_F(SegaCdImage, BootDiscLayout) {
    WriteFileText(folder / "code.bin", std::string("\x12\x34\x56\x78\x9A\xBC", 6));
    // A 6-byte file is even and under the 1536-byte limit, so it is accepted as the security code.
    const auto disc = Compile(folder, "disc", kDisc, Target::BootCD, (folder / "code.bin").string());
    ASSERT_TRUE(disc->host.errors.empty()) << disc->host.FirstError();
    ASSERT_TRUE(disc->result.compileSucceeded) << disc->result.assemblerOutput;
    const std::string& iso = disc->image;
    // IP and SP (128 KB each), the program's cluster 1, clusters 2 and 3 for the two programs.
    ASSERT_EQ(iso.size(), 0x40000 + 3 * kCluster);

    // Disc header.
    EXPECT_EQ(iso.substr(0x000, 16), "SEGADISCSYSTEM  ");
    EXPECT_EQ(iso.substr(0x010, 12), std::string("TARNWICK   \0", 12));
    EXPECT_EQ(Word(iso, 0x01C), 0x0100);
    EXPECT_EQ(Word(iso, 0x01E), 0x0001);
    EXPECT_EQ(iso.substr(0x020, 12), std::string("CINOSCD    \0", 12));
    EXPECT_EQ(Long(iso, 0x02C), 0u);
    // Offsets and sizes of IP and SP: IP at 0x800 with size 0x800, and SP at 0x20000 with size
    // 0x7000. The checks below on the boot program's end and the SP table use exactly these
    // bounds.
    const std::uint32_t ipSp[] = {0x800, 0x800, 0, 0, 0x20000, 0x7000, 0, 0};
    for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(Long(iso, 0x030 + 4 * i), ipSp[i]) << "field " << i;
    // 8 characters plus 0xA8 blanks fill the 0xB0-byte field that runs up to 0x100.
    EXPECT_EQ(iso.substr(0x050, 0xB0), "10061993" + Blanks(0xA8));
    // The console's standard header, with the title patched over both name fields.
    EXPECT_EQ(iso.substr(0x100, 16), "SEGA MEGA DRIVE ");
    // 14 title characters plus 82 blanks make 96 bytes. The title is padded with spaces here, not
    // left as filler.
    EXPECT_EQ(iso.substr(0x120, 96), "Tarnwick: Disc" + Blanks(82));
    EXPECT_EQ(iso.substr(0x180, 16), "GM MK-4407 -00  ");
    EXPECT_EQ(iso.substr(0x190, 16), "J" + Blanks(15));
    EXPECT_EQ(iso.substr(0x1A0, 0x50), Blanks(0x50));
    EXPECT_EQ(iso.substr(0x1F0, 16), "U" + Blanks(15));

    // The security-code slot: the file, then nop instructions up to the boot program at $800.
    EXPECT_EQ(iso.substr(0x200, 6), std::string("\x12\x34\x56\x78\x9A\xBC", 6));
    // 0x206 to 0x7FE in steps of 2 is 765 words, each of which must be 0x4E71. ASSERT stops at the
    // first wrong word instead of reporting hundreds.
    for (std::size_t offset = 0x206; offset < 0x800; offset += 2) ASSERT_EQ(Word(iso, offset), 0x4E71) << offset;
    EXPECT_EQ(Long(iso, 0x800), 0x46FC2700u) << "the boot program masks interrupts first";
    // The first "Loading..!" found must end before 0x1000, which is IP offset 0x800 plus IP size
    // 0x800.
    const std::size_t loading = iso.find("Loading..!");
    EXPECT_LT(loading + 10, 0x1000u) << "the boot program lies inside the IP that the header announces";
    // From 0x1000 up to the SP start at 0x20000, the image must be all zero.
    EXPECT_EQ(iso.substr(0x1000, 0x20000 - 0x1000), Zeros(0x20000 - 0x1000)) << "IP padding";

    // SP module header and the BIOS's offset table at the start offset.
    EXPECT_EQ(iso.substr(0x20000, 12), "MAINPOOPER  ");
    EXPECT_EQ(Long(iso, 0x2000C), 0u);
    EXPECT_EQ(Long(iso, 0x20010), 0u);
    EXPECT_EQ(Long(iso, 0x20014), 131072u);
    EXPECT_EQ(Long(iso, 0x20018), 0x20u);
    EXPECT_EQ(Long(iso, 0x2001C), 0u);
    // The table starts 0x20 into the SP, matching the 0x20 stored at 0x20018. It holds four word
    // offsets relative to its own start and then a zero word. An offset of at least 10 points past
    // those five words, and table + offset must stay below 0x27000, the SP's announced end.
    const std::size_t table = 0x20020;
    for (std::size_t entry = 0; entry < 4; ++entry) {
        const std::uint16_t offset = Word(iso, table + 2 * entry);
        EXPECT_GE(offset, 10) << "entry " << entry << " points behind the table";
        EXPECT_LT(table + offset, 0x20000u + 0x7000u) << "entry " << entry;
    }
    EXPECT_EQ(Word(iso, table + 8), 0) << "the table ends with 0";
    // The four checks read entries 0, 2, 3 and 1. They show the order init, main, level-2 routine,
    // user call.
    EXPECT_EQ(Word(iso, table + Word(iso, table)), 0x4E75) << "init returns";
    EXPECT_EQ(Word(iso, table + Word(iso, table + 4)), 0x4E75) << "the level-2 routine returns";
    EXPECT_EQ(Word(iso, table + Word(iso, table + 6)), 0x4E75) << "the user call returns";
    EXPECT_EQ(Word(iso, table + Word(iso, table + 2)), 0x0238) << "main starts with the Word RAM mode (andi.b)";
    // 0x27000 + 0x19000 = 0x40000. The zeros run from the SP's announced end up to cluster 1.
    EXPECT_EQ(iso.substr(0x27000, 0x19000), Zeros(0x19000)) << "nothing of the SP lies beyond its announced size";

    // Cluster 1: the program's head at $200000.
    EXPECT_EQ(Word(iso, 0x40000), 0x6004);
    EXPECT_EQ(Word(iso, 0x40002), 0x6000);
    // Clusters 2 and 3: the programs as compiled, zero-padded to a whole cluster each.
    for (const auto& [start, program] : {std::pair{0x80000u, one.get()}, std::pair{0xC0000u, two.get()}}) {
        EXPECT_EQ(iso.substr(start, program->image.size()), program->image) << std::hex << start;
        EXPECT_EQ(iso.substr(start + program->image.size(), kCluster - program->image.size()),
                  Zeros(kCluster - program->image.size()));
    }
    EXPECT_EQ(Count(disc->host.messages, NoSecurityCodeText()), 0);
    // The report names the image by its full path in the work folder.
    const std::string report = "Successfully Compiled for a Sega Boot CD!\r\n" + (folder / "work-disc" / "basic.iso").string() +
                               " - 4 Clusters\r\n";
    EXPECT_EQ(disc->host.messages.back().text.rfind(report, 0), 0u) << disc->host.messages.back().text;
}

TEST_F(SegaCdImage, WithoutSecurityCodeTheSlotIsEmptyAndTheBuildSaysSo) {
    const auto disc = Compile(folder, "disc", kDisc, Target::BootCD);
    ASSERT_TRUE(disc->result.compileSucceeded) << disc->result.assemblerOutput;
    // 0x200 to 0x800 is 0x600 bytes, the 1536-byte slot. Without a code it is zero-filled rather
    // than filled with nop words.
    EXPECT_EQ(disc->image.substr(0x200, 0x600), Zeros(0x600));
    EXPECT_EQ(Long(disc->image, 0x800), 0x46FC2700u);
    EXPECT_EQ(Count(disc->host.messages, NoSecurityCodeText()), 1);
}

TEST_F(SegaCdImage, UnusableSecurityCodeStopsTheBuild) {
    // 0x602 is 1538 bytes, two over the limit. The 3-byte file is within the limit but odd.
    WriteFileText(folder / "long.bin", std::string(0x602, 'x'));
    WriteFileText(folder / "odd.bin", "abc");
    struct Case { std::string file; std::string message; };
    const Case cases[] = {
        {(folder / "missing.bin").string(), "Cannot read the security code file " + (folder / "missing.bin").string()},
        {(folder / "long.bin").string(), "The security code file " + (folder / "long.bin").string() +
                                             " holds 1538 bytes; a security code is 68000 code of an even number"
                                             " of bytes, at most 1536."},
        {(folder / "odd.bin").string(), "The security code file " + (folder / "odd.bin").string() +
                                            " holds 3 bytes; a security code is 68000 code of an even number"
                                            " of bytes, at most 1536."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Every case reuses the name "disc" and so the work-disc folder. The check below proves
        // that no basic.iso is left there.
        const auto disc = Compile(folder, "disc", kDisc, Target::BootCD, c.file);
        EXPECT_FALSE(disc->result.compileSucceeded);
        EXPECT_TRUE(disc->image.empty());
        // Exactly one Critical message: the build stops before either the no-security-code note or
        // the success report.
        ASSERT_EQ(disc->host.messages.size(), 1u);
        EXPECT_EQ(disc->host.messages[0].text, c.message);
        EXPECT_EQ(disc->host.messages[0].icon, MessageIcon::Critical);
        EXPECT_FALSE(fs::exists(folder / "work-disc" / "basic.iso"));
    }
}

// The CD program list of the IDE reads these tables from a check-only compilation.
TEST_F(SegaCdImage, CheckOnlyCompilationListsTheAddedPrograms) {
    const auto disc = Compile(folder, "disc", kDisc, Target::BootCD, "", true);
    EXPECT_EQ(disc->result.options.OutputTarget, Target::BootCD);
    // Index 0 is empty, and the ADDSCD files follow in source order at indices 1 and 2.
    EXPECT_EQ(disc->result.cdProgramFiles, (std::vector<std::string>{"", "one.scd", "two.scd"}));
    EXPECT_TRUE(disc->image.empty());
}

}  // namespace
}  // namespace tarnwick::compile_test
