#include "app/ProgramVersion.h"

#include "app/ModuleDirectory.h"
#include "core/Ini.h"
#include "platform/base/Encoding.h"

std::wstring ProgramVersionText() {
    // A placeholder such as "1.0.X" is no version: the build knows its own.
    static const std::wstring built = platform::Utf8ToWide(ONDRAVA_VERSION);
    return L"V" + CIni(GetModuleDirectory() + L"Ondrava.ini").GetString(L"Ondrava", L"Version", built.c_str());
}
