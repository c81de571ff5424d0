// The archive the Qt form tests open: two opaque patterns with a hole, in a
// palette whose half-way mixes with black and white are entries of their
// own, so that a 50% ROP shows known colours.
#pragma once

#include <QColor>
#include <filesystem>

namespace tintora::qt::testing {

// Pattern 0 is 12 x 8 pixels of kColour0 with a transparent column at
// x = kHole; pattern 1 is 6 x 10 pixels of kColour1.
inline constexpr int kWidth0 = 12;
inline constexpr int kHeight0 = 8;
inline constexpr int kHole = 5;
inline constexpr int kWidth1 = 6;
inline constexpr int kHeight1 = 10;

inline const QColor kColour0{200, 100, 40};
inline const QColor kColour0OverBlack{100, 50, 20};
// Half-way to white lies at 227.5, 177.5, 147.5: this is the one entry near it.
inline const QColor kColour0OverWhite{228, 178, 148};
inline const QColor kColour1{41, 161, 221};
inline const QColor kColour1OverWhite{148, 208, 238};
// Palette entry 21.
inline const QColor kEntry21 = kColour0OverBlack;

void WriteTestArchive(const std::filesystem::path& path);

}  // namespace tintora::qt::testing
