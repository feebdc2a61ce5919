// What the structure form's source files share: number texts, range checks and the
// readers of its capacity grids. Only the structure form's own files include it.
#pragma once

#include "platform/bounded_array.h"
#include "store/structure.h"
#include "structures/structure_form.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace orvex::structure_form_detail {

// A number as the form's boxes show it.
std::string Num(double value);
// The integer of a text: its leading number rounded to a whole number, halves to even,
// within the range the caller has made sure of.
int IntegerOf(const std::string& text);
// Whether that integer lies within low..high.
bool InRange(const std::string& text, double low, double high);
// Sets a text box; true when its text changed.
bool SetText(std::string& box, const std::string& text);
// The current structure is continuous with two capacity sets.
bool ContinuousWithTwoSets();
// Row g of a simply supported grid into the group's capacities of `set`.
SSCapacity& ReadSimpleRow(const GridModel& grid, int g, int set);
// Rows 2 to 12 of a section grid into sections 1 to 11 of the group, and the page's
// comment into the group's note. True when a moment of the page is not 0.
bool ReadSectionPage(const GridModel& grid, const std::string& comment, int group, int set);
// The entry of a list at `position`, when there is one.
void StoreSelected(const std::vector<std::string>& items, int position, std::string& field);

template <class T, size_t Rank>
int GroupBound(const BoundedArray<T, Rank>& a)
{
    return a.Empty() ? -1 : a.Upper(0);
}

template <size_t N>
bool CodeAt(const std::array<CodedItem, N>& items, int position, int16_t& code)
{
    if (position < 0 || position >= static_cast<int>(N)) return false;
    code = items[static_cast<size_t>(position)].code;
    return true;
}

} // namespace orvex::structure_form_detail
