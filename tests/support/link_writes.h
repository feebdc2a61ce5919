// A link written into the link files as another program on the folder writes it ("Create
// a new link", an existing link replaced without a question).
#pragma once

#include "store/job.h"
#include "store/links.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvex::test {

inline void WriteLinkAs(const std::string& number, const std::string& name, const std::string& abbreviation,
                        const std::vector<std::string>& structures)
{
    RouteLink link;
    link.LinkNumber = number;
    link.FullName = name;
    link.AbbrevName = abbreviation;
    link.NumStructures = static_cast<int16_t>(structures.size());
    std::vector<std::string> numbers{""}; // indexed from 1
    numbers.insert(numbers.end(), structures.begin(), structures.end());
    bool saved = false;
    int ask = 2;
    ASSERT_TRUE(SaveLinkData(link, numbers, saved, ask)) << number;
}

} // namespace orvex::test
