// The one reader of the starred codes of a structure's comments and span notes: each code
// takes its value from its own text, with or without "=", never from the code after it.
#include "store/comment_codes.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace orvex {
namespace {

// A code as a line: family, name, value, and the value as a number or "-" for none.
std::string Shown(const CommentCode& code)
{
    const char* families[] = {"other", "wsf", "e5", "shear", "reaction"};
    const std::optional<double> number = code.Number();
    return std::string(families[static_cast<int>(code.family)]) + " " + code.name + (code.equals ? "=" : " ") + "[" +
           code.value + "] " +
           (number ? std::to_string(*number).substr(0, std::to_string(*number).find('.') + 3) : "-");
}

// The damage a field is named with: none, or one code.
std::vector<std::string> Listed(const std::optional<std::string>& damage)
{
    return damage ? std::vector<std::string>{*damage} : std::vector<std::string>{};
}

TEST(CommentCodeReader, EachCodeReadsItsOwnValue)
{
    const struct {
        const char* text;
        std::vector<std::string> codes;
    } cases[] = {
        // Written without "=": the value after the name, never the next code's.
        {"*WSF 110  *Rt=5000", {"wsf WSF [110] 110.00", "reaction Rt=[5000] 5000.00"}},
        {"*WSF 110*Rt=5000", {"wsf WSF [110] 110.00", "reaction Rt=[5000] 5000.00"}},
        {"*V 9000  *R 9000  *WSF=150", {"shear V [9000] 9000.00", "reaction R [9000] 9000.00", "wsf WSF=[150] 150.00"}},
        {"*VL 9000  *R1 9000  *WSF=150",
         {"shear VL [9000] 9000.00", "reaction R1 [9000] 9000.00", "wsf WSF=[150] 150.00"}},
        {"*E5 2.1 *E5S2=1.9", {"e5 E5 [2.1] 2.10", "e5 E5S2=[1.9] 1.90"}},
        // Damaged: the whole token, never its leading digits.
        {"*WSF 1x50", {"wsf WSF [1x50] -"}},
        {"*WSF 1x50 *V=300", {"wsf WSF [1x50] -", "shear V=[300] 300.00"}},
        {"*VU 3O5", {"shear VU [3O5] -"}},
        // No value of its own: nothing, not the next code's.
        {"*V  *R=9000", {"shear V [] -", "reaction R=[9000] 9000.00"}},
        {"*WSF=*V=300", {"wsf WSF=[] -", "shear V=[300] 300.00"}},
        {"*WSF", {"wsf WSF [] -"}},
        // As the demo's files write them, and the forms the checks always read.
        {"Flat slab.  *WSF=150", {"wsf WSF=[150] 150.00"}},
        {"*VL=690 *VR=455 *VUL=1030", {"shear VL=[690] 690.00", "shear VR=[455] 455.00", "shear VUL=[1030] 1030.00"}},
        {"*wsf = 1.3, *V=265; (*E5=2.1)", {"wsf wsf=[1.3] 1.30", "shear V=[265] 265.00", "e5 E5=[2.1] 2.10"}},
        {"* V = 265", {"shear V=[265] 265.00"}},
        {"*WSF=1.5E0", {"wsf WSF=[1.5E0] 1.50"}},
        // Remarks: a word after a name without "=", a starred word that names no code.
        {"*Rt to be assessed", {"other Rt [] -"}},
        {"*Refer to drawings *V=300", {"other Refer [] -", "shear V=[300] 300.00"}},
        {"*Rev 2", {"reaction Rev [] -"}},
        {"* Vehicle Reduction Factor excluded{DF1=0.5; DF2=0.5}", {"other Vehicle [] -"}},
        {"*ExcludeVehFactor  refer file 2020/114", {"other ExcludeVehFactor [] -"}},
        {"a star alone * and ** at the end *", {"other and [] -", "other at [] -"}},
        {"** *", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> shown;
        for (const CommentCode& code : CommentCodes(c.text)) shown.push_back(Shown(code));
        EXPECT_EQ(shown, c.codes) << c.text;
    }
}

TEST(CommentCodeReader, DamagedCodesAreNamedWithOrWithoutEquals)
{
    const struct {
        const char* text;
        std::optional<std::string> damage;
    } cases[] = {
        {"*WSF 110  *Rt=5000", std::nullopt},
        {"*V 9000  *R 9000  *WSF=150", std::nullopt},
        {"*Rt to be assessed *Refer to drawings *ExcludeVehFactor", std::nullopt},
        {"*WSF 1x50", "the code \"*WSF 1x50\" is not a number"},
        {"*WSF 1x50  *Rt=5000", "the code \"*WSF 1x50\" is not a number"},
        {"*VL 3O5 *R1=9000", "the code \"*VL 3O5\" is not a number"},
        {"*V  *R=9000", "the code \"*V\" is not a number"},
        {"*E5 2,1", "the code \"*E5 2,1\" is not a number"},
        {"Load test 2019 *WSF", "the code \"*WSF\" is not a number"},
        // A name the table does not give is never refused: asked about when it holds a number.
        {"*WSF110", std::nullopt},
        {"*Note=see file", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(DamagedCommentCodes(c.text, CodeKind::Comment), Listed(c.damage)) << c.text;
}

// A code whose name or value runs into an "=" of its own ("*V L=300" for "*VL=300") is
// mistyped: named whole, never a remark that leaves its capacity unchecked, nor read as the
// part before the "=".
TEST(CommentCodeReader, ACodeRunningIntoAnEqualsIsNamedWhole)
{
    const struct {
        const char* text;
        std::string damage;
    } cases[] = {
        {"*V L=300 *R=500", "*V L=300"},
        {"*VU L= 300", "*VU L= 300"},
        {"*R t=500", "*R t=500"},
        {"*V 1=300", "*V 1=300"},
        {"*V=300=400", "*V=300=400"},
        {"*V==300", "*V==300"},
        {"*V= =300", "*V= =300"},
        {"*WSF=1.5=2", "*WSF=1.5=2"},
        {"*WSF 110=1.1", "*WSF 110=1.1"},
        {"*E5 2.1=2.4", "*E5 2.1=2.4"},
        // Blanks between the word and its "=", and an "=" with nothing after it.
        {"*V L = 300 *R=500", "*V L = 300"},
        {"*V L =300", "*V L =300"},
        {"*R t = 500", "*R t = 500"},
        {"*VU L\t= 300", "*VU L\t= 300"},
        {"*E5 S2 = 2.1", "*E5 S2 = 2.1"},
        {"*V L = ", "*V L ="},
        {"*V L= ", "*V L="},
        {"*V L = *R=500", "*V L ="},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DamagedCommentCodes(c.text, CodeKind::Comment),
                  Listed("the code \"" + c.damage + "\" is not a number"))
            << c.text;
        const CommentCode first = CommentCodes(c.text).front();
        EXPECT_NE(first.family, CodeFamily::Other) << c.text;
        EXPECT_EQ(first.Number(), std::nullopt) << c.text;
    }
    // A remark with an "=" further on stays a remark, and an "=" apart from a value is the
    // text's own.
    EXPECT_EQ(DamagedCommentCodes("*Rt to be assessed, DF = 0.5", CodeKind::Comment), Listed(std::nullopt));
    EXPECT_EQ(CommentCodes("*V=90 => see report").front().Number(), 90);
}

// What the engineer is asked about, as a line: the text as written, then what a simply
// supported structure's checks take from it.
std::vector<std::string> AskedLines(const std::string& text, bool continuous = false)
{
    std::vector<std::string> lines;
    for (const AskedText& asked : AskedCommentTexts(text))
        lines.push_back(asked.written + (asked.after.empty() ? "" : " after " + asked.after) + ": " +
                        WhatTheRunTakes(asked, continuous));
    return lines;
}

// Comments as an engineer writes and reads them, each text with the capacities the run reads
// ("shear V 260"), the codes that refuse the run (a name of the codes' table whose value is no
// number) and the texts Begin asks about, with what the run takes from each. A remark never
// refuses the run; a number that is not read exactly as a code is never passed over in silence.
TEST(CommentCodeReader, ACommentIsReadRefusedOrAskedAboutAsAnEngineerReadsIt)
{
    const auto refused = [](const std::string& code) { return "the code \"" + code + "\" is not a number"; };
    const std::string nothing = ": nothing is taken from it";
    const std::string kN = nothing + ": a capacity is read in kN only";
    const struct {
        std::string text;
        std::vector<std::string> read, refused, asked;
    } cases[] = {
        // Read exactly, whatever follows after a blank or on the next line.
        {"*V=260", {"shear V 260"}, {}, {}},
        {"*V=260<LF>Girders replaced 2012.", {"shear V 260"}, {}, {}},
        {"*V=260\r\nGirders replaced 2012.", {"shear V 260"}, {}, {}},
        {"*V=260\r", {"shear V 260"}, {}, {}},
        {"*V=260 (checked 2019)", {"shear V 260"}, {}, {}},
        {"*V = 260 kN", {"shear V 260"}, {}, {}},
        {"*V=260 & *R=270", {"shear V 260", "reaction R 270"}, {}, {}},
        {"*VL=260 *VR=280", {"shear VL 260", "shear VR 280"}, {}, {}},
        {"*V 260<CR><LF>*Rt=300", {"shear V 260", "reaction Rt 300"}, {}, {}},
        {"*V=5<LF>000 girders", {"shear V 5"}, {}, {}},
        {"*VUL=1030 *V10=90 *Rtu1=50", {"shear VUL 1030", "shear V10 90", "reaction Rtu1 50"}, {}, {}},
        {"*E5=2.4 m *WSF=130 %", {"e5 E5 2", "wsf WSF 130"}, {}, {}},
        {"*V=300, 2 girders", {"shear V 300"}, {}, {}},
        {"*ExcludeVehFactor  refer file 2020/114", {}, {}, {}},
        {"Deck:<LF>* R/C deck replaced<LF>* V=260", {"shear V 260"}, {}, {}},
        {"* Rt 500", {"reaction Rt 500"}, {}, {}},
        // Remarks without a number: passed over.
        {"*Rt to be assessed", {}, {}, {}},
        {"*Vmax see drawing", {}, {}, {}},
        {"*Rt to be assessed [LEGAL VEHICLE = T44]", {}, {}, {}},
        {"*Rt to be assessed<LF>Girders replaced 2012", {}, {}, {}},
        {"*Vmax<LF>Girders replaced 2012", {}, {}, {}},
        // A name of the table whose value is no number: refused, named as written.
        {"*V=3O5", {}, {refused("*V=3O5")}, {}},
        {"*V is 355 kN", {}, {refused("*V is 355 kN")}, {}},
        {"*V is 355 kN<LF>Girders replaced 2012", {}, {refused("*V is 355 kN")}, {}},
        {"*V=5 000", {}, {refused("*V=5 000")}, {}},
        {"*V=300kN", {}, {refused("*V=300kN")}, {}},
        {"*Rt=500t", {}, {refused("*Rt=500t")}, {}},
        {"*WSF=150%", {}, {refused("*WSF=150%")}, {}},
        {"*V=300\xA0kN", {}, {refused("*V=300\xA0kN")}, {}},
        {"Deck OK *V=3OO *R=2x0", {}, {refused("*V=3OO"), refused("*R=2x0")}, {}},
        // Remarks with a number: asked about, nothing taken, never refused.
        {"*Rust noted 2019", {}, {}, {"*Rust noted 2019" + nothing}},
        {"*RC deck 1965", {}, {}, {"*RC deck 1965" + nothing}},
        {"*R.C. deck 1965", {}, {}, {"*R.C. deck 1965" + nothing}},
        {"*Valley 40 m deep", {}, {}, {"*Valley 40 m deep" + nothing}},
        {"*Rendered abutments 1990", {}, {}, {"*Rendered abutments 1990" + nothing}},
        {"*Rutting 2019 on approaches", {}, {}, {"*Rutting 2019 on approaches" + nothing}},
        {"*Rt abut. scour 2019", {}, {}, {"*Rt abut. scour 2019" + nothing}},
        {"* Rural 80 km/h zone", {}, {}, {"* Rural 80 km/h zone" + nothing}},
        {"*Resurfaced 2015", {}, {}, {"*Resurfaced 2015" + nothing}},
        {"*Rail over, 4.5 m clearance", {}, {}, {"*Rail over, 4.5 m clearance" + nothing}},
        {"* Note: V=300 was the 1980 rating", {}, {}, {"* Note: V=300 was the 1980 rating" + nothing}},
        {"* R/C deck replaced 1994", {}, {}, {"* R/C deck replaced 1994" + nothing}},
        {"*Repaired 2012, *Visited 2019", {}, {}, {"*Repaired 2012" + nothing, "*Visited 2019" + nothing}},
        {"*V see drawing, 260 kN", {}, {}, {"*V see drawing, 260 kN" + nothing}},
        // Capacities written in words, and names the table does not give without "=".
        {"*Vertical shear capacity 260 kN", {}, {}, {"*Vertical shear capacity 260 kN" + nothing}},
        {"*Vertical shear capacity = 260 kN", {}, {}, {"*Vertical shear capacity = 260 kN" + nothing}},
        {"*Shear 260", {}, {}, {"*Shear 260" + nothing}},
        {"*Shear cap. = 260 kN", {}, {}, {"*Shear cap. = 260 kN" + nothing}},
        {"*Capacity: V=260 kN", {}, {}, {"*Capacity: V=260 kN" + nothing}},
        {"*Vmax 260", {}, {}, {"*Vmax 260" + nothing}},
        {"*Rtotal 270", {}, {}, {"*Rtotal 270" + nothing}},
        {"*Vult 260", {}, {}, {"*Vult 260" + nothing}},
        {"*Rmax270 *V=300", {"shear V 300"}, {}, {"*Rmax270" + nothing}},
        {"*V L 300 *R=500", {"reaction R 500"}, {}, {"*V L 300" + nothing}},
        {"*V (ult) 300", {}, {}, {"*V (ult) 300" + nothing}},
        {"*VL=500 *Vertical shear capacity 200 kN",
         {"shear VL 500"},
         {},
         {"*Vertical shear capacity 200 kN" + nothing}},
        {"*WSF110", {}, {}, {"*WSF110" + nothing}},
        // With "=", such a name is read as the checks have always read it, and the question says
        // how, naming each letter of a word that is taken for a mark.
        {"*Vmax=260",
         {"shear Vmax 260"},
         {},
         {"*Vmax=260: it is read as a shear capacity of 260 kN at the end with the larger shear"}},
        {"*Vult=260",
         {"shear Vult 260"},
         {},
         {"*Vult=260: it is read as an ultimate shear capacity of 260 kN at the left end, its \"u\" taken for the "
          "ultimate mark and its \"l\" for the left end's mark"}},
        {"*Rtotal=270 kN",
         {"reaction Rtotal 270"},
         {},
         {"*Rtotal=270 kN: it is read as a total reaction capacity of 270 kN at the end with the larger reaction, its "
          "\"t\" taken for the total reaction's mark"}},
        {"*RT=500",
         {"reaction RT 500"},
         {},
         {"*RT=500: it is read as a reaction capacity of 500 kN at the end with the larger reaction (only \"Rt\", "
          "written so, is a total reaction capacity)"}},
        {"*WSFx=130", {"wsf WSFx 130"}, {}, {"*WSFx=130: it is read as the structure's working-stress factor, 130"}},
        {"*Vmax=26O", {}, {}, {"*Vmax=26O" + nothing}},
        {"*Note=5", {}, {}, {"*Note=5" + nothing}},
        // A unit other than the code's own: never read as one.
        {"*V=26 t", {}, {}, {"*V=26 t" + kN}},
        {"*V=0.26 MN", {}, {}, {"*V=0.26 MN" + kN}},
        {"*V=260 kN/m", {}, {}, {"*V=260 kN/m" + kN}},
        {"*RL 102.35 m deck level", {}, {}, {"*RL 102.35 m" + kN}},
        {"*Vmax=26 t", {}, {}, {"*Vmax=26 t" + nothing}},
        {"*E5=2400 mm", {}, {}, {"*E5=2400 mm" + nothing + ": a girder spacing is read in m only"}},
        // A code without its star after one read: the first is read, the second asked about.
        {"*V=300;R=270",
         {"shear V 300"},
         {},
         {"R=270 after *V=300" + nothing + ": a code is read only after an asterisk of its own (\"*R=270\")"}},
        {"*V=300, R 270 and E5=2.1",
         {"shear V 300"},
         {},
         {"R 270 after *V=300" + nothing + ": a code is read only after an asterisk of its own (\"*R 270\")",
          "E5=2.1 after *V=300" + nothing + ": a code is read only after an asterisk of its own (\"*E5=2.1\")"}},
        // A star, a character that shows as a blank or nothing, and a code.
        {"*\xA0V=300",
         {},
         {},
         {"*\xA0V=300" + nothing +
          ": a character that shows as a blank or as nothing stands between its asterisk "
          "and its name"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> read;
        for (const CommentCode& code : CommentCodes(c.text))
            if (const std::optional<double> number = code.Number())
                read.push_back(Shown(code).substr(0, Shown(code).find(' ')) + " " + code.name + " " +
                               std::to_string(static_cast<int>(*number)));
        EXPECT_EQ(read, c.read) << c.text;
        EXPECT_EQ(DamagedCommentCodes(c.text, CodeKind::Comment), c.refused) << c.text;
        EXPECT_EQ(AskedLines(c.text), c.asked) << c.text;
    }
}

// A continuous structure's checks read a shear or reaction name by other rules than a simple
// span's: a "U" among the three characters after the kind letter, and any letter of the name
// that gives a section or a support. The question says what they take.
TEST(CommentCodeReader, AContinuousStructuresReadingOfANameIsSaid)
{
    const struct {
        const char* text;
        std::string taken;
    } cases[] = {
        {"*Vmax=260", "it is read as a shear capacity of 260 kN at the section with the largest shear"},
        {"*Rtotal=270",
         "it is read as a total reaction capacity of 270 kN at the left support, its \"t\" taken for the total "
         "reaction's mark and its \"l\" for the left support's mark"},
        {"*VLU=300",
         "it is read as an ultimate shear capacity of 300 kN at the left end, its \"L\" taken for the left end's mark "
         "and its \"U\" for the ultimate mark"},
        {"*V12=300",
         "it is read as a shear capacity of 300 kN at the left end, its \"1\" taken for the left end's mark"},
        {"*Vsect5=90",
         "it is read as a shear capacity of 90 kN at section 5, its \"5\" taken for the mark of section 5"},
        {"*R3=500", "it is read as a reaction capacity of 500 kN at the support with the larger reaction"},
    };
    for (const auto& c : cases) {
        const std::vector<AskedText> asked = AskedCommentTexts(c.text);
        ASSERT_EQ(asked.size(), 1u) << c.text;
        EXPECT_EQ(WhatTheRunTakes(asked.front(), true), c.taken) << c.text;
        // The checks read the value the question names.
        EXPECT_TRUE(asked.front().code.Number()) << c.text;
    }
    // The reading follows the checks' own rules of the section and the support.
    EXPECT_EQ(ContinuousShearSection("VMAX").first, 0);
    EXPECT_EQ(ContinuousShearSection("V11").first, 11);
    EXPECT_EQ(ContinuousShearSection("V10").first, 10);
    EXPECT_EQ(ContinuousShearSection("VUL").first, 1);
    EXPECT_EQ(ContinuousReactionSupport("RU").first, 11);
    EXPECT_EQ(ContinuousReactionSupport("RTOTAL").first, 1);
}

// A box shows what cannot be seen: each character that looks like a blank or nothing by name,
// and what the names stand for.
TEST(CommentCodeReader, InvisibleCharactersAreShownByName)
{
    EXPECT_EQ(ShownVisibly("*V=300\xA0kN"), "*V=300<NBSP>kN");
    EXPECT_EQ(ShownVisibly("*V L\t= 300\r"), "*V L<TAB>= 300<CR>");
    EXPECT_EQ(ShownVisibly("*V=3\xAD"
                           "00\x1B\n"),
              "*V=3<SHY>00<0x1B><LF>");
    EXPECT_EQ(ShownVisibly("*V=300 kN"), "*V=300 kN");
    // As a file saved in UTF-8 holds them: one character each, no "Â" before it.
    EXPECT_EQ(ShownVisibly("*V=300\xC2\xA0kN \xC2\xAD\xC2"), "*V=300<NBSP>kN <SHY>\xC2");
    EXPECT_EQ(InvisibleCharactersNamed("*\xC2\xA0V=300"), "<NBSP> is a non-breaking space.");
    EXPECT_EQ(InvisibleCharactersNamed("*V=300\xA0kN *R=\xA0\t1"), "<NBSP> is a non-breaking space, <TAB> a tab.");
    EXPECT_EQ(InvisibleCharactersNamed("*V=3\x1B"), "<0x1B> is a control character.");
    EXPECT_EQ(InvisibleCharactersNamed("*V=300 kN"), "");
}

// The design vehicle's share is no starred code: its bracket's token is its value whole,
// a "*" or an "=" in it included.
TEST(CommentCodeReader, TheDesignVehiclesShareIsItsWholeToken)
{
    const struct {
        const char* text;
        std::optional<std::string> damage;
    } cases[] = {
        {"T44 (0.8)", std::nullopt},
        {"T44 ( 0.8 )", std::nullopt},
        {"T44 (0.8*2)", "the design vehicle's share \"(0.8*2)\" is not a number"},
        {"T44 (0.8=1)", "the design vehicle's share \"(0.8=1)\" is not a number"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DamagedCommentCodes(c.text, CodeKind::DesignVehicle), Listed(c.damage)) << c.text;
}

TEST(CommentCodeReader, TheStructuresWorkingStressFactorAndItsCapacityCodes)
{
    const struct {
        const char* text;
        std::optional<double> wsf;
        bool capacity;
    } cases[] = {
        {"*WSF 110  *Rt=5000", 110, true},
        {"*WSF=150", 150, false},
        {"*WSF 1x50 *WSF=120", 120, false},
        {"*V=9000 and no factor", std::nullopt, true},
        {"* Vehicle Reduction Factor excluded{DF1=0.5}", std::nullopt, false},
        {"*Refer to drawings", std::nullopt, false},
        {"*r1 200", std::nullopt, true},
        {"*Rust noted 2019", std::nullopt, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WorkingStressCode(c.text), c.wsf) << c.text;
        EXPECT_EQ(HoldsCapacityCode(c.text), c.capacity) << c.text;
    }
}

} // namespace
} // namespace orvex
