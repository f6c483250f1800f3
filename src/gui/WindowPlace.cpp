// The main window's place in the settings file.
#include "gui/WindowPlace.h"

#include <QString>
#include <QStringList>
#include <algorithm>

#include "base/Ini.h"
#include "gui/PageKit.h"

namespace gui {

// The place is written as "x,y,width,height", with ",M" appended when maximized, for example
// "10,20,800,600,M".
std::string placeText(const WindowPlace& place) {
  const QRect& g = place.geometry;
  return QStringLiteral("%1,%2,%3,%4%5")
      .arg(g.x())
      .arg(g.y())
      .arg(g.width())
      .arg(g.height())
      .arg(place.maximized ? QStringLiteral(",M") : QString())
      .toStdString();
}

std::optional<WindowPlace> parsePlace(const std::string& text) {
  const QStringList parts = QString::fromStdString(text).split(QLatin1Char(','));
  // Only four parts, or five whose last part is "M", are accepted; anything else gives no place.
  if (parts.size() != 4 && !(parts.size() == 5 && parts[4].trimmed() == QStringLiteral("M"))) return std::nullopt;
  int v[4];
  for (int i = 0; i < 4; ++i) {
    bool ok = false;
    v[i] = parts[i].trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
  }
  // Sizes outside 200–100000 wide or 150–100000 high are refused. For example, "0,0,100,400" is
  // rejected for its width.
  if (v[2] < 200 || v[3] < 150 || v[2] > 100000 || v[3] > 100000) return std::nullopt;
  return WindowPlace{QRect(v[0], v[1], v[2], v[3]), parts.size() == 5};
}

std::optional<WindowPlace> loadWindowPlace(const std::string& iniPath) {
  if (iniPath.empty()) return std::nullopt;
  base::IniFile ini(iniPath);
  // A file that cannot be loaded, like an empty path, gives no place, and the window keeps its
  // default geometry.
  if (!ini.load()) return std::nullopt;
  return parsePlace(ini.readString(kPlaceSection, kPlaceKey));
}

bool saveWindowPlace(const std::string& iniPath, const WindowPlace& place) {
  if (iniPath.empty()) return false;
  base::IniFile ini(iniPath);
  // The place is saved only into a settings file that loads, so a missing file is never created
  // here.
  if (!ini.load()) return false;
  ini.writeString(kPlaceSection, kPlaceKey, placeText(place));
  return ini.save();
}

QRect fitPlace(const QRect& geometry, const QRect& available) {
  QRect r(geometry.topLeft(), fitToScreen(geometry.size(), available.size()));
  // Kept wholly on the screen: moved left and up where it sticks out, then right and down where it starts off.
  r.moveLeft(std::max(available.left(), std::min(r.left(), available.right() - r.width() + 1)));
  r.moveTop(std::max(available.top(), std::min(r.top(), available.bottom() - r.height() + 1)));
  return r;
}

}  // namespace gui
