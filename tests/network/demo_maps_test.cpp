// The demo installation's maps: the committed index agrees with its pictures and with
// the demo road network.
#include "network/map_index.h"

#include "platform/record_file.h"
#include "store/database_files.h"
#include "store/helpers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace orvex {
namespace {

const std::filesystem::path kDatabase = std::filesystem::path(ORVEX_DATA) / "Database";

// Skips the heading record and gathers the upper-cased first field of the records after it. With
// `nodes` set the field is taken as a link number made of two three-character nodes: "101102" puts
// "101" and "102" in the set, while a field that is not six characters long adds nothing.
std::set<std::string> FirstFields(const std::string& file, size_t fields, bool nodes)
{
    const StoreFile store{kDatabase / file, file, "demo", "database file"};
    std::set<std::string> values;
    bool header = true;
    for (const Record& record : ReadStoreRecords(store, fields)) {
        if (header) {
            header = false;
            continue;
        }
        const std::string first = UCase(FieldText(record, 1));
        if (!nodes) {
            values.insert(first);
        } else if (first.size() == 6) {
            values.insert(first.substr(0, 3));
            values.insert(first.substr(3));
        }
    }
    return values;
}

TEST(DemoMaps, TheIndexMatchesItsPicturesAndTheNetwork)
{
    const MapIndex index = ParseMapIndex(ReadWholeFile(kDatabase / kMapIndexFileName));
    ASSERT_FALSE(index.failed) << index.goodRecords;
    ASSERT_FALSE(index.spots.empty());
    EXPECT_TRUE(std::filesystem::exists(kDatabase / "Map-00.jpg"));

    const std::set<std::string> routes = FirstFields("KVR1.txt", 3, false);
    const std::set<std::string> nodes = FirstFields("KVL1.txt", 4, true);
    // Picture "00" goes in by hand because it is the one the maps window opens on, so no spot has
    // to lead to it.
    std::set<std::string> pictures{"00"};
    std::set<std::string> kinds;
    for (const MapHotSpot& s : index.spots) {
        const std::string where = s.MapId + " " + s.Kind + " " + s.Value;
        // Edges are fractions of the picture from 0 to 1; the strict middle comparison also turns
        // down a spot with no width.
        EXPECT_TRUE(0 <= s.Left && s.Left < s.Right && s.Right <= 1) << where;
        EXPECT_TRUE(0 <= s.Top && s.Top < s.Bottom && s.Bottom <= 1) << where;
        kinds.insert(UCase(s.Kind));
        if (IsMapSpot(s)) {
            EXPECT_TRUE(std::filesystem::exists(kDatabase / ("Map-" + s.Value + ".jpg"))) << where;
            // Gathered now and compared after the loop, since a spot may lie on a picture whose
            // link comes later in the index.
            pictures.insert(s.Value);
        } else if (IsRouteSpot(s)) {
            EXPECT_TRUE(routes.contains(UCase(s.Value))) << where;
        } else {
            EXPECT_TRUE(nodes.contains(UCase(s.Value))) << where;
        }
    }
    // Every picture a spot lies on can be reached.
    for (const MapHotSpot& s : index.spots) EXPECT_TRUE(pictures.contains(s.MapId)) << s.MapId;
    // Compared as a whole set, so a kind missing from the demo fails as surely as an unknown one,
    // which the last branch above would have taken for a node.
    EXPECT_EQ(kinds, (std::set<std::string>{"M", "N", "R"}));
    EXPECT_GE(pictures.size(), 3u);
}

} // namespace
} // namespace orvex
