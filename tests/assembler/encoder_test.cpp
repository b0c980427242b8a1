// Encodings checked by hand against the 68000 programmer's reference manual: the generic forms that
// turn into A/I/Q variants, the forms generated code writes, and each optimisation option.
#include "assembler_test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace asmtest;

struct Case {
    const char* options;
    const char* source;
    const char* bytes;
};

const Case kCases[] = {
    // generic mnemonics choose their variant; sizes default to .w
    {"", "\tadd\t#1,d0", "06400001"},
    {"", "\tsub\t#1,d0", "04400001"},
    {"", "\tmove.l\td0,a6", "2C40"},
    {"", "\tcmp.w\t#5,d0", "0C400005"},
    {"", "\tcmp.l\ta0,d0", "B088"},
    {"", "\tcmp.l\td0,a0", "B1C0"},
    {"", "\taddq\t#1,a6", "524E"},
    {"", "\tmove\t#$2700,sr", "46FC2700"},
    {"", "\tand\t#$F0,d1", "024100F0"},
    {"", "\tor.b\t#1,ccr", "003C0001"},
    {"", "\teor\t#$0700,sr", "0A7C0700"},
    {"", "\tasl\td0", "E340"},
    {"", "\tmove.b\t#-1,d0", "103C00FF"},
    {"", "\tmove.w\t#'AB',d1", "323C4142"},
    {"", "\tmove.l\t#'ABCD',d2", "243C41424344"},
    {"", "\tmovem.l\td0-d1/a6,-(sp)", "48E7C002"},
    {"", "\tmovem.l\t(sp)+,d0-d1/a6", "4CDF4003"},
    {"", "\tmovem.w\td3,-(a7)", "48A71000"},
    // forms the compiler writes
    {"", "\tmove.w\t0(d0.w,a0),d1", "32300000"},
    {"", "\tmove.w\t0(d0,a0),d1", "32300000"},
    {"", "\tmove.w\t(a7)+,0(d0.w,a0)", "319F0000"},
    {"", "TEXT_PLANE\tEQU\t$FF002A\n\tadd.l\t(TEXT_PLANE), d0", "D0B900FF002A"},
    {"", "__LONG_n\tequ\t$FF0010\n\tmove.l\t(__LONG_n+2),d0", "203900FF0012"},
    {"", "\tmove.w\t($C00004),d0", "303900C00004"},
    {"", "\tmove.w\td0,(__INTEGER_x)\n__INTEGER_x\tEQU\t$FF002A", "33C000FF002A"},
    {"", "\t__END_CODE_:\n\tforever:\n\tbra\tforever", "6000FFFE"},
    {"", "\tdc.b\t1, $FF,'AB'", "01FF4142"},
    // absolute addresses: long unless .w is written or ow+ is on
    {"", "\tmove.w\t$1234,d0", "303900001234"},
    {"", "\tmove.w\t($1234).w,d0", "30381234"},
    {"ow+", "\tmove.w\t$1234,d0", "30381234"},
    {"ow+", "\tmove.w\t$FFFF8000,d0", "30388000"},
    {"ow+", "\tmove.w\t$FF8000,d0", "30388000"},
    {"ow+", "\tmove.w\t$12345,d0", "303900012345"},
    // os+: short branches where they reach; never to the next instruction
    {"", "lab:\tnop\n\tbra\tlab", "4E716000FFFC"},
    {"os+", "lab:\tnop\n\tbra\tlab", "4E7160FC"},
    {"os+", "\tbra\tnext\nnext:\tnop", "600000024E71"},
    {"os+", "\tbra\tfwd\n\tnop\nfwd:\tnop", "60024E714E71"},
    {"", "\tbra.s\tfwd\n\tnop\nfwd:\tnop", "60024E714E71"},
    // op+: PC-relative where the mode allows it
    {"op+", "lab:\tnop\n\tlea\tlab,a0", "4E7141FAFFFC"},
    {"op+", "lab:\tnop\n\tmove.w\td0,lab", "4E7133C000000000"},
    {"op+", "\tmove.w\t$1234,d0", "303900001234"},
    {"op+", "\tlea\tdata,a0\n\tnop\ndata:\tdc.w\t7", "41FA00044E710007"},
    {"o+", "\tlea\tdata,a0\n\tadd.w\t#2,d0\n\tbra\tdata\ndata:\tdc.w\t7", "41FA00085440600000020007"},
    // oz+: zero displacements become indirect
    {"", "\tmove.w\t0(a0),d0", "30280000"},
    {"oz+", "\tmove.w\t0(a0),d0", "3010"},
    // quick forms
    {"oaq+", "\tadd.w\t#1,d0", "5240"},
    {"oaq+", "\tadd.w\t#9,d0", "06400009"},
    {"osq+", "\tsub.l\t#8,d1", "5181"},
    {"omq+", "\tmove.l\t#1,d0", "7001"},
    {"omq+", "\tmove.l\t#200,d0", "203C000000C8"},
    {"", "\tmove.l\t#1,d0", "203C00000001"},
    // ae+ puts word data and code on even addresses
    {"ae+", "\tdc.b\t1\n\tdc.w\t2", "01000002"},
    {"ae+", "\tdc.b\t1\nlab:\tnop\n\tdc.l\tlab", "01004E7100000002"},
};

TEST(EncodingTable, HandCheckedBytes) {
    for (const Case& c : kCases) EXPECT_EQ(HexOf(c.source, c.options), c.bytes) << c.source << "  [" << c.options << "]";
}

TEST(EncodingTable, OptionsCanBeSwitchedInSource) {
    EXPECT_EQ(HexOf("\topt\tow+\n\tmove.w\t$10,d0\n\topt\tow-\n\tmove.w\t$10,d0"), "30380010303900000010");
}

TEST(EncodingTable, BranchSizesSettleOverPasses) {
    // Forward branches that become short move the labels behind them; all must agree at the end.
    std::string src;
    for (int i = 0; i < 20; ++i) src += "\tbra\tl" + std::to_string(i) + "\n";
    for (int i = 0; i < 20; ++i) src += "l" + std::to_string(i) + ":\tnop\n";
    AssembleResult r = AssembleText(src, "os+");
    ASSERT_TRUE(r.ok) << Messages(r);
    ASSERT_EQ(r.image.size(), 80u);
    // first branch: to l0 at 40, from 2
    EXPECT_EQ(r.image[0], 0x60);
    EXPECT_EQ(r.image[1], 38);
    EXPECT_GT(r.passes, 2);
}

}  // namespace
