// Names of the moment envelope files that the analysis keeps in the temporary-files
// folder for every continuous structure, and that the results review reports:
//
//   "PN" + structure number + ".ENV"      working-stress (serviceability) envelope
//   "PN" + structure number + "u.ENV"     ultimate envelope
//   "PN" + structure number + ".OUT"      copy of the solver output of the Kavari vehicle's run
//   "PN" + structure number + "dv.OUT"    solver output of the design-vehicle envelope
//   "PN" + structure number + "lv.OUT"    solver output of the legal-vehicle envelope
//
// On the return pass of a run in both directions a "^" stands just before the
// extension of the first three ("PN1234^.ENV", "PN1234u^.ENV", "PN1234^.OUT"). The
// markers "u", "dv" and "lv" are lower case, the extensions upper case: the reports
// tell the kinds apart by them.
//
// The structure number comes from the structure data and may hold anything. Whoever
// writes or looks for one of these files takes its name from EnvelopeFileName, so that
// writer and reader always agree and no structure number can reach outside the folder.
#pragma once

#include <stdexcept>
#include <string>

namespace orvex {

enum class EnvelopeKind {
    Working,       // ".ENV"
    Ultimate,      // "u.ENV"
    SolverOutput,  // ".OUT"
    DesignVehicle, // "dv.OUT"
    LegalVehicle,  // "lv.OUT"
};

// A structure number that cannot be made into an envelope file name.
class UnsafeFileNameError : public std::runtime_error {
public:
    explicit UnsafeFileNameError(const std::string& structureNumber);
    std::string structureNumber;
};

// The file name (no folder) of the envelope of `kind` for the structure `planNo`.
// `reversePass`: the return pass of a run in both directions; it adds "^" before the
// extension of the Working, Ultimate and SolverOutput files (the design- and
// legal-vehicle envelopes do not depend on the direction and never carry it).
//
// The structure number is taken without its outer blanks; "/" and "\" in it become
// "_" (as does a NUL character), so the name never names a sub-folder. A structure
// number that is empty, "." or ".." after that is refused with UnsafeFileNameError.
// Letter case is kept: the structure number stands as the structure data spell it.
std::string EnvelopeFileName(const std::string& planNo, EnvelopeKind kind, bool reversePass = false);

} // namespace orvex
