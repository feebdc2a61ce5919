/*
 * Selects structures by mode and criteria and turns the hits into rows of text. SearchStructures
 * goes through the general file once and asks Lookups for whatever lies in other tables; those are
 * read when first needed and then kept, so a search reads just the tables it touches. The read
 * lock is taken before the first read and outlives the lookups, covering the tables read late.
 * SortSearchResults is a separate step on the finished rows and relies on the number being in the
 * first column. The remaining functions put mode and criteria into words.
 */
#include "structures/structure_search.h"

#include "platform/vb_format.h"
#include "store/comment_codes.h"
#include "store/database_files.h"
#include "store/helpers.h"

#include <algorithm>
#include <map>
#include <optional>
#include <unordered_set>

namespace orvex {

namespace {

// A file of the search, read once when first needed.
class SearchFile {
public:
    SearchFile(const char* name, const char* role, size_t fields) : name_(name), role_(role), fields_(fields) {}
    // The header is dropped before the records are stored, and they are not altered afterwards.
    // Record pointers taken from here therefore stay good as long as the SearchFile does, which
    // BuildSpans depends on.
    const Records& Get()
    {
        if (!records_) {
            Records all = ReadStoreRecords(DatabaseFile(name_, role_), fields_);
            if (!all.empty()) all.erase(all.begin()); // the header
            records_ = std::move(all);
        }
        return *records_;
    }

private:
    const char* name_;
    const char* role_;
    size_t fields_;
    std::optional<Records> records_;
};

std::string From(const std::string& text, size_t at) { return at == std::string::npos ? "" : text.substr(at); }

// The text from its first shear or reaction code on; nothing when it holds none. A code is one
// the run reads, or one it refuses as damaged: never a remark it asks about and does not read.
std::optional<std::string> FromFirstCode(const std::string& text, CodeFamily family)
{
    for (const CommentCode& code : CommentCodes(text, family))
        if (code.reading == CodeReading::Refused || code.Number()) return text.substr(code.star);
    return std::nullopt;
}
std::string Left(const std::string& text, size_t count) { return text.substr(0, std::min(count, text.size())); }

// Answers questions about one structure number from the side tables. Each index is built at the
// first question that needs it and is not refreshed, so one object serves one search.
class Lookups {
public:
    bool IsOnLink(const std::string& number)
    {
        if (!onLinks_) {
            onLinks_.emplace();
            for (const Record& r : kvl2_.Get()) onLinks_->insert(FieldText(r, 3));
        }
        return onLinks_->count(number) > 0;
    }

    bool HasCapacityData(const std::string& number)
    {
        if (!capacityPlans_) {
            capacityPlans_.emplace();
            // The two tables count differently: a row of VAZ3 needs "1" in its third field, while
            // a row of VAZ4 counts whatever it holds.
            for (const Record& r : vaz3_.Get())
                if (FieldText(r, 3) == "1") capacityPlans_->insert(FieldText(r, 1));
            for (const Record& r : vaz4_.Get()) capacityPlans_->insert(FieldText(r, 1));
        }
        return capacityPlans_->count(number) > 0;
    }

    // The structure's span-group rows in file order.
    const std::vector<const Record*>& SpanRows(const std::string& number)
    {
        BuildSpans();
        static const std::vector<const Record*> none;
        auto it = spanRows_.find(number);
        return it == spanRows_.end() ? none : it->second;
    }

    // The test ignores letter case, but the answer is cut from the original notes at their first
    // bracket, not at the matched code: "Pier 2 [X] [di]" gives "[X] [di]". The first row with a
    // code decides.
    std::optional<std::string> SupportCodes(const std::string& number)
    {
        for (const Record* r : SpanRows(number)) {
            const std::string notes = FieldText(*r, 8);
            const std::string upper = UCase(notes);
            for (const char* code : {"[DI]", "[CL]", "[CR]", "[HL]", "[HR]"})
                if (Contains(upper, code)) return From(notes, notes.find('['));
        }
        return std::nullopt;
    }

    // Returns the note of the first row that meets the code, and nothing for a letter without a
    // case. Within a row [B] comes ahead of [C]: "[C] 2 [B] 3" gives "[B] 3". Unlike SupportCodes,
    // these two are matched with regard to letter case.
    std::optional<std::string> SpanNoteCode(const std::string& number, char code)
    {
        for (const Record* r : SpanRows(number)) {
            const std::string notes = FieldText(*r, 8);
            switch (code) {
            case 'B':
                if (Contains(notes, "[B]")) return From(notes, notes.find("[B]"));
                if (Contains(notes, "[C]")) return From(notes, notes.find("[C]"));
                break;
            case 'G':
                // The whole note is returned, even an empty one. An empty string is still a value,
                // so the structure qualifies with a blank data value.
                if (FieldText(*r, 5) == "0") return notes;
                break;
            case 'R':
                if (std::optional<std::string> found = FromFirstCode(notes, CodeFamily::Reaction)) return found;
                break;
            case 'V':
                if (std::optional<std::string> found = FromFirstCode(notes, CodeFamily::Shear)) return found;
                break;
            }
        }
        return std::nullopt;
    }

    // The longest span of the structure's first run of rows, as its text.
    std::string MaxSpanLength(const std::string& number)
    {
        BuildSpans();
        auto it = maxSpan_.find(number);
        return it == maxSpan_.end() ? "" : it->second;
    }

private:
    // Fills both span indexes in one pass. A run of rows ends when another number follows. With
    // rows A 10, A 12, B 8, A 30 the longest span of A stays "12", because its run ended at B;
    // spanRows_ still receives the three A rows.
    void BuildSpans()
    {
        if (spansBuilt_) return;
        spansBuilt_ = true;
        std::string previous;
        bool first = true;
        std::unordered_set<std::string> runEnded;
        for (const Record& r : vaz2_.Get()) {
            const std::string number = FieldText(r, 1);
            spanRows_[number].push_back(&r);
            if (!first && number != previous) runEnded.insert(previous);
            first = false;
            previous = number;
            if (runEnded.count(number)) continue; // a later run of the same structure
            const std::string length = FieldText(r, 4);
            auto [it, added] = maxSpan_.emplace(number, length);
            // Lengths compare as numbers but are kept as text; on a tie the earlier text stays.
            if (!added && Val(length) > Val(it->second)) it->second = length;
        }
    }

    SearchFile vaz2_{"VAZ2.txt", "Structure span details", 9};
    SearchFile vaz3_{"VAZ3.txt", "Simply supported capacities", 6};
    SearchFile vaz4_{"VAZ4.txt", "Continuous structure capacities", 11};
    SearchFile kvl2_{"KVL2.txt", "Link structures", 3};
    // An empty optional means not built yet; an empty set means built with nothing found. Keeping
    // the two apart stops an empty table from being gone through again for each structure.
    std::optional<std::unordered_set<std::string>> onLinks_, capacityPlans_;
    bool spansBuilt_ = false;
    std::map<std::string, std::vector<const Record*>> spanRows_;
    std::map<std::string, std::string> maxSpan_;
};

std::string MaterialWord(const std::string& code)
{
    static const std::map<std::string, std::string> words = {{"1", "PSC"},    {"2", "RC Conc"}, {"3", "Steel"},
                                                             {"4", "Timber"}, {"5", "Masonry"}, {"10", "RC+Steel"}};
    auto it = words.find(code);
    return it == words.end() ? "OTHER" : it->second;
}

// The starred capacity note (a reaction or a shear code on) of the comments, else of the
// span notes.
std::optional<std::string> StarredCapacity(const Record& r, CodeFamily family, char code, Lookups& lookups)
{
    // Field 22, then field 23, then the span notes: the first hit wins. `code` must be the letter
    // of the same family, R for reactions or V for shears, or the fallback searches for something
    // else.
    for (size_t column : {22u, 23u})
        if (std::optional<std::string> found = FromFirstCode(FieldText(r, column), family)) return found;
    return lookups.SpanNoteCode(FieldText(r, 1), code);
}

} // namespace

SearchResults SearchStructures(SearchMode mode, const SearchCriteria& given, const ReportValues& values)
{
    // Outside criteria mode the given ticks are replaced by defaults, since the data column
    // further down tests the criteria in each mode.
    const SearchCriteria criteria = mode == SearchMode::Criteria ? given : SearchCriteria{};
    SearchResults results;
    results.columns = values.Columns();
    // The tables a search reads are of one moment: a change of another user never shows
    // in half of them.
    const StoreFile generalFile = DatabaseFile("VAZ1.txt", "General structure data");
    const StoreReadLock lock(generalFile);
    Lookups lookups;
    Records general = ReadStoreRecords(generalFile, 27);
    if (!general.empty()) general.erase(general.begin());
    for (const Record& r : general) {
        const std::string number = FieldText(r, 1);
        const std::string restriction = FieldText(r, 17);
        bool qualifies = true;
        std::string value;
        if (mode == SearchMode::StandAlone) {
            qualifies = !lookups.IsOnLink(number);
        } else if (mode == SearchMode::Criteria) {
            // Ticked criteria are joined by "and": after the first one that fails, the rest are
            // not run, which also saves reading their tables. The order matters for `value`, which
            // a later match can overwrite: with reactions and drop-in spans both ticked, it holds
            // the drop-in note.
            const auto test = [&qualifies](bool on, const std::function<bool()>& passes) {
                if (on && qualifies) qualifies = passes();
            };
            const auto found = [&value](const std::optional<std::string>& text) {
                if (text) value = *text;
                return text.has_value();
            };
            test(criteria.psc, [&] { return FieldText(r, 13) == "1"; });
            test(criteria.reactions, [&] { return found(StarredCapacity(r, CodeFamily::Reaction, 'R', lookups)); });
            test(criteria.shears, [&] { return found(StarredCapacity(r, CodeFamily::Shear, 'V', lookups)); });
            test(criteria.clearanceOnly, [&] { return restriction == "3"; });
            test(criteria.forcedRestriction,
                 [&] { return restriction == "1" || restriction == "2" || restriction == "8" || restriction == "9"; });
            test(criteria.noCapacityData, [&] { return !lookups.HasCapacityData(number); });
            test(criteria.dropinSpans, [&] { return found(lookups.SupportCodes(number)); });
            test(criteria.bcSpecs, [&] { return found(lookups.SpanNoteCode(number, 'B')); });
            test(criteria.zeroGirderSpacing, [&] { return found(lookups.SpanNoteCode(number, 'G')); });
            test(criteria.ratioMethod, [&] {
                value = Left(FieldText(r, 22), 15);
                return !lookups.HasCapacityData(number) && restriction != "3";
            });
            test(criteria.secondCapSet, [&] {
                value = Left(FieldText(r, 22), 15);
                return FieldText(r, 24) != "True";
            });
            test(criteria.lowDesnVehFactor, [&] {
                value = StrText(Val(FieldText(r, 26)) * 100) + "%";
                return FieldText(r, 26) != "1";
            });
        }
        if (!qualifies) continue;
        std::vector<std::string> row{number};
        if (values.structureName || values.roadName) {
            const std::string name = FieldText(r, values.structureName ? 2 : 5);
            // Up to four columns leave the name whole, led by a blank; with more it is cut to 47
            // characters and gets no blank.
            row.push_back(results.columns <= 4 ? " " + name : Left(name, 47));
        }
        if (values.designYear) {
            row.push_back(" " + FieldText(r, 7) + " ");
            row.push_back(" " + MaterialWord(FieldText(r, 13)) + " ");
        }
        if (values.spanLength) {
            std::string length = lookups.MaxSpanLength(number);
            if (!Contains(length, ".")) length += ".0";
            row.push_back(" L = " + length + " ");
        }
        if (values.dataValue) {
            // These two replace what another criterion put into `value`. If both are ticked no row
            // gets here, since one asks for restriction 3 and the other for 1, 2, 8 or 9.
            if (criteria.forcedRestriction) {
                static const std::map<std::string, std::string> words = {{"1", "10 kph left lane"},
                                                                         {"2", "5 kph left lane"},
                                                                         {"8", "Bypass analysis"},
                                                                         {"9", "Absolute restriction"}};
                if (auto it = words.find(restriction); it != words.end()) value = it->second;
            } else if (criteria.clearanceOnly) {
                value = FieldText(r, 18) != "0" ? "H = " + FieldText(r, 18) : "W = " + FieldText(r, 21);
            }
            row.push_back(value);
        }
        results.rows.push_back(std::move(row));
    }
    return results;
}

void SortSearchResults(SearchResults& results)
{
    for (auto& row : results.rows) {
        std::string& number = row[0];
        // Short numbers are padded to six characters, and one ending in a capital then gets one
        // zero more, so that its digits line up with plain numbers. 12, 12A and 13 become 000012,
        // 000012A and 000013 and sort in that order. Rows with equal numbers keep their order.
        if (number.size() >= 1 && number.size() <= 5) number.insert(0, 6 - number.size(), '0');
        if (!number.empty() && number.back() >= 'A' && number.back() <= 'Z') number.insert(0, 1, '0');
    }
    std::stable_sort(results.rows.begin(), results.rows.end(),
                     [](const std::vector<std::string>& a, const std::vector<std::string>& b) { return a[0] < b[0]; });
    for (auto& row : results.rows) StripNumberPadding(row[0]);
}

std::string DescribeSearchCriteria(const SearchCriteria& c)
{
    std::string text;
    const std::pair<bool, const char*> pieces[] = {
        {c.psc, " PSC Structures +"},
        {c.reactions, " Reaction Capacities +"},
        {c.shears, " Shear Capacities +"},
        {c.clearanceOnly, " Clearance Check +"},
        {c.noCapacityData, " No Capacity Data +"},
        {c.forcedRestriction, " Imposed Restrictions +"},
        {c.bcSpecs, " Have [B],[C] Specs +"},
        {c.dropinSpans, " Dropin Spans, Cantilevers, Hinges +"},
        {c.lowDesnVehFactor, " Design Veh Factor <> 100% +"},
        {c.ratioMethod, " Ratio Checked +"},
        {c.secondCapSet, " 2nd Capacity Set +"},
        {c.zeroGirderSpacing, " Girder Spacing = 0 +"},
    };
    for (const auto& [on, piece] : pieces)
        if (on) text += piece;
    // Each piece ends in a plus sign, so the last one is taken off, leaving a blank: " PSC
    // Structures + Shear Capacities ". Nothing ticked gives an empty text.
    if (text.ends_with("+")) text.pop_back();
    return text;
}

std::string SearchHeading(SearchMode mode, const SearchCriteria& criteria)
{
    switch (mode) {
    case SearchMode::AllStructures: return "All Structures in ORVEX Database";
    case SearchMode::StandAlone: return "Stand-alone Structures in ORVEX Database";
    case SearchMode::Criteria: break;
    }
    return DescribeSearchCriteria(criteria);
}

// `ticked` goes by position, so the caller's order has to match `pieces`.
std::string OtherCriteriaLabel(const bool (&ticked)[6])
{
    static const char* const pieces[6] = {"2nd Capacity Set Defined + ", "Ratio Checked + ",
                                          "Girder Spacing = 0 + ",       "Dropin Spans + ",
                                          "[B],[C] Specified + ",        "Desn Vehicle Factor <> 100% + "};
    std::string text = "OTHER CRITERIA: ";
    for (int i = 0; i < 6; ++i)
        if (ticked[i]) text += pieces[i];
    // Trimming first matters twice: it brings the last plus sign to the end, where it can be
    // removed, and it drops the blank after the colon, so that a label with nothing ticked equals
    // the bare title and is cleared. With just the second box ticked the result is "OTHER
    // CRITERIA: Ratio Checked " with a blank at its end.
    text = TrimSpacesAndTabs(text);
    if (text.ends_with("+")) text.pop_back();
    else if (text == "OTHER CRITERIA:") text.clear();
    return text;
}

} // namespace orvex
