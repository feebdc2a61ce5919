/*
 * Reads the structure numbers of the general file, keeps them as a sorted list, and uses that list
 * as the gate for loading, printing and deleting. Form_Load hands the numbers to Fill, which sorts
 * them and adjusts the column count; the commands then look up the number box through
 * FindPlanEntry before they act. Loading and printing work through globals: the loader's result is
 * taken from gPlan and its trouble from gLoadError, which is cleared just before each call and
 * tested after it. A deletion ends with a fresh Form_Load, so the list is read anew.
 */
#include "structures/structure_list.h"

#include "platform/paths.h"
#include "platform/record_file.h"
#include "platform/ui.h"
#include "platform/vb_format.h"
#include "store/helpers.h"
#include "store/security.h"
#include "store/settings.h"
#include "store/structure.h"
#include "store/structure_db.h"
#include "structures/structure_report.h"

#include <algorithm>

namespace orvex {

namespace {

bool IsCapital(char c) { return c >= 'A' && c <= 'Z'; }

void InsertionSort(std::vector<std::string>& entries, const std::function<std::string(const std::string&)>& key)
{
    // Equal keys keep their order; keys compare by character codes.
    std::stable_sort(entries.begin(), entries.end(),
                     [&key](const std::string& a, const std::string& b) { return key(a) < key(b); });
}

} // namespace

StructureListFile ReadStructureListFile()
{
    StructureListFile result;
    try {
        RecordReader reader(FileIn(gDefaults.DataDirectory, "VAZ1.txt", "DataDirectory"));
        while (!reader.AtEnd()) {
            std::vector<Field> record = reader.ReadRecord(27);
            ++result.records;
            if (record[0].text.starts_with("0")) result.zeroLed = true;
            if (result.records > 1) result.numbers.push_back(record[0].text);
        }
    } catch (const UnfinishedChangeError& e) {
        // This handler keeps the reason for the database error box; other failures leave
        // `unfinished` empty, and Form_Load then shows the general message.
        result.failed = true;
        result.unfinished =
            "Error in reading database file VAZ1.txt (General structure data)" + std::string(vbCrLf) + e.why;
    } catch (const std::exception&) {
        result.failed = true;
    }
    return result;
}

void SortPlanNumbersNumerically(std::vector<std::string>& entries)
{
    for (std::string& entry : entries) {
        entry = TrimSpacesAndTabs(entry);
        size_t digits = entry.size();
        // A trailing letter is left out of the count, so it lands behind the seven padded places:
        // "123" becomes "0000123", "123A" becomes "0000123A" and "124" becomes "0000124", which
        // sorts 123A between the two. An entry with nothing left to count, or with seven or more
        // characters counted, stays unpadded.
        if (!entry.empty() && IsCapital(UCase(entry.substr(entry.size() - 1))[0])) --digits;
        if (digits >= 1 && digits <= 6) entry.insert(0, 7 - digits, '0');
    }
    InsertionSort(entries, [](const std::string& s) { return s; });
    for (std::string& entry : entries) StripNumberPadding(entry);
}

void SortPlanNumbersAlphabetically(std::vector<std::string>& entries)
{
    for (std::string& entry : entries) entry = TrimSpacesAndTabs(entry);
    InsertionSort(entries, [](const std::string& s) { return s; });
}

int ColumnsAfterRule(int entries, int columns)
{
    // Thirty entries in 13 columns are fewer than 182, so the count drops to 30 / 14 + 1 = 3.
    // Since Fill passes in the current count, a later refill can lower it but not raise it.
    return entries < columns * kStructureListRows ? entries / kStructureListRows + 1 : columns;
}

std::string StructureListCaption(int records)
{
    return "Structure Database:   (Total of " + std::to_string(records - 1) + " structures)";
}

std::optional<size_t> FindPlanEntry(const std::vector<std::string>& entries, const std::string& box, bool ignoreCase)
{
    const std::string wanted = TrimSpacesAndTabs(box);
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::string entry = TrimSpacesAndTabs(entries[i]);
        if (ignoreCase ? EqualNoCase(entry, wanted) : entry == wanted) return i;
    }
    return std::nullopt;
}

void StructureListModel::Fill(std::vector<std::string> entries, bool alphabetical)
{
    if (alphabetical) SortPlanNumbersAlphabetically(entries);
    else SortPlanNumbersNumerically(entries);
    lstPlans = std::move(entries);
    columns = ColumnsAfterRule(static_cast<int>(lstPlans.size()), columns);
}

void StructureListModel::Form_Load()
{
    lstPlans.clear();
    StructureListFile file = ReadStructureListFile();
    // On a failure Fill is skipped, so the numbers stay in file order and the column count is left
    // alone.
    if (file.failed) {
        lstPlans = std::move(file.numbers);
        ShowDatabaseError(file.unfinished.empty() ? kStructureListReadError : file.unfinished, kStructureLoadFailed);
        return;
    }
    Fill(std::move(file.numbers), file.zeroLed);
    caption = StructureListCaption(file.records);
}

// Fill takes its entries by value, so passing the list itself sorts a copy that then replaces it.
void StructureListModel::cmdSortAlphabetically_Click() { Fill(lstPlans, true); }

void StructureListModel::lstPlans_Click(size_t row)
{
    if (row < lstPlans.size()) txtPlanNumber = lstPlans[row];
}

StructureListModel::LoadOutcome StructureListModel::cmdLoadPlan_Click()
{
    if (!FindPlanEntry(lstPlans, txtPlanNumber, true)) {
        MsgBox(kPlanNotFound, vbOKOnly);
        return LoadOutcome::NotFound;
    }
    gLoadError = false;
    LoadPlanFromDatabase(UCase(TrimSpacesAndTabs(txtPlanNumber)));
    if (gLoadError) return LoadOutcome::LoadFailed;
    if (gPlan.PlanNo.starts_with("0")) gPlan.PlanNo = "\"" + gPlan.PlanNo + "\"";
    return LoadOutcome::Loaded;
}

void StructureListModel::cmdPrint_Click()
{
    const std::optional<size_t> match = FindPlanEntry(lstPlans, txtPlanNumber, false);
    if (!match) {
        MsgBox(kPlanNotFound, vbOKOnly);
        return;
    }
    gLoadError = false;
    LoadPlanFromDatabase(TrimSpacesAndTabs(txtPlanNumber));
    if (!gLoadError) PrintStructure();
}

void StructureListModel::cmdDelete_Click(const std::function<void(const std::function<void()>&)>& busy)
{
    if (!gEditPrivilege) {
        MsgBox(std::string("You are not authorised to make changes to the structure database!") + vbCrLf +
                   "Please see your Database Administrator (UserName = " + gAdminUserName + ")",
               vbExclamation, "ORVEX:  Unauthorised Edit Privileges");
        return;
    }
    if (MsgBox("Are you sure that you want to delete this structure?", vbYesNo) != vbYes) return;
    const std::optional<size_t> match = FindPlanEntry(lstPlans, txtPlanNumber, true);
    if (!match) {
        MsgBox(kPlanNotFound, vbOKOnly);
        return;
    }
    // The number comes from the matched entry, not from the box, so it has the letter case of the
    // list. One quote at either end is dropped.
    std::string number = TrimSpacesAndTabs(lstPlans[*match]);
    if (number.starts_with("\"")) number.erase(0, 1);
    if (number.ends_with("\"")) number.pop_back();
    // `number` is captured by reference, so `busy` has to run the removal before it returns; the
    // reload below counts on that too.
    busy([&number] { DeleteStructureRecords(number); });
    Form_Load();
}

} // namespace orvex
