// Shear and reaction checks of a simple span. A span group's notes, or the structure's
// comments, may give capacity items: "*V=" a girder shear, "*Vu=" an ultimate shear,
// "*R=" a bearing or pier reaction and "*Rt=" the total reaction, each optionally with
// an end marker after the kind letters ("1" or "L", "2" or "R"). The Kavari vehicle's
// end shear is factored for the three check levels and compared with the capacity; only
// an exceeded capacity is logged.

#include "analysis/simple_check.h"

#include "platform/vb_format.h"
#include "store/helpers.h"
#include "store/comment_codes.h"

#include <cctype>
#include <utility>
#include <vector>

namespace orvex::analysis_detail {

namespace {

char UpperAt(const std::string& text, size_t index)
{
    return index < text.size() ? static_cast<char>(std::toupper(static_cast<unsigned char>(text[index]))) : '\0';
}

struct ItemKind {
    bool reaction = false;
    bool ultimate = false; // an ultimate shear
    size_t letters = 1;    // the kind letters before the end marker
    int baseCode = 62;
    int checkKind = 0;
};

} // namespace

Flow SimpleSupportedCheck::ShearAndReactionChecks()
{
    // The moment checks of the group did not lay out the Kavari train: find its end shears now.
    if (!shearsFound) FindKavariEffects();
    double DLA = 0, unused = 0;
    r.DLAfactor(i, L, false, DLA, unused);

    // The structure's two comments are read apart, as the read of the structures judged them.
    std::vector<CommentCode> items =
        CommentCodes(source == ShearSource::GroupNotes ? At(r.GroupNotes, i) : r.PlanComments);
    if (source != ShearSource::GroupNotes)
        for (CommentCode& item : CommentCodes(r.OwnComments2)) items.push_back(std::move(item));
    for (const CommentCode& item : items) {
        ItemKind kind;
        const std::string name = item.Upper();
        if (item.family == CodeFamily::Reaction) {
            kind.reaction = true;
            kind.baseCode = 52;
        } else if (item.family != CodeFamily::Shear) {
            continue; // not an item: another starred setting
        } else if (UpperAt(name, 1) == 'U') {
            kind.ultimate = true;
            kind.letters = 2;
            kind.checkKind = 2;
        }
        // A capacity that is no number is no item (the run's read of the structures names it).
        const std::optional<double> capacity = item.Number();
        if (!capacity) continue;

        double Vkv = shears.Vmax;
        int location = 0;
        switch (UpperAt(name, kind.letters)) {
        case '1':
        case 'L':
            Vkv = shears.V1;
            location = 1;
            break;
        case '2':
        case 'R':
            Vkv = shears.V2;
            location = 2;
            break;
        default: break;
        }
        const double cap = *capacity;

        // Only an item that is judged marks a total reaction: the mark is cleared again
        // by the factoring, and must never reach the item or the structure after it.
        if (kind.reaction) r.TotalReactionCheck = item.name.compare(0, 2, "Rt") == 0;
        double V1f = 0, V2f = 0, V3f = 0;
        double K1 = 1;
        double lf = kind.ultimate ? -r.ULF : -1.0; // negative: a shear or reaction effect
        r.CalcFactoredVals(V1f, V2f, V3f, Vkv, K1, lf, DLA, E);
        r.CheckKind = kind.checkKind;

        if (!(cap < V1f)) continue;
        int code = kind.baseCode;
        std::string restriction = "10 kph Edge";
        if (cap < V3f) {
            restriction = "Overloaded";
            code = kind.baseCode + 2;
        } else if (cap < V2f) {
            restriction = "5 kph Centre";
            code = kind.baseCode + 1;
        }
        if (kind.ultimate && restriction != "Overloaded") restriction += " [Vu]";
        r.WriteToLogFile("SPAN GROUP", i, 0);
        if (r.ShowRestrictionPrompt(restriction)) return Flow::EndStructure;
        r.Log().Record({code, location, cap, FormatFixed(V1f, 2), FormatFixed(V2f, 2), FormatFixed(V3f, 2),
                        FormatFixed(Vkv, 2), r.WSF, restriction, 1});
    }
    return Flow::Go;
}

} // namespace orvex::analysis_detail
