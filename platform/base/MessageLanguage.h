#pragma once
// The language of the texts that come from the system's and the toolkit's own
// message catalogues (the buttons of message boxes, the file and folder choosers,
// the colour chooser, a text field's menu): the program makes it the language the
// user chose in the program, whatever locale the program was started in, as every
// text the program shows from its own language packs follows that choice. Programs
// the program starts keep the user's own setting.

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// The user's message locale as the environment gave it to the program, by the
// rules the message catalogues follow: LC_ALL, else LC_MESSAGES, else LANG; before
// it the first entry of LANGUAGE, unless that locale is "C" or "POSIX". Empty for
// the C locale. What UseMessageLanguage set does not count.
std::string UserMessageLocale();

// From now on the catalogues' texts come in the language of the Windows language
// id (sub-language above bit 10: 0x0804 Simplified Chinese, 0x0409 English); an id
// of another language leaves them as they are. User-interface thread, at start.
void UseMessageLanguage(std::uint16_t languageId);

// The environment for a program the program starts: its own, with the user's
// message language. Get() is the list the system's spawn calls take.
class ChildEnvironment {
public:
    ChildEnvironment();
    ChildEnvironment(const ChildEnvironment&) = delete;
    ChildEnvironment& operator=(const ChildEnvironment&) = delete;
    char* const* Get() const { return m_pointers.data(); }

private:
    std::vector<std::string> m_entries;  // "NAME=value"
    std::vector<char*> m_pointers;       // into m_entries, then a null
};

}  // namespace platform
