/*
 * Builds the configuration that puts the shared window parts in their places in this window. Each
 * place is x, y, width and height in twips.
 */
#include "velmora_layout.h"

#include "winparts/core/captions.h"

namespace wavloader {

winparts::SharedPartsConfig VelmoraPartsConfig() {
  winparts::SharedPartsConfig c;
  c.programTitle = QStringLiteral("Velmora");
  c.numbers.startWave = {{240, 6480, 1215, 135}, {240, 6720, 1695, 255}, {240, 6960, 1935, 255}};
  // The end row stands 3240 twips right of the start row (240 becomes 3480), the same shift as
  // between kStartSide and kEndSide, so move them together.
  c.numbers.endWave = winparts::NumberRowPlaces{
      {3480, 6480, 1215, 135}, {3480, 6720, 1815, 255}, {3480, 6960, 1695, 255}};
  c.numbers.waveTable = {{6240, 6480, 1215, 135}, {6240, 6720, 1575, 255}, {6240, 6960, 1575, 255}};
  c.numbers.instrumentBar = {6240, 5520, 1215, 135};
  c.numbers.instrumentLabel = {6240, 5760, 1215, 255};
  c.numbers.designedWaveTableCaption = QString::fromLatin1(winparts::kDesignedWaveTable);
  c.audition.button = {6240, 3360, 1455, 375};
  c.audition.channelBar = {6240, 3840, 135, 1215};
  c.audition.noteBar = {6840, 3840, 135, 1215};
  c.audition.notesOff = {7080, 3840, 615, 375};
  c.audition.channelLabel = {6240, 5040, 615, 255};
  c.audition.noteLabel = {6840, 5040, 855, 255};
  c.credits = {{6120, 1920, 1695, 1215}, {6120, 2040, 1710, 735}, {6120, 2880, 1710, 255}};
  return c;
}

}  // namespace wavloader
