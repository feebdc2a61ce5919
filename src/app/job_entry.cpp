/*
 * Turns the texts of the job entry form into values for the job records, and the records back into
 * labels, warnings and refusals. The functions keep no state of their own: the vehicle, route and
 * number rules change the boxes and records handed to them, and the checks return a sentence,
 * where an empty one means no objection. The form's read of its boxes runs the rules first. The
 * start check comes after it, because it judges the factors already stored in the options and uses
 * the box text only to word its message.
 */
#include "app/job_entry.h"

#include "platform/vb_format.h"
#include "store/helpers.h"
#include "store/kv_number.h"
#include "store/routes.h"
#include "store/settings.h"

#include <algorithm>
#include <set>

namespace orvex {

std::string EntryFormCaption(const std::string& kvNumber)
{
    return "Application Data Entry:  " + KVNumberText(kvNumber);
}

void ApplyVehicleRule(std::string& nameBox, std::string& descriptionBox, KVVehicle& vehicle, JobIdentification& job)
{
    // Filled before the comparisons, so an emptied name box gets the description back even when
    // neither value has changed and the function returns early.
    if (Trim(nameBox).empty()) nameBox = descriptionBox;
    std::string value;
    // The records still hold the values of the last read, which is how a change is told. With "A"
    // in both records, boxes "B" (name) and "A" (description) give "B" everywhere; boxes "B" and
    // "C" give "C".
    if (Trim(descriptionBox).empty()) value = Trim(nameBox);
    else if (descriptionBox != job.KVVDescription) value = descriptionBox;
    else if (nameBox != vehicle.Name) value = nameBox;
    else return;
    // Both boxes show the value chosen: a box left with the older text would count as
    // changed at the next read and take that text back.
    vehicle.Name = job.KVVDescription = nameBox = descriptionBox = value;
}

void ApplyRouteRule(std::string& routeNameBox, std::string& descriptionBox, RouteHeader& header, JobIdentification& job)
{
    // The name is filled only for a route that has links; without them a typed description leaves
    // the name blank. When both boxes are blank, both records become blank.
    if (header.NumLinks > 0 && !Trim(descriptionBox).empty() && Trim(routeNameBox).empty())
        routeNameBox = descriptionBox;
    else if (Trim(descriptionBox).empty()) descriptionBox = routeNameBox;
    header.RouteName = routeNameBox;
    job.RouteDescription = descriptionBox;
}

void ApplyVehicleNumberRule(std::string& numberBox, KVVehicle& vehicle, const std::string& kvNumber)
{
    // The vehicle still holds the number of the last read, so a number the user has just cleared
    // stays empty for this read. At the next read both are empty and the KV number is put in.
    if (vehicle.Number.empty() && numberBox.empty()) numberBox = kvNumber;
    vehicle.Number = numberBox;
}

double FactorFromBox(const std::string& text, double savedDefault)
{
    // A blank box reads as 0 too and so takes the default. A negative number is returned as typed.
    const double value = Val(text);
    return value == 0 ? savedDefault : value;
}

int16_t TyreCountFromBox(const std::string& text)
{
    // A count beyond 16 bits reads as the nearest limit instead of failing.
    const double rounded = std::clamp(RoundHalfEven(Val(text)), -32768.0, 32767.0);
    // The clamp above must come before this cast, since a double outside the 16-bit range has no
    // defined result here. "2.5" gives 2, "40000" gives 32767, and "0.5" rounds to 0 and so
    // becomes 4.
    const auto count = static_cast<int16_t>(rounded);
    return count == 0 ? int16_t{4} : count;
}

void SetDirection(int option, JobOptions& options)
{
    // Both directions (2) keeps ForwardPass true, and an option other than 1 or 2 is stored as
    // forward.
    options.ForwardPass = option != 1;
    options.TravelDirection = static_cast<int16_t>(option == 1 ? 1 : option == 2 ? 2 : 0);
}

int DirectionOption(const JobOptions& options)
{
    // Tested first because ForwardPass is true for both directions as well as for forward alone.
    // Reverse is told by ForwardPass, not by a TravelDirection of 1.
    if (options.TravelDirection == 2) return 2;
    return options.ForwardPass ? 0 : 1;
}

std::string DirectionLabel(const JobOptions& options, const std::vector<RouteLink>& links, int numLinks)
{
    if (options.TravelDirection == 2 || numLinks <= 0) return {};
    std::string start, end;
    bool first = true;
    // Links count from 1, so slot 0 is never read, and the size check stops a link count larger
    // than the vector.
    for (int i = 1; i <= numLinks && i < static_cast<int>(links.size()); ++i) {
        if (!links[i].Included) continue;
        // A link number holds its start node in the first three characters and its end node in the
        // next three. Included links "101102" and "102205" give start "101" and end "205"; a
        // reverse pass swaps them. With no link included both stay blank in the label.
        const std::string& number = links[i].LinkNumber;
        if (first) start = number.substr(0, 3);
        end = number.size() > 3 ? number.substr(3, 3) : std::string();
        first = false;
    }
    if (!options.ForwardPass) std::swap(start, end);
    return "From node " + start + " to node " + end;
}

std::string ExtraStructuresOfRoute(const RouteHeader& header, const std::vector<RouteLink>& links)
{
    const int last = header.NumLinks;
    // The last link sits at index NumLinks, so the vector needs NumLinks + 1 entries for it to be
    // read.
    if (last <= 1 || last >= static_cast<int>(links.size())) return {};
    const std::string& number = links[last].LinkNumber;
    if (number != "XXXYYY" && number != "YYYXXX") return {};
    std::string list;
    for (int k = 1;; ++k) {
        // The loop has no upper limit of its own: it relies on a blank number coming after the
        // last structure.
        const std::string plan = LinkPlanNumber(last, k);
        if (Trim(plan).empty()) break;
        list += (list.empty() ? "" : ", ") + plan;
    }
    return list;
}

std::string WMFSmallerLabel(double C1, double W1)
{
    if (C1 == 1) return {};
    return "WMF = " + ShortestText(C1) + " if axle width <= " + ShortestText(W1);
}

std::string WMFExceedsLabel(double C2, double W1)
{
    return "WMF = " + ShortestText(C2) + "/Wa  if axle width > " + ShortestText(W1);
}

bool MandatoryDataPresent(bool mandatory, const std::string& kvNumberBox, const std::string& companyBox)
{
    return !mandatory || (!kvNumberBox.empty() && !companyBox.empty());
}

std::string CommentsForDisplay(const std::string& recordText)
{
    std::string shown;
    for (size_t i = 0; i < recordText.size(); ++i) {
        const char c = recordText[i];
        if (c == '\f') continue;
        if (c == '\r') {
            // Skips the LF of a CR LF pair, so that the pair makes one break: "a", CR LF, "b", CR,
            // "c" shows as three lines.
            if (i + 1 < recordText.size() && recordText[i + 1] == '\n') ++i;
            shown += '\n';
        } else {
            shown += c;
        }
    }
    return shown;
}

std::string CommentsFromDisplay(const std::string& boxText)
{
    std::string record;
    // Breaks are first brought to a single LF, so text that already holds CR LF does not gain a
    // second CR. Form feeds are lost on this way back too.
    for (const char c : CommentsForDisplay(boxText)) record += c == '\n' ? std::string(vbCrLf) : std::string(1, c);
    return record;
}

bool RouteDescriptionsDiffer(const std::string& description, const std::string& routeName)
{
    return UCase(Trim(description)) != UCase(Trim(routeName));
}

std::string RouteDescriptionQuestion(const std::string& description, const std::string& routeName)
{
    const std::string nl = vbCrLf;
    return "The route description on the Job ID tab is:" + nl + "  " + description + nl + nl +
           "This is different to the description on the Route tab:" + nl + "  " + routeName + nl + nl +
           "Use the route description on the Job ID tab in all reports?" + nl +
           "(If you click 'No' ORVEX will use the name on the Route tab)";
}

bool EditChangesAnalysedJob(const std::string& controlName)
{
    // The names must match, letter for letter, those the form passes to UserEdited. An edit under
    // a name not in this set still marks the application unsaved, but leaves the last run's
    // results standing.
    static const std::set<std::string> boxes = {"txtCompanyName",
                                                "txtKVVDescription",
                                                "txtRouteDescription",
                                                "txtKVNumber",
                                                "txtKVVName",
                                                "txtKVVNumber",
                                                "txtKVVNumberOfAxles",
                                                "txtKVVOverallWidth",
                                                "txtKVVOverallHeight",
                                                "txtKVRouteName",
                                                "txtRouteNumber",
                                                "txtULF",
                                                "txtWSF",
                                                "txtVehicleFactor",
                                                "txtDFAxleWidth",
                                                "txtDFNumbTyres",
                                                "chkApplyVehFactor",
                                                "chkStopRestricted",
                                                "chkUseDefaultDFs",
                                                "chkUseReducedLoads",
                                                "optForward",
                                                "optReverse",
                                                "optBothDirections",
                                                "grdAxleLoadData"};
    return boxes.count(controlName) > 0;
}

void ResetOptionsForNewApplication(JobOptions& options)
{
    // Fields not named here keep the previous job's values at this point, so a new option that
    // must not carry over needs its own line.
    options.SpareCode = 1;
    options.TravelDirection = 0;
    options.ForwardPass = true;
    options.StopAtRestricted = false;
    options.DFAxleWidth = 0;
    options.MaxTyres = 4;
}

std::string VehicleFactorWarning(const std::string& text)
{
    // 0.8 and 1 themselves raise nothing, and neither does 0, a blank box or a negative number.
    // Those are stopped at the start of the analysis, if the factor is to be applied.
    const double factor = Val(text);
    if (factor > 1 || (factor > 0 && factor < 0.8))
        return "WARNING! The Vehicle Reduction Factor lies outside the acceptable range of 0.8 - 1.  Check that you "
               "have entered the correct value.";
    return {};
}

std::string TyreCountWarning(const std::string& text)
{
    if (Val(text) > 20) return "WARNING! Are you sure the maximum number of tyres is correct?";
    return {};
}

std::string AnalysisOptionsNumberFault(const std::function<std::string(const char*)>& text)
{
    // The order decides which box is named when several are wrong. The captions are quoted to the
    // user, so they should match the form's labels.
    static const std::pair<const char*, const char*> boxes[] = {
        {"txtULF", "Ultimate Load Factor"},
        {"txtVehicleFactor", "Apply a Veh Reduction Factor of:"},
        {"txtDFAxleWidth", "Axle width to use for the KV vehicle"},
        {"txtDFNumbTyres", "Maximum number of tyres in the axle"},
    };
    for (const auto& [name, caption] : boxes) {
        const std::string box = text(name);
        if (NotANumber(box))
            return "WARNING! The value \"" + Trim(box) + "\" of \"" + caption +
                   "\" on the Analysis Options tab is not a number.";
    }
    return {};
}

std::string ChangeFactorRefusal(const std::string& text)
{
    // Its leading digits would make "14O" an overload of 14 % for the job.
    if (NotANumber(text))
        return "Warning! The factor \"" + Trim(text) +
               "\" is not a number.  Enter the over-load percentage as a "
               "number (140 for example).";
    // The limit itself is allowed: 140 passes and 140.5 is refused.
    if (Val(text) <= 140) return {};
    const std::string nl = vbCrLf;
    return "Warning! The factor you have just entered exceeds 140%." + nl +
           "A factor larger than 140 is not permitted.  Refer to the on-" + nl +
           "line User Guide for further details (click the 'Help' button).";
}

std::string AnalysisStartRefusal(const KVVehicle& vehicle, const std::string& ulfBox, const JobOptions& options)
{
    // This is the factor in effect, so the boxes must have been read into the options before the
    // call.
    const double ulf = options.ULF;
    const std::string nl = vbCrLf;
    // A setting first: the width-modified loads follow from the width factors, and
    // entering the vehicle again would not mend them.
    if (const std::string settings = RunSettingsRefusal(gDefaults); !settings.empty()) return settings;
    if (const std::string axle = ImpossibleAxleText(vehicle, options.UseReducedLoads); !axle.empty())
        return "WARNING! " + axle + nl + "Correct the vehicle on the Vehicle tab before the analysis is begun.";
    // The strength check factors the vehicle's moments up; a factor below 1 would pass
    // bridges the vehicle overloads.
    if (!(ulf >= 1)) {
        // A box reading 0 means FactorFromBox took the saved default. With a saved 0.9, an empty
        // box gets the message that points to the settings, while a typed "0.9" gets the one
        // without it.
        const bool fromSettings = Val(ulfBox) == 0;
        return "WARNING! The ultimate load factor is " + ShortestText(ulf) +
               (fromSettings ? ", the settings' value that a factor of 0 on the Analysis Options tab takes" : "") +
               ".  A load factor below 1 would reduce the vehicle's loads." + nl +
               "Enter a factor of 1 or more on the Analysis Options tab" +
               (fromSettings ? " (or in the settings)" : "") + " before the analysis is begun.";
    }
    // The reduction factor multiplies the moments on wide structures: one of 0 or less
    // would pass every such bridge.
    if (options.ApplyVehFactor && !(options.VehReductionFactor > 0))
        return "WARNING! The Vehicle Reduction Factor is " + ShortestText(options.VehReductionFactor) +
               ".  A factor of 0 or less would take the vehicle's loads off the structure." + nl +
               "Enter a factor above 0 (generally 0.8 - 1.0) on the Analysis Options tab, or clear \"Apply a Veh "
               "Reduction Factor of:\", before the analysis is begun.";
    return {};
}

} // namespace orvex
