// Where the main window was and how large, kept in the settings file between runs: the section
// "[Velaris.Namizje]", key "Okno" = "x,y,width,height" with ",M" added for a maximised window. The section is
// the desktop program's own; no key of the system's settings is read or written here.
//
// Contract: a missing file, section or key, or a value that is not four whole numbers with a size of at least
// 200 × 150, gives no place (the window then takes its first size). Saving keeps every other line of the file
// as it was; a file that cannot be written is left as it was, silently (the window's place is a convenience).
#pragma once

#include <QRect>
#include <optional>
#include <string>

namespace gui {

struct WindowPlace {
  QRect geometry;  // the normal (not maximised) geometry of the window, frame excluded
  bool maximized = false;
};

inline constexpr const char* kPlaceSection = "Velaris.Namizje";
inline constexpr const char* kPlaceKey = "Okno";

std::string placeText(const WindowPlace& place);
std::optional<WindowPlace> parsePlace(const std::string& text);

std::optional<WindowPlace> loadWindowPlace(const std::string& iniPath);
bool saveWindowPlace(const std::string& iniPath, const WindowPlace& place);

// The place made to fit the screen's available area: the size as fitToScreen gives it, the window moved
// inside the area when it would lie (partly) outside it, e.g. on a screen that is no longer there.
QRect fitPlace(const QRect& geometry, const QRect& available);

}  // namespace gui
