// The structure list: the numbers of the general structure file "VAZ1.txt", in numeric
// order (or character order when a number is zero-led), the caption with the count, the
// column rule of the list, and the look-ups of "Load Data", "Print Structure" and "Delete".
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orvex {

inline constexpr int kStructureListColumns = 13; // columns the list starts with
inline constexpr int kStructureListRows = 14;    // entries the column rule reckons to a column
inline constexpr const char* kPlanNotFound =
    "This structure does not exist!  Click OK or press ESC to try another structure number";
inline constexpr const char* kStructureListReadError =
    "Error in reading database file VAZ1.txt (General structure data - frmSelectVAZ)\r\n"
    "The database table may be corrupted due to:\r\n"
    "Missing data, too many commas, too few commas or illegal symbols";

// What a reading of "VAZ1.txt" gave.
struct StructureListFile {
    std::vector<std::string> numbers; // first field of every record after the header
    int records = 0;                  // records read, the header included
    bool zeroLed = false;             // some first field (the header's too) begins with "0"
    bool failed = false;              // the file could not be opened or ends inside a record
    std::string unfinished;           // on a failure: why a change left cut off in the folder keeps it unread
};
// Reads "VAZ1.txt" of the database folder, 27 fields a record; on a failure the numbers
// read so far are kept.
StructureListFile ReadStructureListFile();

// Numeric order: numbers of up to seven digits (a letter suffix aside) are compared as
// padded to seven characters; the padding is removed afterwards. Entries are trimmed.
void SortPlanNumbersNumerically(std::vector<std::string>& entries);
// Character order of the trimmed entries.
void SortPlanNumbersAlphabetically(std::vector<std::string>& entries);
// The column count after the column rule: lowered to entries / 14 + 1 when the list
// holds fewer entries than the columns can.
int ColumnsAfterRule(int entries, int columns);
// "Structure Database:   (Total of N structures)", N being the records less the header.
std::string StructureListCaption(int records);

// The first entry equal to the trimmed number box (trimmed too): ignoring letter case
// for loading and deleting, heeding it for printing. Nothing when none matches.
std::optional<size_t> FindPlanEntry(const std::vector<std::string>& entries, const std::string& box, bool ignoreCase);

// The list's state and its commands, without the window.
class StructureListModel {
public:
    std::vector<std::string> lstPlans;
    int columns = kStructureListColumns;
    std::string caption = "Structure Database";
    std::string txtPlanNumber;

    // Fills and sorts the list and sets the caption; a failure is reported in the
    // database error box, the entries read so far kept and the caption unchanged.
    void Form_Load();
    void cmdSortAlphabetically_Click();
    // A click on entry `row`: copied into the number box.
    void lstPlans_Click(size_t row);

    enum class LoadOutcome { NotFound, LoadFailed, Loaded };
    // Loads the structure of the number box into the current-structure records; a
    // zero-led number is then quoted. The window shows the structure form on Loaded and
    // closes the list on Loaded and LoadFailed.
    LoadOutcome cmdLoadPlan_Click();
    // Loads and prints the structure of the number box (letter case counts).
    void cmdPrint_Click();
    // Removes the structure of the number box from the database after the rights check
    // and the question; `busy` runs the removal under the hourglass.
    void cmdDelete_Click(const std::function<void(const std::function<void()>&)>& busy);

private:
    void Fill(std::vector<std::string> entries, bool alphabetical);
};

} // namespace orvex
