// The analysis run's windows, made once at start-up and registered with the engine for
// the program's life: the progress window and the restriction prompt.
#pragma once

#include "analysis/forms/ResultWindow.h"
#include "analysis/forms/frmRestriction.h"

namespace orvex {

class AnalysisForms {
public:
    AnalysisForms();
    ~AnalysisForms();
    AnalysisForms(const AnalysisForms&) = delete;
    AnalysisForms& operator=(const AnalysisForms&) = delete;

    ResultWindow window;
    RestrictionPromptForm prompt{&window};
};

} // namespace orvex
