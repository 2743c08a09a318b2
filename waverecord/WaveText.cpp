/*
 * Loads language texts by id and puts an already formatted value into a text's field.
 */
#include "waverecord/WaveText.h"

#include "core/TextJoin.h"
#include "core/ZVResourceManager.h"

std::wstring WaveText(unsigned id) { return CZVResourceManager::GetResourceManager()->LoadString(id); }

std::wstring WaveFillField(std::wstring_view format, std::wstring_view value)
{
    return FillTextFields(std::wstring(format), {std::wstring(value)});
}
