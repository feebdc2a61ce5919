/*
 * Reads structure numbers from the database, an engineer's file, a network list or typed text, and
 * turns them into a job route with a single dummy link. The readers and PlanListEntries return
 * plain vectors of numbers, which can be sorted, checked against the known numbers with
 * MissingStructures, and handed to BuildSelectedStructuresRoute. That function overwrites the
 * global route header, links and plan numbers together; SelectedStructuresOfRoute reads the list
 * back from them, finding the link by its "N/A" section route number.
 */
#include "network/structure_lists.h"

#include "platform/atomic_file.h"
#include "platform/record_file.h"
#include "platform/vb_format.h"
#include "store/application_files.h"
#include "store/database_files.h"
#include "store/helpers.h"
#include "store/job.h"
#include "store/routes.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace orvex {

namespace {

// Accepts CR, LF and CR LF as line ends, also mixed. Empty lines inside the text are kept, but an
// end of line at the very end adds none: "A", CR LF, CR LF, "B", CR LF gives "A", "" and "B".
std::vector<std::string> SplitLines(const std::string& bytes)
{
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            // The LF of a CR LF pair belongs to the line just ended; without this step each pair
            // would add an empty line.
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

} // namespace

std::optional<std::string> StructureNumberOfLine(const std::string& line)
{
    const size_t comma = line.find(',');
    if (comma == std::string::npos) return std::nullopt;
    // With the comma at 0 or 1 there is no room for two quotes, and the unsigned comma - 2 below
    // would wrap around and take the rest of the line. For a line starting "B123", in its quotes,
    // the comma is at 6 and the 4 characters from index 1 are taken.
    if (comma < 2) return std::string();
    return Trim(line.substr(1, comma - 2));
}

std::vector<std::string> ReadStructureNumbers(bool withHeader)
{
    const StoreFile file = DatabaseFile("VAZ1.txt", "General structure data");
    const std::vector<std::string> lines = SplitLines(ReadStoreBytes(file));
    std::vector<std::string> numbers;
    // Lines without a comma are skipped, but a line whose number is empty still adds an empty
    // string.
    for (size_t i = withHeader ? 0 : 1; i < lines.size(); ++i)
        if (std::optional<std::string> number = StructureNumberOfLine(lines[i])) numbers.push_back(*number);
    return numbers;
}

std::string StructureSortKey(const std::string& number)
{
    size_t digits = number.size();
    // The range test limits the letter to A to Z, as isalpha may accept more in some locales.
    if (!number.empty() && std::isalpha(static_cast<unsigned char>(number.back())) &&
        std::toupper(static_cast<unsigned char>(number.back())) >= 'A' &&
        std::toupper(static_cast<unsigned char>(number.back())) <= 'Z')
        --digits;
    // A lone letter (no digits) and numbers already seven or more long are their own keys. Case is
    // not folded here, unlike in the route list's sort by number, so "12A" comes before "12a".
    if (digits == 0 || digits >= 7) return number;
    return std::string(7 - digits, '0') + number;
}

void SortStructureNumbers(std::vector<std::string>& numbers)
{
    // Stability matters where different spellings share a key: "12" and "0000012" both give
    // "0000012" and stay in the order they came.
    std::stable_sort(numbers.begin(), numbers.end(), [](const std::string& a, const std::string& b) {
        const std::string ka = StructureSortKey(a);
        const std::string kb = StructureSortKey(b);
        return std::lexicographical_compare(ka.begin(), ka.end(), kb.begin(), kb.end(), [](char x, char y) {
            // Compared as unsigned, so bytes above 127 sort after the ASCII characters even where
            // char is signed.
            return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
        });
    });
}

std::vector<std::string> PlanListEntries(const std::string& text)
{
    std::vector<std::string> entries;
    std::string entry;
    for (const char c : text) {
        // Blanks go even from inside an entry, so "12 A" becomes "12A". Only the carriage return
        // separates entries; a line feed alone joins its neighbours.
        if (c == ' ' || c == '\n') continue;
        if (c == '\r') {
            if (!entry.empty()) entries.push_back(entry);
            entry.clear();
        } else {
            entry += c;
        }
    }
    if (!entry.empty()) entries.push_back(entry);
    return entries;
}

std::vector<std::string> MissingStructures(const std::vector<std::string>& entries,
                                           const std::vector<std::string>& known)
{
    // Both sides of the search are put in capitals, and the copy is sorted because binary_search
    // needs it. The result keeps the entry's own spelling, and an entry listed twice is reported
    // twice.
    std::vector<std::string> upperKnown;
    upperKnown.reserve(known.size());
    for (const std::string& number : known) upperKnown.push_back(UCase(number));
    std::sort(upperKnown.begin(), upperKnown.end());
    std::vector<std::string> missing;
    for (const std::string& entry : entries)
        if (!std::binary_search(upperKnown.begin(), upperKnown.end(), UCase(entry))) missing.push_back(entry);
    return missing;
}

std::string MissingStructuresQuestion(const std::vector<std::string>& missing)
{
    std::string text = "The following structure numbers do not exist:";
    for (const std::string& entry : missing) text += vbCrLf + std::string(30, ' ') + entry;
    return text + vbCrLf + vbCrLf + "Do you want to continue with the analysis?";
}

std::vector<std::string> ReadEngineerStructureFile(const std::string& path)
{
    StoreFile file{path, std::filesystem::path(path).filename().string(), "List of structure numbers", "file"};
    const std::vector<std::string> lines = SplitLines(ReadStoreBytes(file));
    std::vector<std::string> entries;
    for (size_t i = 1; i < lines.size(); ++i) entries.push_back(Trim(lines[i]));
    return entries;
}

std::optional<std::vector<std::string>> LoadNetworkList(const std::string& networkName)
{
    const StoreFile file = DatabaseFile(networkName + ".txt", "PBS network list");
    const StoreFile vaz = TempFile("vaz.txt", "Selected structures");
    // A missing list ends here, before "vaz.txt" is touched.
    if (!StoreFileExists(file)) return std::nullopt;
    RecordReader reader(ReadStoreBytes(file), file.path);
    std::vector<std::string> numbers;
    std::string written;
    // The whole list is parsed before anything is written, so a malformed record leaves the
    // earlier "vaz.txt" in place. Both catches turn their error into DatabaseFileError, the one
    // type callers have to handle.
    try {
        while (!reader.AtEnd()) {
            const Field item = reader.ReadField();
            numbers.push_back(item.text);
            written += "\"" + item.text + "\"" + vbCrLf;
        }
    } catch (const RecordError& e) {
        throw DatabaseFileError(ReadFailedMessage(file, e.what()));
    }
    try {
        ReplaceFile(vaz.path, written);
    } catch (const FileWriteError& e) {
        throw DatabaseFileError(WriteFailedMessage(vaz, e.what()));
    }
    return numbers;
}

std::vector<std::string> SelectedStructuresOfRoute()
{
    std::vector<std::string> numbers;
    for (int i = 1; i <= gRouteHeader.NumLinks; ++i) {
        const RouteLink& link = JobRouteLink(i);
        if (link.SectionRouteNumber != "N/A") continue;
        for (int p = 1; p <= link.NumStructures; ++p) numbers.push_back(LinkPlanNumber(i, p));
    }
    return numbers;
}

void BuildSelectedStructuresRoute(const std::vector<std::string>& entries, const std::string& networkName)
{
    gRouteHeader.NumLinks = 1;
    gRouteHeader.NumSections = 1;
    gRouteHeader.RouteName = kSelectedStructuresRoute;
    // This "NA" is only the route's number; the "N/A" set on the link below is what
    // SelectedStructuresOfRoute looks for.
    gRouteHeader.RouteNumber = networkName.empty() ? "NA" : networkName;
    gRouteHeader.ExtraRoadStart.clear();
    gRouteHeader.ExtraRoadEnd.clear();
    RouteLink link;
    link.LinkNumber = kSelectedStructuresLink;
    link.FullName = "Dummy Link";
    link.AbbrevName = "Dummy Link";
    link.NumStructures = static_cast<int16_t>(entries.size());
    link.Included = true;
    link.SectionRouteNumber = "N/A";
    link.SectionNumber = 1;
    // Two elements because links count from 1: slot 0 stays unused and all links of the earlier
    // route are dropped.
    gRouteLinks.assign(2, RouteLink{});
    gRouteLinks[1] = link;
    // Plan numbers are indexed by link and position, both from 1. Three entries give bounds 0 to 3
    // and fill (1, 1) to (1, 3), matching the link's NumStructures.
    gLinkPlans.ReDim({{0, 1}, {0, static_cast<int>(entries.size())}});
    for (size_t p = 0; p < entries.size(); ++p) gLinkPlans(1, static_cast<int>(p + 1)) = entries[p];
}

} // namespace orvex
