/*
 * Creates the viewer through a function looked up by name in a shared library, which is loaded
 * from the program's folder on first use; the caller gets null when no entry is available.
 */
#include "controls/ViewerLibrary.h"

#include "core/OndravaLog.h"
#include "lib/viewer/data/Tracelume.h"
#include "platform/base/DynamicLibrary.h"
#include "platform/base/Encoding.h"
#include "platform/base/ProgramFolder.h"

namespace {

constexpr const char* kViewerLibrary = "libTracelume.so";

// The library's entry; null, the failure logged, while the library cannot be loaded.
CreateTracelumeFunction Entry()
{
    // One static handle serves every call. After a failed load the next call tries again, and logs
    // again if that fails too.
    static platform::DynamicLibrary library;
    if (!library.IsLoaded() && !library.Load(platform::ProgramFolder() / kViewerLibrary)) {
        COndravaLog::GetInstance()->Write(L"the viewer library cannot be loaded: " +
                                          platform::Utf8ToWide(library.Error()));
        return nullptr;
    }
    return reinterpret_cast<CreateTracelumeFunction>(library.Symbol("CreateTracelume"));
}

}  // namespace

ITracelume* CreateViewer(wxWindow* parent)
{
    const CreateTracelumeFunction create = Entry();
    return create != nullptr ? create(parent) : nullptr;
}
