// The simply supported check of a structure.

#include "analysis/result.h"

namespace orvex {

// Structures that pass validation are logged and not yet checked for moments.
void Result::SimpleAnalysis(int& /*PlanStatus*/) {}

} // namespace orvex
