// Branches without a written size that cannot reach 32 KB become jumps; branches that reach, and
// branches whose size is written, keep their encoding and their errors.
#include "assembler_test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace asmtest;

struct Case {
    const char* name;
    std::string source;
    std::string head;  // the first bytes of the image, in hex
    std::string tail;  // the last bytes of the image, in hex ("" when not checked)
};

const std::string kGap40K = "\tds.b\t40000\n";

const Case kCases[] = {
    // forward, out of range: Bcc -> inverted Bcc.s over jmp (abs.l); bra -> jmp; bsr -> jsr
    {"bne_forward", "\tbne\tfar\n" + kGap40K + "far:\tnop\n", "67064EF900009C48", "4E71"},
    {"beq_forward", "\tbeq\tfar\n" + kGap40K + "far:\tnop\n", "66064EF900009C48", "4E71"},
    {"bhi_forward", "\tbhi\tfar\n" + kGap40K + "far:\tnop\n", "63064EF900009C48", "4E71"},
    {"bcs_forward", "\tbcs\tfar\n" + kGap40K + "far:\tnop\n", "64064EF900009C48", "4E71"},
    {"bra_forward", "\tbra\tfar\n" + kGap40K + "far:\tnop\n", "4EF900009C46", "4E71"},
    {"bsr_forward", "\tbsr\tfar\n" + kGap40K + "far:\trts\n", "4EB900009C46", "4E75"},
    // backward, out of range
    {"bne_backward", "back:\tnop\n" + kGap40K + "\tbne\tback\n", "4E71", "67064EF900000000"},
    {"bra_backward", "back:\tnop\n" + kGap40K + "\tbra\tback\n", "4E71", "4EF900000000"},
    // in range: unchanged word branches, at the very edge too
    {"bne_in_range", "\tbne\tfar\n\tds.b\t30000\nfar:\tnop\n", "66007532", "4E71"},
    {"bne_at_the_edge", "\tbne\tfar\n\tds.b\t32764\nfar:\tnop\n", "66007FFE", "4E71"},
    {"bra_back_at_the_edge", "back:\tds.b\t32766\n\tbra\tback\n", "", "60008000"},
    // a relaxed branch moves the labels after it; the branch after it is judged again
    {"relaxation_moves_labels", "\tbne\tfar\n\tbra\tfar\n\tds.b\t32762\nfar:\tnop\n", "67064EF9000080066000", "4E71"},
    // os+ keeps short branches short and still relaxes what cannot reach
    {"short_option", "\topt\tos+\n\tbne\tnear\n\tnop\nnear:\tbne\tfar\n" + kGap40K + "far:\tnop\n",
     "66024E7167064EF900009C4C", "4E71"},
};

class BranchRelaxation : public ::testing::TestWithParam<Case> {};

TEST_P(BranchRelaxation, EncodesTheExpectedBytes) {
    const Case& c = GetParam();
    const AssembleResult r = AssembleText(c.source);
    ASSERT_TRUE(r.ok) << Messages(r);
    const std::string hex = Hex(r.image);
    EXPECT_EQ(hex.substr(0, c.head.size()), c.head);
    if (!c.tail.empty()) {
        EXPECT_EQ(hex.substr(hex.size() - c.tail.size()), c.tail);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BranchRelaxation, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A size the programmer wrote is kept: out of range stays an error, as does dbcc.
TEST(BranchRelaxation, WrittenSizesAndDbccAreNeverRelaxed) {
    for (const std::string& source : {"\tbne.w\tfar\n" + kGap40K + "far:\tnop\n", "\tbra.s\tfar\n" + kGap40K + "far:\tnop\n",
                                      "loop:\tnop\n" + kGap40K + "\tdbra\td0,loop\n"}) {
        const AssembleResult r = AssembleText(source);
        EXPECT_FALSE(r.ok) << source;
        EXPECT_NE(Messages(r).find("Branch target out of range"), std::string::npos) << Messages(r);
    }
}

// Many relaxed branches in a row settle: each one moves every label after it.
TEST(BranchRelaxation, ManyRelaxedBranchesSettle) {
    std::string source;
    for (int i = 0; i < 200; ++i) source += "\tbne\tfar\n";
    source += kGap40K + "far:\tnop\n";
    const AssembleResult r = AssembleText(source);
    ASSERT_TRUE(r.ok) << Messages(r);
    EXPECT_EQ(r.image.size(), 200u * 8 + 40000 + 2);
    const std::string hex = Hex(r.image);
    EXPECT_EQ(hex.substr(0, 16), "67064EF90000A280");  // far = 200 * 8 + 40000
}

}  // namespace
