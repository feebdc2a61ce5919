// The shear and reaction checks of a continuous span: capacities written into the span's
// notes or comments ("*V..." shears, "*R..." reactions, "U" in the code for the ultimate
// pass) against the solver's shears and support reactions.

#include "analysis/continuous_check.h"
#include "analysis/run_helpers.h"
#include "platform/vb_format.h"
#include "store/helpers.h"
#include "store/structure.h"
#include "store/comment_codes.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace orvex::analysis_detail {

namespace {

const char* const kRestriction[] = {"OK", "10 kph Edge", "5 kph Centre", "Overloaded"};

bool Has(const std::string& text, const char* what) { return text.find(what) != std::string::npos; }

// The first result code of a check: 51 (reactions) or 61 (shears), then one up per level.
int Classify(int passes, double c, double c5, double E1, double E2, double E3)
{
    if (c > E1) return passes;
    if (c > E2) return passes + 1;
    if (c5 > E3) return passes + 2;
    return passes + 3;
}

} // namespace

bool ContinuousCheck::ShearsAndReactions(int span)
{
    if (set == 1) {
        if (r.NumCapSets == 1 && Has(r.SpanNoteText, "*") && !CheckSpecifications(span, r.SpanNoteText)) return false;
        const std::string comment = r.SpanCommentsBySpan[span];
        if (Has(comment, "*")) {
            // The span group records of these rows carry the comment.
            r.SpanNoteText = comment;
            if (!CheckSpecifications(span, comment)) return false;
        }
    } else {
        const std::string comment = r.SpanCommentsBySpan2[span];
        if (Has(comment, "*")) {
            r.SpanNoteText = comment;
            if (!CheckSpecifications(span, comment)) return false;
        }
    }
    return true;
}

bool ContinuousCheck::CheckSpecifications(int span, const std::string& text)
{
    for (const CommentCode& item : CommentCodes(text)) {
        if (item.family != CodeFamily::Shear && item.family != CodeFamily::Reaction) continue;
        // A capacity that is no number is no item (the run's read of the structures names it).
        if (!item.Number()) continue;
        // A "U" among the three characters after the kind letter marks an ultimate capacity.
        const std::string name = item.Upper();
        const bool ultimate = name.find('U', 1) != std::string::npos && name.find('U', 1) <= 3;
        if (ultimate ? r.CheckKind == 0 : r.CheckKind == 2) continue;
        const double loadFactor = ultimate ? r.ULF : 1;
        if (item.family == CodeFamily::Reaction && !ReactionCheck(span, item, loadFactor)) return false;
        if (item.family == CodeFamily::Shear && !ShearCheck(span, item, loadFactor)) return false;
    }
    return true;
}

bool ContinuousCheck::ShearCheck(int span, const CommentCode& item, double loadFactor)
{
    // Without shears in the solver output (capacities given only in the second set's
    // comment) there is nothing to check.
    if (!shearsRead) return true;
    const std::string code = item.Upper();
    const bool ultimate = Has(code, "U");
    int section = ContinuousShearSection(code).first;
    const double c = item.Number().value_or(0);
    double c5 = c;
    if (set == 1 && r.NumCapSets == 2 && gPlan.SecondSetPurpose)
        c5 = SecondSetCapacity(span, true, section, ultimate, c);

    double E = 0;
    if (section == 0) {
        for (int k = 1; k <= r.NumSections; ++k)
            for (const double value : {std::fabs(r.ShearMax(k, span)), std::fabs(r.ShearMin(k, span))})
                if (value > E) {
                    E = value;
                    section = k;
                }
    } else {
        E = std::max(std::fabs(r.ShearMax(section, span)), std::fabs(r.ShearMin(section, span)));
    }
    double E1 = 0, E2 = 0, E3 = 0, K = 1, LF = -loadFactor;
    r.CalcFactoredVals(E1, E2, E3, E, K, LF, DLA1, S);
    const int result = Classify(61, std::fabs(c), std::fabs(c5), std::fabs(E1), std::fabs(E2), std::fabs(E3));
    return SpecificationRow(span, result, section, c, E1, E2, E3, c5,
                            kRestriction[result - 61] + std::string(ultimate ? " [Vu]" : ""));
}

bool ContinuousCheck::ReactionCheck(int span, const CommentCode& item, double loadFactor)
{
    if (!shearsRead) return true;
    const std::string code = item.Upper();
    const bool ultimate = Has(code, "U");
    int support = ContinuousReactionSupport(code).first;
    const double c = item.Number().value_or(0);
    double c5 = c;
    // "*Rt": the total reaction of the structure, without girder distribution.
    r.TotalReactionCheck = item.name.compare(0, 2, "Rt") == 0;
    if (set == 1 && r.NumCapSets == 2 && gPlan.SecondSetPurpose)
        c5 = SecondSetCapacity(span, false, support, ultimate, c);

    const double left = r.Reaction.at(span), right = r.Reaction.at(span + 1);
    double E = 0;
    if (support == 1) {
        E = left;
    } else if (support == 11) {
        E = right;
    } else if (left > right) {
        support = 1;
        E = left;
    } else {
        support = 11;
        E = right;
    }
    double E1 = 0, E2 = 0, E3 = 0, K = 1, LF = -loadFactor;
    r.CalcFactoredVals(E1, E2, E3, E, K, LF, DLA1, S);
    r.TotalReactionCheck = false;
    const int result = Classify(51, c, c5, E1, E2, E3);
    return SpecificationRow(span, result, support, c, E1, E2, E3, c5,
                            kRestriction[result - 51] + std::string(ultimate ? " [Ru]" : ""));
}

double ContinuousCheck::SecondSetCapacity(int span, bool shear, int number, bool ultimate, double fallback) const
{
    if (span < 0 || static_cast<size_t>(span) >= r.GroupComments2.size()) return fallback;
    for (const CommentCode& item :
         CommentCodes(r.GroupComments2[static_cast<size_t>(span)], shear ? CodeFamily::Shear : CodeFamily::Reaction)) {
        const std::optional<double> capacity = item.Number();
        if (!capacity) continue;
        // The code with its star: "*VL", "*R1".
        const std::string code = "*" + item.Upper();
        int n = 0;
        if (shear) {
            if (Has(code, "10")) n = 10;
            else if (Has(code, "R") || Has(code, "11")) n = 11;
            else if (Has(code, "L")) n = 1;
            else if (code.size() > 2 && code[2] >= '1' && code[2] <= '9') n = code[2] - '0';
            else if (code.size() > 3 && code[3] >= '1' && code[3] <= '9') n = code[3] - '0';
        } else {
            n = ContinuousReactionSupport(code).first;
        }
        if (Has(code, "U") && !ultimate) n = 0;
        if (n == number) return *capacity;
    }
    return fallback;
}

bool ContinuousCheck::SpecificationRow(int span, int code, int section, double c, double E1, double E2, double E3,
                                       double c5, const std::string& restriction)
{
    r.WriteToLogFile("SPAN GROUP", span, 0);
    const bool restricted = (code >= 52 && code <= 54) || (code >= 62 && code <= 64);
    if (restricted && r.ShowRestrictionPrompt(restriction)) return false;
    r.Log().Record({code, section, Format(c, "0.00"), Format(E1, "0.00"), Format(E2, "0.00"), Format(E3, "0.00"),
                    Format(c5, "0.00"), r.WSF, restriction, set});
    spanHasRow = true;
    return true;
}

} // namespace orvex::analysis_detail
