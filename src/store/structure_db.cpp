#include "store/structure_db.h"

#include "platform/atomic_file.h"
#include "platform/folder_lock.h"
#include "platform/paths.h"
#include "platform/ui.h"
#include "platform/vb_format.h"
#include "store/database_files.h"
#include "store/form_hooks.h"
#include "store/helpers.h"
#include "store/settings.h"
#include "store/structure.h"
#include "store/table_cache.h"

#include <cctype>
#include <memory>
#include <optional>
#include <vector>

namespace orvex {

TableCache& StructureTables()
{
    static TableCache cache;
    return cache;
}

namespace {

struct StructureFile {
    const char* name;
    const char* role; // what the file holds, as its messages name it
    const char* openMessage;
    const char* readMessage;
    size_t fields;
    bool skipFirstLine;
};

const char* const kOpenReason = "The file may not exist or it is being edited.";
const char* const kReadReason = "The file may be corrupted.";

const StructureFile kVaz1{"VAZ1.txt",
                          "General structure data",
                          "Error in trying to open database file VAZ1.txt (General structure data)",
                          "Error in reading database file VAZ1.txt (General structure data)",
                          27,
                          false};
const StructureFile kVaz2{"VAZ2.txt",
                          "Span details data",
                          "Error in trying to open database file VAZ2.txt (Span details data)",
                          "Error in reading database file VAZ2.txt (Span details data)",
                          9,
                          false};
const StructureFile kVaz3{"VAZ3.txt",
                          "Simply supported capacities",
                          "Error in trying to open database file VAZ3.txt (Simply supported capacities)",
                          "Error in reading database file VAZ3.txt (Simply supported capacities)",
                          6,
                          false};
const StructureFile kVaz4{"VAZ4.txt",
                          "Continuous span capacities",
                          "Error in trying to open database file VAZ4.txt (Continuous span capacities)",
                          "Error in reading database file VAZ4.txt (Continuous span capacities)",
                          11,
                          false};
const StructureFile kVaz5{"VAZ5.txt",
                          "Cont. span symmetry details",
                          "Error in trying to open database file VAZ5.txt (Cont. span symmetry details)",
                          "Error in reading database file VAZ5.txt (Cont span symmetry details)",
                          7,
                          false};
const StructureFile kVaz6{"VAZ6-DF.txt",
                          "Distribution Factors",
                          "Error in trying to open database file VAZ6-DF.txt (Distribution Factors).",
                          "Error in reading database file VAZ6-DF.txt (Distribution Factors)",
                          6,
                          true};
const StructureFile kVaz7{"VAZ7.txt",
                          "GPS Coords",
                          "Error in trying to open database file VAZ7.txt (GPS Coords).",
                          "Error in reading database file VAZ7.txt (GPS Coords).",
                          3,
                          true};

// The load stops with the message of the step in hand.
struct LoadFailure {
    std::string message;
};

std::filesystem::path DatabaseFile(const StructureFile& file)
{
    return FileIn(gDefaults.DataDirectory, file.name, "DataDirectory");
}

// A route loads every structure file for every structure, so the cached copy of a file is
// looked for where the settings put it, with one look at the file, before the letter case
// of the path is matched (which takes a look of its own).
std::filesystem::path DatabaseFileAsWritten(const StructureFile& file)
{
    // Asked for several times a structure: the file's path is made again only when the
    // folder the setting names is another.
    struct Made {
        const StructureFile* file;
        std::string folder;
        std::filesystem::path path;
    };
    thread_local std::vector<Made> made;
    const std::filesystem::path folder = FolderAsWritten(gDefaults.DataDirectory, "DataDirectory");
    for (Made& m : made)
        if (m.file == &file) {
            if (m.folder != folder.native())
                m = Made{&file, folder.native(), FileAsWrittenIn(gDefaults.DataDirectory, file.name, "DataDirectory")};
            return m.path;
        }
    made.push_back(Made{&file, folder.native(), FileAsWrittenIn(gDefaults.DataDirectory, file.name, "DataDirectory")});
    return made.back().path;
}

// Whether a load within a run would take every file from the run's copies of one moment:
// it then reads nothing of the folder (another user's change made since waits for the
// next run, or for a file the run has not used yet), and needs no lock to read it whole.
bool EveryFileInUseThisRun()
{
    for (const StructureFile* file : {&kVaz1, &kVaz2, &kVaz3, &kVaz4, &kVaz5, &kVaz6, &kVaz7})
        if (!StructureTables().InUseThisRun(DatabaseFileAsWritten(*file), file->fields, file->skipFirstLine))
            return false;
    return true;
}

// The parsed copy of a structure file and the path it was read from; nullptr when the
// file does not parse whole. Throws FileOpenError.
std::shared_ptr<const ParsedTable> CachedTable(const StructureFile& file, std::filesystem::path& path)
{
    path = DatabaseFileAsWritten(file);
    return StructureTables().GetInAnyCase(path, file.fields, file.skipFirstLine);
}

// The records of one structure file as a read from its top meets them: every record
// from a literal read when the file holds something the parser cannot read, otherwise
// only the structure's own records from the parsed copy. A file the database may do
// without (`optional`) that cannot be read gives no records; one that can be read
// but not opened fails as any other.
class RecordScan {
public:
    RecordScan(const StructureFile& file, const std::string& key, bool optional = false) : file_(file), key_(key)
    {
        try {
            table_ = CachedTable(file, path_);
            if (table_) {
                const auto it = table_->byKey.find(key);
                if (it != table_->byKey.end()) matches_ = &it->second;
            } else {
                reader_.emplace(path_);
                if (file.skipFirstLine && !reader_->AtEndStrict()) reader_->ReadLine();
            }
        } catch (const UnfinishedChangeError& e) {
            // The file may be there or not, whole or not: nothing of it counts, and the
            // user is told why rather than that it may be missing.
            throw LoadFailure{std::string(file.openMessage) + vbCrLf + e.why};
        } catch (const std::exception&) {
            if (optional && !Readable()) {
                absent_ = true;
                return;
            }
            throw LoadFailure{std::string(file.openMessage) + vbCrLf + kOpenReason};
        }
    }

    // The position in the file of the record Next would give (end: no more records).
    bool HasNext() const
    {
        if (absent_) return false;
        if (table_) return matches_ && next_ < matches_->size();
        return !reader_->AtEnd();
    }
    size_t NextIndex() const { return table_ ? (*matches_)[next_] : read_; }

    // The next record and whether it belongs to the structure.
    const std::vector<Field>& Next(bool& belongs)
    {
        if (table_) {
            belongs = true;
            table_->Record((*matches_)[next_++], current_);
            return current_;
        }
        current_ = reader_->ReadRecord(file_.fields);
        ++read_;
        belongs = StructureKey(current_.front().text) == key_;
        return current_;
    }

    const std::filesystem::path& Path() const { return path_; }

private:
    // Whether the file (in the letter case it exists in) is there to be read.
    bool Readable() const
    {
        int missing = 1;
        CheckFileExists(path_, missing, kNoWarning);
        return missing == 0;
    }

    const StructureFile& file_;
    std::string key_;
    std::filesystem::path path_;
    std::shared_ptr<const ParsedTable> table_;
    const std::vector<size_t>* matches_ = nullptr;
    size_t next_ = 0;
    std::optional<RecordReader> reader_;
    std::vector<Field> current_;
    size_t read_ = 0;
    bool absent_ = false;
};

// Field conversions of the structure files; a failure is the file's reading message, and
// a field that is not what it should be is named with its line. A number is a number from
// its first character to its last, never its leading digits: a structure read with a
// capacity, a group or a factor that is not the one its file holds would be analysed
// with values that are not the bridge's.
class Convert {
public:
    explicit Convert(const StructureFile& file) : file_(file) {}
    [[noreturn]] void Fail(const RecordError& e) const { Fail(e.line, e.problem); }
    [[noreturn]] void Fail(int line, const std::string& problem) const
    {
        throw LoadFailure{Message() + vbCrLf + "Line " + std::to_string(line) + ": " + problem + "."};
    }
    // A number as a whole; an empty field fails.
    double Number(const Field& f) const
    {
        const auto value = StrictNumber(f.text);
        if (!value) Fail(f.line, "\"" + f.text + "\" is not a number");
        return *value;
    }
    int16_t Integer(const Field& f) const { return ToInt16(f, Number(f)); }
    // A number as a whole, or blanks alone for 0, as these fields have always read an
    // empty field.
    double Stored(const Field& f) const
    {
        const auto value = StoredNumber(f.text);
        if (!value) Fail(f.line, "\"" + f.text + "\" is not a number");
        return *value;
    }
    // A group, set, section or tyre count: the same, rounded to a whole number.
    int16_t StoredWhole(const Field& f) const
    {
        const auto value = StoredNumber(f.text);
        if (!value) Fail(f.line, "\"" + f.text + "\" is not a whole number");
        return ToInt16(f, *value);
    }
    bool Truth(const Field& f) const
    {
        const auto value = TruthOf(f.text);
        if (!value) Fail(f.line, "\"" + f.text + "\" is neither True nor False");
        return *value;
    }

private:
    std::string Message() const { return std::string(file_.readMessage) + vbCrLf + kReadReason; }
    int16_t ToInt16(const Field& f, double value) const
    {
        try {
            return CInt(value);
        } catch (const std::overflow_error&) {
            Fail(f.line, "\"" + f.text + "\" is too large a whole number");
        }
    }

    const StructureFile& file_;
};

// The fields of the loaded structure whose codes the analysis reads as numbers: its
// comments and span notes ("*WSF=130", "*V=355", "*E5=2.1"), its design vehicle's share
// ("T44 (0.8)") and its design year; judged when the structure is read for a run.
struct CodeField {
    const StructureFile* file;
    int line;
    std::string text;
    CodeKind kind;
    std::string named; // the field as a box names it: "field 22 (Comments)"
    size_t number = 0; // the field's number in its file
    int set = 0;       // a span comment's capacity set; 0 for other fields
};
std::vector<CodeField> gCodeFields;

void NoteCodes(const StructureFile& file, const Field& field, CodeKind kind, size_t number, const std::string& name,
               int set = 0)
{
    gCodeFields.push_back(
        {&file, field.line, field.text, kind, "field " + std::to_string(number) + " (" + name + ")", number, set});
}

void SetProgress(int value)
{
    if (gShowLoadProgress) {
        FileMessageWindow().SetBarValue(value);
        FileMessageWindow().Refresh();
    }
}

// Column 23: the legal-vehicle marker and the exclude-vehicle-factor marker come out.
void TakeComment2Markers(const Field& field, const Convert& convert)
{
    std::string text = field.text;
    static const std::string kLegal = "[LEGAL VEHICLE =";
    static const std::string kExclude = "ExcludeVehFactor";
    gPlan.LegalVehicle.clear();
    if (const size_t at = text.find(kLegal); at != std::string::npos) {
        const std::string after = text.substr(at + kLegal.size());
        const size_t close = after.find(']');
        if (close == std::string::npos) convert.Fail(field.line, "the legal vehicle's name has no closing \"]\"");
        gPlan.LegalVehicle = TrimSpacesAndTabs(after.substr(0, close));
        text = text.substr(0, at) + TrimSpacesAndTabs(after.substr(close + 1));
    }
    gPlan.ExcludeVehFactor = false;
    // A capacity written after the marker is still the structure's to be checked; the marker
    // is no capacity and the checks pass it by.
    gPlan.Comments2Codes = field.text;
    for (const CommentCode& code : CommentCodes(text))
        if (code.name == kExclude) {
            gPlan.ExcludeVehFactor = true;
            text.erase(code.star);
            break;
        }
    gPlan.Comments2 = text;
}

void ReadGeneralRecord(const std::vector<Field>& r, const Convert& c)
{
    gPlan.PlanNo = r[0].text;
    gPlan.StructureName = r[1].text;
    gPlan.Location = r[2].text;
    gPlan.RoadNo = r[3].text;
    gPlan.RoadName = r[4].text;
    gPlan.DesignVehicle = r[5].text;
    gPlan.DesignYear = r[6].text;
    gPlan.NumSpans = c.Integer(r[7]);
    gPlan.NumGroups = c.Integer(r[8]);
    gPlan.Span1Node = r[9].text;
    gPlan.TypeCW = c.Integer(r[10]);
    gPlan.TypeGirder = c.Integer(r[11]);
    gPlan.TypeMaterial = c.Integer(r[12]);
    gPlan.TypeStructure = c.Integer(r[13]);
    gPlan.TypeSupport = c.Integer(r[14]);
    gPlan.KFactorFlag = c.Integer(r[15]);
    gPlan.TypeRestriction = c.Integer(r[16]);
    gPlan.VertClearance = c.Number(r[17]);
    gPlan.BarrierWidth = c.Number(r[18]);
    gPlan.Skew = c.Number(r[19]);
    gPlan.KerbWidth = c.Number(r[20]);
    gPlan.Comments = r[21].text;
    TakeComment2Markers(r[22], c);
    NoteCodes(kVaz1, r[5], CodeKind::DesignVehicle, 6, "Design vehicle");
    NoteCodes(kVaz1, r[6], CodeKind::DesignYear, 7, "Design year");
    NoteCodes(kVaz1, r[21], CodeKind::Comment, 22, "Comments");
    NoteCodes(kVaz1, r[22], CodeKind::Comment, 23, "Second comments");
    gPlan.OneCapacitySet = c.Truth(r[23]);
    gPlan.SecondSetPurpose = c.Truth(r[24]);
    gPlan.DesignVehFactor = c.Number(r[25]);
    gPlan.CheckWorkingStress = c.Truth(r[26]);
}

// Reads every record of a file that the scan gives, handing those of the structure to
// `take`; a record that cannot be read is the file's reading message.
template <class Take>
void ReadAll(RecordScan& scan, const Convert& convert, Take take)
{
    int line = 0;
    try {
        while (scan.HasNext()) {
            bool belongs = false;
            const std::vector<Field>& record = scan.Next(belongs);
            if (!belongs) continue;
            line = record.front().line;
            take(record);
        }
    } catch (const RecordError& e) {
        convert.Fail(e);
    } catch (const SubscriptError&) {
        convert.Fail(line, "its span group, capacity set or section is not one of the structure's");
    }
}

int LoadSteps(const std::string& number)
{
    const std::string key = StructureKey(number);
    int rows = 0;

    { // General data: up to the structure's record.
        RecordScan scan(kVaz1, key);
        const Convert convert(kVaz1);
        try {
            while (scan.HasNext()) {
                bool belongs = false;
                const std::vector<Field>& record = scan.Next(belongs);
                if (!belongs) continue;
                ReadGeneralRecord(record, convert);
                if (gPlan.NumGroups < 0)
                    convert.Fail(record[8].line, "\"" + record[8].text + "\" span groups are fewer than none");
                ++rows;
                break;
            }
        } catch (const RecordError& e) {
            convert.Fail(e);
        }
        SetProgress(1);
    }
    const int groups = gPlan.NumGroups;

    { // Span groups: until as many groups as the structure has are found.
        gSpanGroups.assign(static_cast<size_t>(groups) + 1, SpanGroup{});
        RecordScan scan(kVaz2, key);
        const Convert c(kVaz2);
        int found = 0;
        try {
            while (scan.HasNext()) {
                // The read stops after any record once the groups found equal the count.
                if (scan.NextIndex() > 0 && found == groups) break;
                bool belongs = false;
                const std::vector<Field>& r = scan.Next(belongs);
                if (!belongs) continue;
                const int group = c.StoredWhole(r[1]);
                if (group < 0 || group > groups)
                    c.Fail(r[1].line, "\"" + r[1].text + "\" is not one of the structure's span groups");
                SpanGroup& g = gSpanGroups[static_cast<size_t>(group)];
                g.NumSpans = c.StoredWhole(r[2]);
                g.SpanLength = c.Number(r[3]);
                g.GirderSpacing1 = c.Number(r[4]);
                g.GirderSpacing2 = c.Number(r[5]);
                g.KFactor = c.Number(r[6]);
                g.Notes = r[7].text;
                NoteCodes(kVaz2, r[7], CodeKind::Comment, 8, "Notes of span group " + TrimSpacesAndTabs(r[1].text));
                const double dla = c.Number(r[8]);
                g.DLA = dla > 1 ? dla - 1 : dla;
                ++rows;
                ++found;
            }
        } catch (const RecordError& e) {
            c.Fail(e);
        }
        SetProgress(2);
    }

    if (gPlan.TypeSupport == 1) {
        gSSCapacities.ReDim({{0, groups}, {1, 2}});
        RecordScan scan(kVaz3, key);
        const Convert c(kVaz3);
        ReadAll(scan, c, [&](const std::vector<Field>& r) {
            const int group = c.StoredWhole(r[1]);
            const int set = c.StoredWhole(r[2]);
            if (group > groups) return;
            SSCapacity& cap = gSSCapacities(group, set);
            cap.Overload = c.Number(r[3]);
            cap.Ultimate = c.Number(r[4]);
            cap.WorkingStress = c.Number(r[5]);
            ++rows;
        });
        SetProgress(3);
    } else {
        gContCapacities.ReDim({{0, groups}, {1, 11}, {1, 2}});
        {
            RecordScan scan(kVaz4, key);
            const Convert c(kVaz4);
            ReadAll(scan, c, [&](const std::vector<Field>& r) {
                const int group = c.StoredWhole(r[1]);
                const int set = c.StoredWhole(r[2]);
                const int section = c.StoredWhole(r[3]);
                if (group > groups) return;
                ContCapacity& cap = gContCapacities(group, section, set);
                cap.Ix = c.Number(r[4]) / kMm4PerIxUnit;
                cap.MwkMax = c.Number(r[5]);
                cap.MwkMin = c.Number(r[6]);
                cap.MuMax = c.Number(r[7]);
                cap.MuMin = c.Number(r[8]);
                cap.M140Max = c.Number(r[9]);
                cap.M140Min = c.Number(r[10]);
                ++rows;
            });
        }
        for (int set = 1; set <= 2; ++set)
            for (int section = 1; section <= 11; ++section)
                for (int group = 1; group <= groups; ++group)
                    if (gContCapacities(group, section, set).Ix == 0) gContCapacities(group, section, set).Ix = 1000000;
        SetProgress(3);
        gSpanNotes.ReDim({{0, groups}, {1, 2}});
        RecordScan scan(kVaz5, key);
        const Convert c(kVaz5);
        ReadAll(scan, c, [&](const std::vector<Field>& r) {
            SpanNote& note = gSpanNotes(c.StoredWhole(r[1]), c.StoredWhole(r[2]));
            note.Text = r[3].text;
            note.Comment = r[4].text;
            NoteCodes(kVaz5, r[4], CodeKind::Comment, 5,
                      "Span comment of span group " + TrimSpacesAndTabs(r[1].text) + ", capacity set " +
                          TrimSpacesAndTabs(r[2].text),
                      c.StoredWhole(r[2]));
            note.SymmetricTo = c.Integer(r[5]);
            note.SymmetryOrder = c.Integer(r[6]);
        });
    }

    {
        RecordScan scan(kVaz6, key, true);
        const Convert c(kVaz6);
        ReadAll(scan, c, [&](const std::vector<Field>& r) {
            DistFactor df;
            df.AxleWidth = c.Stored(r[1]);
            df.NumTyres = c.StoredWhole(r[2]);
            df.DF1 = c.Stored(r[3]);
            df.DF2 = c.Stored(r[4]);
            df.DF3 = c.Stored(r[5]);
            gPlanDFs.push_back(df);
        });
    }

    if (gPlan.Location.find("[GPS COORDS:") == std::string::npos) {
        {
            RecordScan scan(kVaz7, key, true);
            const Convert c(kVaz7);
            try {
                while (scan.HasNext()) {
                    bool belongs = false;
                    const std::vector<Field>& r = scan.Next(belongs);
                    if (!belongs) continue;
                    gPlan.Location +=
                        "  [GPS COORDS:  " + TrimSpacesAndTabs(r[1].text) + ", " + TrimSpacesAndTabs(r[2].text) + "]";
                    break;
                }
            } catch (const RecordError& e) {
                c.Fail(e);
            }
        }
    }
    return rows;
}

} // namespace

namespace {

// Loads one structure; the message of the step that failed, nothing when it loaded.
std::optional<std::string> LoadPlan(const std::string& planNumber)
{
    ResetPlanRecord();
    gCodeFields.clear();
    try {
        const int rows = [&] {
            // Every file of the structure of one moment, read under the folder's shared
            // lock unless the run's copies hold them all; a folder that is not set is
            // reported by the load itself. The lock finds the folder in whatever letter
            // case it exists, so the file need not be looked for first.
            std::optional<StoreReadLock> lock;
            if (!TrimSpacesAndTabs(gDefaults.DataDirectory).empty() && !EveryFileInUseThisRun()) {
                try {
                    lock.emplace(StoreFile{DatabaseFileAsWritten(kVaz1), kVaz1.name, "General structure data"});
                } catch (const DatabaseFileError& e) {
                    throw LoadFailure{e.what()};
                }
            }
            // Within a run the files are those of one moment; when a file the run had not
            // used yet showed that one already used for this structure has changed since,
            // the structure is read again, all of it from the files as they are now.
            const unsigned long changes = StructureTables().Changes();
            try {
                const int read = LoadSteps(TrimSpacesAndTabs(planNumber));
                if (StructureTables().Changes() == changes) return read;
            } catch (const LoadFailure&) {
                // Files of two moments may not fit together: only the second read counts.
                if (StructureTables().Changes() == changes) throw;
            }
            ResetPlanRecord();
            gCodeFields.clear();
            return LoadSteps(TrimSpacesAndTabs(planNumber));
        }();
        gLoadError = false;
        gPlanDataOK = rows >= gPlan.NumGroups + 1;
        return std::nullopt;
    } catch (const LoadFailure& failure) {
        gLoadError = true;
        gPlanDataOK = false;
        return failure.message;
    }
}

} // namespace

void LoadPlanFromDatabase(const std::string& planNumber)
{
    if (gShowLoadProgress) {
        FileMessageHooks& window = FileMessageWindow();
        window.Show();
        window.SetLabel("Loading structure number " + planNumber);
        window.SetBarRange(0, 4);
        window.SetBarValue(0);
        window.Refresh();
    }
    const std::optional<std::string> failure = LoadPlan(planNumber);
    if (!failure) {
        if (gShowLoadProgress) {
            FileMessageWindow().SetBarValue(4);
            FileMessageWindow().Hide();
        }
        return;
    }
    // Named in the title, as the run's other boxes of one structure are: the files name
    // only themselves, and a run's progress window still shows the structure before.
    ShowDatabaseError(*failure, kStructureLoadFailed, StructureBoxTitle(planNumber));
}

namespace {

// Each starred text of the structure just read that holds a number the run does not read
// exactly as a code, with what the run takes from it.
// Why the run takes nothing from a code that is read where it stands elsewhere: the checks of
// this structure do not look for it in this field. Nothing when they do.
std::string NotReadHere(const CodeField& field, const CommentCode& code, bool continuous, bool twoSets,
                        bool commentsHoldCapacities)
{
    const std::string nothing = "nothing is taken from it: ";
    switch (code.family) {
    case CodeFamily::WorkingStress:
        if (field.file == &kVaz1 && field.number == 22) return {};
        return nothing + "the working-stress factor is read from the structure's comments (field 22) only";
    case CodeFamily::GirderSpacing: {
        // Set 1's from the comments and the span notes; set 2's from the span notes only.
        const bool secondSet = code.Upper().rfind("E5S2", 0) == 0;
        if (field.file == &kVaz2 || (field.file == &kVaz1 && !secondSet)) return {};
        return nothing + (secondSet ? "the girder spacing of capacity set 2 is read from the span notes only"
                                    : "a girder spacing is read from the comments and the span notes only");
    }
    case CodeFamily::Shear:
    case CodeFamily::Reaction:
        if (continuous) {
            if (field.file == &kVaz1)
                return nothing + "the shear and reaction capacities of a continuous structure are read from its span "
                                 "notes and span comments";
            if (field.file == &kVaz2 && twoSets)
                return nothing + "a continuous structure with two capacity sets has its shear and reaction capacities "
                                 "read from the span comments of each set";
            if (field.file == &kVaz5 && field.set == 2 && !twoSets)
                return nothing + "the structure has one capacity set: the span comments of set 2 are not read";
            return {};
        }
        if (field.file == &kVaz5) return nothing + "the span comments are read for a continuous structure only";
        if (field.file == &kVaz2 && commentsHoldCapacities)
            return nothing + "the structure's comments hold shear or reaction capacities, which are read for every "
                             "span group in place of its span notes";
        return {};
    case CodeFamily::Other: break;
    }
    return {};
}

// Each starred text of the structure just read that holds a number the run does not read
// exactly as a code, or that the structure's checks do not read where it stands, with what
// the run takes from it.
void AskAboutComments(AskedTexts& asked)
{
    // A shear or reaction name is read as the checks of the structure's kind read it: a
    // continuous structure's (unless it is checked by its K-factors), or a simple span's.
    const bool continuous = gPlan.TypeSupport != 1 && gPlan.KFactorFlag != 1;
    const bool twoSets = gPlan.KFactorFlag == 2 || gPlan.KFactorFlag == -2;
    const bool commentsRead = ReadsCapacityCode(gPlan.Comments) || ReadsCapacityCode(gPlan.Comments2Codes);
    for (const CodeField& field : gCodeFields) {
        if (field.kind != CodeKind::Comment) continue;
        const auto ask = [&](const std::string& written, const std::string& after, const std::string& taken,
                             bool read) {
            asked.written += written + after;
            asked.lines.push_back({std::string(field.file->name) + " (" + field.file->role + "), line " +
                                       std::to_string(field.line) + ", " + field.named,
                                   "\"" + ShownVisibly(written) + "\"" +
                                       (after.empty() ? "" : " after \"" + ShownVisibly(after) + "\"") + ": " + taken +
                                       ".",
                                   read});
        };
        // In the order they stand in the field: the texts not read exactly as codes, and the
        // codes read exactly where this structure's checks do not look for them.
        std::vector<AskedText> texts = AskedCommentTexts(field.text);
        for (const CommentCode& code : CommentCodes(field.text))
            if (code.reading == CodeReading::Read &&
                !NotReadHere(field, code, continuous, twoSets, commentsRead).empty())
                texts.push_back({field.text.substr(code.star, code.end - code.star), code, ""});
        std::stable_sort(texts.begin(), texts.end(),
                         [](const AskedText& a, const AskedText& b) { return a.code.star < b.code.star; });
        for (const AskedText& text : texts) {
            const bool read = text.code.reading == CodeReading::Read || text.code.taken;
            const std::string notHere = read ? NotReadHere(field, text.code, continuous, twoSets, commentsRead) : "";
            if (!notHere.empty()) ask(text.written, text.after, notHere, false);
            else ask(text.written, text.after, WhatTheRunTakes(text, continuous), text.code.taken);
        }
    }
}

} // namespace

std::optional<std::string> StructureReadFailure(const std::string& planNumber, AskedTexts* asked)
{
    const bool shown = gShowLoadProgress;
    gShowLoadProgress = false;
    std::optional<std::string> failure = LoadPlan(planNumber);
    gShowLoadProgress = shown;
    if (!failure) {
        // Every mistyped code of the structure, so that one Begin shows the engineer all there
        // is to mend, each with its file, line and field, as written: the files themselves
        // read whole, so nothing is said of their being damaged.
        std::string named, invisible;
        bool code = false;
        for (const CodeField& field : gCodeFields)
            for (const std::string& damage : DamagedCommentCodes(field.text, field.kind)) {
                named += vbCrLf + (std::string(field.file->name) + " (" + field.file->role + "), line " +
                                   std::to_string(field.line) + ", " + field.named + ": " + ShownVisibly(damage) + ".");
                invisible += damage;
                code = code || field.kind == CodeKind::Comment;
            }
        if (!named.empty()) {
            failure = "Values of the structure's data are not written as the analysis reads them:" + named;
            if (code)
                *failure += vbCrLf + std::string("Write each code as its name, \"=\" and one number, with a blank "
                                                 "before kN or a remark: \"*V=260\", \"*VL=300 kN\", "
                                                 "\"*Rt=500\", \"*WSF=130\".");
            if (const std::string legend = InvisibleCharactersNamed(invisible); !legend.empty())
                *failure += vbCrLf + legend;
        } else if (asked) {
            AskAboutComments(*asked);
        }
    }
    if (failure) CloseAllOpenFiles();
    return failure;
}

std::string StructureBoxTitle(const std::string& planNumber)
{
    return "Structure No:  " + TrimSpacesAndTabs(planNumber);
}

void LoadStructureData(int /*unused*/)
{
    gLeftCWPlans.assign(1, std::string());
    gRightCWPlans.assign(1, std::string());
    const std::string message = std::string("Error in reading database file VAZ1.txt (General structure data)!") +
                                vbCrLf + "[The problem was detected in SUB LoadStructureData]" + vbCrLf + vbCrLf +
                                "You may not be able to perform an analysis or use other DB features." + vbCrLf +
                                vbCrLf + "The database table may be corrupted due to:" + vbCrLf +
                                "Missing data, too many commas, too few commas or illegal symbols";
    try {
        RecordReader reader(DatabaseFile(kVaz1));
        reader.ReadRecord(kVaz1.fields);
        // A carriageway type that is not a number marks the structure as neither
        // carriageway; the others are listed, and its line is named.
        std::string damaged;
        while (!reader.AtEnd()) {
            const std::vector<Field> record = reader.ReadRecord(kVaz1.fields);
            const std::optional<double> number = StoredNumber(record[10].text);
            if (!number) {
                damaged += vbCrLf + ("Line " + std::to_string(record[10].line) + ": \"" + record[10].text +
                                     "\" is not a number.");
                continue;
            }
            const double type = RoundHalfEven(*number);
            if (type == 2) gLeftCWPlans.push_back(TrimSpacesAndTabs(record[0].text));
            if (type == 3) gRightCWPlans.push_back(TrimSpacesAndTabs(record[0].text));
        }
        if (!damaged.empty())
            ShowDatabaseError(std::string("Error in reading database file VAZ1.txt (General structure data)!") +
                                  vbCrLf +
                                  "The carriageway type of these structures is not a number; they are not "
                                  "marked as either carriageway of a divided road:" +
                                  damaged,
                              kCloseFilesOnly);
    } catch (const EmptySettingError&) {
        // Nothing was read, so nothing can be said of the table itself.
        ShowDatabaseError(std::string("Error in reading database file VAZ1.txt (General structure data)!") + vbCrLf +
                              "The file cannot be found: " + NoFolderSetText("database folder", "DataDirectory") + "." +
                              vbCrLf + vbCrLf + "You may not be able to perform an analysis or use other DB features.",
                          kStructureLoadFailed);
    } catch (const UnfinishedChangeError& e) {
        ShowDatabaseError(std::string("Error in reading database file VAZ1.txt (General structure data)!") + vbCrLf +
                              e.why + vbCrLf + vbCrLf +
                              "You may not be able to perform an analysis or use other DB features.",
                          kStructureLoadFailed);
    } catch (const RecordError& e) {
        ShowDatabaseError(message + vbCrLf + vbCrLf + "Line " + std::to_string(e.line) + ": " + e.problem + ".",
                          kStructureLoadFailed);
    } catch (const std::exception&) {
        ShowDatabaseError(message, kStructureLoadFailed);
    }
}

bool DeleteStructureRecords(const std::string& planNumber)
{
    const std::string key = StructureKey(planNumber);
    CloseAllOpenFiles();
    std::vector<std::unique_ptr<AtomicFile>> replacements;
    std::string fileInHand;
    try {
        // The files are read under the folder's lock, so nothing another user saved meanwhile is lost.
        const FolderLock lock(DatabaseFile(kVaz1).parent_path());
        for (const StructureFile* file : {&kVaz1, &kVaz2, &kVaz3, &kVaz4, &kVaz5, &kVaz6}) {
            fileInHand = file->name;
            const std::filesystem::path path = DatabaseFile(*file);
            if (file == &kVaz6) {
                // A database without distribution factors has nothing to delete there; one
                // that has them but cannot be read stops the deletion like any other file.
                const std::optional<bool> exists = ExistenceOf(path);
                if (!exists) throw FileOpenError(path, "whether the file exists could not be checked");
                if (!*exists) break;
            }
            // The structure files are kept by another system: every other record stays as
            // that system wrote it.
            const StoreContent content(StoreFile{path, file->name, file->role}, ReadWholeFile(path), file->fields,
                                       file->skipFirstLine ? 1 : 0);
            const std::string text =
                content.Changed([&key](const Record& record) { return StructureKey(record.front().text) == key; });
            auto replacement = std::make_unique<AtomicFile>(path);
            replacement->Writer().Write(text);
            replacement->Finish();
            replacements.push_back(std::move(replacement));
        }
        fileInHand.clear();
        std::vector<AtomicFile*> all;
        for (const auto& r : replacements) all.push_back(r.get());
        CommitTogether(all);
        return true;
    } catch (const std::exception& e) {
        // The store's own errors name their file; a refused change says that nothing has
        // been changed itself.
        const std::string text = e.what();
        const bool named = dynamic_cast<const DatabaseFileError*>(&e) != nullptr;
        const std::string what = fileInHand.empty() || named ? std::string() : "database file " + fileInHand + ": ";
        // Only a set that was put back whole is unchanged; otherwise the error names the
        // files and where their old versions are kept.
        const auto* write = dynamic_cast<const FileWriteError*>(&e);
        const bool unchanged = (!write || write->notPutBack.empty()) && !text.ends_with("Nothing has been changed.");
        MsgBox("ERROR! Structure " + TrimSpacesAndTabs(planNumber) + " could not be deleted." + vbCrLf + what + text +
                   (unchanged ? vbCrLf + std::string("No structure file has been changed.") : std::string()),
               vbOKOnly + vbExclamation);
        return false;
    }
}

} // namespace orvex
