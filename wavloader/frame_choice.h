// "Import Wave..." of a wavetable: the user picks one of its frames, seeing
// each as the instrument will play it.
#pragma once

#include <QImage>
#include <QString>
#include <memory>
#include <optional>

#include "audio/wavetable_frames.h"
#include "winparts/dialogs.h"

namespace wavloader {

// The played cycle of `wave` (128 samples), drawn small.
QImage FramePicture(const mw::Wave& wave);

// Which frame of `frames` (from 0) the side takes; nullopt when the user
// gave up. The question's picture keeps the frames alive.
std::optional<int> AskFrame(winparts::Dialogs& dialogs, const QString& title,
                            std::shared_ptr<const audio::WavetableFrames> frames,
                            const QString& file, const QString& side);

}  // namespace wavloader
