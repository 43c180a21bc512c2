// `mwsyx plot`: every wave of a stream in one picture, each drawn as the
// full 128-sample cycle the instrument plays and labelled with its number.
// Draws with QtGui into an image; no display is needed.
#pragma once

#include <QImage>
#include <span>
#include <string>
#include <vector>

#include "base/result.h"
#include "syxfiles/table_view.h"

namespace mwsyx {

inline constexpr int kCellWidth = 192;
inline constexpr int kCellHeight = 128;
inline constexpr int kColumns = 8;

// Cells in rows of kColumns, in the order given.
QImage TablePicture(std::span<const syxfiles::StoredWave> waves);

// The picture encoded in the format the file name's suffix names (PNG when
// it names none, and for "-").
base::Result<std::vector<std::uint8_t>> EncodeTablePicture(
    const std::string& path, std::span<const syxfiles::StoredWave> waves);

}  // namespace mwsyx
