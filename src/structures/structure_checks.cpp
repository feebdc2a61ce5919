// The checks that would guard a save of the structure on show: the span-1 node against
// the link file, the span count, hinge codes of neighbouring groups, zero second moments,
// K-factor and capacity data, and the use of the second capacity set.
#include "platform/ui.h"
#include "platform/vb_format.h"
#include "store/database_files.h"
#include "store/helpers.h"
#include "store/links.h"
#include "store/settings.h"
#include "store/structure.h"
#include "structures/structure_form.h"

namespace orvex {

namespace {

// Whether a link of "KVL1.txt" (header record included) starts or ends at `key`.
// Throws DatabaseFileError.
bool NodeInLinkFile(const std::string& key)
{
    for (const Record& record : ReadStoreRecords(LinkListFile(), kLinkListFields)) {
        const std::string link = UCase(FieldText(record, 1));
        const std::string start = link.substr(0, 3);
        const std::string end = link.size() > 3 ? link.substr(link.size() - 3) : link;
        if (start == key || end == key) return true;
    }
    return false;
}

const std::string& NotesOf(int group)
{
    static const std::string none;
    return group >= 0 && group < static_cast<int>(gSpanGroups.size()) ? gSpanGroups[static_cast<size_t>(group)].Notes
                                                                      : none;
}

bool Holds(int group, const char* code) { return Contains(UCase(NotesOf(group)), code); }

// The first span that lacks the hinge code its neighbour asks for, or -1.
int SpanLackingHingeCode(int groups)
{
    for (int g = 1; g <= groups; ++g) {
        if (Holds(g, "HR") && (g + 1 > groups || !Holds(g + 1, "HL"))) return g + 1;
        if (Holds(g, "HL") && !Holds(g - 1, "HR")) return g - 1;
    }
    return -1;
}

} // namespace

void StructureFormModel::CheckPlanBeforeSave()
{
    // 1 to 4. The node of span 1.
    std::string node = Trim(txtNode1Span);
    if (node.empty()) {
        if (gDefaults.Mandatory) {
            MsgBox("You must specify a node number associated with Span 1", vbOKOnly);
            mPlanNodeValid = false;
            return;
        }
        if (MsgBox(
                "NOTE! The node number associated with Span 1 has not yet been specified.  Do you wish to do so now?",
                vbYesNo) == vbYes) {
            mPlanNodeValid = false;
            return;
        }
        mPlanNodeValid = true;
        gPlan.Span1Node.clear();
    } else {
        StripLeadingZeros(node);
        mPlanNodeValid = true;
        gPlan.Span1Node = node;
        std::string key = node.size() == 1 ? "00" + node : node.size() == 2 ? "0" + node : node;
        key = UCase(key);
        bool found = false;
        try {
            found = NodeInLinkFile(key);
        } catch (const DatabaseFileError& e) {
            ReportStoreError(e.what());
            mPlanNodeValid = false;
            return;
        }
        if (!found) {
            MsgBox("The node number associated with Span 1 does not exist - enter another value", vbOKOnly);
            mPlanNodeValid = false;
            return;
        }
    }
    // 5. Span count.
    if (Val(txtSpansTotal) != Val(txtNumberOfSpans)) {
        MsgBox(std::string("The number of spans entered into the Span Details table exceeds the total number entered "
                           "in the Structural Data tab!") +
                   vbCrLf + "Please navigate to the Span Details tab and correct the table.",
               vbOKOnly);
        mPlanDataValid = false;
        return;
    }
    // 6. Hinge codes of neighbouring groups.
    mPlanDataValid = true;
    const int groups = gPlan.NumGroups;
    if (groups >= 2) {
        const int span = SpanLackingHingeCode(groups);
        if (span >= 0) {
            MsgBox("A key hinge code is missing in span" + StrText(span) + "!" + vbCrLf +
                       "(Note that adjacent spans must each have a valid hinge code)." + vbCrLf +
                       "Please navigate to the Span Details tab and correct the table or" + vbCrLf +
                       "click the 'Hinges, cantilevers, drop-in spans' button for details.",
                   vbOKOnly);
            mPlanDataValid = false;
            return;
        }
    }
    FitSpanArrays();
    // 7. Zero second moments of a continuous structure (first set).
    if (gPlan.TypeSupport == 0) {
        int zeroGroup = 0;
        for (int g = 1; g <= groups && zeroGroup == 0; ++g)
            for (int s = 1; s <= 11; ++s)
                if (gContCapacities(g, s, 1).Ix == 0) {
                    zeroGroup = g;
                    break;
                }
        if (zeroGroup != 0) {
            if (MsgBox("Zero Ixx values detected in Span" + StrText(zeroGroup) +
                           "!  Do you still want to continue saving data?",
                       vbYesNo) == vbNo) {
                mPlanDataValid = false;
                return;
            }
            mPlanDataValid = true;
        }
    }
    // 8. K-factor analysis needs K-factors and capacities.
    if (gPlan.KFactorFlag == 1) {
        bool anyKFactor = false;
        for (int g = 1; g <= groups; ++g) anyKFactor = anyKFactor || gSpanGroups[static_cast<size_t>(g)].KFactor != 0;
        if (!anyKFactor) {
            MsgBox("K-Factor data has not been entered!  Please go to the Span Details tab and supply it.", vbOKOnly);
            mPlanDataValid = false;
            return;
        }
        for (int g = 1; g <= groups; ++g) {
            const SSCapacity& cap = gSSCapacities(g, 1);
            if (cap.WorkingStress != 0 || cap.Overload != 0 || cap.Ultimate != 0) return;
        }
        MsgBox("Capacity data has not been entered!  Please go to the Capacity Set tab and supply it.", vbOKOnly);
        mPlanDataValid = false;
        return;
    }
    // 9. How the second capacity set is used.
    if (!gPlan.OneCapacitySet) gPlan.KFactorFlag = gSecondSetHasData ? -2 : 2;
}

} // namespace orvex
