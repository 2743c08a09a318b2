#pragma once
// A wx assertion is a misuse of the toolkit: it fails the running test instead of
// opening a dialog nobody answers.

namespace uitest {

void FailTestsOnWxAsserts();

}  // namespace uitest
