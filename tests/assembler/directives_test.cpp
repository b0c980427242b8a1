// Directives, expressions, symbols, macros and conditional assembly: source in, bytes out.
#include "assembler_test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace asmtest;

// bytes is the expected image as uppercase hex, two digits per byte, compared with HexOf's output.
struct Case {
    const char* source;
    const char* bytes;
};

// EXPECT rather than ASSERT lets one bad row report its source and the loop still checks the rest.
void CheckAll(const Case* begin, const Case* end) {
    for (const Case* c = begin; c != end; ++c) EXPECT_EQ(HexOf(c->source), c->bytes) << c->source;
}

// Expression precedence, highest first: ( ); unary; << >>; & ^ ! |; * / %; + -; comparisons.
const Case kExpressions[] = {
    {"\tdc.w\t1+2*3", "0007"},
    {"\tdc.w\t(1+2)*3", "0009"},
    {"\tdc.w\t1<<2+1", "0005"},
    {"\tdc.w\t2*3&1", "0002"},
    {"\tdc.w\t6/2!1", "0002"},
    {"\tdc.w\t4|1*2", "000A"},
    {"\tdc.w\t$10>>2", "0004"},
    {"\tdc.w\t10%3", "0001"},
    {"\tdc.w\t-1", "FFFF"},
    {"\tdc.l\t~0", "FFFFFFFF"},
    {"\tdc.w\t-2*-3", "0006"},
    {"\tdc.w\t%101", "0005"},
    {"\tdc.w\t'A'", "0041"},
    {"\tdc.l\t\"ABCD\"", "41424344"},
    {"\tdc.w\t1+2=3", "FFFF"},
    {"\tdc.w\t5<>5", "0000"},
    {"\tdc.w\t3<4,3>4,3<=3,4>=5", "FFFF0000FFFF0000"},
    {"\tdc.w\t7^2", "0005"},
    {"\tdc.w\t12&10", "0008"},
    {"\tdc.w\tstrlen(\"abc\")", "0003"},
    {"\torg\t$10\n\tdc.w\t*", "0010"},
    {"\torg\t$10\n\tdc.w\t*+2,*", "00120010"},
};

// The rows pin the precedence order. "1<<2+1" is (1<<2)+1 = 5. "6/2!1" is 6/(2|1) = 2, showing !
// as an or that binds tighter than /. "4|1*2" is (4|1)*2 = 10. A true comparison yields all ones,
// so "1+2=3" gives FFFF.
TEST(Expressions, PrecedenceAndConstants) { CheckAll(std::begin(kExpressions), std::end(kExpressions)); }

// Some rows need tracing. In the rs row, a = 0, b = 2 after one word, and c = 2+8 = 10 after two
// longs, so __rs = 11. "cnop 1,4" after one byte adds nothing because the offset is already 1 mod
// 4. In the obj row, ram takes $FF0000 while its bytes still go at $100, so rom follows at $104.
// Count and count stay distinct unless opt c- is on.
const Case kData[] = {
    {"\tdc.b\t1,2\n\tdc\t3\n\tdc.l\t4", "0102000300000004"},
    {"\tdc.b\t'it''s',0", "6974277300"},
    {"\tdc.b\t\"AB\",'C'+1", "414244"},
    {"\tdcb.b\t2,$AA\n\tdcb.w\t2,1", "AAAA00010001"},
    {"\tds.b\t2\n\tds.w\t1\n\tdc.b\t9", "0000000009"},
    {"\tdc.b\t1\n\teven\n\tdc.b\t2\n\teven\n\tdc.b\t3", "0100020003"},
    {"\tdc.b\t1\n\tcnop\t0,4\n\tdc.b\t2", "0100000002"},
    {"\tdc.b\t1\n\tcnop\t1,4\n\tdc.b\t2", "0102"},
    {"\torg\t$100\n\tdc.b\t1\n\torg\t$104\n\tdc.b\t2", "0100000002"},
    {"\torg\t$104\n\tdc.b\t2\n\torg\t$100\n\tdc.b\t1", "0100000002"},
    {"\tDC.W\t1\n\tEVEN\n\tEND\n\tdc.w\t2", "0001"},
    {"x\tequ\t5\ny\t=\tx*2\nz\tset\ty+1\n\tdc.b\tx,y,z", "050A0B"},
    {"v\tset\t1\n\tdc.b\tv\nv\tset\tv+1\n\tdc.b\tv", "0102"},
    {"\tdc.w\tlater\nlater\tequ\t$1234", "1234"},
    {"\trsreset\na\trs.w\t1\nb\trs.l\t2\nc\trs.b\t1\n\tdc.w\ta,b,c,__rs", "00000002000A000B"},
    {"\trsset\t$10\na\trs.b\t2\nb\trs.w\t1\n\tdc.b\ta,b", "1012"},
    {"cnt\tequr\td3\n\tmove.w\tcnt,d0", "3003"},
    {"saved\treg\td0-d1/a6\n\tmovem.l\tsaved,-(sp)\n\tmovem.l\t(sp)+,saved", "48E7C0024CDF4003"},
    {"Count\tequ\t1\ncount\tequ\t2\n\tdc.b\tCount,count", "0102"},
    {"\topt\tc-\nFoo\tequ\t1\n\tdc.b\tfoo", "01"},
    {"\topt\tws+\n\tdc.w\t1 + 2", "0003"},
    {"* a comment line\n; another\n\tnop ; trailing\n\tnop\tcomment after a blank\n\t* indented", "4E714E71"},
    {"start:\n.loop\tbra.s\t.loop\nnext\n.loop\tbra.s\t.loop\n@x\tbra.s\t@x", "60FE60FE60FE"},
    {"\tinclude\t\"inc.s\"\n\tdc.b\t2", "0702"},
    {"\tincbin\tdata.bin,2,3", "434445"},
    {"\tincbin\t\"data.bin\",5", "4647"},
    {"\tnop\nhere\tequ\t*\n\tdc.w\there", "4E710002"},
    {"\tdc.b\t1\n\talign\t4\n\tdc.b\t2", "0100000002"},
    {"\t.dc.b\t1\n\t.even\n\t.dc.w\t2", "01000002"},
    {"\torg\t$100\n\tobj\t$FF0000\nram:\tdc.l\tram\n\tobjend\nrom:\tdc.l\trom", "00FF000000000104"},
};

// Every row can use inc.s (one dc.b 7) and data.bin ("ABCDEFG"). "incbin data.bin,2,3" takes three
// bytes from offset 2, "CDE", and an offset of 5 alone takes the rest, "FG". A failed run compares
// as "ERROR: " plus its messages, so the mismatch shows why it failed.
TEST(Directives, DataSymbolsAndLayout) {
    for (const Case& c : kData) {
        AssembleResult r = AssembleText(c.source, "", {{"inc.s", "\tdc.b\t7\n"}, {"data.bin", "ABCDEFG"}});
        EXPECT_EQ(r.ok ? Hex(r.image) : "ERROR: " + Messages(r), c.bytes) << c.source;
    }
}

TEST(Directives, PaddingToAFixedSizeUsesLaterLabels) {
    // the boot-disc tail: pad the program to a fixed size measured between two labels
    AssembleResult r = AssembleText("start:\tbra\tlast\n\tdc.b\t1,2,3\nlast:\n\tds.b\t16-(last-start)\n\tdc.b\t9\n");
    // The unsized bra is the 4-byte word form, and with 3 data bytes last = 7. The padding is 16-7
    // = 9 bytes, so dc.b 9 lands at index 16 and the image is 17 bytes long. The ds.b count
    // depends on a label defined only further down.
    ASSERT_TRUE(r.ok) << Messages(r);
    ASSERT_EQ(r.image.size(), 17u);
    EXPECT_EQ(r.image[16], 9);
}

TEST(Directives, AnyLineEndingEndsALine) {
    // CRLF, lone CR, LF and the end of the text without any line end each close a line.
    EXPECT_EQ(HexOf("\tdc.b\t1\r\n\tdc.b\t2\r\tdc.b\t3\n\tdc.b\t4"), "01020304");
}

TEST(Directives, ImageStartsAtLowestOrigin) {
    // The origin is the lowest org ($100), not the first one. The image spans $100 to $200, which
    // is 0x101 bytes, and an address maps to index address - origin.
    AssembleResult r = AssembleText("\torg\t$200\n\tdc.b\t2\n\torg\t$100\n\tdc.b\t1\n");
    ASSERT_TRUE(r.ok) << Messages(r);
    EXPECT_EQ(r.origin, 0x100);
    ASSERT_EQ(r.image.size(), 0x101u);
    EXPECT_EQ(r.image[0], 1);
    EXPECT_EQ(r.image[0x100], 2);
}

TEST(Directives, SymbolsAreReturned) {
    AssembleResult r = AssembleText("\torg\t$400\nstart:\tnop\nlimit\tequ\t99\n");
    ASSERT_TRUE(r.ok);
    bool start = false, limit = false;
    // Each flag is set only when the name and value match. A later symbol of the same name would
    // overwrite its flag.
    for (const auto& s : r.symbols) {
        if (s.name == "start") start = s.value == 0x400;
        if (s.name == "limit") limit = s.value == 99;
    }
    EXPECT_TRUE(start && limit);
}

// Some rows need tracing. \0 takes the size written on the call, giving 2200 for .l and 3200 for
// .w. narg counts the arguments, 3 and then 0. \@ gives each call its own label. "rept 0" emits
// nothing. The last row shows endm and endr written in the label column still closing their
// blocks.
const Case kMacros[] = {
    {"m\tmacro\n\tdc.b\t\\1,\\2\n\tendm\n\tm\t5,6", "0506"},
    {"mv\tmacro\n\tmove.\\0\td0,d1\n\tendm\n\tmv.l\n\tmv.w", "22003200"},
    {"n\tmacro\n\tdc.b\tnarg\n\tendm\n\tn\t1,2,3\n\tn", "0300"},
    {"s\tmacro\n\tdc.b\t\\1\n\tshift\n\tdc.b\t\\1\n\tendm\n\ts\t1,2", "0102"},
    {"e\tmacro\n\tdc.b\t1\n\tif\tnarg=0\n\tmexit\n\tendif\n\tdc.b\t2\n\tendm\n\te\n\te\tx", "010102"},
    {"u\tmacro\n\\@\tbra.s\t\\@\n\tendm\n\tu\n\tu", "60FE60FE"},
    {"p\tmacro\tfirst,second\n\tdc.b\t\\second,\\first\n\tendm\n\tp\t1,2", "0201"},
    {"\trept\t3\n\tdc.b\t1\n\tendr", "010101"},
    {"i\tset\t0\n\trept\t4\n\tdc.b\ti\ni\tset\ti+1\n\tendr", "00010203"},
    {"\trept\t2\n\trept\t2\n\tdc.b\t7\n\tendr\n\tendr", "07070707"},
    {"\trept\t0\n\tdc.b\t1\n\tendr\n\tdc.b\t2", "02"},
    {"c1\tmacro\n\tdc.b\t\\1\nendm\n\tc1\t4\n\trept\t2\n\tdc.b\t5\nendr", "040505"},
};

TEST(Macros, ArgumentsSizeNargShiftMexitUnique) { CheckAll(std::begin(kMacros), std::end(kMacros)); }

// A false if skips even a line that is not an instruction. ref(used) is true because used is
// referenced on the first line.
const Case kConditionals[] = {
    {"\tif\t1\n\tdc.b\t1\n\telse\n\tdc.b\t2\n\tendif", "01"},
    {"\tif\t0\n\tdc.b\t1\n\telse\n\tdc.b\t2\n\tendc", "02"},
    {"x\tequ\t2\n\tif\tx=1\n\tdc.b\t1\n\telseif\tx=2\n\tdc.b\t2\n\telse\n\tdc.b\t3\n\tendif", "02"},
    {"\tif\tdef(nothing)\n\tdc.b\t1\n\telse\n\tdc.b\t2\n\tendif", "02"},
    {"thing\tequ\t1\n\tif\tdef(thing)\n\tdc.b\t1\n\tendif", "01"},
    {"\tif\t0\n\tif\t1\n\tdc.b\t1\n\telse\n\tdc.b\t2\n\tendif\n\telse\n\tdc.b\t3\n\tendif", "03"},
    {"\tdc.w\tused\nused\tequ\t1\n\tif\tref(used)\n\tdc.b\t9\n\tendif", "000109"},
    {"\tif\tstrlen(\"ab\")=2\n\tdc.b\t1\n\tendif", "01"},
    {"\tif\t0\n\tthis is not an instruction\n\tendif\n\tdc.b\t1", "01"},
};

TEST(Conditionals, IfElseifElseEndif) { CheckAll(std::begin(kConditionals), std::end(kConditionals)); }

TEST(Conditionals, CommandLineDefinesAreVisible) {
    // The main file is looked up by sourcePath in the sources map. The defines exist before the
    // source is read, so def(SegaCart) is true and Level is 7, giving 01 then 07.
    AssembleOptions o;
    o.sourcePath = "t.s";
    o.sources["t.s"] = "\tif\tdef(SegaCart)\n\tdc.b\t1\n\telse\n\tdc.b\t2\n\tendif\n\tdc.b\tLevel\n";
    o.defines = {{"SegaCart", 1}, {"Level", 7}};
    AssembleResult r = tarnwick::assembler::Assemble(o);
    ASSERT_TRUE(r.ok) << Messages(r);
    EXPECT_EQ(Hex(r.image), "0107");
}

TEST(Directives, InformAndUnknownOptionWarnWithoutFailing) {
    // inform with level 0 formats "%d" with 6*7 = 42 and reports it as a warning. The unknown opt
    // is also only a warning, so ok stays true with 2 warnings.
    AssembleResult r = AssembleText("\tinform\t0,\"value %d\",6*7\n\topt\tzz+\n\tnop\n");
    ASSERT_TRUE(r.ok) << Messages(r);
    EXPECT_EQ(r.warnings, 2);
    EXPECT_EQ(Messages(r),
              "test.s(1) : Warning : value 42\n\tinform\t0,\"value %d\",6*7\n"
              "test.s(2) : Warning : Unknown option 'zz+' ignored\n\topt\tzz+\n");
}

}  // namespace
