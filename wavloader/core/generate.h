// What "Generate Sysex" writes: the start and end wave dumps of the sides
// that are present, then always the wavetable control dump naming both waves
// (entry 0 the start wave, entry 60 the end wave, the rest empty). And what
// "Upload Sysex" reads back: the same files.
#pragma once

#include <string>
#include <vector>

#include "wave.h"
#include "winparts/core/named_file.h"
#include "winparts/core/syx_files.h"

namespace wavloader {

// The wave files, spelled as they are written.
inline constexpr char kStartWaveFile[] = "WAVD1.syx";
inline constexpr char kEndWaveFile[] = "WAVD2.syx";

struct SideToWrite {
  bool present;  // a file was loaded on the side, or its "Additive" box is ticked
  int waveNumber;
  WaveArray wave;
};

struct GenerateInput {
  mw::Model model;
  int device;
  int tableNumber;  // sent unchanged
  SideToWrite start;
  SideToWrite end;
};

// The files in writing order, one message each.
std::vector<winparts::NamedFile> GenerateFiles(const GenerateInput& input);

// What an upload sends: the files of the present sides and the table, in
// writing order. A side that is not present has no file of this run, so it
// is left out; the instrument's slot for it keeps the wave it holds.
struct UploadPlan {
  std::vector<winparts::UploadFile> files;
  std::string leftOut;  // one line naming the slots left as they are; "" when none
};

UploadPlan PlanUpload(const GenerateInput& input);

}  // namespace wavloader
