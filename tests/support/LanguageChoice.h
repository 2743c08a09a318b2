#pragma once
// The language a test starts the program in, recorded in the language list as the
// language dialog records a user's choice.

#include <string>

namespace testsupport {

// The language list's text with the language `id` chosen, whether the list held a
// choice before or none yet (as shipped); empty when the text is no language list.
std::string WithLanguageChosen(std::string list, int id);

}  // namespace testsupport
