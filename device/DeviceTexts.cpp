/*
 * Fetches device texts from the resource manager installed at the time of each call, filling in a
 * number or writing to the log where asked.
 */
#include "device/DeviceTexts.h"

#include "core/OndravaLog.h"
#include "core/ZVResourceManager.h"

namespace device {

std::wstring LoadDeviceString(unsigned id) { return CZVResourceManager::GetResourceManager()->LoadString(id); }

std::wstring DeviceStringWithNumber(unsigned id, std::size_t number) {
    std::wstring text = LoadDeviceString(id);
    const std::size_t at = text.find(L"%d");
    if (at != std::wstring::npos) {
        // Only the first "%d" is replaced; a text without one is returned unchanged.
        text.replace(at, 2, std::to_wstring(number));
    }
    return text;
}

std::wstring DeviceCountText(unsigned many, unsigned one, std::size_t count) {
    // A count of 0 takes the string of many.
    return DeviceStringWithNumber(count == 1 ? one : many, count);
}

void LogDeviceString(unsigned id) { COndravaLog::GetInstance()->Write(LoadDeviceString(id)); }

}  // namespace device
