// The window tests run with a real application object on the main thread (under
// Xvfb in CI); each test pumps events itself where it waits for them.
#include <gtest/gtest.h>

#include <wx/init.h>

#include "platform/ui/Application.h"
#include "tests/ui/FailOnWxAssert.h"
#include "tests/support/ProgramFolderFixture.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    testsupport::PrepareProgramFolder();
    uitest::FailTestsOnWxAsserts();
    wxApp::SetInstance(new ui::Application);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        return 2;
    }
    const int result = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
