// Searching the structure database: the structures that pass the chosen criteria, every
// structure, or every structure on no link, with the chosen report values, ordered by
// structure number; and the texts that describe the criteria.
#pragma once

#include <string>
#include <vector>

namespace orvex {

enum class SearchMode { Criteria, StandAlone, AllStructures };

// The tests of the criteria mode: a box counts only when it is ticked and enabled, a
// flag of the dialog of other criteria when it is set.
struct SearchCriteria {
    bool psc = false;               // chkPSCgirders
    bool reactions = false;         // chkRspecified
    bool shears = false;            // chkVspecified
    bool clearanceOnly = false;     // chkClearanceOnly
    bool forcedRestriction = false; // chkForcedRestriction
    bool noCapacityData = false;    // chkNoCapacityData
    bool secondCapSet = false;      // mFindSecondCapSet
    bool ratioMethod = false;       // mFindRatioMethod
    bool zeroGirderSpacing = false; // mFindZeroGirderSpacing
    bool dropinSpans = false;       // mFindDropinSpans
    bool bcSpecs = false;           // mFindBCSpecs
    bool lowDesnVehFactor = false;  // mFindLowDesnVehFactor
    bool AnyBox() const { return psc || reactions || shears || clearanceOnly || forcedRestriction || noCapacityData; }
    bool AnyFlag() const
    {
        return secondCapSet || ratioMethod || zeroGirderSpacing || dropinSpans || bcSpecs || lowDesnVehFactor;
    }
};

// The report values ticked.
struct ReportValues {
    bool structureName = true;
    bool roadName = false;
    bool designYear = true;
    bool spanLength = true;
    bool dataValue = true;
    int Columns() const
    {
        return 1 + ((structureName || roadName) ? 1 : 0) + (dataValue ? 1 : 0) + (designYear ? 2 : 0) +
               (spanLength ? 1 : 0);
    }
};

// The results table: one row per structure found, `columns` cells a row, the structure
// number first, then the chosen report values in their order.
struct SearchResults {
    std::vector<std::vector<std::string>> rows;
    int columns = 1;
};

// Scans "VAZ1.txt" once and looks up "VAZ2.txt", "VAZ3.txt", "VAZ4.txt" and "KVL2.txt",
// each read at most once and only when a structure reaches its test. Outside the
// criteria mode no criterion counts. The files are read under the database folder's
// shared lock. A file that cannot be read, or that ends inside a record, throws
// DatabaseFileError naming the file.
SearchResults SearchStructures(SearchMode mode, const SearchCriteria& criteria, const ReportValues& values);

// Orders the rows by structure number, short numbers compared as padded with zeros; the
// padding comes off again, and with it any leading zeros a number had of its own.
void SortSearchResults(SearchResults& results);

// The heading of a criteria search: " PSC Structures + Reaction Capacities" and so on.
std::string DescribeSearchCriteria(const SearchCriteria& criteria);

// The heading of the results in each mode.
std::string SearchHeading(SearchMode mode, const SearchCriteria& criteria);

// The label text that the dialog of other criteria leaves on the search form, from its
// six boxes in their order (second set, ratio method, zero spacing, drop-in spans,
// [B]/[C], design-vehicle factor).
std::string OtherCriteriaLabel(const bool (&ticked)[6]);

} // namespace orvex
