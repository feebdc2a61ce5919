#include "store/envelope_files.h"

#include "platform/vb_format.h"

namespace orvex {

UnsafeFileNameError::UnsafeFileNameError(const std::string& number)
    : std::runtime_error("The structure number \"" + number + "\" cannot be used in a file name."),
      structureNumber(number)
{
}

std::string EnvelopeFileName(const std::string& planNo, EnvelopeKind kind, bool reversePass)
{
    std::string number = TrimSpacesAndTabs(planNo);
    for (char& c : number)
        if (c == '/' || c == '\\' || c == '\0') c = '_';
    if (number.empty() || number == "." || number == "..") throw UnsafeFileNameError(planNo);

    std::string name = "PN" + number;
    switch (kind) {
    case EnvelopeKind::Working: return name + (reversePass ? "^" : "") + ".ENV";
    case EnvelopeKind::Ultimate: return name + "u" + (reversePass ? "^" : "") + ".ENV";
    case EnvelopeKind::SolverOutput: return name + (reversePass ? "^" : "") + ".OUT";
    case EnvelopeKind::DesignVehicle: return name + "dv.OUT";
    case EnvelopeKind::LegalVehicle: return name + "lv.OUT";
    }
    return name + ".OUT";
}

} // namespace orvex
