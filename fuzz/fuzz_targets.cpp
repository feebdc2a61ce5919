#include "fuzz_targets.h"

#include "analysis/analysis_log.h"
#include "app/saved_application_list.h"
#include "app/security_file.h"
#include "app/vehicle_library_list.h"
#include "beam_solver/zelkor.h"
#include "network/link_list.h"
#include "network/map_index.h"
#include "network/route_list.h"
#include "network/structure_lists.h"
#include "platform/record_file.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "platform/vb_format.h"
#include "results/section_results.h"
#include "store/design_vehicles.h"
#include "store/factor_tables.h"
#include "store/saved_applications.h"
#include "store/security.h"
#include "store/settings.h"
#include "store/structure_db.h"
#include "store/table_cache.h"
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
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>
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

// A copy of the demo installation's text files, made once a process and removed at its end.
class Workspace {
public:
    Workspace()
    {
        std::string pattern = (fs::temp_directory_path() / "orvex-fuzz-XXXXXX").string();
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
            const auto spot = std::find_if(spots_.begin(), spots_.end(),
                                           [&](const FileSpot& s) { return file.first == s.name; });
            if (spot != spots_.end()) WriteBytes(space.PathOf(*spot), file.second);
        }
    }
    ~Session()
    {
        for (const auto& [path, bytes] : saved_) {
            std::error_code ec;
            if (bytes)
                WriteBytes(path, *bytes);
            else
                fs::remove(path, ec);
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
    Expecting<DatabaseFileError>(
        [&] { ParseStoreRecords(StoreFile{"fuzz.txt", "fuzz.txt", "Fuzz"}, input, fields); });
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
    for (const std::string& number : numbers) LoadPlanFromDatabase(number);
}

// The beam solver on its input file.
void SolverInput(const std::string& input)
{
    Session session(input, {{"ZELKOR.INP", Folder::Temp}});
    Expecting<FileOpenError, RecordError, FileWriteError>(
        [&] { RunZelkorIn(session.Path("ZELKOR.INP").parent_path()); });
}

// The analysis log and the marker of a run stopped early, as the results window reads them.
void AnalysisLog(const std::string& input)
{
    Session session(input, {{"Log.dat", Folder::Temp}, {kIncompleteRunMarker, Folder::Temp}});
    SectionResults results;
    results.LoadLogFile();
    results.LogReadWarning();
    results.mCurrentIndex = 1;
    for (auto step : {SectionResults::Step::First, SectionResults::Step::Next, SectionResults::Step::ForwardSection,
                      SectionResults::Step::Last, SectionResults::Step::Previous, SectionResults::Step::BackSection}) {
        results.Navigate(step);
        results.UpdateNavigationButtons();
    }
}

// The saved applications as a job is opened from them.
void SavedApplications(const std::string& input)
{
    Session session(input, {{"kva1.txt", Folder::Application},
                            {"kvr1.txt", Folder::Application},
                            {"kvr2.txt", Folder::Application},
                            {"kvv2.txt", Folder::Application},
                            {"kvv3.txt", Folder::Application},
                            {"kvoa.txt", Folder::Application},
                            {"vaz.txt", Folder::Application},
                            {"lastapplication.dat", Folder::Database},
                            {"KVL1.txt", Folder::Database},
                            {"KVL2.txt", Folder::Database}});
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
}

// The three factor tables as the analysis reads them.
void FactorTables(const std::string& input)
{
    Session session(input, {{kDLATableFile, Folder::Program},
                            {kPhiTableFile, Folder::Program},
                            {kNTTableFile, Folder::Program}});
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
                    if (library == VehicleLibrary::Design)
                        FindDesignVehicle(list[i].Name);
                    else
                        FindLegalVehicle(list[i].Name);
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

// The link, route, structure, saved-application and network lists, and the maps' index.
void Lists(const std::string& input)
{
    Session session(input, {{"KVL1.txt", Folder::Database},
                            {"KVR1.txt", Folder::Database},
                            {"VAZ1.txt", Folder::Database},
                            {"KVL2.txt", Folder::Database},
                            {"KVR2.txt", Folder::Database},
                            {"PBS-Level1A.txt", Folder::Database},
                            {"Map Cross Reference Index.txt", Folder::Database},
                            {"kva1.txt", Folder::Application},
                            {"kvv2.txt", Folder::Application}});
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
