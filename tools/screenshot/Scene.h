#pragma once
// Named scenes of the screenshot program. Each area registers its scenes in a file
// of its own under tools/screenshot/ (a static SceneRegistrar), so that adding a
// window's picture never edits another area's scenes. A scene runs on the UI thread
// after the program's start-up, with the main frame shown, and saves its picture as
// <folder>/<name>.png. Each scene names the size of the screen it is shot on: a
// desktop's, or a laptop's (the common one or the smallest) for the scenes that show
// how the windows fit there.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <wx/string.h>

class CMainFrame;
class wxWindow;

namespace screenshot {

struct SceneContext {
    CMainFrame* frame = nullptr;
    // The file the scene writes: <folder>/<scene name>.png.
    wxString file;
};

// Returns true when the picture was written.
using SceneFunction = std::function<bool(SceneContext&)>;

struct ScreenSize {
    int width = 0;
    int height = 0;
};
inline constexpr ScreenSize kDesktopScreen{1600, 1000};
inline constexpr ScreenSize kLaptopScreen{1366, 768};
inline constexpr ScreenSize kSmallLaptopScreen{1280, 720};

struct Scene {
    std::string name;
    SceneFunction shoot;
    ScreenSize screen;
};

// The registered scenes, sorted by name.
std::vector<Scene> Scenes();

struct SceneRegistrar {
    SceneRegistrar(std::string name, SceneFunction shoot, ScreenSize screen = kDesktopScreen);
};

// A temporary folder of a scene's own (made under the system's temporary folder),
// removed with everything in it; an empty path when it could not be made.
class SceneFolder {
public:
    SceneFolder();
    ~SceneFolder();
    SceneFolder(const SceneFolder&) = delete;
    SceneFolder& operator=(const SceneFolder&) = delete;
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// Lets the windows map and paint: a few rounds of the event loop.
void Settle();
// A window as the screen shows it (a top-level one with its menu, ribbon and status
// bar; a maximized one as the whole work area it fills).
bool SaveFromScreen(wxWindow* window, const wxString& file);
// A window's own surface (a dialog's client area without the frame's decorations).
bool SaveFromWindow(wxWindow* window, const wxString& file);

}  // namespace screenshot
