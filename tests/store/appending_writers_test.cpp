// Records added at the end of a store file: whatever the readers pass over at the end of
// a file (blank lines, blanks, end-of-file marks, a comma after the last field) must not
// end up between two records, where they are read as fields.
#include "app/saved_application_list.h"
#include "app/vehicle_library_list.h"
#include "store/database_files.h"
#include "store/database_fixture.h"
#include "store/design_vehicles.h"
#include "store/links.h"
#include "store/saved_applications.h"
#include "store/vehicles_library.h"
#include "vehicles/vehicle_library.h"

#include <gtest/gtest.h>

#include <functional>

namespace orvex {
namespace {

using Text = std::vector<std::string>;

// Uses one name for both the path and the shown name. That is enough for the AppendedText tests,
// which pass the existing text in directly and need no file on disk.
StoreFile Named(const std::string& name) { return StoreFile{name, name, "test"}; }

// Splits a text the way the readers do: header lines are taken off as whole lines, then records
// are cut by field count, not by line. One stray field would therefore shift every record after
// it.
Records Parsed(const std::string& text, size_t fields, int headerLines = 0)
{
    RecordReader reader(text, "test.txt");
    for (int i = 0; i < headerLines; ++i) reader.ReadLine();
    Records records;
    while (!reader.AtEnd()) records.push_back(reader.ReadRecord(fields));
    return records;
}

// Flattens the records into one list, so a test can compare field texts in order. Record
// boundaries are lost, which is why some tests check the number of records separately.
Text Texts(const Records& records)
{
    Text texts;
    for (const Record& record : records)
        for (const Field& field : record) texts.push_back(field.text);
    return texts;
}

TEST(AppendedText, WhatTheReadersPassOverAtTheEndGoesBeforeTheNewRecords)
{
    const std::string added = "\"c\",\"d\"\r\n";
    const std::string whole = "\"a\",\"b\"\r\n" + added;
    // The expected text is given exactly, so a case shows both what is cut from the end and what
    // is kept. Blanks after a bare field go but the field stays unquoted, and in the last case the
    // blank line stays because it is the second field of its record.
    struct Case {
        const char* what;
        std::string existing;
        std::string expected;
    };
    const Case cases[] = {
        {"nothing yet", "", added},
        {"only blank lines", "\r\n\r\n  \r\n", added},
        {"a last line without its break", "\"a\",\"b\"", whole},
        {"a blank line", "\"a\",\"b\"\r\n\r\n", whole},
        {"a run of CR LF", "\"a\",\"b\"\r\n\r\n\r\n\r\n", whole},
        {"line feeds alone", "\"a\",\"b\"\n\n", whole},
        {"a lone CR", "\"a\",\"b\"\r", whole},
        {"a line of blanks", "\"a\",\"b\"\r\n \t \r\n", whole},
        {"blanks after the last field", "\"a\",\"b\"  \t", whole},
        {"an end-of-file mark", "\"a\",\"b\"\r\n\x1a", whole},
        {"a comma after the last field", "\"a\",\"b\",\r\n", whole},
        {"a comma and no break", "\"a\",\"b\",", whole},
        {"a comma and blank lines", "\"a\",\"b\",\r\n\r\n\r\n", whole},
        {"a bare last field with blanks", "\"a\",b  \r\n\r\n", "\"a\",b\r\n" + added},
        {"text after a closing quote", "\"a\",\"b\"x\r\n\r\n", whole},
        {"a blank line that is the last field", "\"a\"\r\n\r\n", "\"a\"\r\n\r\n" + added},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case itself is one the readers take: one record or none.
        EXPECT_LE(Parsed(c.existing, 2).size(), 1u);
        const std::string text = AppendedText(Named("test.txt"), c.existing, added, 2);
        EXPECT_EQ(text, c.expected);
        const Records records = Parsed(text, 2);
        EXPECT_EQ(Texts(records).size(), records.size() * 2);
        // A comma left between the records would add an empty field, giving a, b, an empty text,
        // c, d. Read two at a time, the last record would then no longer end in d.
        EXPECT_EQ(Texts(records).back(), "d");
    }
}

TEST(AppendedText, AFieldTheRecordNeedsIsKeptAndHeaderLinesStay)
{
    // With three fields a record, the comma before the line break starts a third, empty field.
    const std::string three = AppendedText(Named("t.txt"), "\"a\",\"b\",\r\n\r\n", "\"c\",\"d\",\"e\"\r\n", 3);
    // The empty third field completes the first record, so c starts the second one. Had the comma
    // been cut, c would have been read as the third field.
    EXPECT_EQ(Texts(Parsed(three, 3)), (Text{"a", "b", "", "c", "d", "e"}));
    // A quoted field may hold line breaks of its own: they are part of the record.
    const std::string quoted = AppendedText(Named("t.txt"), "\"a\",\"b\r\n\r\n\"\r\n\r\n", "\"c\",\"d\"\r\n", 2);
    EXPECT_EQ(Texts(Parsed(quoted, 2)), (Text{"a", "b\r\n\r\n", "c", "d"}));
    // Header lines are lines, whatever their commas; blank lines after them go.
    EXPECT_EQ(AppendedText(Named("t.txt"), "TITLE, any text\r\n\"h\",\"h\"\r\n\r\n", "\"c\",\"d\"\r\n", 2, 2),
              "TITLE, any text\r\n\"h\",\"h\"\r\n\"c\",\"d\"\r\n");
    // The missing line break is added after the header. Without it the new record would run on
    // from TITLE and be skipped as part of the header line.
    EXPECT_EQ(AppendedText(Named("t.txt"), "TITLE", "\"c\",\"d\"\r\n", 2, 1), "TITLE\r\n\"c\",\"d\"\r\n");
    // A text that ends inside its header lines would have the new records read as header lines.
    EXPECT_THROW((void)AppendedText(Named("t.txt"), "TITLE", "\"c\",\"d\"\r\n", 2, 2), DatabaseFileError);
}

TEST(AppendedText, AnEndTheReadersRefuseStopsTheAppendNamingTheFile)
{
    // The path differs from the shown name so that the message check can tell them apart: the
    // error must begin with KVL1.txt and the description, not with the path.
    const StoreFile file{"/db/KVL1.txt", "KVL1.txt", "Link list"};
    // Three ends that cannot be passed over: NUL bytes, a quote that is never closed, and a record
    // with one field of two. The explicit length of 12 (nine characters of record and line break,
    // then three NULs) is needed because a string built from a plain literal stops at the first
    // NUL.
    for (const std::string& existing :
         {std::string("\"a\",\"b\"\r\n\0\0\0", 12), std::string("\"a\",\"b\"\r\n\"c"), std::string("\"a\"\r\n")}) {
        try {
            (void)AppendedText(file, existing, "\"c\",\"d\"\r\n", 2);
            ADD_FAILURE() << "appended after an unreadable end: " << existing;
        } catch (const DatabaseFileError& e) {
            EXPECT_TRUE(std::string(e.what()).starts_with("Error in reading database file KVL1.txt (Link list)"))
                << e.what();
        }
    }
}

// The ends of a file that the readers pass over, put on a file the writers append to.
struct Tail {
    // Names the case in the trace of a failing test.
    const char* what;
    // Takes the whole text of a file and returns it with the changed end, so an entry can remove
    // characters as well as add them.
    std::function<std::string(const std::string&)> put;
};
// Takes off one CR LF at most and leaves other texts as they are. The comma cases need it, because
// the comma has to follow the last field directly: "b" and a line break become "b", a comma and
// the line break.
std::string WithoutLastBreak(const std::string& text)
{
    return text.ends_with("\r\n") ? text.substr(0, text.size() - 2) : text;
}
const Tail kTails[] = {
    {"a blank line", [](const std::string& t) { return t + "\r\n"; }},
    {"a run of CR LF", [](const std::string& t) { return t + "\r\n\r\n\r\n"; }},
    {"blank lines of spaces", [](const std::string& t) { return t + "   \r\n\t\r\n  "; }},
    {"an end-of-file mark", [](const std::string& t) { return t + "\x1a"; }},
    {"no last line break", [](const std::string& t) { return WithoutLastBreak(t); }},
    {"a comma after the last field", [](const std::string& t) { return WithoutLastBreak(t) + ",\r\n"; }},
    {"a comma and a blank line", [](const std::string& t) { return WithoutLastBreak(t) + ",\r\n\r\n"; }},
};

// The tests run every tail through real saves and loads. They call SetUp and TearDown themselves
// for each tail, on top of the calls the test framework makes, so both must stand being repeated
// within one test.
class AppendingWriters : public test::DatabaseTest {
protected:
    void SetUp() override
    {
        // Each case of a table starts from the same folders.
        for (const auto& folder : {install.database, install.temp}) std::filesystem::remove_all(folder);
        // Removing the database folder took its Application folder along; creating the inner one
        // brings both back. The folders must exist before the sample store is written.
        std::filesystem::create_directories(install.database / "Application");
        std::filesystem::create_directories(install.temp);
        DatabaseTest::SetUp();
        WriteSampleStore();
    }
    // Rewrites each file from its present contents, so the files must already exist: call it after
    // the sample store or a first save has made them.
    void PutTail(const Tail& tail, const std::vector<std::filesystem::path>& files) const
    {
        for (const auto& file : files) test::TempInstall::Write(file, tail.put(Bytes(file)));
    }
    // The answer has to be queued before the save asks for it. A failed ASSERT here leaves only
    // this helper, so the calling test still runs on.
    void SaveApplicationAs(const std::string& kv)
    {
        SetSampleJob(kv);
        ui.Answer(vbOK);
        ASSERT_TRUE(SaveApplication()) << kv;
    }
    // The application loads whole, as it was saved.
    void ExpectLoads(const std::string& kv)
    {
        // Only the number is set; the rest must come from the files. The three links and two axles
        // are counts that would go wrong if leftover characters were read as fields.
        gJobID.KVNumber = kv;
        ASSERT_TRUE(LoadApplication()) << kv << ": " << (ui.MessageTexts().empty() ? "" : ui.MessageTexts().back());
        EXPECT_EQ(gJobID.KVNumber, kv);
        EXPECT_EQ(gRouteHeader.NumLinks, 3);
        EXPECT_EQ(gCurrentKVV.NumberOfAxles, 2);
    }
    std::vector<std::filesystem::path> ApplicationFiles() const
    {
        std::vector<std::filesystem::path> files;
        for (const char* name : {"kva1.txt", "kvr1.txt", "kvr2.txt", "kvv2.txt", "kvv3.txt", "kvoa.txt"})
            files.push_back(App(name));
        return files;
    }
};

TEST_F(AppendingWriters, AnApplicationSavedAfterAnyToleratedEndLoadsAndSoDoTheOthers)
{
    for (const Tail& tail : kTails) {
        SCOPED_TRACE(tail.what);
        SetUp();
        SaveApplicationAs("KV106");
        // The first save has to come before this, as it leaves the files that get the tail. The
        // second save then appends behind it.
        PutTail(tail, ApplicationFiles());
        SaveApplicationAs("KV107");
        // The older application is loaded too, since cutting too much from the end would damage
        // its last record rather than the new one.
        ExpectLoads("KV106");
        ExpectLoads("KV107");
        const auto rows = ReadApplicationList();
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[1].KVNumber, "KV107");
        EXPECT_EQ(rows[1].Axles, "2");
        TearDown();
    }
}

TEST_F(AppendingWriters, TheUndoOfADeleteAfterAnyToleratedEndLoadsEveryApplication)
{
    for (const Tail& tail : kTails) {
        SCOPED_TRACE(tail.what);
        SetUp();
        SaveApplicationAs("KV106");
        SaveApplicationAs("KV107");
        RemovedApplication removed;
        ASSERT_TRUE(DeleteApplicationRecords("KV106~", &removed));
        // The tail goes on after the delete, so that Restore is the one that has to append behind
        // it. KV106 then comes after KV107 in the files, and both are loaded again.
        PutTail(tail, ApplicationFiles());
        DeletedApplications deleted;
        deleted.Add(removed);
        EXPECT_EQ(deleted.Restore(), std::vector<std::string>{});
        ExpectLoads("KV107");
        ExpectLoads("KV106");
        TearDown();
    }
}

TEST_F(AppendingWriters, VehiclesSavedAfterAnyToleratedEndAreReadWithTheOldOnes)
{
    for (const Tail& tail : kTails) {
        SCOPED_TRACE(tail.what);
        SetUp();
        PutTail(tail, {Db("KVV1.txt"), Db("KVV2.txt"), Db("KVV3.txt"), Db(kDesignVehiclesFile),
                       Db(kDesignVehicleDetailsFile), Db(kLegalVehiclesFile), Db(kLegalVehicleDetailsFile)});

        // The lists start with a filler at element 0, so the two axles sit at 1 and 2.
        gCurrentKVV = {"Float", "A7", 2.5, 4, 2, 30, 294, 3, {0, 15, 15}, {0, 0, 3}, {0, 2.5, 2.5}, {0, 15, 15}};
        ASSERT_TRUE(SaveVehicleData());
        const auto list = ReadVehicleList();
        // One vehicle comes from the sample store and one from this save; a tail read as data
        // would change the count or the fields of the second row.
        ASSERT_EQ(list.size(), 2u);
        EXPECT_EQ(list[1].Number, "A7");
        for (const char* number : {"12", "A7"}) {
            KVVehicle v;
            ASSERT_TRUE(GetLibraryVehicle(number, v, nullptr)) << number;
            EXPECT_EQ(v.NumberOfAxles, 2) << number;
        }

        // Here too the axle values start at element 1, so each of these vehicles has a single
        // axle.
        SaveVehicle(VehicleLibrary::Design, {"NEW", "New  [DLA Type = NAASRA]", "1", 2.5, {"", "80"}, {0.0, 0.0}});
        SaveVehicle(VehicleLibrary::Legal, {"LV2", "New", "1", 0, {"", "20"}, {0.0, 0.0}});
        for (const char* name : {"T44", "NEW"}) {
            const VehicleLookup found = FindDesignVehicle(install.database, name);
            EXPECT_TRUE(found.found()) << name << ": " << found.problem;
        }
        for (const char* name : {"LV1", "LV2"}) {
            const VehicleLookup found = FindLegalVehicle(install.database, name);
            EXPECT_TRUE(found.found()) << name << ": " << found.problem;
            // One row for the old vehicle and one for the new: the axle details are kept in a file
            // of their own, which also got the tail.
            EXPECT_EQ(ReadAxleRows(VehicleLibrary::Legal, name).size(), 1u) << name;
        }
        EXPECT_EQ(ReadVehicleList(VehicleLibrary::Design, ListStart::AfterHeader).size(), 2u);
        EXPECT_EQ(ReadVehicleList(VehicleLibrary::Legal, ListStart::AfterHeader).size(), 2u);
        TearDown();
    }
}

TEST_F(AppendingWriters, LinksAndRoutesSavedAfterAnyToleratedEndAreReadWithTheOldOnes)
{
    for (const Tail& tail : kTails) {
        SCOPED_TRACE(tail.what);
        SetUp();
        PutTail(tail, {Db("KVL1.txt"), Db("KVL2.txt"), Db("KVR1.txt"), Db("KVR2.txt")});

        RouteLink link;
        link.LinkNumber = "300400";
        link.FullName = "Cal - Dot";
        link.AbbrevName = "C - D";
        link.NumStructures = 2;
        bool saved = false;
        int ask = 1;
        // The plans start at element 1, matching the two structures of the link. Saving adds one
        // record to the link list and two to the plan list, of which the last must be number 2,
        // S5.
        ASSERT_TRUE(SaveLinkData(link, {"", "S4", "S5"}, saved, ask));
        const Records links = ReadStoreRecords(LinkListFile(), kLinkListFields);
        ASSERT_EQ(links.size(), 5u);
        EXPECT_EQ(Texts({links.back()}), (Text{"300400", "Cal - Dot", "C - D", "2"}));
        const Records plans = ReadStoreRecords(LinkPlanFile(), kLinkPlanFields);
        ASSERT_EQ(plans.size(), 7u);
        EXPECT_EQ(Texts({plans.back()}), (Text{"300400", "2", "S5"}));

        SetSampleJob("KV1");
        // The sample job is given a route number of its own, by which the new records are
        // recognised at the end of both route files.
        gRouteHeader.RouteNumber = "R9";
        ui.Answer(vbOK);
        ASSERT_TRUE(SaveRouteData());
        const Records routes = ReadStoreRecords(RouteListFile(), kRouteListFields);
        ASSERT_EQ(routes.size(), 4u);
        EXPECT_EQ(Texts({routes.back()}), (Text{"R9", "Ann - Gus", "2"}));
        const Records routeLinks = ReadStoreRecords(RouteLinkFile(), kRouteLinkFields);
        ASSERT_EQ(routeLinks.size(), 4u);
        // The first two records are the old ones. Each new record holds the route, the position of
        // the link in it and the link number, and the two rows agree with the count of 2 in the
        // route list.
        EXPECT_EQ(Texts({routeLinks[2], routeLinks[3]}), (Text{"R9", "1", "100200", "R9", "2", "600700"}));
        TearDown();
    }
}

} // namespace
} // namespace orvex
