/*
 * Registers both forms on construction and clears the registrations, in reverse order, on
 * destruction.
 */
#include "analysis/forms/analysis_forms.h"

namespace orvex {

AnalysisForms::AnalysisForms()
{
    RegisterProgressView(&window);
    RegisterRestrictionPrompt(&prompt);
}

AnalysisForms::~AnalysisForms()
{
    RegisterRestrictionPrompt(nullptr);
    RegisterProgressView(nullptr);
}

} // namespace orvex
