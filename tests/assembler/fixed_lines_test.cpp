// Lines whose bytes are made while reading (no symbol, no *, nothing relative to where they stand)
// are placed, checked and reported as every other line: an odd address or the end of the address
// space is reported at each line it concerns, in order, quoting that line; options in force where a
// line is read decide its bytes. A source read from disk quotes its lines the same way after the
// pages already read were given back.
#include "assembler_test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace asmtest;

const MessagesCase kRunMessages[] = {
    // Lines that follow each other, starting at an odd address: every instruction and word line.
    {"\tdc.b\t1\n\tnop\n\tmoveq\t#1,d0\n\tdc.w\t5\n",
     "test.s(2) : Error : Instruction at an odd address\n\tnop\n"
     "test.s(3) : Error : Instruction at an odd address\n\tmoveq\t#1,d0\n"
     "test.s(4) : Error : Word or long data at an odd address\n\tdc.w\t5\n"},
    // Byte lines between them decide where the next line stands.
    {"\tdc.b\t1\n\tdc.b\t2,3\n\tnop\n\tdc.b\t4\n\tdc.l\t7\n",
     "test.s(3) : Error : Instruction at an odd address\n\tnop\n"},
    // Blank and comment lines between the lines.
    {"\tdc.b\t1\n\tnop\n\n* note\n\n\tnop ; c\n\tdc.w\t1,2\n",
     "test.s(2) : Error : Instruction at an odd address\n\tnop\n"
     "test.s(6) : Error : Instruction at an odd address\n\tnop ; c\n"
     "test.s(7) : Error : Word or long data at an odd address\n\tdc.w\t1,2\n"},
    // The first line that goes beyond $FFFFFF, once.
    {"\torg\t$FFFFFC\n\tnop\n\tnop\n\tnop\n\tnop\n",
     "test.s(4) : Error : The image would span more than the 16 MB address space (code or data beyond address "
     "$FFFFFF)\n\tnop\n"},
    {"\torg\t$FFFFFD\n\tdc.b\t1\n\tdc.b\t2,3,4\n\tdc.b\t5\n",
     "test.s(3) : Error : The image would span more than the 16 MB address space (code or data beyond address "
     "$FFFFFF)\n\tdc.b\t2,3,4\n"},
    // A line the encoder objects to is assembled by the passes, in its place among the others.
    {"m\tmacro\n\tmoveq\t#300,d0\n\tdc.w\tnone\n\tmoveq\t#300,d0\n\tmoveq\t#300,d0\n\tendm\n\tm\n",
     "test.s(7) : Error : Quick value out of range: 300\n\tmoveq\t#300,d0\n"
     "test.s(7) : Error : Undefined symbol 'none'\n\tdc.w\tnone\n"
     "test.s(7) : Error : Quick value out of range: 300\n\tmoveq\t#300,d0\n"},
    {"\tnop\n\tmoveq\t#200,d0\n\tnop\n\tdc.b\t300\n\tnop\n",
     "test.s(2) : Error : Quick value out of range: 200\n\tmoveq\t#200,d0\n"
     "test.s(4) : Error : Value out of range: 300\n\tdc.b\t300\n"
     "test.s(5) : Error : Instruction at an odd address\n\tnop\n"},
};

TEST(FixedLines, OddAddressesAndTheAddressSpaceAreReportedAtEachLine) {
    for (const MessagesCase& c : kRunMessages) EXPECT_EQ(Messages(AssembleText(c.source)), c.messages) << c.source;
}

TEST(FixedLines, ManyLinesAtAnOddAddressAreEachReported) {
    std::string src = "\tdc.b\t1\n";
    for (int i = 0; i < 300; ++i) src += "\tnop\n";
    const AssembleResult r = AssembleText(src);
    EXPECT_EQ(r.errors, 100);
    ASSERT_EQ(r.diagnostics.size(), 101u);
    for (std::size_t i = 0; i < 100; ++i)
        EXPECT_EQ(tarnwick::assembler::FormatDiagnostic(r.diagnostics[i]),
                  "test.s(" + std::to_string(i + 2) + ") : Error : Instruction at an odd address\n\tnop");
    EXPECT_EQ(r.diagnostics[100].message, "Too many errors, stopping");
}

TEST(FixedLines, LongDataLinesAmongOthers) {
    std::string words = "\tdc.w\t0", bytes = "\tdc.b\t0";
    for (int i = 1; i < 200; ++i) words += "," + std::to_string(i);
    for (int i = 1; i < 300; ++i) bytes += "," + std::to_string(i % 256);
    const AssembleResult odd = AssembleText("\tdc.b\t1\n" + words + "\n\tnop\n" + bytes + "\n\tnop\n");
    // A message quotes the first 200 characters of a long line.
    EXPECT_EQ(Messages(odd), "test.s(2) : Error : Word or long data at an odd address\n" + words.substr(0, 200) +
                                 "...\ntest.s(3) : Error : Instruction at an odd address\n\tnop\n"
                                 "test.s(5) : Error : Instruction at an odd address\n\tnop\n");

    const AssembleResult even = AssembleText(words + "\n\tnop\n" + bytes + "\n\tdc.b\t7\n\teven\n\tnop\n");
    ASSERT_TRUE(even.ok) << Messages(even);
    ASSERT_EQ(even.image.size(), 400u + 2 + 300 + 1 + 1 + 2);
    EXPECT_EQ(Hex({even.image.begin() + 396, even.image.begin() + 404}), "00C600C74E710001");
    EXPECT_EQ(Hex({even.image.end() - 5, even.image.end()}), "2B07004E71");
}

TEST(FixedLines, OptionsWhereTheLineIsReadDecideItsBytes) {
    EXPECT_EQ(HexOf("\tadd.w\t#1,d0\n\topt\toaq+,omq+,oz+,ow+\n\tadd.w\t#1,d0\n\tmove.l\t#5,d1\n\tmove.w\t0(a0),d0\n"
                    "\tmove.w\t$1234,d0\n\topt\toaq-,omq-,oz-,ow-\n\tadd.w\t#1,d0\n\tmove.l\t#5,d1\n"
                    "\tmove.w\t0(a0),d0\n\tmove.w\t$1234,d0\n"),
              "06400001"
              "5240"
              "7205"
              "3010"
              "30381234"
              "06400001"
              "223C00000005"
              "30280000"
              "303900001234");
}

// Late messages of a file read from disk quote lines whose pages were given back long before.
TEST(FixedLines, LargeFilesFromDiskQuoteTheirLines) {
    const std::string dir = TempDir("fixed_lines_large");
    std::string main = "\tdc.w\tnone_first\n";
    for (int i = 0; i < 200000; ++i) main += "\tnop\t; " + std::to_string(i) + "\n";
    main += "\tinclude\t" + dir + "/part.s\n\tdc.w\tnone_last\n";
    std::string part = "\tmoveq\t#1,d0\n\tdc.w\tnone_part\n";
    for (int i = 0; i < 100000; ++i) part += "\tdc.b\t" + std::to_string(i % 256) + "\n";
    WriteAll(dir + "/main.s", main);
    WriteAll(dir + "/part.s", part);

    AssembleOptions options;
    options.sourcePath = dir + "/main.s";
    const AssembleResult r = tarnwick::assembler::Assemble(options);
    EXPECT_EQ(Messages(r), dir + "/main.s(1) : Error : Undefined symbol 'none_first'\n\tdc.w\tnone_first\n" + dir +
                               "/part.s(2) : Error : Undefined symbol 'none_part'\n\tdc.w\tnone_part\n" + dir +
                               "/main.s(200003) : Error : Undefined symbol 'none_last'\n\tdc.w\tnone_last\n");
    EXPECT_EQ(r.filesRead, (std::vector<std::string>{dir + "/main.s", dir + "/part.s"}));
    RunProgram({"rm", "-r", dir});
}

}  // namespace
