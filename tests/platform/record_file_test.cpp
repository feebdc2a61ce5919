#include "platform/record_file.h"
#include "support/temp_install.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace orvex {
namespace {

std::vector<std::string> Texts(const std::vector<Field>& fields)
{
    std::vector<std::string> texts;
    for (const Field& f : fields) texts.push_back(f.text);
    return texts;
}

TEST(RecordReader, ReadsQuotedAndBareFieldsAcrossLines)
{
    struct Case {
        const char* content;
        size_t count;
        std::vector<std::string> fields;
    };
    const Case cases[] = {
        {"\"a\",\"b c\",\"1.5\"\r\n", 3, {"a", "b c", "1.5"}},
        {"12, -3.5 ,abc\r\n", 3, {"12", "-3.5", "abc"}},
        {"\"line one\r\nline two\",\"x\"\r\n", 2, {"line one\r\nline two", "x"}},
        {"\"a\"\r\n\"b\"\n\"c\"\r\n", 3, {"a", "b", "c"}}, // a record spread over lines
        {"\"a, with comma\",b\n", 2, {"a, with comma", "b"}},
        {"\"\",,\"z\"\r\n", 3, {"", "", "z"}},
        {"   \"lead\"  ,  bare  \r\n", 2, {"lead", "bare"}},
        {"\"x\"junk,\"y\"\r\n", 2, {"x", "y"}}, // text after a closing quote is passed over
        {"\"no line end\"", 1, {"no line end"}},
    };
    for (const Case& c : cases) {
        RecordReader reader(c.content, "case.txt");
        EXPECT_EQ(Texts(reader.ReadRecord(c.count)), c.fields) << c.content;
        EXPECT_TRUE(reader.AtEnd()) << c.content;
    }
}

TEST(RecordReader, ShortRecordShiftsTheNextAndAFileEndingInsideARecordFails)
{
    RecordReader reader("\"1\",\"a\"\r\n\"2\",\"b\",\"extra\"\r\n\"3\",\"c\"\r\n", "short.txt");
    EXPECT_EQ(Texts(reader.ReadRecord(3)), (std::vector<std::string>{"1", "a", "2"}));
    EXPECT_EQ(Texts(reader.ReadRecord(3)), (std::vector<std::string>{"b", "extra", "3"}));
    try {
        reader.ReadRecord(3);
        FAIL() << "a record cut off by the end of the file was read";
    } catch (const RecordError& e) {
        EXPECT_EQ(e.file, "short.txt");
        EXPECT_EQ(e.line, 3);
    }
}

// Files of one record a line: a record that does not fill its line, or runs past it, is
// named at its own line instead of taking fields of the next.
TEST(RecordReader, ALineRecordStandsOnItsLine)
{
    struct Case {
        const char* text;
        int line;            // of the failure; 0 when every record reads
        const char* problem; // the failure's
    };
    const Case cases[] = {
        {"\"1\",\"a\",\"x\"\r\n\"2\",\"b\",\"y\"\r\n", 0, ""},
        {"1, a ,x\n2,b,y", 0, ""},                                  // bare fields, LF, no break at the end
        {"\"1\",\"a\",\"x\"\r\n\"2\",\"b\",\"y\",\r\n\r\n", 0, ""}, // a comma at the very end
        {"\"1\",\"a\r\nb\",\"x\"\r\n\"2\",\"b\",\"y\"\r\n", 0, ""}, // a quoted field over a line break
        {"\"1\",\"a\"\r\n\"2\",\"b\",\"y\"\r\n", 1, "the record is damaged: it holds 2 of its 3 fields"},
        {"\"1\",\"a\",\"x\"\r\n\"2\"\r\n\"3\",\"c\",\"z\"\r\n", 2, "the record is damaged: it holds 1 of its 3 fields"},
        {"\"1\",\"a\",\"x\"\r\n\r\n\"2\",\"b\",\"y\"\r\n", 2, "the line is empty where a record should stand"},
        {"\"1\",\"a\",\"x\"\r\n  \t\r\n\"2\",\"b\",\"y\"\r\n", 2, "the line is empty where a record should stand"},
        {"\"1\",\"a\",\"x\",\"extra\"\r\n\"2\",\"b\",\"y\"\r\n", 1,
         "the record is damaged: it holds more than its 3 fields"},
        {"\"1\",\"a\",\"x\",\r\n\"2\",\"b\",\"y\"\r\n", 1, "the record is damaged: it holds more than its 3 fields"},
        {"\"1\",\"a\",\"x\"\r\n\"2\",\"b\",", 2, "the record is damaged: it holds 2 of its 3 fields"},
    };
    for (const Case& c : cases) {
        RecordReader reader(c.text, "lines.txt");
        try {
            int records = 0;
            while (!reader.AtEnd()) {
                const std::vector<Field> fields = reader.ReadLineRecord(3);
                EXPECT_EQ(fields.size(), 3u);
                EXPECT_EQ(fields[0].text, std::to_string(++records)) << c.text;
            }
            EXPECT_EQ(c.line, 0) << c.text;
            EXPECT_EQ(records, 2) << c.text;
        } catch (const RecordError& e) {
            EXPECT_EQ(e.line, c.line) << c.text;
            EXPECT_EQ(e.problem, c.problem) << c.text;
            EXPECT_EQ(e.file, "lines.txt");
        }
    }
}

TEST(RecordReader, UnclosedQuoteAndReadingPastTheEndFail)
{
    RecordReader open("\"never closed\r\nmore", "open.txt");
    EXPECT_THROW(open.ReadField(), RecordError);
    RecordReader empty("", "empty.txt");
    EXPECT_TRUE(empty.AtEnd());
    EXPECT_THROW(empty.ReadField(), RecordError);
    EXPECT_THROW(empty.ReadLine(), RecordError);
}

TEST(RecordReader, ConversionsNameTheLine)
{
    RecordReader reader("\"1.5\",\"12.5\",\"13.5\",\"7m\",\"TRUE\",\"x\"\r\n\"\",\"abc\"\r\n", "conv.txt");
    EXPECT_EQ(reader.Number(), 1.5);
    EXPECT_EQ(reader.Integer(), 12);
    EXPECT_EQ(reader.Integer(), 14);
    EXPECT_EQ(reader.Lenient(), 7.0);
    EXPECT_TRUE(reader.Truth());
    EXPECT_THROW(reader.Truth(), RecordError);
    try {
        reader.Number();
        FAIL() << "an empty field was read as a number";
    } catch (const RecordError& e) {
        EXPECT_EQ(e.line, 2);
        EXPECT_NE(std::string(e.what()).find("conv.txt"), std::string::npos);
    }
    EXPECT_EQ(reader.Lenient(), 0.0);
}

TEST(RecordReader, LinesAndFieldsMix)
{
    RecordReader reader("HEADER LINE\r\n\"a\",2\r\n\nlast", "mix.txt");
    EXPECT_EQ(reader.ReadLine(), "HEADER LINE");
    EXPECT_EQ(reader.Text(), "a");
    EXPECT_EQ(reader.Number(), 2.0);
    EXPECT_EQ(reader.ReadLine(), "");
    EXPECT_EQ(reader.Line(), 4);
    EXPECT_EQ(reader.ReadLine(), "last");
    EXPECT_TRUE(reader.AtEndStrict());
}

// A file is read whole, every byte as it stands, however long; what cannot be read says
// why, and a file that is not there is not taken for one this user may not read.
TEST(ReadWholeFile, ReadsEveryByteOrSaysWhyNot)
{
    test::TempInstall install;
    std::string large;
    for (int i = 0; large.size() < 200000; ++i) large += "\"" + std::to_string(i) + "\",x\r\n";
    const std::string cases[] = {"", "one line without its end", std::string("nul ") + '\0' + " and \x1a end mark\r\n",
                                 large};
    const std::filesystem::path file = install.temp / "whole.txt";
    for (const std::string& content : cases) {
        test::TempInstall::Write(file, content);
        EXPECT_EQ(ReadWholeFile(file), content) << content.size() << " bytes";
    }
    try {
        ReadWholeFile(install.temp / "missing.txt");
        FAIL() << "a missing file was read";
    } catch (const FileOpenError& e) {
        EXPECT_EQ(e.error, ENOENT);
        EXPECT_FALSE(e.PermissionDenied());
    }
    try {
        ReadWholeFile(install.temp);
        FAIL() << "a folder was read";
    } catch (const FileOpenError& e) {
        EXPECT_EQ(e.why, "it is a folder");
    }
}

TEST(RecordWriter, StoreAndWriteFormsRoundTrip)
{
    EXPECT_EQ(StoreRecord({"a", "1.5", "True"}), "\"a\",\"1.5\",\"True\"");
    EXPECT_EQ(WriteRecord({"PN12", 812.4, -35.17, 0.12, 3}), "\"PN12\",812.4,-35.17,0.12,3");
    EXPECT_EQ(WriteRecord({WriteField::Bare(" .5"), "t"}), " .5,\"t\"");

    // A double quote inside a text would end the field early: it is written as a single quote.
    // A line break is written as a blank, but in the one field said to keep them.
    const std::vector<std::string> fields = {"12\" pipe", "two\r\nlines", "", "x,y"};
    RecordReader reader(StoreRecord(fields) + "\r\n" + StoreRecord(fields, 1) + "\r\n" +
                            WriteRecord({"say \"hi\"", 4.5}) + "\r\n",
                        "rt.txt");
    EXPECT_EQ(Texts(reader.ReadRecord(4)), (std::vector<std::string>{"12' pipe", "two lines", "", "x,y"}));
    EXPECT_EQ(Texts(reader.ReadRecord(4)), (std::vector<std::string>{"12' pipe", "two\r\nlines", "", "x,y"}));
    EXPECT_EQ(reader.Text(), "say 'hi'");
    // The write form's files are read record by record: a text keeps its line breaks.
    EXPECT_EQ(WriteRecord({"Deck\r\nRails", 2.0}), "\"Deck\r\nRails\",2");
    EXPECT_EQ(reader.Number(), 4.5);
    EXPECT_TRUE(reader.AtEnd());
}

TEST(TextFileWriter, WritesCrLfAndIsClosedByCloseAll)
{
    test::TempInstall install;
    const auto file = install.temp / "Log.dat";
    {
        TextFileWriter writer(file);
        writer.WriteLine("LOG FILE ");
        writer.WriteRecordLine({"NEXT PLAN", 1});
        EXPECT_EQ(OpenFileCount(), 1u);
        CloseAllOpenFiles();
        EXPECT_EQ(OpenFileCount(), 0u);
        EXPECT_FALSE(writer.IsOpen());
        EXPECT_THROW(writer.WriteLine("after close"), FileWriteError);
    }
    EXPECT_EQ(test::TempInstall::Read(file), "LOG FILE \r\n\"NEXT PLAN\",1\r\n");
    TextFileWriter append(file, TextFileWriter::Append);
    append.WriteLine("more");
    append.Close();
    EXPECT_EQ(ReadAllLines(file), (std::vector<std::string>{"LOG FILE ", "\"NEXT PLAN\",1", "more"}));
    EXPECT_THROW(RecordReader(install.temp / "missing.txt"), FileOpenError);
}

} // namespace
} // namespace orvex
