// Reads back the first sheet of an .xlsx workbook for tests: the zip container through
// zlib, then the cells of the sheet with their shared strings and number formats.
#pragma once

#include "platform/record_file.h"

#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <regex>
#include <stdexcept>
#include <string>

namespace orvex::test {

struct ReadCell {
    std::string text; // a string cell's text, or a number cell's value as stored
    bool number = false;
    std::string format; // a number cell's format code ("0.00"), "" for General
};

// The constructor does all the work: it walks the zip's central directory, inflates each entry
// into entries_, then parses the cells. Afterwards the object is only read. A missing styles or
// first sheet part makes construction throw.
class XlsxReader {
public:
    explicit XlsxReader(const std::filesystem::path& file) : zip_(ReadWholeFile(file))
    {
        // Searched from the back because the end record follows the entries, whose data could hold
        // the same four bytes. Its offset 10 holds the entry count, 16 the start of the central
        // directory.
        const size_t end = zip_.rfind(std::string("PK\x05\x06", 4));
        if (end == std::string::npos) throw std::runtime_error("not a zip file");
        const uint16_t count = U16(end + 10);
        size_t at = U32(end + 16);
        for (uint16_t i = 0; i < count; ++i) {
            const uint16_t method = U16(at + 10);
            const uint32_t csize = U32(at + 20), usize = U32(at + 24);
            const uint16_t nameLen = U16(at + 28), extraLen = U16(at + 30), commentLen = U16(at + 32);
            const uint32_t local = U32(at + 42);
            const std::string name = zip_.substr(at + 46, nameLen);
            // The name and extra lengths are taken from the local header, since its extra field
            // may differ in length from the central directory's.
            const size_t data = local + 30 + U16(local + 26) + U16(local + 28);
            entries_[name] = Inflate(zip_.substr(data, csize), method, usize);
            // Each record is 46 fixed bytes plus three variable fields; leaving one out would
            // misplace every later record.
            at += 46 + nameLen + extraLen + commentLen;
        }
        ReadCells();
    }

    const std::string& Entry(const std::string& name) const { return entries_.at(name); }
    // The cell at a reference such as "B3"; an empty cell when there is none.
    ReadCell Cell(const std::string& ref) const
    {
        const auto it = cells_.find(ref);
        return it == cells_.end() ? ReadCell{} : it->second;
    }
    size_t CellCount() const { return cells_.size(); }

private:
    uint16_t U16(size_t at) const
    {
        // Little-endian: bytes 2C 01 give 0x012C, 300. Without the unsigned casts a byte of 0x80
        // or more could sign-extend and spoil the upper bits.
        return static_cast<uint16_t>(static_cast<unsigned char>(zip_[at]) | static_cast<unsigned char>(zip_[at + 1])
                                                                                << 8);
    }
    uint32_t U32(size_t at) const { return U16(at) | static_cast<uint32_t>(U16(at + 2)) << 16; }

    static std::string Inflate(const std::string& data, uint16_t method, uint32_t size)
    {
        if (method == 0) return data;
        std::string out(size, '\0');
        z_stream z{};
        // Negative window bits select raw deflate, as zip entries carry no zlib header or
        // checksum.
        inflateInit2(&z, -15);
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
        z.avail_in = static_cast<uInt>(data.size());
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = size;
        // One call suffices because the output buffer already has the entry's full size; data cut
        // short or longer than that size does not reach Z_STREAM_END and throws below.
        const int rc = inflate(&z, Z_FINISH);
        inflateEnd(&z);
        if (rc != Z_STREAM_END) throw std::runtime_error("a zip entry does not inflate");
        return out;
    }

    static std::string Unescape(std::string s)
    {
        // The ampersand comes last, so "&amp;lt;" ends as the text "&lt;" and not as "<".
        for (const auto& [from, to] : {std::pair<std::string, std::string>{"&lt;", "<"},
                                       {"&gt;", ">"},
                                       {"&quot;", "\""},
                                       {"&apos;", "'"},
                                       {"&amp;", "&"}}) {
            for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size()))
                s.replace(p, from.size(), to);
        }
        return s;
    }

    void ReadCells()
    {
        std::vector<std::string> strings;
        if (entries_.count("xl/sharedStrings.xml")) {
            const std::string& xml = entries_.at("xl/sharedStrings.xml");
            // The order of matches is the index cells refer to, so an empty <t/> must match too
            // and add an empty string.
            static const std::regex si(R"(<si>(?:<t[^>]*>([^<]*)</t>|<t/>)</si>)");
            for (auto it = std::sregex_iterator(xml.begin(), xml.end(), si); it != std::sregex_iterator(); ++it)
                strings.push_back(Unescape((*it)[1]));
        }
        // Built-in format ids, which the styles part does not declare. An id found nowhere gets ""
        // and reads like General.
        std::map<std::string, std::string> formatCodes = {{"0", ""}, {"1", "0"}, {"2", "0.00"}};
        std::vector<std::string> styleFormats;
        {
            const std::string& xml = entries_.at("xl/styles.xml");
            static const std::regex numFmt(R"x(<numFmt numFmtId="(\d+)" formatCode="([^"]*)")x");
            for (auto it = std::sregex_iterator(xml.begin(), xml.end(), numFmt); it != std::sregex_iterator(); ++it)
                formatCodes[(*it)[1]] = Unescape((*it)[2]);
            const size_t xfs = xml.find("<cellXfs");
            // Cut out because other style lists also hold xf elements, while a cell's s attribute
            // counts only those in cellXfs.
            const std::string cellXfs = xml.substr(xfs, xml.find("</cellXfs>", xfs) - xfs);
            static const std::regex xf(R"x(<xf numFmtId="(\d+)")x");
            for (auto it = std::sregex_iterator(cellXfs.begin(), cellXfs.end(), xf); it != std::sregex_iterator(); ++it)
                styleFormats.push_back(formatCodes[(*it)[1]]);
        }
        const std::string& sheet = entries_.at("xl/worksheets/sheet1.xml");
        // A cell without a <v> does not match, so Cell() returns an empty one for it and
        // CellCount() leaves it out.
        static const std::regex c(R"x(<c r="([A-Z]+\d+)"( s="(\d+)")?( t="(\w+)")?><v>([^<]*)</v></c>)x");
        for (auto it = std::sregex_iterator(sheet.begin(), sheet.end(), c); it != std::sregex_iterator(); ++it) {
            const std::smatch& m = *it;
            ReadCell cell;
            if (m[5] == "s") {
                // For t="s" the value is an index: <v>2</v> means the third shared string, and an
                // index past the end throws.
                cell.text = strings.at(std::stoul(m[6]));
            } else {
                cell.number = true;
                cell.text = m[6];
                // A cell with no s attribute uses style 0, the first xf.
                const size_t style = m[3].matched ? std::stoul(m[3]) : 0;
                cell.format = style < styleFormats.size() ? styleFormats[style] : "";
            }
            cells_[m[1]] = cell;
        }
    }

    std::string zip_;
    std::map<std::string, std::string> entries_;
    std::map<std::string, ReadCell> cells_;
};

} // namespace orvex::test
