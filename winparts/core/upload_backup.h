// Backing up, before an upload, the instrument's slots the upload
// overwrites: which slots those are, asking the instrument for them through
// the program's MIDI output and input, and where the backup goes.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/backup.h"
#include "midiout/input.h"
#include "midiout/output.h"
#include "midiout/port_id.h"
#include "sendwt/sysex.h"
#include "winparts/core/folder_files.h"

namespace winparts {

// The slots the upload's dumps overwrite, in the order they go out: a wave
// dump its wave, a wavetable dump its table. Other messages (the table
// select) overwrite nothing.
std::vector<mwsyx::Slot> SlotsOverwritten(std::span<const mw::Message> upload);

// "backup-20261217-143012.syx" for that moment, local time: files of one
// folder sort by when they were made.
std::string BackupFileName(std::chrono::system_clock::time_point when);

// A name of that kind no file in `folder` has yet (letter case aside):
// BackupFileName, or with "-2", "-3", ... before ".syx" when two backups
// come within one second, so that no backup replaces another.
std::string FreeBackupFileName(const FolderFiles& folder,
                               std::chrono::system_clock::time_point when);

// The input port the instrument answers on, for the output port named
// `output`: the input of the same name (an interface lists its in and out
// ports under one name), else the only input of the same client ("synth:out"
// for "synth:in"). Nullopt when neither is there or several fit; the
// program's own ports are never taken.
std::optional<midiout::PortId> MatchingInput(const std::string& output,
                                             const std::vector<midiout::PortId>& inputs);

// What a backup that did not get everything lacks, for the user: the count
// of slots that did not answer and the first few of them by name.
std::string MissingSlotsText(mw::Model model, const mwsyx::Backup& backup, std::size_t slotCount);

// Asks for each slot through `output` (open on the instrument) and `input`
// (open on what the instrument sends); `progress` hears a line per slot.
mwsyx::Backup BackUpBeforeUpload(midiout::Output& output, midiout::Input& input, mw::Model model,
                                 int device, const std::vector<mwsyx::Slot>& slots,
                                 const std::function<void(const std::string&)>& progress);

// The answers of a backup, one after the other, as a .syx file holds them.
std::vector<std::uint8_t> BackupBytes(const mwsyx::Backup& backup);

}  // namespace winparts
