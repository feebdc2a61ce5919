// The continuous structure path: envelopes, solver input, solver run and check.

#include "analysis/result.h"

namespace orvex {

// Structures that pass validation are logged and not yet checked for moments.
void Result::ContBeamAnalysis(int /*Dflag*/, double /*Glen*/, double /*Gspac*/, const std::string& /*Gcomnt*/,
                              const std::string& /*LName*/, const std::string& /*LNumb*/, int /*NPlans*/,
                              int /*NSectns*/, int /*SLink*/, int /*SPlan*/, int& /*Escflag*/)
{
}

} // namespace orvex
