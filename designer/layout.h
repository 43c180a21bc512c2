// Where the designer window's controls sit, in twips from the top left of
// the client area (or of the picture that holds them, where noted).
#pragma once

#include "winparts/core/twips.h"

namespace ostrane::layout {

using winparts::TwipRect;

inline constexpr int kClientWidth = 9645;
inline constexpr int kClientHeight = 5565;

// Level editor and wave display.
inline constexpr TwipRect kLevelEditor{0, 2985, 7455, 2055};    // picWaveform
inline constexpr TwipRect kLblHarmonic{6960, 0, 375, 255};      // in picWaveform
inline constexpr TwipRect kAmplitude{7485, 2745, 135, 2535};    // VScrollAmplitude
inline constexpr TwipRect kWaveDisplay{3600, 120, 3855, 2655};  // PicStartWave
inline constexpr TwipRect kLblInfo{2880, 0, 855, 255};          // in PicStartWave
inline constexpr TwipRect kText2{1800, 2040, 1695, 735};        // status line
inline constexpr TwipRect kChkView{6720, 2760, 735, 255};

// Harmonic button i sits at x = kHarmonicStep * i (button 5 at 600), in one
// row under the level editor; the last one ends on the editor's right edge.
inline constexpr int kHarmonicStep = 120;
inline constexpr int kHarmonicTop = 5100;
inline constexpr int kHarmonicWidth = 135;
inline constexpr int kHarmonicHeight = 375;

// Right column.
inline constexpr TwipRect kGenerate{7680, 3120, 1935, 375};
inline constexpr TwipRect kUpload{7680, 3600, 1935, 375};
inline constexpr TwipRect kEven{7680, 4080, 615, 255};
inline constexpr TwipRect kOctave{8280, 4080, 735, 255};
inline constexpr TwipRect kOdd{9000, 4080, 615, 255};
inline constexpr TwipRect kCopy{7680, 4440, 975, 255};
inline constexpr TwipRect kPaste{8640, 4440, 975, 255};
inline constexpr TwipRect kInvert{7680, 4800, 975, 255};
inline constexpr TwipRect kFlat{8640, 4800, 975, 255};
inline constexpr TwipRect kWipe{7680, 5160, 975, 255};
inline constexpr TwipRect kWipeAll{8640, 5160, 975, 255};

// Shared controls, left part.
inline constexpr TwipRect kAuditionButton{120, 240, 1455, 375};
inline constexpr TwipRect kChannelBar{120, 720, 135, 1215};
inline constexpr TwipRect kNoteBar{720, 720, 135, 1215};
inline constexpr TwipRect kNotesOff{960, 720, 615, 375};
inline constexpr TwipRect kChannelLabel{120, 1920, 615, 255};
inline constexpr TwipRect kNoteLabel{720, 1920, 855, 255};
inline constexpr TwipRect kInstrumentBar{255, 2370, 1215, 135};
inline constexpr TwipRect kInstrumentLabel{300, 2520, 1215, 255};
inline constexpr TwipRect kStartWaveBar{1920, 240, 1215, 135};
inline constexpr TwipRect kStartWaveLabel{1920, 480, 1575, 255};
inline constexpr TwipRect kUserStartWaveLabel{1920, 720, 1575, 255};
inline constexpr TwipRect kWaveTableBar{2040, 1200, 1215, 135};
inline constexpr TwipRect kWaveTableLabel{2040, 1440, 1455, 255};
inline constexpr TwipRect kUserWaveTableLabel{2040, 1680, 1455, 255};

// Logo and credits, top right.
inline constexpr TwipRect kLogo{7680, 120, 1935, 1455};
inline constexpr TwipRect kCreditId{7800, 360, 1710, 735};
inline constexpr TwipRect kCreditOrigin{7800, 1320, 1710, 255};

// Title area and what it holds (places inside picOrbit).
inline constexpr TwipRect kOrbit{7695, 1680, 1935, 1335};
inline constexpr TwipRect kLblTitle{0, 240, 1935, 735};
inline constexpr TwipRect kLblBeta{0, 720, 1935, 255};
inline constexpr TwipRect kPnlCredit{30, 390, 1815, 255};
inline constexpr TwipRect kPnlRedKnob{345, 390, 225, 255};
inline constexpr TwipRect kPnlWaldorf{465, 330, 1095, 270};

// Decoration.
inline constexpr TwipRect kImage5{0, 120, 1695, 2055};
inline constexpr TwipRect kImage4{0, 2280, 1695, 495};
inline constexpr TwipRect kImage1{1800, 120, 1695, 855};
inline constexpr TwipRect kImage3{1800, 1080, 1695, 855};
inline constexpr TwipRect kLine1{0, 0, 9720, 15};

}  // namespace ostrane::layout
