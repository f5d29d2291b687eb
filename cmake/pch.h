// The headers that nearly every file of the program reads through platform/:
// Qt's widget, image and font classes and the standard library's containers.
// Precompiled once per library when PVX_PCH is on (scripts/fuzz), where the
// compiler is clang and reading a precompiled header costs little.
#pragma once

#include <QApplication>
#include <QButtonGroup>
#include <QCursor>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QPicture>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QString>
#include <QTabBar>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>
