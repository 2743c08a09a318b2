/*
 * Sets the chosen language id in a list's text, or returns an empty string when neither the
 * attribute nor the root is found.
 */
#include "tests/support/LanguageChoice.h"

namespace testsupport {

std::string WithLanguageChosen(std::string list, int id) {
    const std::string attribute = "selectedId=\"";
    const std::string choice = attribute + std::to_string(id) + "\"";
    const std::size_t selected = list.find(attribute);
    if (selected != std::string::npos) {
        return list.replace(selected, list.find('"', selected + attribute.size()) + 1 - selected, choice);
    }
    const std::string root = "<Languages";
    const std::size_t at = list.find(root);
    if (at == std::string::npos) {
        return {};
    }
    // Goes straight after the root's name, ahead of its other attributes.
    return list.insert(at + root.size(), " " + choice);
}

}  // namespace testsupport
