#include "fuzz_targets.h"

#include "analysis/analysis_log.h"
#include "app/saved_application_list.h"
#include "app/security_file.h"
#include "app/vehicle_library_list.h"
#include "beam_solver/zelkor.h"
#include "network/link_builder.h"
#include "network/link_division.h"
#include "network/link_divider.h"
#include "network/link_list.h"
#include "network/map_index.h"
#include "network/route_list.h"
#include "network/structure_lists.h"
#include "platform/paths.h"
#include "platform/record_file.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "platform/vb_format.h"
#include "results/section_results.h"
#include "store/application_files.h"
#include "store/database_files.h"
#include "store/design_vehicles.h"
#include "store/factor_tables.h"
#include "store/helpers.h"
#include "store/job.h"
#include "store/links.h"
#include "store/routes.h"
#include "store/saved_applications.h"
#include "store/security.h"
#include "store/settings.h"
#include "store/structure_db.h"
#include "store/table_cache.h"
#include "store/vehicles_library.h"
#include "store/working_copy.h"
#include "structures/structure_list.h"
#include "structures/structure_table.h"
#include "structures/vehicle_lists.h"
#include "store/store_globals.h"
#include "vehicles/load_ratio.h"
#include "vehicles/load_ratio_continuous.h"
#include "vehicles/load_ratio_files.h"
#include "vehicles/options.h"
#include "vehicles/vehicle_library.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <tuple>
#include <unistd.h>

#ifndef ORVEX_DATA
#error "ORVEX_DATA must name the demo installation"
#endif

namespace fs = std::filesystem;

namespace orvex::fuzz {
namespace {

// Every box is answered with its default button and every input box left empty; no
// dialog opens. Nothing is shown.
class QuietUi : public UiBackend {
public:
    int MsgBox(const MsgBoxCall& call) override { return DefaultAnswer(call.style); }
    std::string InputBox(const InputBoxCall&) override { return {}; }
    int RunModal(const std::string&, const std::function<int()>&) override { return 0; }
};

enum class Folder { Program, Database, Application, Temp };

struct FileSpot {
    const char* name;
    Folder folder;
};

// Where the installation is copied: TMPDIR when set, else memory where there is a file
// system of it. Every change the writers make syncs its files to the disk, and on a disk
// kept busy by other programs one sync can take seconds.
fs::path ScratchFolder()
{
    std::error_code ec;
    if (!std::getenv("TMPDIR") && fs::is_directory("/dev/shm", ec)) return "/dev/shm";
    return fs::temp_directory_path();
}

// A copy of the demo installation's text files, made once a process and removed at its end.
class Workspace {
public:
    Workspace()
    {
        std::string pattern = (ScratchFolder() / "orvex-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder for the fuzz installation");
        root_ = pattern;
        program_ = root_ / "Program";
        const fs::path data = ORVEX_DATA;
        fs::create_directories(program_);
        for (const auto& entry : fs::recursive_directory_iterator(data)) {
            const fs::path relative = fs::relative(entry.path(), data);
            const std::string ext = entry.path().extension().string();
            if (entry.is_directory()) {
                if (relative.string().rfind("Help", 0) != 0) fs::create_directories(program_ / relative);
            } else if (ext == ".txt" || ext == ".TXT" || ext == ".dat" || ext == ".DAT") {
                if (relative.string().rfind("Help", 0) == 0) continue;
                fs::create_directories((program_ / relative).parent_path());
                fs::copy_file(entry.path(), program_ / relative);
            }
        }
        fs::create_directories(TempFolder());
        SetProgramFolder(program_);
        QuietUi ui;
        SetUiBackend(&ui);
        test::ResetStoreGlobals();
        ReadDefaultsFile();
        SetUiBackend(nullptr);
        defaults_ = gSavedDefaults;
        defaults_.DataDirectory = DatabaseFolder().string();
        defaults_.TempDir = TempFolder().string();
        defaults_.HelpFiles = (program_ / "Help").string();
    }
    ~Workspace()
    {
        SetProgramFolder({});
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    fs::path ProgramFolder() const { return program_; }
    fs::path DatabaseFolder() const { return program_ / "Database"; }
    fs::path TempFolder() const { return program_ / "TempFiles"; }
    fs::path PathOf(const FileSpot& spot) const
    {
        switch (spot.folder) {
        case Folder::Program: return program_ / spot.name;
        case Folder::Database: return DatabaseFolder() / spot.name;
        case Folder::Application: return DatabaseFolder() / "Application" / spot.name;
        case Folder::Temp: return TempFolder() / spot.name;
        }
        return {};
    }
    const ProgramDefaults& Defaults() const { return defaults_; }

private:
    fs::path root_, program_;
    ProgramDefaults defaults_;
};

Workspace& Space()
{
    static Workspace space;
    return space;
}

void WriteBytes(const fs::path& file, const std::string& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The sections of an input: the first file's content, then each "@@ name" section.
std::vector<std::pair<std::string, std::string>> SplitInput(const std::string& input, const std::string& first)
{
    std::vector<std::pair<std::string, std::string>> files{{first, {}}};
    size_t pos = 0;
    while (pos <= input.size()) {
        size_t end = input.find('\n', pos);
        const bool last = end == std::string::npos;
        if (last) end = input.size();
        std::string line = input.substr(pos, end - pos);
        if (line.rfind("@@ ", 0) == 0) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            files.emplace_back(line.substr(3), std::string());
        } else {
            files.back().second += line;
            if (!last) files.back().second += '\n';
        }
        if (last) break;
        pos = end + 1;
    }
    return files;
}

// One run of readers over the files of an input, in a fresh program state: the demo
// files the input does not replace stay as shipped, and everything is put back afterwards.
class Session {
public:
    Session(const std::string& input, std::vector<FileSpot> spots) : spots_(std::move(spots))
    {
        Workspace& space = Space();
        SetProgramFolder(space.ProgramFolder());
        SetUiBackend(&ui_);
        test::ResetStoreGlobals();
        gSavedDefaults = space.Defaults();
        gDefaults = space.Defaults();
        StructureTables().Clear();
        std::error_code ec;
        fs::remove_all(space.TempFolder(), ec);
        fs::create_directories(space.TempFolder());
        for (const FileSpot& spot : spots_) {
            const fs::path path = space.PathOf(spot);
            saved_[path.string()] = fs::exists(path) ? std::optional<std::string>(ReadWholeFile(path)) : std::nullopt;
        }
        for (const auto& file : SplitInput(input, spots_.front().name)) {
            const auto spot =
                std::find_if(spots_.begin(), spots_.end(), [&](const FileSpot& s) { return file.first == s.name; });
            if (spot != spots_.end()) WriteBytes(space.PathOf(*spot), file.second);
        }
    }
    ~Session()
    {
        for (const auto& [path, bytes] : saved_) {
            std::error_code ec;
            if (bytes) WriteBytes(path, *bytes);
            else fs::remove(path, ec);
        }
        StructureTables().Clear();
        test::ResetStoreGlobals();
        SetProgramFolder({});
        SetUiBackend(nullptr);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    fs::path Path(const char* name) const
    {
        for (const FileSpot& spot : spots_)
            if (std::string(spot.name) == name) return Space().PathOf(spot);
        throw std::logic_error(std::string("not a file of this target: ") + name);
    }

private:
    QuietUi ui_;
    std::vector<FileSpot> spots_;
    std::map<std::string, std::optional<std::string>> saved_;
};

// Runs `read`, letting through only the errors of the listed types (the ones the reader
// promises to throw for a file it cannot use).
template <class... Promised, class Read>
void Expecting(Read read)
{
    try {
        read();
    } catch (const std::exception& e) {
        if (!(dynamic_cast<const Promised*>(&e) || ...)) throw;
    }
}

// The first field of each of the first records of a text, as structure or KV numbers.
std::vector<std::string> LeadingKeys(const std::string& bytes, size_t most)
{
    std::vector<std::string> keys;
    RecordReader reader(bytes, "keys");
    try {
        while (keys.size() < most && !reader.AtEnd()) {
            keys.push_back(reader.ReadField().text);
            reader.ReadLine();
        }
    } catch (const RecordError&) {
    }
    return keys;
}

// ---- The targets -----------------------------------------------------------------------

// Records read field by field and line by line, and every conversion of every field.
void RecordFile(const std::string& input)
{
    {
        RecordReader reader(input, "fuzz.txt");
        Expecting<RecordError>([&] {
            while (!reader.AtEnd()) {
                const Field field = reader.ReadField();
                Expecting<RecordError, NumberOverflow>([&] { reader.NumberOf(field); });
                Expecting<RecordError, NumberOverflow>([&] { reader.IntegerOf(field); });
                Expecting<RecordError, NumberOverflow>([&] { reader.LenientOf(field); });
                Expecting<RecordError, NumberOverflow>([&] { reader.TruthOf(field); });
                Expecting<NumberOverflow>([&] { Val(field.text); });
                StrictNumber(field.text);
                TruthOf(field.text);
            }
        });
    }
    {
        RecordReader reader(input, "fuzz.txt");
        while (!reader.AtEndStrict()) reader.ReadLine();
    }
    const size_t fields = input.empty() ? 1 : static_cast<unsigned char>(input[0]) % 12 + 1;
    Expecting<DatabaseFileError>([&] { ParseStoreRecords(StoreFile{"fuzz.txt", "fuzz.txt", "Fuzz"}, input, fields); });
}

// "Defaults.txt", "UserDefaults.txt" and the security file.
void Settings(const std::string& input)
{
    Session session(input, {{"Defaults.txt", Folder::Program},
                            {"UserDefaults.txt", Folder::Temp},
                            {"Authorised-Users.txt", Folder::Program},
                            {"lastapplication.dat", Folder::Database}});
    ReadDefaultsFile();
    ReadUserDefaultsFile();
    CheckUserAuthorisation();
    ReadEditorNames();
}

// The structure files as the analysis loads one structure.
void StructureDatabase(const std::string& input)
{
    Session session(input, {{"VAZ1.txt", Folder::Database},
                            {"VAZ2.txt", Folder::Database},
                            {"VAZ3.txt", Folder::Database},
                            {"VAZ4.txt", Folder::Database},
                            {"VAZ5.txt", Folder::Database},
                            {"VAZ6-DF.txt", Folder::Database},
                            {"VAZ7.txt", Folder::Database}});
    LoadStructureData(0);
    std::vector<std::string> numbers = LeadingKeys(ReadWholeFile(session.Path("VAZ1.txt")), 4);
    for (const char* demo : {"8101", "8105", "8201"}) numbers.push_back(demo);
    for (const std::string& number : numbers) {
        LoadPlanFromDatabase(number);
        // As Begin reads the route's structures: every code of their comments and notes, the
        // box that names the mistyped ones, and the question about the texts it does not read.
        AskedTexts asked;
        StructureReadFailure(number, &asked);
    }
}

// The beam solver on its input file.
void SolverInput(const std::string& input)
{
    Session session(input, {{"ZELKOR.INP", Folder::Temp}});
    Expecting<FileOpenError, RecordError, FileWriteError>(
        [&] { RunZelkorIn(session.Path("ZELKOR.INP").parent_path()); });
}

// The analysis log, the marker of a run stopped early and the run's count of structures,
// as the results window reads them and the engineer changes restrictions.
void AnalysisLog(const std::string& input)
{
    Session session(input,
                    {{"Log.dat", Folder::Temp}, {kIncompleteRunMarker, Folder::Temp}, {kRunCountFile, Folder::Temp}});
    SectionResults results;
    results.LoadLogFile();
    results.LogReadWarning();
    results.mCurrentIndex = 1;
    for (auto step : {SectionResults::Step::First, SectionResults::Step::Next, SectionResults::Step::ForwardSection,
                      SectionResults::Step::Last, SectionResults::Step::Previous, SectionResults::Step::BackSection}) {
        results.Navigate(step);
        results.UpdateNavigationButtons();
    }
    // Restrictions changed as the engineer may, over every record of each visit.
    for (int16_t k = 1; k <= results.mRestrictedCount && k <= 64; ++k) {
        results.mCurrentIndex = k;
        results.ChangeRestriction(static_cast<int16_t>(1 + k % 4));
    }
}

// The seven files of the saved applications and the last number saved.
std::vector<FileSpot> ApplicationSpots()
{
    std::vector<FileSpot> spots;
    for (const char* name : {"kva1.txt", "kvr1.txt", "kvr2.txt", "kvv2.txt", "kvv3.txt", "kvoa.txt", "vaz.txt"})
        spots.push_back({name, Folder::Application});
    spots.push_back({"lastapplication.dat", Folder::Database});
    return spots;
}

// The saved applications as a job is opened from them.
void SavedApplications(const std::string& input)
{
    std::vector<FileSpot> spots = ApplicationSpots();
    spots.push_back({"KVL1.txt", Folder::Database});
    spots.push_back({"KVL2.txt", Folder::Database});
    Session session(input, spots);
    Expecting<LastApplicationNumberError>([] {
        std::string last, next;
        GetNextApplicationNumber(last, next);
    });
    std::vector<std::string> numbers = LeadingKeys(ReadWholeFile(session.Path("kva1.txt")), 3);
    numbers.push_back("KV1000");
    for (const std::string& number : numbers) {
        gJobID.KVNumber = number;
        LoadApplication();
    }
}

// The job's working copy.
void WorkingCopy(const std::string& input)
{
    Session session(input, {{"kva1.txt", Folder::Temp},
                            {"kvr1.txt", Folder::Temp},
                            {"kvr2.txt", Folder::Temp},
                            {"kvv2.txt", Folder::Temp},
                            {"kvv3.txt", Folder::Temp},
                            {"kvoa.txt", Folder::Temp},
                            {"vaz.txt", Folder::Temp}});
    WorkingCopyProblem problem;
    LoadJobFromTempFiles(&problem);
    // Whatever was read, the job written again and read back is the same job: the results
    // of its analysis stay its own after a restart.
    const std::string job = AnalysedJobText();
    if (!SaveJobToTempFiles()) return; // a folder that cannot be written keeps the copy
    if (!LoadJobFromTempFiles()) throw std::logic_error("working copy fault: a copy just written does not read back");
    if (AnalysedJobText() != job)
        throw std::logic_error("working copy fault: the job read back is another job:\n" + job + "\n---\n" +
                               AnalysedJobText());
}

// The three factor tables as the analysis reads them.
void FactorTables(const std::string& input)
{
    Session session(
        input, {{kDLATableFile, Folder::Program}, {kPhiTableFile, Folder::Program}, {kNTTableFile, Folder::Program}});
    CheckFactorTables();
    Expecting<FactorTableError>([] { ReadDLATable(FactorTablePath(kDLATableFile)); });
    Expecting<FactorTableError>([] { ReadPhiTable(FactorTablePath(kPhiTableFile)); });
    Expecting<FactorTableError>([] { ReadNTTable(FactorTablePath(kNTTableFile)); });
    for (const double frequency : {0.0, 1.7, 3.0, 12.0})
        Expecting<FactorTableError>([&] { GetDLAFromFrequency(frequency); });
    for (const char* vehicle : {"T44", "HS20", "MS18"})
        for (const int type : {1, 3, 9}) Expecting<FactorTableError>([&] { GetPhiFactor(vehicle, type); });
    for (const double width : {0.0, 2.5, 9.0}) Expecting<FactorTableError>([&] { GetNTFactor(width); });
}

// The design, legal and Kavari vehicle libraries.
void VehicleLibraries(const std::string& input)
{
    Session session(input, {{"Design Vehicles.txt", Folder::Database},
                            {"Design Vehicles Details.txt", Folder::Database},
                            {"Legal Vehicles.txt", Folder::Database},
                            {"Legal Vehicles Details.txt", Folder::Database},
                            {"KVV1.txt", Folder::Database},
                            {"KVV2.txt", Folder::Database},
                            {"KVV3.txt", Folder::Database}});
    for (const VehicleLibrary library : {VehicleLibrary::Design, VehicleLibrary::Legal})
        for (const ListStart start : {ListStart::FirstLine, ListStart::AfterHeader})
            Expecting<DatabaseFileError>([&] {
                const std::vector<VehicleListEntry> list = ReadVehicleList(library, start);
                for (size_t i = 0; i < list.size() && i < 4; ++i) {
                    for (const VehicleAxleRow& row : ReadAxleRows(library, list[i].Name)) {
                        row.Axle();
                        row.LoadValue();
                        row.DistanceValue();
                    }
                    if (library == VehicleLibrary::Design) FindDesignVehicle(list[i].Name);
                    else FindLegalVehicle(list[i].Name);
                }
            });
    FindDesignVehicle("T44");
    FindLegalVehicle("Semi-trailer");
    LoadDesignVehicleList();
    LoadLegalVehicleList();
    Expecting<DatabaseFileError>([] {
        const std::vector<VehicleListRow> rows = ReadVehicleList();
        for (size_t i = 0; i < rows.size() && i < 4; ++i) {
            KVVehicle vehicle;
            std::string description;
            GetLibraryVehicle(rows[i].Number, vehicle, &description);
            LibraryHoldsVehicle(rows[i].Number);
        }
    });
}

// The options form's vehicle list and its three table grids.
void OptionsTables(const std::string& input)
{
    Session session(input, {{kDLATableFile, Folder::Program},
                            {kPhiTableFile, Folder::Program},
                            {kNTTableFile, Folder::Program},
                            {"Design Vehicles.txt", Folder::Database}});
    OptionsVehicleNames();
    bool tooLong = false;
    DLAGridCells(&tooLong);
    PhiGridCells();
    NTGridCells();
}

// Every box is answered with its default button, but a link's delete is answered No: the
// question, which names the routes that use the link, is read and kept, and nothing is deleted.
class KeepingUi : public UiBackend {
public:
    int MsgBox(const MsgBoxCall& call) override
    {
        if (!call.text.starts_with("Are you sure you want to delete link ")) return DefaultAnswer(call.style);
        question = call.text;
        return vbNo;
    }
    std::string InputBox(const InputBoxCall&) override { return {}; }
    int RunModal(const std::string&, const std::function<int()>&) override { return 0; }

    std::string question;
};

// A standard route just read must not carry the dummy link of the extra structures.
void RequireNoAdhocLink(const std::string& route)
{
    for (int i = 1; i <= gRouteHeader.NumLinks; ++i)
        if (IsAdhocLink(JobRouteLink(i).LinkNumber))
            throw std::logic_error("route reader fault: standard route " + route +
                                   " was read with the dummy link of the extra structures");
}

// The link, route, structure, saved-application and network lists, and the maps' index;
// the first standard routes as the job takes them and as the maps show them, and the
// question of a link's delete.
void Lists(const std::string& input)
{
    KeepingUi keeping;
    Session session(input, {{"KVL1.txt", Folder::Database},
                            {"KVR1.txt", Folder::Database},
                            {"VAZ1.txt", Folder::Database},
                            {"KVL2.txt", Folder::Database},
                            {"KVR2.txt", Folder::Database},
                            {"PBS-Level1A.txt", Folder::Database},
                            {"Map Cross Reference Index.txt", Folder::Database},
                            {"kva1.txt", Folder::Application},
                            {"kvv2.txt", Folder::Application},
                            {"kvr2.txt", Folder::Application}});
    std::vector<LinkListRow> links = ReadLinkList();
    SortLinks(links, 0);
    SortLinks(links, 1);
    RouteListTable routes = ReadRouteList();
    SortRoutesByNumber(routes.rows);
    SortRoutesByName(routes.rows);
    StructureListFile structures = ReadStructureListFile();
    SortPlanNumbersNumerically(structures.numbers);
    SortPlanNumbersAlphabetically(structures.numbers);
    Expecting<DatabaseFileError>([] {
        std::vector<std::string> numbers = ReadStructureNumbers(true);
        SortStructureNumbers(numbers);
    });
    Expecting<DatabaseFileError>([] { LoadNetworkList("PBS-Level1A"); });
    try {
        for (const ApplicationListRow& row : ReadApplicationList()) {
            ApplicationMassText(row.Mass);
            ApplicationDateKey(row.Date);
        }
    } catch (const ApplicationListError& error) {
        ApplicationListWarning(error);
    }
    LoadMapIndex();

    // The route list's OK on each of the first routes: the route taken as the job's route,
    // then appended to it as a section.
    for (size_t i = 0; i < routes.rows.size() && i < 3; ++i) {
        const RouteListRow row = routes.rows[i];
        for (const bool append : {false, true}) {
            gShowSelectedSection = append;
            RouteListOk(row);
            RequireNoAdhocLink(row.number);
        }
        RouteLinksText(row.number);
        ReadRouteDetails(row.number);
    }

    // The delete question on the first links and on the dummy link, answered No.
    SetUiBackend(&keeping);
    gEditPrivilege = true;
    for (size_t i = 0; i < links.size() && i < 3; ++i) LinkListDelete(links[i]);
    keeping.question.clear();
    LinkListDelete({kAdhocLink, "", "", "0"});
    if (keeping.question.find(std::string(vbCrLf) + "    standard route") != std::string::npos)
        throw std::logic_error("link reader fault: the dummy link's delete names a standard route:\n" +
                               keeping.question);
}

// The structure table view over its four tables and the field definitions.
void TableView(const std::string& input)
{
    Session session(input, {{"VAZ1.txt", Folder::Database},
                            {"VAZ2.txt", Folder::Database},
                            {"VAZ3.txt", Folder::Database},
                            {"VAZ4.txt", Folder::Database},
                            {kFieldDefinitionsFile, Folder::Database}});
    for (int table = 1; table <= 4; ++table) {
        const StructureTableLayout& layout = StructureTable(table);
        const StructureTableRead read = ReadStructureTable(layout, StructureTableFile(layout));
        std::vector<std::string> numbers;
        for (size_t r = 0; r < read.table.Rows(); ++r) {
            const TableRow row = read.table.RowTexts(r);
            if (!row.empty()) numbers.push_back(row[0]);
            TableRecord(layout, row, read.leadingZeros);
        }
        std::vector<std::string> alphabetical = numbers;
        ToNumericOrder(numbers);
        ToAlphabeticalOrder(alphabetical);
        EqualRuns(numbers);
        PaintedRuns(numbers);
        LoadFieldDefinitions(StructureTableFile(layout));
    }
}

// The load-ratio study's settings, spans, envelopes and influence line.
void LoadRatioFiles(const std::string& input)
{
    Session session(input, {{kLoadRatioSettingsFile, Folder::Temp},
                            {"LoadRatio Standard Spans.txt", Folder::Database},
                            {kEnvelopeIndexFile, Folder::Database},
                            {"Design Vehicle Envelopes-LANE6.txt", Folder::Database},
                            {"LoadRatio-Moment Infl Line-Mid Supt.txt", Folder::Database},
                            {"Design Vehicles.txt", Folder::Database},
                            {"Design Vehicles Details.txt", Folder::Database}});
    const fs::path database = Space().DatabaseFolder();
    ReadLoadRatioSettings(session.Path(kLoadRatioSettingsFile), true);
    ReadLoadRatioSettings(session.Path(kLoadRatioSettingsFile), false);
    ReadStandardSpanText(session.Path("LoadRatio Standard Spans.txt"));
    std::vector<double> standard;
    Expecting<LoadRatioError>([&] {
        standard = ReadStandardSpans(session.Path("LoadRatio Standard Spans.txt")).value_or(std::vector<double>{});
    });
    Expecting<FileOpenError, RecordError>([&] { ReadEnvelopeIndex(session.Path(kEnvelopeIndexFile)); });
    Expecting<DatabaseFileError, FileOpenError, RecordError>([&] { DefaultVehicleEntries(database); });
    Expecting<DatabaseFileError, FileOpenError, RecordError>([&] { DefaultEnvelopeEntries(database); });
    const std::vector<double> range{5, 12.5, 40};
    ReadDesignEnvelope(session.Path("Design Vehicle Envelopes-LANE6.txt"), 1, standard, standard);
    ReadDesignEnvelope(session.Path("Design Vehicle Envelopes-LANE6.txt"), 2, range, standard);
    Expecting<LoadRatioError>([&] { ReadInfluenceTable(session.Path("LoadRatio-Moment Infl Line-Mid Supt.txt")); });
    for (const char* vehicle : {"T44", "HS20", "M1600"})
        Expecting<LoadRatioError>([&] { ReadDesignColumn(database.string(), vehicle); });
}

// ---- The writers: a save, delete or restore over the fuzzed files ---------------------

// A writer fault found by a target: a change reported done that left a file its readers
// refuse, or changed records it had no business with.
[[noreturn]] void WriterFault(const std::string& what) { throw std::logic_error("writer fault: " + what); }

using RecordTexts = std::vector<std::vector<std::string>>;

// The records of a text as its readers take them; nothing when they refuse it.
std::optional<RecordTexts> TextsOfBytes(const std::optional<std::string>& bytes, size_t fields, int headerLines)
{
    if (!bytes) return std::nullopt;
    try {
        RecordReader reader(*bytes, "text");
        for (int i = 0; i < headerLines && !reader.AtEndStrict(); ++i) reader.ReadLine();
        RecordTexts texts;
        while (!reader.AtEnd()) {
            std::vector<std::string> record;
            for (const Field& field : reader.ReadRecord(fields)) record.push_back(field.text);
            texts.push_back(std::move(record));
        }
        return texts;
    } catch (const DatabaseFileError&) {
    } catch (const RecordError&) {
    }
    return std::nullopt;
}

// The records of a store file as their texts, as its readers take them; nothing when
// the readers refuse the file (or it is not there).
std::optional<RecordTexts> TextsOf(const StoreFile& file, size_t fields, int headerLines = 0)
{
    std::optional<std::string> bytes;
    try {
        bytes = ReadStoreBytes(file);
    } catch (const DatabaseFileError&) {
    }
    return TextsOfBytes(bytes, fields, headerLines);
}

RecordTexts Without(const RecordTexts& records, const std::function<bool(const std::string&)>& removed)
{
    RecordTexts kept;
    for (const auto& record : records)
        if (!removed(record.front())) kept.push_back(record);
    return kept;
}

// One store file of a change: its bytes and records before.
struct Watched {
    StoreFile file;
    size_t fields;
    int headerLines = 0;
    bool existed = false;
    std::string bytes;
    std::optional<RecordTexts> before;
};

std::vector<Watched> Watch(const std::vector<std::tuple<StoreFile, size_t, int>>& files)
{
    std::vector<Watched> watched;
    for (const auto& [file, fields, header] : files) {
        Watched w{file, fields, header, false, {}, TextsOf(file, fields, header)};
        std::error_code ec;
        w.existed = fs::exists(file.path, ec);
        if (w.existed) w.bytes = ReadWholeFile(file.path);
        watched.push_back(std::move(w));
    }
    return watched;
}

bool Unchanged(const std::vector<Watched>& files)
{
    for (const Watched& w : files) {
        std::error_code ec;
        const bool exists = fs::exists(w.file.path, ec);
        if (exists != w.existed || (exists && ReadWholeFile(w.file.path) != w.bytes)) return false;
    }
    return true;
}

// How a changed file must stand after a change reported done.
struct Expected {
    bool replaced = false;            // the key's old records go (else every old record stays)
    std::optional<RecordTexts> added; // the records at the end; any of the key's when not given
};

// After a change reported done: every changed file is read whole by its readers and holds
// the records it held before (less the key's, for a replacement) followed by the key's new ones.
void RequireChange(const std::vector<Watched>& files, const std::function<bool(const std::string&)>& isKey,
                   const std::vector<Expected>& expected, const std::string& change)
{
    for (size_t i = 0; i < files.size(); ++i) {
        const Watched& w = files[i];
        std::error_code ec;
        if (w.existed && fs::exists(w.file.path, ec) && ReadWholeFile(w.file.path) == w.bytes) continue;
        const std::optional<RecordTexts> after = TextsOf(w.file, w.fields, w.headerLines);
        if (!after) WriterFault(change + " left " + w.file.name + " unreadable");
        if (!w.existed) continue; // made afresh: read whole is all that is asked
        if (!w.before) WriterFault(change + " wrote over " + w.file.name + ", which its readers refuse");
        const Expected e = i < expected.size() ? expected[i] : Expected{};
        const RecordTexts kept = e.replaced ? Without(*w.before, isKey) : *w.before;
        if (after->size() < kept.size() || !std::equal(kept.begin(), kept.end(), after->begin()))
            WriterFault(change + " changed other records of " + w.file.name);
        const RecordTexts tail(after->begin() + static_cast<long>(kept.size()), after->end());
        if (e.added ? tail != *e.added
                    : !std::all_of(tail.begin(), tail.end(), [&](const auto& r) { return isKey(r.front()); }))
            WriterFault(change + " added other records to " + w.file.name);
    }
}

RecordTexts TextsOfLines(const std::string& lines, size_t fields)
{
    RecordTexts texts;
    RecordReader reader(lines, "new");
    while (!reader.AtEnd()) {
        std::vector<std::string> record;
        for (const Field& field : reader.ReadRecord(fields)) record.push_back(field.text);
        texts.push_back(std::move(record));
    }
    return texts;
}

// A job over the demo network that the stores keep exactly.
void SetFuzzJob(const std::string& kv)
{
    gJobID = {"Haulier", "From - To", "Crane", kv, "01/02/2012", "P-1", "Engineer", "Comments"};
    gRouteHeader = {0, 1, "NA", "A route", "Start", "End"};
    gRouteLinks.assign(2, RouteLink{});
    gRouteLinks[1] = {"100200", "Ann - Bea", "A - B", 0, "R5", "Ann - Eve", 1, true};
    gLinkPlans.ReDim({{0, 1}, {0, 0}});
    gCurrentKVV = {"Crane", "MC2", 2.75, 4, 2, 24, 235.2, 1.65, {0, 12, 12}, {0, 0, 1.65}, {0, 2.75, 3.5}, {0, 12, 10}};
    gJobOptions = {"", false, true, true, 1, true, 3.5, 4, 2, true, false, 1.5, 0.9, 140};
}

// The seven application files, as the saves, deletes and restores change them.
std::vector<std::tuple<StoreFile, size_t, int>> ApplicationStoreFiles()
{
    const auto files = SavedApplicationFiles();
    std::vector<std::tuple<StoreFile, size_t, int>> list;
    for (size_t i = 0; i < kApplicationFileCount; ++i) list.emplace_back(files[i], kApplicationFiles[i].savedFields, 0);
    return list;
}

// A save of a new number, a delete of the first number and the undo of that delete.
void ApplicationWriters(const std::string& input)
{
    Session session(input, ApplicationSpots());
    const auto kvOf = [](const std::string& kv) {
        return std::function<bool(const std::string&)>(
            [kv](const std::string& first) { return EqualNoCase(first, kv); });
    };
    {
        const std::string kv = "KV99~B";
        SetFuzzJob(kv);
        const std::vector<Watched> files = Watch(ApplicationStoreFiles());
        const bool listed =
            files[kKva1].before && std::any_of(files[kKva1].before->begin(), files[kKva1].before->end(),
                                               [&](const auto& r) { return EqualNoCase(r.front(), kv); });
        if (SaveApplication()) {
            if (listed) WriterFault("a save of a number already saved went ahead unasked");
            RequireChange(files, kvOf(kv), {}, "a save");
        } else if (!Unchanged(files)) {
            WriterFault("a save that was refused changed a file");
        }
    }
    const std::vector<std::string> keys = LeadingKeys(ReadWholeFile(session.Path("kva1.txt")), 1);
    if (keys.empty()) return;
    const std::string kv = keys.front();
    Expecting<std::runtime_error>([] { BackupApplicationFiles(1); });
    const std::vector<Watched> files = Watch(ApplicationStoreFiles());
    RemovedApplication removed;
    DeletedApplications undo;
    if (DeleteApplicationRecords(kv + "~", &removed)) {
        RequireChange(files, kvOf(kv), std::vector<Expected>(files.size(), Expected{true, RecordTexts{}}),
                      "a delete of " + kv);
        undo.Add(removed);
    } else if (!Unchanged(files)) WriterFault("a delete that failed changed a file");
    const std::vector<Watched> deleted = Watch(ApplicationStoreFiles());
    try {
        if (!undo.Restore().empty()) WriterFault("an undo took " + kv + " for saved again");
    } catch (const DatabaseFileError&) {
        if (!Unchanged(deleted)) WriterFault("an undo that failed changed a file");
        return;
    }
    // The undo puts back the key's records as they were before the delete, after the rest.
    std::vector<Expected> back;
    for (const Watched& w : files) {
        RecordTexts key;
        if (w.before)
            for (const auto& record : *w.before)
                if (EqualNoCase(record.front(), kv)) key.push_back(record);
        back.push_back({false, key});
    }
    RequireChange(deleted, kvOf(kv), back, "the undo of " + kv);
}

// A save to each library and link file over the fuzzed files.
void LibraryWriters(const std::string& input)
{
    Session session(input, {{"KVV1.txt", Folder::Database},
                            {"KVV2.txt", Folder::Database},
                            {"KVV3.txt", Folder::Database},
                            {"Design Vehicles.txt", Folder::Database},
                            {"Design Vehicles Details.txt", Folder::Database},
                            {"Legal Vehicles.txt", Folder::Database},
                            {"Legal Vehicles Details.txt", Folder::Database},
                            {"KVL1.txt", Folder::Database},
                            {"KVL2.txt", Folder::Database},
                            {"KVR1.txt", Folder::Database},
                            {"KVR2.txt", Folder::Database}});
    // Vehicles and routes are found by their trimmed names; Kavari vehicles and links exactly.
    const auto named = [](const std::string& key) {
        return std::function<bool(const std::string&)>(
            [key](const std::string& first) { return EqualNoCase(TrimSpacesAndTabs(first), key); });
    };
    const auto exactly = [](const std::string& key) {
        return std::function<bool(const std::string&)>(
            [key](const std::string& first) { return EqualNoCase(first, key); });
    };
    { // The Kavari library.
        SetFuzzJob("KV1");
        gCurrentKVV.Number = "ZZ9";
        const std::vector<Watched> files =
            Watch({{VehicleListFile(), 4, 0}, {VehicleDataFile(), 8, 0}, {VehicleAxleFile(), 6, 0}});
        if (SaveVehicleData())
            RequireChange(
                files, exactly("ZZ9"),
                {{false, TextsOfLines(StoreLine({"ZZ9", "2", "24", "Crane"}), 4)},
                 {false, TextsOfLines(StoreLine({"ZZ9", "Crane", "2", "24", "235.2", "1.65", "4", "2.75"}), 8)},
                 {false, TextsOfLines(StoreLine({"ZZ9", "1", "12", "0", "2.75", "12"}) +
                                          StoreLine({"ZZ9", "2", "12", "1.65", "3.5", "10"}),
                                      6)}},
                "a Kavari vehicle save");
        else if (!Unchanged(files)) WriterFault("a Kavari vehicle save that failed changed a file");
    }
    for (const VehicleLibrary library : {VehicleLibrary::Design, VehicleLibrary::Legal}) {
        const int header = library == VehicleLibrary::Legal ? kLegalHeaderLines : 0;
        const size_t listFields = library == VehicleLibrary::Design ? 4 : 3;
        const std::vector<Watched> files =
            Watch({{LibraryListFile(library), listFields, header}, {LibraryAxleFile(library), 4, header}});
        const SavedVehicle vehicle{"FUZZ9", "Fuzz", "1", 0, {"", "80"}, {0.0, 0.0}};
        try {
            SaveVehicle(library, vehicle, {}, false);
        } catch (const DatabaseFileError&) {
            if (!Unchanged(files)) WriterFault("a vehicle save that failed changed a file");
            continue;
        }
        std::vector<std::string> record{"FUZZ9", "Fuzz", "1"};
        if (library == VehicleLibrary::Design) record.push_back("0");
        RequireChange(files, named("FUZZ9"),
                      {{false, TextsOfLines(StoreLine(record), listFields)},
                       {true, TextsOfLines(StoreLine({"FUZZ9", "1", "80", "0"}), 4)}},
                      "a design or legal vehicle save");
        const VehicleLookup found =
            library == VehicleLibrary::Design ? FindDesignVehicle("FUZZ9") : FindLegalVehicle("FUZZ9");
        if (!found.found()) WriterFault("a saved vehicle is not found: " + found.problem);
    }
    { // A link, then a route.
        const std::vector<Watched> files =
            Watch({{LinkListFile(), kLinkListFields, 0}, {LinkPlanFile(), kLinkPlanFields, 0}});
        const bool existed =
            files[0].before && std::any_of(files[0].before->begin(), files[0].before->end(),
                                           [&](const auto& r) { return exactly("998999")(r.front()); });
        RouteLink link;
        link.LinkNumber = "998999";
        link.FullName = "Fuzz";
        link.AbbrevName = "F";
        link.NumStructures = 1;
        bool saved = false;
        int ask = 1;
        if (SaveLinkData(link, {"", "S1"}, saved, ask))
            RequireChange(files, exactly("998999"),
                          {{existed, TextsOfLines(StoreLine({"998999", "Fuzz", "F", "1"}), 4)},
                           {existed, TextsOfLines(StoreLine({"998999", "1", "S1"}), 3)}},
                          "a link save");
        else if (!Unchanged(files)) WriterFault("a link save that failed changed a file");
    }
    {
        SetFuzzJob("KV1");
        gRouteHeader.RouteNumber = "RFUZZ";
        const std::vector<Watched> files =
            Watch({{RouteListFile(), kRouteListFields, 0}, {RouteLinkFile(), kRouteLinkFields, 0}});
        const bool existed = files[0].before && std::any_of(files[0].before->begin(), files[0].before->end(),
                                                            [&](const auto& r) { return named("RFUZZ")(r.front()); });
        if (SaveRouteData())
            RequireChange(files, named("RFUZZ"),
                          {{existed, TextsOfLines(StoreLine({"RFUZZ", "A route", "1"}), 3)},
                           {existed, TextsOfLines(StoreLine({"RFUZZ", "1", "100200"}), 3)}},
                          "a route save");
        else if (!Unchanged(files)) WriterFault("a route save that failed changed a file");
    }
}

// ---- The link division ------------------------------------------------------------------

// Every box is answered with its default button (Yes to every question) and recorded;
// `onBox` sees each text as the box appears, while the division waits for the answer.
class RecordingUi : public UiBackend {
public:
    int MsgBox(const MsgBoxCall& call) override
    {
        shown.push_back(call.text);
        if (onBox) onBox(call.text);
        return DefaultAnswer(call.style);
    }
    std::string InputBox(const InputBoxCall&) override { return {}; }
    int RunModal(const std::string&, const std::function<int()>&) override { return 0; }
    bool Shown(const std::string& text) const { return std::find(shown.begin(), shown.end(), text) != shown.end(); }

    std::function<void(const std::string&)> onBox;
    std::vector<std::string> shown;
};

// The division's files: the structure file, the link files and the route files, each
// with its copy.
struct DivisionFile {
    const char* name;
    size_t fields;
    int headerLines;
};
constexpr DivisionFile kDivisionFiles[] = {
    {"VAZ1.txt", 27, 0}, {"KVL1.txt", 4, 0}, {"KVL2.txt", 3, 0}, {"KVR1.txt", 3, 1}, {"KVR2.txt", 3, 1}};
enum DivisionFileIndex { kStructures, kLinks, kLinkPlans, kRoutes, kRouteLinks, kDivisionFileCount };

using FolderBytes = std::map<std::string, std::optional<std::string>>;

FolderBytes DivisionBytes(const Session& session)
{
    FolderBytes bytes;
    for (const DivisionFile& file : kDivisionFiles)
        for (const std::string& name : {std::string(file.name), fs::path(file.name).stem().string() + ".bak"}) {
            const fs::path path = session.Path(name.c_str());
            std::error_code ec;
            bytes[name] = fs::exists(path, ec) ? std::optional<std::string>(ReadWholeFile(path)) : std::nullopt;
        }
    return bytes;
}

// What the division is to make of the files' records, worked out on their texts alone;
// `possible` false where it must refuse (a file its readers refuse, a position or count
// that is not a whole number, a record to write that the store form cannot hold).
struct DivisionModel {
    std::array<RecordTexts, kDivisionFileCount> files;
    std::array<RecordTexts, kDivisionFileCount> read; // as read: the texts each file holds
    bool possible = true;
};

bool HoldsQuote(const std::vector<std::string>& record)
{
    return std::any_of(record.begin(), record.end(), [](const std::string& t) { return t.find('"') != t.npos; });
}

// A changed or new record must read back from the store form: no double quote, and a line
// break only in a text the file already holds in that field (written as it stands; a text
// new to the file is written on one line).
void Written(DivisionModel& model, DivisionFileIndex file, const std::vector<std::string>& record)
{
    if (HoldsQuote(record)) model.possible = false;
    for (size_t i = 0; i < record.size(); ++i) {
        if (record[i].find_first_of("\r\n") == std::string::npos) continue;
        const RecordTexts& read = model.read[file];
        if (std::none_of(read.begin(), read.end(),
                         [&](const std::vector<std::string>& r) { return i < r.size() && r[i] == record[i]; }))
            model.possible = false;
    }
}

std::optional<long> WholeNumber(const std::string& text)
{
    try {
        return WholeNumberOf(StoreFile{"x", "x", "x"}, Field{text, false, 0});
    } catch (const DatabaseFileError&) {
        return std::nullopt;
    }
}

// Structures of `numbers` (compared trimmed, in capitals) get `node` and their number so.
void SetNodes(DivisionModel& model, const std::set<std::string>& numbers, const std::string& node)
{
    for (auto& record : model.files[kStructures]) {
        const std::string number = UCase(TrimSpacesAndTabs(record[0]));
        if (!numbers.contains(number)) continue;
        const std::vector<std::string> was = record;
        record[0] = number;
        record[9] = node;
        if (record != was) Written(model, kStructures, record);
    }
}

void SaveModelLink(DivisionModel& model, const std::string& number, const std::string& full, const std::string& abbrev,
                   const std::vector<std::string>& structures)
{
    const std::string key = UCase(number);
    const auto keyed = [&](const std::vector<std::string>& r) { return UCase(r[0]) == key; };
    RecordTexts& links = model.files[kLinks];
    RecordTexts& plans = model.files[kLinkPlans];
    if (std::any_of(links.begin(), links.end(), keyed)) {
        links.erase(std::remove_if(links.begin(), links.end(), keyed), links.end());
        plans.erase(std::remove_if(plans.begin(), plans.end(), keyed), plans.end());
    }
    links.push_back(TextsOfLines(StoreLine({number, full, abbrev, std::to_string(structures.size())}), 4).front());
    for (size_t i = 0; i < structures.size(); ++i)
        plans.push_back(TextsOfLines(StoreLine({number, std::to_string(i + 1), structures[i]}), 3).front());
}

void ReplaceModelLink(DivisionModel& model, const std::string& old, const std::string& first, const std::string& second)
{
    RecordTexts& links = model.files[kRouteLinks];
    for (size_t i = 0; i < links.size(); ++i) {
        if (!EqualNoCase(links[i][2], old)) continue;
        links[i][2] = first;
        const std::optional<long> position = WholeNumber(links[i][1]);
        if (!position) {
            model.possible = false;
            return;
        }
        links.insert(links.begin() + static_cast<long>(i) + 1, {links[i][0], "", second});
        Written(model, kRouteLinks, links[i]);
        Written(model, kRouteLinks, links[i + 1]);
        for (size_t j = i + 1; j < links.size() && links[j][0] == links[i][0]; ++j) {
            const std::string number = std::to_string(*position + static_cast<long>(j - i));
            if (j > i + 1 && links[j][1] != number) Written(model, kRouteLinks, {links[j][0], number, links[j][2]});
            links[j][1] = number;
        }
        for (auto& route : model.files[kRoutes])
            if (EqualNoCase(route[0], links[i][0])) {
                const std::optional<long> count = WholeNumber(route[2]);
                if (!count) model.possible = false;
                else route[2] = std::to_string(*count + 1);
                Written(model, kRoutes, route);
                break;
            }
        ++i;
    }
}

std::string Unpadded(const std::string& node)
{
    if (node.starts_with("00")) return node.substr(2);
    if (node.starts_with("0")) return node.substr(1);
    return node;
}

// A division of the link the first route uses (or the demo's first link) at a new node,
// its structures the first ones of the structure file, every question answered Yes:
// each of its three changes (the links, routes and moved structures; the old link's
// removal; the first link's span-1 nodes) either is reported done and leaves its files
// read whole with the records the division does not change as they were and the ones it
// changes as it means them, or is refused and leaves every byte.
void LinkDivision(const std::string& input)
{
    std::vector<FileSpot> spots;
    static std::vector<std::string> names;
    if (names.empty())
        for (const DivisionFile& file : kDivisionFiles) {
            names.push_back(file.name);
            names.push_back(fs::path(file.name).stem().string() + ".bak");
        }
    for (const std::string& name : names) spots.push_back({name.c_str(), Folder::Database});
    Session session(input, spots);
    gEditPrivilege = true;
    gRouteHeader.NumLinks = 1;
    gRouteLinks.assign(2, RouteLink{});

    const FolderBytes before = DivisionBytes(session);
    std::string link = "101102";
    if (before.at("KVR2.txt")) {
        RecordReader reader(*before.at("KVR2.txt"), "KVR2.txt");
        try {
            reader.ReadLine();
            const std::vector<Field> record = reader.ReadRecord(3);
            if (record[2].text.size() == 6) link = record[2].text;
        } catch (const RecordError&) {
        }
    }
    LinkDivisionInput in{link.substr(0, 3), link.substr(3), "0Q5",       "Q5",   {}, {},
                         "Ann - Que",       "A - Q",        "Que - Bea", "Q - B"};
    const std::string& F = in.fromNode;
    const std::string& T = in.toNode;
    const std::string& N = in.newNode;
    if (before.at("VAZ1.txt")) {
        const std::vector<std::string> keys = LeadingKeys(*before.at("VAZ1.txt"), 6);
        for (size_t i = 1; i < keys.size(); ++i) (i % 2 ? in.leftList : in.rightList).push_back(keys[i]);
    }
    std::vector<std::string> left, right;
    for (const std::string& n : in.leftList) left.push_back(UCase(n));
    for (const std::string& n : in.rightList) right.push_back(UCase(n));

    // The model of the first change.
    DivisionModel model;
    for (size_t i = 0; i < kDivisionFileCount; ++i) {
        const std::optional<RecordTexts> texts =
            TextsOfBytes(before.at(kDivisionFiles[i].name), kDivisionFiles[i].fields, kDivisionFiles[i].headerLines);
        if (texts) model.files[i] = model.read[i] = *texts;
        else model.possible = false;
    }
    if (N == F || N == T) model.possible = false;
    // The dummy link of the extra structures is no road: its division is refused.
    if (IsAdhocLink(F + T)) model.possible = false;
    if (!right.empty()) SetNodes(model, std::set<std::string>(right.begin(), right.end()), in.typedNewNode);
    const std::vector<std::string> rightBack(right.rbegin(), right.rend()), leftBack(left.rbegin(), left.rend());
    SaveModelLink(model, N + T, "Que - Bea", "Q - B", right);
    SaveModelLink(model, T + N, "Bea - Que", "B - Q", rightBack);
    SaveModelLink(model, F + N, "Ann - Que", "A - Q", left);
    SaveModelLink(model, N + F, "Que - Ann", "Q - A", leftBack);
    ReplaceModelLink(model, F + T, F + N, N + T);
    ReplaceModelLink(model, T + F, T + N, N + F);

    RecordingUi ui;
    std::optional<FolderBytes> afterFirst, beforeNodes;
    ui.onBox = [&](const std::string& text) {
        if (text == "Link data has been updated.  Do you wish to delete the old link from the database?")
            afterFirst = DivisionBytes(session);
        if (text.starts_with("Warning!  Structure(s) ")) beforeNodes = DivisionBytes(session);
    };
    SetUiBackend(&ui);
    bool linkSaved = false;
    DivideLink(in, linkSaved);
    SetUiBackend(nullptr);
    const FolderBytes after = DivisionBytes(session);
    const std::string last = ui.shown.empty() ? std::string("no box") : ui.shown.back();

    if (!afterFirst) {
        if (after != before) WriterFault("a division refused (" + last + ") changed a file");
        if (model.possible) WriterFault("a division it could make was refused: " + last);
        return;
    }
    if (!model.possible) WriterFault("a division it could not make as meant was made");
    const auto require = [&](const FolderBytes& bytes, size_t i, const RecordTexts& expected, const std::string& step) {
        const DivisionFile& file = kDivisionFiles[i];
        const std::optional<RecordTexts> texts = TextsOfBytes(bytes.at(file.name), file.fields, file.headerLines);
        if (!texts) WriterFault(step + " left " + file.name + " unreadable");
        if (*texts != expected) WriterFault(step + " changed records of " + file.name + " otherwise than meant");
    };
    for (size_t i = 0; i < kDivisionFileCount; ++i) {
        if (i == kStructures && right.empty()) {
            if ((*afterFirst).at("VAZ1.txt") != before.at("VAZ1.txt") ||
                (*afterFirst).at("VAZ1.bak") != before.at("VAZ1.bak"))
                WriterFault("a division without structures for the second link changed VAZ1");
            continue;
        }
        require(*afterFirst, i, model.files[i], "the division");
        const std::string copy = fs::path(kDivisionFiles[i].name).stem().string() + ".bak";
        if ((*afterFirst).at(copy) != before.at(kDivisionFiles[i].name))
            WriterFault("the copy " + copy + " is not the file as it was");
    }

    // The old link's removal, answered Yes.
    if (ui.Shown("The old link has been successfully deleted")) {
        const std::set<std::string> old{UCase(F + T), UCase(T + F)};
        for (const size_t i : {size_t(kLinks), size_t(kLinkPlans)}) {
            RecordTexts& records = model.files[i];
            records.erase(std::remove_if(records.begin(), records.end(),
                                         [&](const auto& r) { return old.contains(UCase(r[0])); }),
                          records.end());
            require(after, i, records, "the removal of the old link");
        }
    } else {
        for (const char* name : {"KVL1.txt", "KVL2.txt"})
            if (after.at(name) != (*afterFirst).at(name))
                WriterFault("a refused removal of the old link changed " + std::string(name));
        WriterFault("the removal of the old link was refused: " + last);
    }

    // The span-1 nodes of the first link's structures.
    std::vector<std::string> differ;
    std::set<std::string> collected;
    const std::set<std::string> wanted(left.begin(), left.end());
    for (const auto& record : model.files[kStructures]) {
        const std::string number = UCase(TrimSpacesAndTabs(record[0]));
        if (!wanted.contains(number) || collected.contains(number)) continue;
        if (!EqualNoCase(PaddedNode(record[9]), F)) {
            differ.push_back(number);
            collected.insert(number);
        }
    }
    if (differ.empty() != !beforeNodes) WriterFault("the question on the span-1 nodes was asked otherwise than due");
    if (differ.empty()) {
        if (after.at("VAZ1.txt") != (*afterFirst).at("VAZ1.txt")) WriterFault("VAZ1 changed without a question");
        if (!linkSaved) WriterFault("a division that ran to its end is not reported saved");
        return;
    }
    DivisionModel nodes;
    nodes.files[kStructures] = nodes.read[kStructures] = model.files[kStructures];
    SetNodes(nodes, collected, Unpadded(F));
    if (ui.Shown("The node numbers have been updated")) {
        if (!nodes.possible) WriterFault("a node update it could not make as meant was made");
        require(after, kStructures, nodes.files[kStructures], "the node update");
        if (!linkSaved) WriterFault("a division that ran to its end is not reported saved");
    } else {
        if (after.at("VAZ1.txt") != (*beforeNodes).at("VAZ1.txt")) WriterFault("a refused node update changed VAZ1");
        if (nodes.possible) WriterFault("a node update it could make was refused: " + last);
    }
}

} // namespace

const std::vector<Target>& Targets()
{
    static const std::vector<Target> targets{
        {"record_file", RecordFile},
        {"settings", Settings},
        {"structure_database", StructureDatabase},
        {"solver_input", SolverInput},
        {"analysis_log", AnalysisLog},
        {"saved_applications", SavedApplications},
        {"working_copy", WorkingCopy},
        {"factor_tables", FactorTables},
        {"vehicle_libraries", VehicleLibraries},
        {"options_tables", OptionsTables},
        {"lists", Lists},
        {"table_view", TableView},
        {"load_ratio_files", LoadRatioFiles},
        {"application_writers", ApplicationWriters},
        {"library_writers", LibraryWriters},
        {"link_division", LinkDivision},
    };
    return targets;
}

void RunTarget(const std::string& name, const uint8_t* data, size_t size)
{
    for (const Target& target : Targets())
        if (name == target.name) {
            target.run(std::string(reinterpret_cast<const char*>(data), size));
            return;
        }
    throw std::invalid_argument("no fuzz target " + name);
}

} // namespace orvex::fuzz
