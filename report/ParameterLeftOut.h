#pragma once
// The intervals each row of a report's parameter figures leaves out for want of a
// value (not measured, a value no quantity can have, a Pst or Plt of 0), counted
// once for both reports: the rows of the RTF report's parameter table, whose figures
// the spreadsheet report's grid shows alike.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// Each row's intervals left out, line by line.
struct ParameterLeftOut {
    std::uint32_t frequency = 0;
    std::uint32_t unbalance = 0;
    std::array<std::uint32_t, 3> pst{};  // L1-L3
    std::array<std::uint32_t, 3> plt{};
    std::array<std::uint32_t, 3> deviation{};
    std::array<std::uint32_t, 3> fundamentalVoltage{};
    std::array<std::uint32_t, 3> fundamentalCurrent{};
    std::array<std::uint32_t, 3> thd{};
    std::array<std::uint32_t, 4> powerFactor{};  // L1-L3 and the total
};

// Where a reporter keeps the rows' series, by its own numbering of its record lists:
// the first of a phase's or line's lists (a row counts its tests in the first series
// of its list), and the flicker lists of one series per phase.
struct ParameterLists {
    std::size_t frequency;
    std::size_t unbalance;
    std::size_t pst;
    std::size_t plt;
    std::size_t deviation;           // L1; L2 and L3 follow
    std::size_t fundamentalVoltage;  // likewise
    std::size_t fundamentalCurrent;
    std::size_t thd;
    std::size_t powerFactor;         // L1; L2, L3 and the total follow
};

// Series `record` of list `list` of a reporter (empty when it holds none).
using ListSeries = std::function<const std::vector<float>&(std::size_t list, std::size_t record)>;

// The intervals of a series without a value.
std::uint32_t NoValueIntervals(const std::vector<float>& series);
// The intervals of a flicker series (Pst, item 13000; Plt, 13001) its line takes no
// value of (CopyFlickerValues).
std::uint32_t FlickerIntervalsLeftOut(std::uint32_t itemId, const std::vector<float>& series);

ParameterLeftOut CountParameterLeftOut(const ParameterLists& lists, const ListSeries& series);
