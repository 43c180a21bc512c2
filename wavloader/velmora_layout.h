// Velmora's designed places, in twips, and the names of its controls.
#pragma once

#include "winparts/core/twips.h"
#include "winparts/window_parts.h"

namespace wavloader {

using winparts::TwipRect;

// MorphView sizes its waterfall with this width too, so a change here also changes the dock below.
inline constexpr int kClientWidth = 7950;
// The lowest frames end at 6360 + 855 = 7215, which leaves 30 twips under them.
inline constexpr int kClientHeight = 7245;

inline constexpr TwipRect kBanner{120, 15, 5895, 480};
// Wider than the client area by 90 twips, so the line reaches the right edge with its end cut off.
inline constexpr TwipRect kTopLine{0, 0, 8040, 15};
inline constexpr TwipRect kAutoSend{6120, 240, 1575, 375};
inline constexpr TwipRect kGenerate{6120, 720, 1695, 495};
inline constexpr TwipRect kUpload{6120, 1320, 1695, 495};
// Lies inside the frame Image1, whose right edge is at 120 + 2655 = 2775; the card ends at 2655.
inline constexpr TwipRect kCard{1920, 6480, 735, 255};

struct FrameDesign {
  const char* name;
  TwipRect place;
};
// The frames must be kept in step with the places in VelmoraPartsConfig. Image5, for example, ends
// at 3240 + 2055 = 5295, exactly where the audition labels end (5040 + 255).
inline constexpr FrameDesign kFrames[] = {
    {"Image1", {120, 6360, 2655, 855}},   {"Image2", {3360, 6360, 2655, 855}},
    {"Image5", {6120, 3240, 1695, 2055}}, {"Image4", {6120, 5400, 1695, 855}},
    {"Image3", {6120, 6360, 1695, 855}},
};

// One side of the main window: names and places of its controls.
struct SideDesign {
  // WaveSide reads the design once, while it builds its controls, and sets the names as Qt object
  // names, so renaming one breaks any lookup by that name.
  const char* titleName;
  const char* title;
  TwipRect titlePlace;
  const char* pathName;
  TwipRect pathPlace;
  const char* driveName;
  TwipRect drivePlace;
  const char* folderName;
  TwipRect folderPlace;
  const char* allFilesName;
  TwipRect allFilesPlace;
  const char* invertName;
  TwipRect invertPlace;
  const char* additiveName;
  TwipRect additivePlace;
  const char* filesName;
  TwipRect filesPlace;
  const char* pictureName;
  TwipRect picturePlace;
};

// Designated initialisers must follow the member order of SideDesign, so a member moved there has
// to move here too. The controls are stacked with small gaps: the folder list ends at 1560 + 1380
// = 2940, the tick boxes follow from 2970, and the file list starts at 3240.
inline constexpr SideDesign kStartSide{
    .titleName = "Label3",
    .title = "Start Wave",
    .titlePlace = {120, 480, 1455, 240},
    .pathName = "lblStartWaveFile",
    .pathPlace = {120, 720, 2655, 255},
    .driveName = "drvStartWave",
    .drivePlace = {120, 1080, 2655, 315},
    .folderName = "dirStartWave",
    .folderPlace = {120, 1560, 2655, 1380},
    .allFilesName = "chkStartWaveType",
    .allFilesPlace = {120, 3000, 1215, 195},
    .invertName = "Check1",
    .invertPlace = {1200, 3000, 615, 225},
    .additiveName = "chkStartWaveAdd",
    .additivePlace = {1800, 2970, 1215, 255},
    .filesName = "fileStartWaveFiles",
    .filesPlace = {120, 3240, 2655, 1230},
    .pictureName = "PicStartWave",
    .picturePlace = {120, 4560, 2655, 1725},
};

// Each x is the start side's plus 3240. The Additive box is narrower here: with 1020 it ends at
// 6060, before the right-hand column at 6120, while 1215 would reach 6255.
inline constexpr SideDesign kEndSide{
    .titleName = "Label8",
    .title = "End Wave",
    .titlePlace = {3360, 480, 1455, 240},
    .pathName = "lblEndWaveFile",
    .pathPlace = {3360, 720, 2655, 255},
    .driveName = "drvEndWave",
    .drivePlace = {3360, 1080, 2655, 315},
    .folderName = "dirEndWave",
    .folderPlace = {3360, 1560, 2655, 1380},
    .allFilesName = "chkEndWaveType",
    .allFilesPlace = {3360, 3000, 1215, 195},
    .invertName = "Check2",
    .invertPlace = {4440, 3000, 615, 225},
    .additiveName = "chkEndWaveAdd",
    .additivePlace = {5040, 2970, 1020, 255},
    .filesName = "fileEndWaveFiles",
    .filesPlace = {3360, 3240, 2655, 1230},
    .pictureName = "PicEndWave",
    .picturePlace = {3360, 4560, 2655, 1695},
};

// A harmonic editor window. Its position is taken from the main window's
// top left corner.
struct EditorDesign {
  const char* name;
  const char* caption;
  TwipRect window;  // position and client size
  // The sliders must end above buttonsY, and the buttons within the window's height: for the start
  // editor 0 + 1575 is less than 1680, and 1680 + 255 = 1935 is less than 1965.
  int sliderY;
  int sliderHeight;
  int trackStep;
  int buttonsY;
  const char* overflowName;
  const char* harmonicLabelName;
  TwipRect harmonicLabel;
};

inline constexpr EditorDesign kStartEditor{
    .name = "frmAddStart",
    .caption = "StartWave",
    .window = {1815, 3015, 7710, 1965},
    .sliderY = 0,
    .sliderHeight = 1575,
    .trackStep = 32,
    .buttonsY = 1680,
    .overflowName = "chkStartOverFlow",
    .harmonicLabelName = "lblStartHarm",
    .harmonicLabel = {3960, 1620, 495, 315},
};

// Placed below the start editor, whose client area ends at 3015 + 1965 = 4980, so the two client
// areas do not cover each other.
inline constexpr EditorDesign kEndEditor{
    .name = "frmAddEnd",
    .caption = "EndWave",
    .window = {1800, 5370, 7695, 1770},
    .sliderY = 120,
    .sliderHeight = 1215,
    .trackStep = 32,
    .buttonsY = 1440,
    .overflowName = "chkEndOverFlow",
    .harmonicLabelName = "lblEndHarm",
    .harmonicLabel = {4080, 1440, 495, 315},
};

// A slider is 15 twips wider than the pitch, so neighbours overlap by that much: the first covers
// 120 to 255 and the next starts at 240.
inline constexpr int kSliderFirstX = 120;
inline constexpr int kSliderPitch = 120;
inline constexpr int kSliderWidth = 135;
inline constexpr int kEditorButtonWidth = 1215;
inline constexpr int kEditorButtonHeight = 255;
// The x places serve both editors; the height of the row comes from buttonsY of each EditorDesign.
inline constexpr int kZeroAllX = 120;
inline constexpr int kExclusiveX = 1560;
inline constexpr int kOverflowX = 2760;

// The shared parts at Velmora's places.
winparts::SharedPartsConfig VelmoraPartsConfig();

}  // namespace wavloader
