// Generated text of the video statements (tiles, sprites, colours, scrolling, VDP registers)
// and every message they report.
#include <gtest/gtest.h>

#include "compile_fixture.h"

namespace tarnwick::compile_test {
namespace {

using Lines = std::vector<std::string>;

// A constant operand and an INTEGER variable, as the expression compiler loads them.
std::string Constant(int value) { return "\tmove.l\t#" + std::to_string(value) + ",d0"; }

// An INTEGER variable load clears all of d0 before the word move, so the high word is zero
// whenever the value is later used as a long.
const Lines kLoadA = {"\tclr.l\td0", "\tmove.w\t(__INTEGER_a),d0"};
// Every argument except the last is pushed as a word onto the a5 stack; the last one stays in d0
// for the called routine.
const std::string kPush = "\tmove.w\td0,(a5)+";

// VDPRAMWRITE after its value: the address back from the stack, cut to 16 bits, as a VRAM write.
Lines VdpRamWriteTail() {
    // The value just compiled is parked in d1 and the address comes back off a7. Traced for 49152
    // ($C000): lsl.l #2 gives $00030000, lsr.w #2 leaves the low word 0, swap gives $00000003, and
    // the add makes $40000003 for the control port. The status register is saved and the mask
    // raised around the two port writes, then restored.
    return {"\tmove.l\td0,d1",        "\tmove.l\t(a7)+,d0",     "\tand.l\t#$0000FFFF,d0", "\tmove.w\tsr,-(a7)",
            "\tmove\t#$2700,sr",      "\tlsl.l\t#2,d0",         "\tlsr.w\t#2,d0",         "\tswap\td0",
            "\tadd.l\t#$40000000,d0", "\tmove.l\td0,($C00004)", "\tmove.w\td1,($C00000)", "\tmove.w\t(a7)+,sr"};
}

// The family model: each argument checked, compiled and pushed, the last left in d0.
TEST(VideoStatements, DrawTileIsTheCallFamilysModel) {
    // The LONG x& loads with a single move.l but is pushed with the same word push as the
    // INTEGERs. The final a is loaded and left in d0 without being pushed.
    ExpectCases({
        {"constants", {"\tDRAWTILE 5, 10, 20"}, {Constant(5), kPush, Constant(10), kPush, Constant(20), "\tjsr\tdrawtile"}},
        {"variables and a long",
         {"\tDRAWTILE a, x&, a"},
         Join({kLoadA, {kPush, "\tmove.l\t(__LONG_x),d0", kPush}, kLoadA, {"\tjsr\tdrawtile"}})},
    });
}

// Each row differs from DRAWTILE only in argument count and called routine. Five arguments give
// four pushes, one argument gives none, and FREEALLSPRITES, which has no arguments, is only the
// call.
TEST(VideoStatements, CallFamilyRows) {
    ExpectCases({
        {"DRAWTILESINC",
         {"\tDRAWTILESINC 256, 1, 2, 3, 4"},
         {Constant(256), kPush, Constant(1), kPush, Constant(2), kPush, Constant(3), kPush, Constant(4),
          "\tjsr\tcload_map"}},
        {"PROPSPRITE", {"\tPROPSPRITE 0, 256, 2"}, {Constant(0), kPush, Constant(256), kPush, Constant(2), "\tjsr\tpropsprite"}},
        {"MOVESPRITE",
         {"\tMOVESPRITE 1, 200, 150"},
         {Constant(1), kPush, Constant(200), kPush, Constant(150), "\tjsr\tmovesprite"}},
        {"SHIFTSPRITE", {"\tSHIFTSPRITE 1, 2, 3"}, {Constant(1), kPush, Constant(2), kPush, Constant(3), "\tjsr\tshiftsprite"}},
        {"FREESPRITE", {"\tFREESPRITE 3"}, {Constant(3), "\tjsr\tsprites_kill"}},
        {"HIDESPRITE", {"\tHIDESPRITE a"}, Join({kLoadA, {"\tjsr\thide_spritess"}})},
        {"FREEALLSPRITES", {"\tFREEALLSPRITES"}, {"\tjsr\tsprites_init"}},
        {"BRIGHTEN: every argument LONG-compiled",
         {"\tBRIGHTEN 0, 1, a, 2, 3"},
         Join({{Constant(0), kPush, Constant(1), kPush}, kLoadA,
               {kPush, Constant(2), kPush, Constant(3), "\tjsr\tbrightenpallette"}})},
        {"DARKEN",
         {"\tDARKEN 3, 15, 34, 1, 7"},
         {Constant(3), kPush, Constant(15), kPush, Constant(34), kPush, Constant(1), kPush, Constant(7),
          "\tjsr\tdarkenpallette"}},
    });
}

// The tile count is shifted left by 5 into a byte count, so 256 tiles become 8192 bytes in d1. The
// first argument waits on a7 and returns in d0, and a0 is loaded with __DATA_P followed by the
// label name.
TEST(VideoStatements, LoadTiles) {
    // When an offset is given, the byte count is pushed as well, since d0 is reused for the
    // offset. d1 is cleared before its word pop so the high word is zero. The offset, times 32, is
    // added to a0. A LONG offset skips the and.l mask because it is already 32 bits.
    ExpectCases({
        {"without an offset",
         {"\tLOADTILES tiles, 10, 256"},
         {Constant(10), "\tmove.w\td0,-(a7)", Constant(256), "\tlsl.w\t#5,d0", "\tmove.w\td0,d1",
          "\tmove.w\t(a7)+,d0", "\tmove.l\t#__DATA_Ptiles,a0", "\tjsr\tload_tiles"}},
        {"an empty offset is no offset",
         {"\tLOADTILES tiles, 10, 256,"},
         {Constant(10), "\tmove.w\td0,-(a7)", Constant(256), "\tlsl.w\t#5,d0", "\tmove.w\td0,d1",
          "\tmove.w\t(a7)+,d0", "\tmove.l\t#__DATA_Ptiles,a0", "\tjsr\tload_tiles"}},
        // The offset in tiles: an INTEGER is zero-extended and shifted as a long, so that 2048
        // tiles or more do not wrap round to the start of the data.
        {"an INTEGER offset",
         {"\tLOADTILES tiles, 4, 16, a"},
         Join({{Constant(4), "\tmove.w\td0,-(a7)", Constant(16), "\tlsl.w\t#5,d0", "\tmove.w\td0,-(a7)"}, kLoadA,
               {"\tand.l\t#$0000FFFF,d0", "\tlsl.l\t#5,d0", "\tmove.l\t#__DATA_Ptiles,a0", "\tadd.l\td0,a0",
                "\tclr.l\td1", "\tmove.w\t(a7)+,d1", "\tmove.w\t(a7)+,d0", "\tjsr\tload_tiles"}})},
        {"a LONG offset",
         {"\tLOADTILES tiles, 4, 16, n&"},
         {Constant(4), "\tmove.w\td0,-(a7)", Constant(16), "\tlsl.w\t#5,d0", "\tmove.w\td0,-(a7)",
          "\tmove.l\t(__LONG_n),d0", "\tlsl.l\t#5,d0", "\tmove.l\t#__DATA_Ptiles,a0", "\tadd.l\td0,a0", "\tclr.l\td1",
          "\tmove.w\t(a7)+,d1", "\tmove.w\t(a7)+,d0", "\tjsr\tload_tiles"}},
    });
}

// mapArguments is the prefix every map call shares: the map's data address is pushed as a long on
// the a5 stack, then five numbers follow, the last one left in d0.
TEST(VideoStatements, TileMapsAndTileCopies) {
    const Lines mapArguments = {"\tmove.l\t#__DATA_Pmap,(a5)+", Constant(0), kPush, Constant(0), kPush, Constant(0), kPush,
                                Constant(40), kPush, Constant(28)};
    // An optional offset is compiled with d0 saved on a7 and added straight into the pushed
    // address. After one long and four words, a5 sits 12 bytes past the address, hence -12(a5).
    // PALLETTES pushes one long and two words, hence -8(a5). FASTTILECOPY puts its two labels in
    // a0 and a1 and pushes nothing.
    ExpectCases({
        {"DRAWTILES", {"\tDRAWTILES map, 0, 0, 0, 40, 28"}, Join({mapArguments, {"\tjsr\tload_map"}})},
        {"DRAWTILES with a map offset",
         {"\tDRAWTILES map, 0, 0, 0, 40, 28, 80"},
         Join({mapArguments,
               {"\tmove.l\td0,-(a7)", Constant(80), "\tadd.l\td0,-12(a5)", "\tmove.l\t(a7)+,d0", "\tjsr\tload_map"}})},
        {"DRAWTILESOVR", {"\tDRAWTILESOVR map, 0, 0, 0, 40, 28"}, Join({mapArguments, {"\tjsr\taload_map"}})},
        {"PALLETTES",
         {"\tPALLETTES pal, 0, 0, 16"},
         {"\tmove.l\t#__DATA_Ppal,(a5)+", Constant(0), kPush, Constant(0), kPush, Constant(16), "\tjsr\tload_colors2"}},
        {"PALLETTES with an offset",
         {"\tPALLETTES pal, 0, 0, 16, 32"},
         {"\tmove.l\t#__DATA_Ppal,(a5)+", Constant(0), kPush, Constant(0), kPush, Constant(16), "\tmove.l\td0,-(a7)",
          Constant(32), "\tadd.l\td0,-8(a5)", "\tmove.l\t(a7)+,d0", "\tjsr\tload_colors2"}},
        {"FASTTILECOPY",
         {"\tFASTTILECOPY from, into, 4"},
         {"\tmove.l\t#__DATA_Pfrom,a0", "\tmove.l\t#__DATA_Pinto,a1", Constant(4), "\tjsr\tfast_tile_cpy"}},
    });
}

// When LabelsPrechecked is set, a label compiles only if the label table holds it. Here known is
// registered, so using it as both source and destination generates the normal code.
TEST(VideoStatements, KnownLabelsPassTheLabelCheck) {
    ExpectCases({{"checked labels",
                  {"\tFASTTILECOPY known, known, 1"},
                  {"\tmove.l\t#__DATA_Pknown,a0", "\tmove.l\t#__DATA_Pknown,a1", Constant(1), "\tjsr\tfast_tile_cpy"}}},
                [](CompileState& state) {
                    state.LabelsPrechecked = true;
                    state.symbols.LabelTable.Add("known");
                });
}

// PALLETTE 3822, 1, 15 puts the colour word in d7. Palette 1 rotated right 3 bits within the byte
// gives $20, colour 15 doubled gives 30, so d6 holds 62; swap and the add turn it into $C03E0000.
// BGCOLOR 2, 5 computes 2 shifted left 4 plus 5, which is $25, and the register word $8725.
TEST(VideoStatements, ColoursAndRegisters) {
    // TVSET keeps the stored register byte except bit 3, which takes bit 0 of the argument (1
    // becomes 8), then writes it back to VDP_MODE2 before sending it. &hC000 compiles as -16384,
    // and the tail's and.l brings it back to $C000. WINDOWPROP RIGHT with 10 halves it to 5; 5
    // less 21 is -16, and not gives 15, so $918F. DOWN with 4: 4 less 29 is -25, and not gives 24,
    // so $9298. LEFT and UP skip the subtract and the not.
    ExpectCases({
        // Interrupts are masked from the CRAM command to the colour word (and the caller's mask
        // put back), so that no VBLANK routine moves the VDP address in between.
        {"PALLETTE",
         {"\tPALLETTE 3822, 1, 15"},
         {Constant(3822), "\tmove.w\td0,d7", Constant(1), "\tror.b\t#3,d0", "\tmove.l\td0,d6", Constant(15),
          "\tlsl.w\t#1,d0", "\tadd.w\td0,d6", "\tswap\td6", "\tadd.l\t#$C0000000,d6", "\tmove.w\tsr,-(a7)",
          "\tmove.w\t#$2700,sr", "\tmove.l\td6,($C00004)", "\tnop", "\tmove.w\td7,($C00000)", "\tmove.w\t(a7)+,sr"}},
        {"BGCOLOR",
         {"\tBGCOLOR 2, 5"},
         {Constant(2), "\tclr.w\td1", "\tmove.b\td0,d1", "\tlsl.w\t#4,d1", Constant(5), "\tadd.b\td0,d1",
          "\tadd.w\t#$8700,d1", "\tmove.w\td1,($C00004)"}},
        // d1 is cleared before the register copy is loaded: a stale high byte would otherwise
        // turn the register-1 write into a write of another register.
        {"TVSET",
         {"\tTVSET 1"},
         {Constant(1), "\tmove.w\tsr,-(a7)", "\tmove\t#$2700,sr", "\tclr.w\td1", "\tmove.b\t(VDP_MODE2),d1",
          "\tand.b\t#$F7,d1", "\tand.b\t#$01,d0", "\tlsl.b\t#3,d0", "\tadd.b\td0,d1", "\tadd.w\t#$8100,d1",
          "\tmove.b\td1,(VDP_MODE2)", "\tmove.w\td1,($C00004)", "\tmove.w\t(a7)+,sr"}},
        // The value is compiled before the VDP address is set; the address keeps its low 16 bits.
        {"VDPRAMWRITE",
         {"\tVDPRAMWRITE 49152, a"},
         Join({{Constant(49152), "\tmove.l\td0,-(a7)"}, kLoadA, VdpRamWriteTail()})},
        {"VDPRAMWRITE at a hexadecimal address, which reads as negative",
         {"\tVDPRAMWRITE &hC000, 65"},
         Join({{Constant(-16384), "\tmove.l\td0,-(a7)", Constant(65)}, VdpRamWriteTail()})},
        {"SETGFXPLANE in any letter case",
         {"\tSETGFXPLANE scroll_b", "\tSETGFXPLANE Window", "\tSETGFXPLANE SCROLL_A"},
         {"\tmove.l\t#$60000003,(GFX_PLANE)", "\tmove.l\t#$70000002,(GFX_PLANE)", "\tmove.l\t#$40000003,(GFX_PLANE)"}},
        {"WINDOWPROP RIGHT, DOWN",
         {"\tWINDOWPROP RIGHT, DOWN, 10, 4"},
         {Constant(10), "\tlsr.w\t#1,d0", "\tand.w\t#$1F,d0", "\tsub.w\t#21,d0", "\tnot.w\td0", "\tadd.w\t#$9180,d0",
          "\tmove.w\td0,($C00004)", Constant(4), "\tand.w\t#$1F,d0", "\tsub.w\t#29,d0", "\tnot.w\td0",
          "\tadd.w\t#$9280,d0", "\tmove.w\td0,($C00004)"}},
        {"WINDOWPROP left, up: the side words in any letter case",
         {"\tWINDOWPROP left, up, 8, 3: CLS"},
         {Constant(8), "\tlsr.w\t#1,d0", "\tand.w\t#$1F,d0", "\tadd.w\t#$9100,d0", "\tmove.w\td0,($C00004)", Constant(3),
          "\tand.w\t#$1F,d0", "\tadd.w\t#$9200,d0", "\tmove.w\td0,($C00004)", "\tjsr\tscreen_cls"}},
    });
}

TEST(VideoStatements, Scrolling) {
    const Lines lineThree = {"\tmove.w\td0,-(a7)", Constant(3), "\tlsl.l\t#2,d0", "\tmove.l\td0,d2", "\tclr.l\td0",
                             "\tmove.w\t(a7)+,d0"};
    // With no amount, SCROLL moves by 1 and SCROLL2 sets 0; with no line, d2 is cleared. An empty
    // amount before a line also gets 1. SCROLL2 DOWN calls the same routine as UP, and SCROLL2
    // LEFT the same as RIGHT. SETSCROLLMODE starts from $8B00 plus the stored byte and sets or
    // clears bits 1, 0 and 2. SETSCROLLPLANE stores 2 for SCROLL_B and 0 for SCROLL_A.
    ExpectCases({
        {"SCROLL LEFT by 1", {"\tSCROLL LEFT"}, {"\tmoveq\t#1,d0", "\tclr.l\td2", "\tjsr\thscroll_left"}},
        {"SCROLL2 LEFT to 0", {"\tSCROLL2 LEFT"}, {"\tclr.l\td0", "\tclr.l\td2", "\tjsr\thscroll_right_abs"}},
        {"SCROLL right by an amount", {"\tSCROLL right, 4"}, {Constant(4), "\tclr.l\td2", "\tjsr\thscroll_right"}},
        {"SCROLL UP on a line", {"\tSCROLL UP, 2, 3"}, Join({{Constant(2)}, lineThree, {"\tjsr\tvscroll_up"}})},
        {"SCROLL DOWN with an empty amount", {"\tSCROLL DOWN, , 3"},
         Join({{"\tmoveq\t#1,d0"}, lineThree, {"\tjsr\tvscroll_down"}})},
        {"SCROLL2 UP and DOWN both set the vertical value",
         {"\tSCROLL2 UP, 7", "\tSCROLL2 DOWN, 8"},
         {Constant(7), "\tclr.l\td2", "\tjsr\tvscroll_up_abs", Constant(8), "\tclr.l\td2", "\tjsr\tvscroll_up_abs"}},
        {"SCROLL2 RIGHT on a line", {"\tSCROLL2 RIGHT, 2, 3"}, Join({{Constant(2)}, lineThree, {"\tjsr\thscroll_right_abs"}})},
        {"SETSCROLLMODE HSCROLL_LINE, VSCROLL_2CELL",
         {"\tSETSCROLLMODE HSCROLL_LINE, VSCROLL_2CELL"},
         {"\tmove.w\t#$8B00,d0", "\tadd.b\t(VDP_MODE3),d0", "\tbset.l\t#1,d0", "\tbset.l\t#0,d0", "\tbset.l\t#2,d0",
          "\tmove.b\td0,(VDP_MODE3)", "\tmove.w\td0,($C00004)"}},
        {"SETSCROLLMODE HSCROLL_OVERALL, VSCROLL_OVERALL",
         {"\tSETSCROLLMODE HSCROLL_OVERALL, VSCROLL_OVERALL"},
         {"\tmove.w\t#$8B00,d0", "\tadd.b\t(VDP_MODE3),d0", "\tbclr.l\t#1,d0", "\tbclr.l\t#0,d0", "\tbclr.l\t#2,d0",
          "\tmove.b\td0,(VDP_MODE3)", "\tmove.w\td0,($C00004)"}},
        {"SETSCROLLPLANE", {"\tSETSCROLLPLANE SCROLL_B", "\tSETSCROLLPLANE SCROLL_A"},
         {"\tmove.w\t#2,(SCROLL_PLANE)", "\tclr.w\t(SCROLL_PLANE)"}},
    });
}

// The per-cell horizontal mode scales a horizontal line argument by 32 bytes a cell row; the
// vertical directions keep 4 bytes a column pair. The mode holds in source order until the next
// SETSCROLLMODE.
TEST(VideoStatements, PerCellModeScalesHorizontalLines) {
    // HSCROLL_CELL sets bit 1 only, HSCROLL_LINE sets bits 1 and 0, and VSCROLL_OVERALL clears bit
    // 2 in both.
    const Lines cellMode = {"\tmove.w\t#$8B00,d0", "\tadd.b\t(VDP_MODE3),d0", "\tbset.l\t#1,d0", "\tbclr.l\t#0,d0",
                            "\tbclr.l\t#2,d0", "\tmove.b\td0,(VDP_MODE3)", "\tmove.w\td0,($C00004)"};
    const Lines lineMode = {"\tmove.w\t#$8B00,d0", "\tadd.b\t(VDP_MODE3),d0", "\tbset.l\t#1,d0", "\tbset.l\t#0,d0",
                            "\tbclr.l\t#2,d0", "\tmove.b\td0,(VDP_MODE3)", "\tmove.w\td0,($C00004)"};
    auto scroll = [](const char* shift, const char* call) {
        return Lines{Constant(2), "\tmove.w\td0,-(a7)", Constant(3), shift, "\tmove.l\td0,d2", "\tclr.l\td0",
                     "\tmove.w\t(a7)+,d0", call};
    };
    // SCROLL2 LEFT shows that the cell scaling also applies to the absolute horizontal form. The
    // last SCROLL RIGHT, after line mode is set, goes back to the shift by 2.
    ExpectCases({{"cell mode, then line mode",
                  {"\tSETSCROLLMODE HSCROLL_CELL, VSCROLL_OVERALL", "\tSCROLL RIGHT, 2, 3", "\tSCROLL UP, 2, 3",
                   "\tSCROLL2 LEFT, 2, 3", "\tSETSCROLLMODE HSCROLL_LINE, VSCROLL_OVERALL", "\tSCROLL RIGHT, 2, 3"},
                  Join({cellMode, scroll("\tlsl.l\t#5,d0", "\tjsr\thscroll_right"),
                        scroll("\tlsl.l\t#2,d0", "\tjsr\tvscroll_up"), scroll("\tlsl.l\t#5,d0", "\tjsr\thscroll_right_abs"),
                        lineMode, scroll("\tlsl.l\t#2,d0", "\tjsr\thscroll_right")})}});
}

// A source program and the exact first error it must report. Capitalisation differs from statement
// to statement, and the comparison is exact.
struct ErrorCase {
    Lines source;
    std::string message;
};

// CompileLines gives every case a fresh compile state and the same optional setup. SCOPED_TRACE
// tags a failure with the case's last source line.
void ExpectErrors(const std::vector<ErrorCase>& cases, const std::function<void(CompileState&)>& setup = {}) {
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.source.back());
        EXPECT_EQ(CompileLines(c.source, setup).error, c.message);
    }
}

// A statement cut short, at the end of the line or by a colon before the next statement, reports
// Missing Expression. LOADTILES calls an empty 2nd or 3rd argument not optional. An empty label
// gets each statement's own wording. SETSCROLLMODE and SETSCROLLPLANE reject lower-case words,
// while SETGFXPLANE and WINDOWPROP accept them.
TEST(VideoStatements, ReportTheirMessages) {
    ExpectErrors({
        {{"\tDRAWTILE 5, 10"}, "Missing Expression"},
        {{"\tDRAWTILE 5, 10: CLS"}, "Missing Expression"},
        {{"\tDRAWTILE \"a\", 1, 2"}, "1st argument has to be an integer or long"},
        {{"\tDRAWTILE 1, \"a\", 2"}, "2nd argument has to be an integer or long"},
        {{"\tDRAWTILE 1, 2, a$"}, "3rd argument has to be an integer or long"},
        {{"\tDRAWTILESINC 1, 2, 3, \"a\", 5"}, "4th argument has to be an integer or long"},
        {{"\tDRAWTILESINC 1, 2, 3, 4, \"a\""}, "5th argument has to be an integer or long"},
        {{"\tDRAWTILESINC 1, 2, 3, 4"}, "Missing Expression"},
        {{"\tPROPSPRITE \"a\", 1, 2"}, "1st Argument Has to be an integer or long"},
        {{"\tPROPSPRITE 0, \"a\", 2"}, "2nd Argument Has to be an integer or long"},
        {{"\tMOVESPRITE 0, 1, \"a\""}, "3rd Argument Has to be an integer or long"},
        {{"\tSHIFTSPRITE 0, 1"}, "Missing Expression"},
        {{"\tFREESPRITE \"a\""}, "Argument Has to be an integer or long"},
        {{"\tHIDESPRITE"}, "Missing Expression"},
        {{"\tPALLETTE \"a\", 1, 2"}, "1st Argument Has to be an integer or long"},
        {{"\tPALLETTE 1, 2, \"a\""}, "3rd Argument Has to be an integer or long"},
        {{"\tPALLETTE 1, 2"}, "Missing Expression"},
        {{"\tLOADTILES tiles, , 256"}, "2nd argument is not optional"},
        {{"\tLOADTILES tiles, 10, "}, "3rd argument is not optional"},
        {{"\tLOADTILES tiles"}, "Missing Expression"},
        {{"\tLOADTILES tiles, 10"}, "Missing Expression"},
        {{"\tLOADTILES tiles, \"a\", 1"}, "2nd argument has to be an integer or long"},
        {{"\tLOADTILES tiles, 1, \"a\""}, "3rd argument has to be an integer or long"},
        {{"\tLOADTILES tiles, 1, 2, \"a\""}, "4th argument has to be an integer or long"},
        {{"\tLOADTILES , 1, 2"}, "Label does not exist!"},
        {{"\tDRAWTILES map, \"a\", 0, 0, 1, 1"}, "2nd argument has to be an integer or long"},
        {{"\tDRAWTILES map, 0, \"a\", 0, 1, 1"}, "3rd argument has to be an integer or long"},
        {{"\tDRAWTILESOVR map, 0, 0, \"a\", 1, 1"}, "4th argument has to be an integer or long"},
        {{"\tDRAWTILES map, 0, 0, 0, \"a\", 1"}, "5th argument has to be an integer or long"},
        {{"\tDRAWTILESOVR map, 0, 0, 0, 1, \"a\""}, "6th argument has to be an integer or long"},
        {{"\tDRAWTILES map, 0, 0, 0, 1"}, "Missing Expression"},
        {{"\tDRAWTILES , 0, 0, 0, 1, 1"}, "Cannot find label!"},
        {{"\tPALLETTES , 0, 0, 1"}, "Data label not found"},
        {{"\tFASTTILECOPY , b, 1"}, "Label Does Not Exist"},
        {{"\tSCROLL SIDEWAYS"}, "1st argument must be UP/DOWN/LEFT/RIGHT"},
        {{"\tSCROLL2 SIDEWAYS, 4, 2"}, "1st argument must be UP/DOWN/LEFT/RIGHT"},
        {{"\tSCROLL SIDEWAYS, \"a\""}, "Second argument quantity has to be an integer or long"},
        {{"\tSCROLL2 UP, 1, \"a\""}, "Third argument quantity has to be an integer or long"},
        {{"\tSETSCROLLMODE hscroll_line, VSCROLL_2CELL"},
         "First argument in SetScrollMode has to be HSCROLL_OVERALL, HSCROLL_CELL, or HSCROLL_LINE"},
        {{"\tSETSCROLLMODE HSCROLL_LINE, VSCROLL_CELL"},
         "Second argument in SetScrollMode has to be VSCROLL_OVERALL, or VSCROLL_2CELL"},
        {{"\tSETSCROLLMODE HSCROLL_LINE"}, "Second argument in SetScrollMode has to be VSCROLL_OVERALL, or VSCROLL_2CELL"},
        {{"\tSETSCROLLPLANE scroll_b"}, "First argument in SetScrollPlane has to be SCROLL_A or SCROLL_B"},
        {{"\tSETGFXPLANE SCROLL_C"}, "Argument has to be SCROLL_A, SCROLL_B, or WINDOW"},
        {{"\tSETGFXPLANE"}, "Argument has to be SCROLL_A, SCROLL_B, or WINDOW"},
        {{"\tWINDOWPROP MIDDLE, UP, 1, 2"}, "1st argument has to be LEFT or RIGHT"},
        {{"\tWINDOWPROP LEFT, SIDEWAYS, 1, 2"}, "2nd argument has to be UP or DOWN"},
    });
}

// With label checking, each label statement reports an unknown label in its own words.
TEST(VideoStatements, EachLabelStatementReportsAnUnknownLabelInItsOwnWords) {
    // Turns label checking on with only known in the table, so nowhere fails in either
    // FASTTILECOPY position.
    auto checked = [](CompileState& state) {
        state.LabelsPrechecked = true;
        state.symbols.LabelTable.Add("known");
    };
    ExpectErrors({
                     {{"\tLOADTILES nowhere, 1, 2"}, "Label does not exist!"},
                     {{"\tDRAWTILES nowhere, 0, 0, 0, 1, 1"}, "Cannot find label!"},
                     {{"\tDRAWTILESOVR nowhere, 0, 0, 0, 1, 1"}, "Cannot find label!"},
                     {{"\tPALLETTES nowhere, 0, 0, 1"}, "Data label not found"},
                     {{"\tFASTTILECOPY nowhere, known, 1"}, "Label Does Not Exist"},
                     {{"\tFASTTILECOPY known, nowhere, 1"}, "Label Does Not Exist"},
                 },
                 checked);
    // Without label checking the label is left for the assembler.
    EXPECT_EQ(CompileLines({"\tLOADTILES nowhere, 1, 2"}).error, "");
}

// The first error ends the statement: nothing of the call is emitted after it.
TEST(VideoStatements, StopAtTheFirstError) {
    // MOVESPRITE fails on its 2nd argument. The loop looks only for the routine call, so code
    // already emitted for the 1st argument may still be present.
    const auto out = CompileLines({"\tMOVESPRITE 0, \"a\", 2"});
    EXPECT_EQ(out.error, "2nd Argument Has to be an integer or long");
    for (const std::string& line : out.code) EXPECT_NE(line, "\tjsr\tmovesprite");
}

}  // namespace
}  // namespace tarnwick::compile_test
