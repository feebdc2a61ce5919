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
        {"*Rev 2", {"other Rev [] -"}},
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
        {"*WSF110", "the code \"*WSF110\" is not a number"},
        {"*Note=see file", "the code \"*Note=see\" is not a number"},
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

// A code the checks read, written without "=" and followed by words that hold a number, or a
// value split by blanks from further digits, is what the engineer meant as a value: named
// whole, every one of a field, never a remark that leaves the capacity unchecked nor the
// first part of the value. Words without a number stay a remark.
TEST(CommentCodeReader, ACodeWrittenInWordsWithANumberIsNamedWhole)
{
    const struct {
        const char* text;
        std::vector<std::string> damaged;
    } cases[] = {
        {"*V L 300", {"*V L 300"}},
        {"*Rt total 500", {"*Rt total 500"}},
        {"*V approx. 300", {"*V approx. 300"}},
        {"*V is 355 kN", {"*V is 355 kN"}},
        {"Half joints. *VU about 520 *R=300", {"*VU about 520"}},
        {"*V L300", {"*V L300"}},
        {"*WSF approx 110", {"*WSF approx 110"}},
        {"*E5 about 2.1", {"*E5 about 2.1"}},
        // Split values, and a value after a stray mark.
        {"*V=5 000", {"*V=5 000"}},
        {"*V 5 000 000 *R=1", {"*V 5 000 000"}},
        {"*V: 132", {"*V: 132"}},
        {"*R=2 .5", {"*R=2 .5"}},
        // Every damaged code of a field, in order.
        {"Deck OK *V=3OO *R=2x0", {"*V=3OO", "*R=2x0"}},
        {"*V L 300 *Rt total 500 *WSF=150", {"*V L 300", "*Rt total 500"}},
        // Remarks, and values whose next words are no further digits.
        {"*Rt to be assessed", {}},
        {"*V see drawing", {}},
        {"*Rev 2", {}},
        {"*Rt to be assessed *V=109", {}},
        {"*Rt to be assessed [LEGAL VEHICLE = T44]", {}},
        {"*V see note; 2 girders", {}},
        {"*V=300 (2 lanes)", {}},
        {"*V=300, 2 girders", {}},
        {"*V = 141 kN", {}},
        {"*V=-300", {}},
        {"*V -300 *R=-5", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> expected;
        for (const std::string& code : c.damaged) expected.push_back("the code \"" + code + "\" is not a number");
        EXPECT_EQ(DamagedCommentCodes(c.text, CodeKind::Comment), expected) << c.text;
    }
    // Named ones are the capacities they stand for, so a form warns of them as of any other;
    // a remark is none.
    EXPECT_TRUE(HoldsCapacityCode("*V L 300"));
    EXPECT_TRUE(HoldsCapacityCode("*Rt total 500"));
    EXPECT_FALSE(HoldsCapacityCode("*Rt to be assessed"));
    // A negative capacity is read by its magnitude where the checks use it.
    EXPECT_EQ(CommentCodes("*V -300").front().Number(), -300);
}

// Comments as an engineer writes and reads them: a capacity plainly written is read, or named
// at Begin as written; a line end ends a value as a blank does; a remark, an ordinary word and a
// bullet star are passed over. Each text with the capacities the run reads ("shear V 260") and
// the codes Begin names.
TEST(CommentCodeReader, ACommentIsReadAsAnEngineerReadsIt)
{
    const auto words = [](const std::string& code) {
        return "the code \"" + code + "\" has a name the analysis does not read";
    };
    const auto notANumber = [](const std::string& code) { return "the code \"" + code + "\" is not a number"; };
    const struct {
        std::string text;
        std::vector<std::string> read, named;
    } cases[] = {
        // A shear or reaction name with other letters than its marks, and a number: named whole,
        // never read (its letters would be taken for marks) nor passed over.
        {"*V=260", {"shear V 260"}, {}},
        {"*Vmax=260", {"shear Vmax 260"}, {}},
        {"*Vmax 260", {}, {words("*Vmax 260")}},
        {"*Rmax 270", {}, {words("*Rmax 270")}},
        {"*Rtotal 270", {}, {words("*Rtotal 270")}},
        {"*Vcap 260", {}, {words("*Vcap 260")}},
        {"*vcap 260 kN", {}, {words("*vcap 260 kN")}},
        {"Girders *Vmax about 260 kN, deck sound", {}, {words("*Vmax about 260 kN")}},
        {"*Rmax270 *V=300", {"shear V 300"}, {words("*Rmax270")}},
        {"*RC deck replaced 1994", {}, {words("*RC deck replaced 1994")}},
        {"* Vmax 260", {}, {words("* Vmax 260")}},
        // A vowel that begins a capacity's place or kind makes no ordinary word.
        {"*Vallow 260", {}, {words("*Vallow 260")}},
        {"*Vext 260 *Vint 300", {}, {words("*Vext 260"), words("*Vint 300")}},
        {"*Rend 300", {}, {words("*Rend 300")}},
        {"*Rabut 500, *Vedge 200", {}, {words("*Rabut 500"), words("*Vedge 200")}},
        // A star, a character that shows as a blank or nothing, and a code: named, not passed over.
        {"*\xA0V=300", {}, {words("*\xA0V=300")}},
        {"* \xADRt 500 kN", {}, {words("* \xADRt 500")}},
        {"*\xA0Repaired 2012, *\xA0V see drawing", {}, {}},
        // Without a number, and ordinary words (V or R, then A, E, I or O): remarks.
        {"*Vmax see drawing", {}, {}},
        {"*Rev 2", {}, {}},
        {"*Ref 2019/114 *V=300", {"shear V 300"}, {}},
        {"*Road widened 1998", {}, {}},
        {"*Repaired 2012, *Visited 2019", {}, {}},
        // A line end, as the files keep it or as typed, ends a value and a code's words.
        {"*V=260<LF>Girders replaced 2012.", {"shear V 260"}, {}},
        {"*V=260\r", {"shear V 260"}, {}},
        {"*V=260\r\nGirders replaced 2012.", {"shear V 260"}, {}},
        {"*V=260\nGirders replaced 2012.", {"shear V 260"}, {}},
        {"*V 260<CR><LF>*Rt=300", {"shear V 260", "reaction Rt 300"}, {}},
        {"*V=5<LF>000 girders", {"shear V 5"}, {}},
        {"*Rt to be assessed<LF>Girders replaced 2012", {}, {}},
        {"*Vmax<LF>Girders replaced 2012", {}, {}},
        {"*V is 355 kN<LF>Girders replaced 2012", {}, {notANumber("*V is 355 kN")}},
        // A star, a blank and a word that is no code's name: a bullet.
        {"* R/C deck replaced 1994", {}, {}},
        {"* Rt. abutment scour noted 2019", {}, {}},
        {"* RC deck replaced 1994", {}, {}},
        {"Deck:<LF>* R/C deck replaced 1994<LF>* V=260", {"shear V 260"}, {}},
        {"* Rt 500", {"reaction Rt 500"}, {}},
        // Units: after a blank a unit is the value's remark; against the number it is no number.
        {"*V=300 kN", {"shear V 300"}, {}},
        {"*V=300\tkN", {"shear V 300"}, {}},
        {"*V=300kN", {}, {notANumber("*V=300kN")}},
        {"*Rt=500t", {}, {notANumber("*Rt=500t")}},
        {"*WSF=150%", {}, {notANumber("*WSF=150%")}},
        {"*V (ult) 300", {}, {notANumber("*V (ult) 300")}},
        // Invisible characters are no blank: named as written.
        {"*V=300\xA0kN", {}, {notANumber("*V=300\xA0kN")}},
        {"*V=3\xAD"
         "00",
         {},
         {notANumber("*V=3\xAD"
                     "00")}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> read;
        for (const CommentCode& code : CommentCodes(c.text))
            if (const std::optional<double> number = code.Number())
                read.push_back(Shown(code).substr(0, Shown(code).find(' ')) + " " + code.name + " " +
                               std::to_string(static_cast<int>(*number)));
        EXPECT_EQ(read, c.read) << c.text;
        EXPECT_EQ(DamagedCommentCodes(c.text, CodeKind::Comment), c.named) << c.text;
    }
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
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WorkingStressCode(c.text), c.wsf) << c.text;
        EXPECT_EQ(HoldsCapacityCode(c.text), c.capacity) << c.text;
    }
}

} // namespace
} // namespace orvex
