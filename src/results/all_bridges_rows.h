// The rows of one structure visit in the all-bridges report: the first rows and the
// continuation rows of a structure with restricted results, and the rows of a structure
// reported from the passed results. Used by the report itself (all_bridges.cpp).
#pragma once

#include <string>

namespace orvex {

class TextFileWriter;
struct ResultRecord;

namespace all_bridges {

// The girder distribution factors of a structure comment that carries
// "{DF1=a; DF2=b; DF3=c}": the three texts, or three empty texts without the note.
// The first factor is not trimmed; the others are. Where a separator is missing, the
// factor runs to the end of the text and the factors after it are empty.
void ParseDistributionFactors(const std::string& note, std::string& df1Text, std::string& df2Text,
                              std::string& df3Text);

// The names of the 10 kph and 5 kph load levels: the results window's copies (taken when
// it loaded) and the settings' current ones, as the two kinds of row use them.
struct LevelLabels {
    std::string windowM2, windowM3;
    std::string settingsM2, settingsM3;
};

// The first rows of a structure visit, from its first restricted record.
void WriteFirstRows(TextFileWriter& page, ResultRecord& r, const LevelLabels& labels);

// A continuation row from a later restricted record of the same visit. `lastOfList`: r is
// the last record of the restricted list; `notLastPosition`: the structure stands before
// the last position of its link.
void WriteContinuationRow(TextFileWriter& page, ResultRecord& r, const LevelLabels& labels, bool lastOfList,
                          bool notLastPosition);

// The rows of a visit without restricted records, from its passed record k; `matched`
// False when neither list holds the visit (k is then the empty record).
void WriteUnrestrictedRows(TextFileWriter& page, ResultRecord& k, bool matched);

} // namespace all_bridges
} // namespace orvex
