// The rules by which the job entry form maps its boxes onto the job records and back,
// as plain functions of records, settings and box texts: the caption, the vehicle,
// route and vehicle-number rules, the number reads, the direction, the extra
// structures, the width-factor labels, the mandatory check, the route-description
// question and the resets of a new application.
#pragma once

#include "network/route_editors.h" // ExtraRoadsText
#include "store/job.h"

#include <functional>
#include <string>

namespace orvex {

// "Application Data Entry:  " and the KV number, with "KV" in front of a number that
// does not begin so in any letter case (a blank number leaves "KV").
std::string EntryFormCaption(const std::string& kvNumber);

// The vehicle's name and the job's vehicle description are one value: a blank name box
// takes the description box; a blank description takes the trimmed name everywhere;
// otherwise a changed description wins over a changed name. The records and both boxes
// then hold the one value chosen.
void ApplyVehicleRule(std::string& nameBox, std::string& descriptionBox, KVVehicle& vehicle, JobIdentification& job);

// A route with links, a description and no route name: the name box takes the
// description; a blank description box takes the name box. Then both records take
// their boxes.
void ApplyRouteRule(std::string& routeNameBox, std::string& descriptionBox, RouteHeader& header,
                    JobIdentification& job);

// The vehicle number box takes the KV number when it and the vehicle's number are both
// empty; then the vehicle takes the box.
void ApplyVehicleNumberRule(std::string& numberBox, KVVehicle& vehicle, const std::string& kvNumber);

// Number boxes, read by their leading number: an ultimate load factor or working-stress
// factor of 0 is the saved default; a tyre count is rounded (halves to even), kept within
// 16 bits, and 0 becomes 4.
double FactorFromBox(const std::string& text, double savedDefault);
int16_t TyreCountFromBox(const std::string& text);

// The travel direction of the option buttons: 0 forward, 1 reverse, 2 both.
void SetDirection(int option, JobOptions& options);
// The button the options select, and the label "From node ... to node ..." over the
// first and last included links of `links` (1 to `numLinks`); blank for both directions
// or a route without links.
int DirectionOption(const JobOptions& options);
std::string DirectionLabel(const JobOptions& options, const std::vector<RouteLink>& links, int numLinks);

// The structures of the route's last link when it is the ad-hoc dummy link (and not the
// only link), up to the first blank one, joined by ", "; else empty.
std::string ExtraStructuresOfRoute(const RouteHeader& header, const std::vector<RouteLink>& links);

// "WMF = <C1> if axle width <= <W1>" (blank when C1 is 1) and
// "WMF = <C2>/Wa  if axle width > <W1>".
std::string WMFSmallerLabel(double C1, double W1);
std::string WMFExceedsLabel(double C2, double W1);

// The mandatory data: with the setting on, a KV number and a company name of at least
// one character each (blanks count).
bool MandatoryDataPresent(bool mandatory, const std::string& kvNumberBox, const std::string& companyBox);
inline constexpr const char* kMandatoryDataMessage = "A KV number and Company Name must be specified!";

// The comments as the box shows them ("\n" between lines; CR LF, a lone CR or LF each one
// break, a form feed dropped) and as the record holds them (CR LF).
std::string CommentsForDisplay(const std::string& recordText);
std::string CommentsFromDisplay(const std::string& boxText);

// Whether the route description and the route name differ once trimmed and in capitals,
// and the question that then asks which one the reports use.
bool RouteDescriptionsDiffer(const std::string& description, const std::string& routeName);
std::string RouteDescriptionQuestion(const std::string& description, const std::string& routeName);
inline constexpr const char* kRouteDescriptionTitle = "Route Description Warning";

// Whether the user's edit of this box, check box, direction button or grid changes the
// job as an analysis ran it: its identity, vehicle, route, or analysis options. The notes,
// the processing details and the dates do not.
bool EditChangesAnalysedJob(const std::string& controlName);

// The analysis options a new application starts from, before the settings are read again.
void ResetOptionsForNewApplication(JobOptions& options);

// Range warnings of the Analysis Options tab: empty when the value raises none.
std::string VehicleFactorWarning(const std::string& text);
std::string TyreCountWarning(const std::string& text);

// The working-stress factor dialog's OK: empty when `text` may become the job's factor
// (a number as a whole, 140 or less), else the refusal.
std::string ChangeFactorRefusal(const std::string& text);

// The number boxes of the Analysis Options tab as the job form shows them: the first that
// holds a text that is not a number from its first character to its last ("1x5", "0,9"),
// as a sentence naming the box; "" when every one is a number (blanks alone read 0).
// `text` gives a box's text by its control name.
std::string AnalysisOptionsNumberFault(const std::function<std::string(const char*)>& text);

// Why "Begin the analysis" cannot run the job as it stands, or empty when it can: a
// setting the run refuses (RunSettingsRefusal), then an axle of the vehicle with a load,
// spacing or (where the job uses them) width-modified load below 0, then an ultimate load
// factor in effect (`options.ULF`, which a box of 0 takes from the settings) below 1, then a
// vehicle reduction factor to be applied that is not above 0. `ulfBox` is the text of the
// factor's box, which tells a typed factor from the settings' one.
std::string AnalysisStartRefusal(const KVVehicle& vehicle, const std::string& ulfBox, const JobOptions& options);

} // namespace orvex
