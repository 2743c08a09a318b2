/*
 * Decodes the fields of a block header from its raw bytes. Time reads eight 16-bit words from the
 * first 16 bytes, and both date checks work on its result, while DeclaredCount reads the 32-bit
 * word at byte 24.
 */
#include "terminal/SOEBlock.h"

#include "platform/base/LocalTime.h"

namespace {

// Low byte first, whatever the host's byte order or the alignment of p: E8 07 gives 0x07E8, 2024.
std::uint16_t Word16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

}  // namespace

SystemTime SOEBlock::Time() const
{
    const std::uint8_t* p = header.data();
    SystemTime time;
    time.year = Word16(p);
    time.month = Word16(p + 2);
    time.dayOfWeek = Word16(p + 4);
    time.day = Word16(p + 6);
    time.hour = Word16(p + 8);
    time.minute = Word16(p + 10);
    time.second = Word16(p + 12);
    time.milliseconds = Word16(p + 14);
    return time;
}

// Checks each field by itself, so 30 February passes here and is refused only by NamesARealDay.
bool SOEBlock::HasBlockTime() const
{
    const SystemTime time = Time();
    // A set clock names a real day; one never set may leave month and day at 0.
    const bool dated = time.year < 1900 || (time.month >= 1 && time.day >= 1);
    return dated && time.month <= 12 && time.day <= 31 && time.dayOfWeek <= 6 && time.hour <= 23 &&
           time.minute <= 59 && time.second <= 59 && time.milliseconds <= 999;
}

bool SOEBlock::NamesARealDay() const
{
    const SystemTime time = Time();
    return time.year < 1900 || platform::IsCalendarDate(time.year, time.month, time.day);
}

std::uint32_t SOEBlock::DeclaredCount() const
{
    const std::uint8_t* p = header.data() + 24;
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
