/*
 * Pins down the names that EnvelopeFileName builds from a structure number, an envelope kind and a
 * direction. One table runs through the kinds in both directions, a second through numbers with
 * blanks, separators or a NUL in them, and a last loop through numbers refused with
 * UnsafeFileNameError. Only strings are compared; the tests open no file.
 */
#include "store/envelope_files.h"

#include <gtest/gtest.h>

#include <string>

namespace orvex {
namespace {

TEST(EnvelopeFiles, NamesEveryKindForBothPasses)
{
    struct Case {
        EnvelopeKind kind;
        bool reverse;
        const char* name;
    };
    const Case cases[] = {
        {EnvelopeKind::Working, false, "PN1234.ENV"},
        {EnvelopeKind::Working, true, "PN1234^.ENV"},
        {EnvelopeKind::Ultimate, false, "PN1234u.ENV"},
        {EnvelopeKind::Ultimate, true, "PN1234u^.ENV"}, // "^" after the "u"
        {EnvelopeKind::SolverOutput, false, "PN1234.OUT"},
        {EnvelopeKind::SolverOutput, true, "PN1234^.OUT"},
        // The design- and legal-vehicle envelopes do not depend on the direction.
        {EnvelopeKind::DesignVehicle, false, "PN1234dv.OUT"},
        {EnvelopeKind::DesignVehicle, true, "PN1234dv.OUT"},
        {EnvelopeKind::LegalVehicle, false, "PN1234lv.OUT"},
        {EnvelopeKind::LegalVehicle, true, "PN1234lv.OUT"},
    };
    for (const Case& c : cases) EXPECT_EQ(EnvelopeFileName("1234", c.kind, c.reverse), c.name) << c.name;
    // The direction is left out and no "^" appears, so it defaults to false.
    EXPECT_EQ(EnvelopeFileName("1188A", EnvelopeKind::Working), "PN1188A.ENV");
}

TEST(EnvelopeFiles, MakesTheStructureNumberSafeForAFileName)
{
    struct Case {
        // Not a const char*, because one case holds a NUL: its length of 5 keeps the text past the
        // NUL, and its literal is split because "\034" would be read as a single octal escape.
        std::string planNo;
        const char* name;
    };
    const Case cases[] = {
        {" 1234  ", "PN1234.OUT"}, // outer blanks are not part of the number
        {"12/34", "PN12_34.OUT"},  // never a sub-folder
        {"..\\..\\Defaults", "PN.._.._Defaults.OUT"},
        {"../x", "PN.._x.OUT"},
        {std::string("12\0"
                     "34",
                     5),
         "PN12_34.OUT"},        // a NUL would cut the name short
        {"Ab c", "PNAb c.OUT"}, // letter case and inner blanks stay
    };
    for (const Case& c : cases) EXPECT_EQ(EnvelopeFileName(c.planNo, EnvelopeKind::SolverOutput), c.name) << c.name;
}

TEST(EnvelopeFiles, RefusesNumbersThatNameNoStructure)
{
    for (const char* planNo : {"", "   ", ".", "..", " .. "}) {
        try {
            EnvelopeFileName(planNo, EnvelopeKind::Working);
            ADD_FAILURE() << "accepted \"" << planNo << "\"";
        } catch (const UnsafeFileNameError& e) {
            // The error carries the number as it was given: " .. " is judged without its outer
            // blanks but reported with them.
            EXPECT_EQ(e.structureNumber, planNo);
            EXPECT_EQ(std::string(e.what()),
                      "The structure number \"" + std::string(planNo) + "\" cannot be used in a file name.");
        }
    }
}

} // namespace
} // namespace orvex
