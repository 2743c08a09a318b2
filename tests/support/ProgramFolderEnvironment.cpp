/*
 * Hands GoogleTest a global environment whose set-up fills the program folder once and then calls
 * the optional follow-up with it; an exception while filling leaves the follow-up uncalled.
 */
#include "tests/support/ProgramFolderEnvironment.h"

#include <utility>

#include "tests/support/ProgramFolderFixture.h"

namespace testsupport {
namespace {

class ProgramFolderEnvironment : public ::testing::Environment {
public:
    explicit ProgramFolderEnvironment(std::function<void(const std::filesystem::path&)> then)
        : m_then(std::move(then))
    {
    }

    void SetUp() override
    {
        const std::filesystem::path folder = PrepareProgramFolder();
        if (m_then) {
            m_then(folder);
        }
    }

private:
    std::function<void(const std::filesystem::path&)> m_then;
};

}  // namespace

::testing::Environment* AddProgramFolderEnvironment(std::function<void(const std::filesystem::path&)> then)
{
    // GoogleTest takes ownership of the environment and deletes it itself, so callers must not.
    return ::testing::AddGlobalTestEnvironment(new ProgramFolderEnvironment(std::move(then)));
}

}  // namespace testsupport
