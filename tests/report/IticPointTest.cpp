// The ITIC point of a record's event, from its kind, the wiring and each phase's
// lowest and highest cycle RMS: a swell by its highest, a dip and an interruption by
// their lowest, an event of no known kind by the value furthest from the nominal
// voltage, always of the wired phases that hold a measured value.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "report/ComtradeEvents.h"

namespace {

constexpr float kNone = std::numeric_limits<float>::quiet_NaN();
constexpr double kNominal = 220.0;
constexpr std::uint32_t kAllPhases = 0x7;

TEST(IticPoint, KindWiringAndExtremesOfEachPhaseDecideThePoint)
{
    using Kind = CIticEvent::Kind;
    struct Case {
        const char* name;
        std::int32_t kind;  // as the side file gives it; -1 without one
        std::uint32_t mask;
        std::array<float, 3> lowest;
        std::array<float, 3> highest;
        double nominal;
        std::optional<Kind> placedAs;  // none: not a point of the chart
        double percent;  // not a number: no magnitude
    };
    const double none = std::nan("");
    const Case cases[] = {
        {"swell by the highest of all phases", 1, kAllPhases, {220, 215, 200}, {220, 250, 240}, kNominal, Kind::Swell,
         250 / kNominal * 100},
        {"dip by the lowest of all phases", 2, kAllPhases, {220, 130, 180}, {221, 221, 225}, kNominal, Kind::Dip,
         130 / kNominal * 100},
        {"interruption by the lowest", 3, kAllPhases, {200, 210, 5}, {221, 221, 221}, kNominal, Kind::Interruption,
         5 / kNominal * 100},
        {"inrush current: a current event", 4, kAllPhases, {100, 100, 100}, {300, 300, 300}, kNominal, std::nullopt, none},
        {"unknown kind, furthest above the nominal", -1, kAllPhases, {200, 210, 215}, {300, 220, 230}, kNominal,
         Kind::Other, 300 / kNominal * 100},
        {"unknown kind, furthest below the nominal", -1, kAllPhases, {100, 210, 215}, {230, 225, 235}, kNominal,
         Kind::Other, 100 / kNominal * 100},
        {"a kind the side file names that is none of the four", 7, kAllPhases, {219, 219, 219}, {260, 221, 221},
         kNominal, Kind::Other, 260 / kNominal * 100},
        {"dip: an unwired L3 holding the lowest", 2, 0x3, {190, 150, 20}, {221, 221, 221}, kNominal, Kind::Dip,
         150 / kNominal * 100},
        {"swell: an unwired L2 holding the highest", 1, 0x5, {219, 219, 219}, {240, 400, 230}, kNominal, Kind::Swell,
         240 / kNominal * 100},
        {"unknown kind: an unwired L1 furthest from the nominal", -1, 0x6, {10, 200, 210}, {221, 225, 222}, kNominal,
         Kind::Other, 200 / kNominal * 100},
        {"dip: an unwired L3 without value", 2, 0x3, {190, 150, kNone}, {221, 221, kNone}, kNominal, Kind::Dip,
         150 / kNominal * 100},
        {"dip: a wired L2 without value, placed by the others", 2, kAllPhases, {190, kNone, 170}, {221, kNone, 221},
         kNominal, Kind::Dip, 170 / kNominal * 100},
        {"swell: no wired phase with a value", 1, 0x1, {kNone, 200, 200}, {kNone, 300, 300}, kNominal, Kind::Swell, none},
        {"no phase in the mask: all three", 2, 0x0, {210, 200, 120}, {221, 221, 221}, kNominal, Kind::Dip,
         120 / kNominal * 100},
        {"no nominal voltage", 2, kAllPhases, {100, 100, 100}, {221, 221, 221}, 0.0, Kind::Dip, none},
    };
    for (const Case& c : cases) {
        CComtradeEventFigures figures;
        figures.kind = c.kind;
        figures.duration = 140;
        figures.lowest = c.lowest;
        figures.highest = c.highest;
        const std::optional<CIticEvent> point = IticPointOf(figures, c.nominal, c.mask);
        ASSERT_EQ(point.has_value(), c.placedAs.has_value()) << c.name;
        if (!point) {
            continue;
        }
        EXPECT_EQ(point->kind, *c.placedAs) << c.name;
        EXPECT_EQ(point->duration, 140) << c.name;
        if (std::isnan(c.percent)) {
            EXPECT_TRUE(std::isnan(point->magnitude)) << c.name << ": " << point->magnitude;
            EXPECT_FALSE(CITICImpl::CanPlace(*point)) << c.name;
        } else {
            EXPECT_NEAR(point->magnitude, c.percent, 1e-3) << c.name;
        }
    }
}

}  // namespace
