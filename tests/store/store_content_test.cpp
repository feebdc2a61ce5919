// Records removed from a store file while the others stay exactly as their readers read
// them: a record another program or a hand wrote in its own way is never quoted again into
// other texts, and whatever the removal leaves is read back the same before it is written.
#include "store/database_files.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include <string>
#include <vector>

namespace orvex {
namespace {

using Texts = std::vector<std::vector<std::string>>;

const StoreFile kFile{"/db/kvoa.txt", "kvoa.txt", "Saved applications: analysis options"};

Texts TextsOf(const Records& records)
{
    Texts texts;
    for (const Record& record : records) {
        texts.emplace_back();
        for (const Field& field : record) texts.back().push_back(field.text);
    }
    return texts;
}

Texts Without(const Texts& texts, const std::string& key)
{
    Texts kept;
    for (const auto& record : texts)
        if (record.front() != key) kept.push_back(record);
    return kept;
}

const auto kKeyK2 = [](const Record& record) { return record.front().text == "K2"; };

TEST(StoreContent, ARemovalKeepsEveryOtherRecordAsItStands)
{
    struct Case {
        const char* what;
        std::string text;
        size_t fields;
        int headerLines;
        std::string expected; // after K2 goes
    };
    const Case cases[] = {
        {"quotes inside bare fields", "\"K1\",3\"\",6.\"8\"\r\n\"K2\",\"a\",\"b\"\r\n\"K3\",\"1\",\"2\"\r\n", 3, 0,
         "\"K1\",3\"\",6.\"8\"\r\n\"K3\",\"1\",\"2\"\r\n"},
        {"bare fields with blanks", "K1 , a ,b\r\n\"K2\",\"a\",\"b\"\r\nK3,\t1 ,2", 3, 0, "K1 , a ,b\r\nK3,\t1 ,2"},
        {"text after a closing quote", "\"K1\"x,\"a\"y\r\n\"K2\",\"b\"\r\n", 2, 0, "\"K1\"x,\"a\"\r\n"},
        {"records sharing a line", "\"K1\",\"a\",\"K2\",\"b\",\"K3\",\"c\"\r\n", 2, 0,
         "\"K1\",\"a\"\r\n\"K3\",\"c\"\r\n"},
        {"a record over two lines", "\"K1\",\"a\r\nb\"\r\n\"K2\",\"c\"\r\n\"K3\",\"d\"\n", 2, 0,
         "\"K1\",\"a\r\nb\"\r\n\"K3\",\"d\"\n"},
        {"a last field the blank line gives", "\"K1\",\"a\"\r\n\"K2\",\"b\",\"K3\"\r\n\r\n", 2, 0,
         "\"K1\",\"a\"\r\n\"K3\"\r\n\r\n"},
        {"a record of blank lines left last", "\"K1\",\"a\"\r\n\r\n\r\n\"K2\",\"b\"\r\n", 2, 0,
         "\"K1\",\"a\"\r\n\"\",\"\"\r\n"},
        {"header lines as they stand", "TITLE, any \"text\"\nsecond\r\n\"K2\",\"b\"\r\nK3,c\r\n", 2, 2,
         "TITLE, any \"text\"\nsecond\r\nK3,c\r\n"},
        {"a lone CR ending the header before a line feed", "TITLE\r\"K2\",\"z\",\n\"a\"\r\n", 2, 1,
         "TITLE\r\n\n\"a\"\r\n"},
        {"nothing of K2", "K1,3\"\"\r\n\r\n\x1a", 2, 0, "K1,3\"\"\r\n\r\n\x1a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const StoreContent content(kFile, c.text, c.fields, c.headerLines);
        const std::string text = content.Changed(kKeyK2);
        EXPECT_EQ(text, c.expected);
        // What the removal promises: every other record reads as it did.
        EXPECT_EQ(TextsOf(StoreContent(kFile, text, c.fields, c.headerLines).List()),
                  Without(TextsOf(content.List()), "K2"));
    }
}

TEST(StoreContent, RecordsAddedAfterARemovalFollowTheRecordsKept)
{
    const StoreContent content(kFile, "\"K1\",3\"\"\r\n\"K2\",\"b\",\"K3\"\r\n\r\n", 2);
    const std::string text = content.Changed(kKeyK2, "\"K2\",\"new\"\r\n");
    EXPECT_EQ(text, "\"K1\",3\"\"\r\n\"K3\"\r\n\r\n\"K2\",\"new\"\r\n");
    EXPECT_EQ(TextsOf(StoreContent(kFile, text, 2).List()), (Texts{{"K1", "3\"\""}, {"K3", ""}, {"K2", "new"}}));
    // Only added: the records stand as they were, whatever the end of the file held.
    EXPECT_EQ(content.Changed(nullptr, "\"K4\",\"d\"\r\n"),
              "\"K1\",3\"\"\r\n\"K2\",\"b\",\"K3\"\r\n\r\n\"K4\",\"d\"\r\n");
}

TEST(StoreContent, AChangeItCannotKeepIsRefusedNamingTheFileAndLine)
{
    struct Case {
        const char* what;
        std::string text;
        int headerLines;
        std::string added;
        std::string message; // the start of the error's text
    };
    const Case cases[] = {
        {"a file ending inside a record", "\"K1\",\"a\"\r\n\"K2\"", 0, "",
         "Error in reading database file kvoa.txt (Saved applications: analysis options)\r\nThe file may be "
         "corrupted.\r\nLine 2: the file ends inside a record"},
        {"a quote never closed", "\"K1\",\"a\"\r\n\"K2\",\"b\r\n", 0, "",
         "Error in reading database file kvoa.txt (Saved applications: analysis options)\r\nThe file may be "
         "corrupted.\r\nLine 2: a quoted field is not closed"},
        {"records added inside the header lines", "TITLE", 2, "\"K4\",\"d\"\r\n",
         "Error in writing database file kvoa.txt (Saved applications: analysis options)\r\nLine 2: the file ends "
         "before its header lines do"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            (void)StoreContent(kFile, c.text, 2, c.headerLines).Changed(kKeyK2, c.added);
            ADD_FAILURE() << "changed";
        } catch (const DatabaseFileError& e) {
            EXPECT_TRUE(std::string(e.what()).starts_with(c.message)) << e.what();
        }
    }
}

// Edits: the record of K2 gets "new" as its second field.
void EditK2(std::vector<std::string>& texts)
{
    if (texts.front() == "K2") texts[1] = "new";
}

TEST(StoreContent, AnEditKeepsEveryOtherRecordAsItStandsAndWritesTheEditedOneQuoted)
{
    struct Case {
        const char* what;
        std::string text;
        size_t fields;
        int headerLines;
        std::string expected; // after K2's second field became "new"
    };
    const Case cases[] = {
        {"quotes inside bare fields", "\"K1\",3\"\",6.\"8\"\r\nK2,a,b\r\n\"K3\",\"1\",\"2\"\r\n", 3, 0,
         "\"K1\",3\"\",6.\"8\"\r\n\"K2\",\"new\",\"b\"\r\n\"K3\",\"1\",\"2\"\r\n"},
        {"bare fields with blanks", "K1 , a ,b\r\n\"K2\",\"a\",\"b\"\r\nK3,\t1 ,2", 3, 0,
         "K1 , a ,b\r\n\"K2\",\"new\",\"b\"\r\nK3,\t1 ,2"},
        {"text after a closing quote", "\"K1\"x,\"a\"y\r\n\"K2\"z,\"b\"\r\n\"K3\",\"c\"w", 2, 0,
         "\"K1\"x,\"a\"y\r\n\"K2\",\"new\"\r\n\"K3\",\"c\"w"},
        {"records sharing a line", "\"K1\",\"a\",\"K2\",\"b\",\"K3\",\"c\"\r\n", 2, 0,
         "\"K1\",\"a\",\"K2\",\"new\"\r\n\"K3\",\"c\"\r\n"},
        {"a record over two lines", "\"K1\",\"a\r\nb\"\r\n\"K2\",\"c\"\r\n\"K3\",\"d\r\ne\"\n", 2, 0,
         "\"K1\",\"a\r\nb\"\r\n\"K2\",\"new\"\r\n\"K3\",\"d\r\ne\"\n"},
        {"a last field the blank line gives", "\"K1\",\"a\"\r\n\"K2\",\"b\",\"K3\"\r\n\r\n", 2, 0,
         "\"K1\",\"a\"\r\n\"K2\",\"new\"\r\n\"K3\"\r\n\r\n"},
        {"a record of blank lines", "\"K1\",\"a\"\r\n\r\n\r\n\"K2\",\"b\"\r\n", 2, 0,
         "\"K1\",\"a\"\r\n\r\n\r\n\"K2\",\"new\"\r\n"},
        {"header lines as they stand", "TITLE, any \"text\"\nsecond\r\n\"K2\",\"b\"\r\nK3,c\r\n", 2, 2,
         "TITLE, any \"text\"\nsecond\r\n\"K2\",\"new\"\r\nK3,c\r\n"},
        {"a lone CR ending the header", "TITLE\r\"K2\",\"z\",\n\"a\"\r\n", 2, 1,
         "TITLE\r\"K2\",\"new\"\r\n\n\"a\"\r\n"},
        {"a lone CR before the record edited", "\"K1\",\"a\"\r\"K2\",\"b\"\r\n", 2, 0,
         "\"K1\",\"a\"\r\"K2\",\"new\"\r\n"},
        {"an end-of-file mark after the record edited", "K1,a\r\nK2,b\r\n\x1a", 2, 0, "K1,a\r\n\"K2\",\"new\"\r\n"},
        {"the same texts", "K1,3\"\"\r\nK2 , new \r\n\x1a", 2, 0, "K1,3\"\"\r\nK2 , new \r\n\x1a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const StoreContent content(kFile, c.text, c.fields, c.headerLines);
        const std::string text = content.Edited(EditK2);
        EXPECT_EQ(text, c.expected);
        // What the edit promises: every record reads as before but K2, which reads as edited.
        Texts expected = TextsOf(content.List());
        for (auto& record : expected) EditK2(record);
        EXPECT_EQ(TextsOf(StoreContent(kFile, text, c.fields, c.headerLines).List()), expected);
    }
}

TEST(StoreContent, RecordsInsertedAndRemovedAmongTheEditedOnes)
{
    const StoreContent content(kFile, "TITLE\r\nK1,3\"\"\r\nK2,b\r\n\"K3\"x,c\r\nK4,d", 2, 1);
    std::vector<UpdatedRecord> records = content.AsRead();
    records[1].texts[1] = "B";
    records.insert(records.begin() + 2, UpdatedRecord{std::nullopt, {"K2a", "new"}});
    records.erase(records.begin() + 3);                             // K3 goes
    records.push_back(UpdatedRecord{std::nullopt, {"K5", "last"}}); // after the last, which had no break
    const std::string text = content.Updated(records);
    EXPECT_EQ(text, "TITLE\r\nK1,3\"\"\r\n\"K2\",\"B\"\r\n\"K2a\",\"new\"\r\nK4,d\r\n\"K5\",\"last\"\r\n");
    EXPECT_EQ(TextsOf(StoreContent(kFile, text, 2, 1).List()),
              (Texts{{"K1", "3\"\""}, {"K2", "B"}, {"K2a", "new"}, {"K4", "d"}, {"K5", "last"}}));
}

TEST(StoreContent, AFieldAnEditLeavesAsReadKeepsItsLineBreaks)
{
    // A comment held across two lines (another system writes the file too) stays so when
    // another field of its record is edited; the edit itself is written on one line.
    const StoreContent content(kFile, "\"K1\",\"first\r\nsecond\",\"1\"\r\n\"K2\",\"x\",\"2\"\r\n", 3);
    const std::string text = content.Edited([](std::vector<std::string>& texts) { texts[2] = "9"; });
    EXPECT_EQ(text, "\"K1\",\"first\r\nsecond\",\"9\"\r\n\"K2\",\"x\",\"9\"\r\n");
    EXPECT_EQ(TextsOf(StoreContent(kFile, text, 3).List()), (Texts{{"K1", "first\r\nsecond", "9"}, {"K2", "x", "9"}}));

    // A record inserted with a text the file holds (a key copied from its neighbour) writes
    // it as the file holds it, so the two still share the key; a text new to the file is
    // written on one line, and would read back otherwise: refused.
    const StoreContent keyed(kFile, "\"R\r\n1\",\"1\",\"a\"\r\n", 3);
    std::vector<UpdatedRecord> records = keyed.AsRead();
    records.push_back(UpdatedRecord{std::nullopt, {"R\r\n1", "2", "b"}});
    EXPECT_EQ(keyed.Updated(records), "\"R\r\n1\",\"1\",\"a\"\r\n\"R\r\n1\",\"2\",\"b\"\r\n");
    records.back().texts[2] = "new\r\ntext";
    EXPECT_THROW(keyed.Updated(records), DatabaseFileError);
}

TEST(StoreContent, AnEditThatWouldReadBackOtherwiseIsRefusedNamingTheLine)
{
    // The store form cannot hold a double quote: it would read back as a single one.
    const std::string text = "TITLE\r\n\"K1\",\"a\"\r\n\"K2\",\"b\r\nc\"\r\nK3,3\"\"\r\n";
    const StoreContent content(kFile, text, 2, 1);
    struct Case {
        const char* what;
        std::function<void(std::vector<UpdatedRecord>&)> change;
        std::string problem;
    };
    const Case cases[] = {
        {"a bare field with a quote in a record edited", [](std::vector<UpdatedRecord>& r) { r[2].texts[0] = "K3x"; },
         "Line 5: the record would not read back as changed."},
        {"a new text with a quote", [](std::vector<UpdatedRecord>& r) { r[0].texts[1] = "say \"a\""; },
         "Line 2: the record would not read back as changed."},
        // No writer puts a line break into a field: the text would read back with a blank.
        {"a new text with a line break", [](std::vector<UpdatedRecord>& r) { r[0].texts[1] = "two\r\nlines"; },
         "Line 2: the record would not read back as changed."},
        {"a record inserted with a quote",
         [](std::vector<UpdatedRecord>& r) {
             r.insert(r.begin() + 2, UpdatedRecord{std::nullopt, {"K2a", "3\"\""}});
         },
         "Line 3: a record to be written after it would not read back as meant."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<UpdatedRecord> records = content.AsRead();
        c.change(records);
        try {
            (void)content.Updated(records);
            ADD_FAILURE() << "changed";
        } catch (const DatabaseFileError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "Error in writing database file kvoa.txt (Saved applications: analysis options)\r\n" + c.problem +
                          "\r\nNothing has been changed.");
        }
    }
}

} // namespace
} // namespace orvex
