// Velmora's real main window on a recording output, with its boxes answered,
// working in a fresh folder; and small .wav fixture files.
#pragma once

#include <QListWidget>
#include <QTest>
#include <map>
#include <memory>
#include <string>

#include "support/qt_print.h"
#include "support/recording_dialogs.h"
#include "support/recording_output.h"
#include "support/temp_folder.h"
#include "wavloader/frm_main.h"

namespace velmora_test {

using Bytes = std::vector<std::uint8_t>;
using wavloader::Side;

// An 8-bit mono PCM .wav: the 44-byte header, then `data`. The loader takes
// data[1..64] (offsets 45..108) as the wave; data[0] sits at offset 44.
inline Bytes WavFile(const Bytes& data) {
  auto le32 = [](Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  auto le16 = [](Bytes& b, std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  Bytes b{'R', 'I', 'F', 'F'};
  le32(b, static_cast<std::uint32_t>(36 + data.size()));
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  le32(b, 16);
  le16(b, 1);  // PCM
  le16(b, 1);  // mono
  le32(b, 8000);
  le32(b, 8000);
  le16(b, 1);
  le16(b, 8);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  le32(b, static_cast<std::uint32_t>(data.size()));
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

// A wave file whose 64 samples are `samples`, with `atOffset44` before them.
inline Bytes WavOfSamples(const wavloader::WaveArray& samples, std::uint8_t atOffset44 = 0x33) {
  Bytes data{atOffset44};
  for (auto s : samples) data.push_back(static_cast<std::uint8_t>(s));
  data.push_back(0x99);  // a byte past the wave
  return WavFile(data);
}

inline wavloader::WaveArray Ramp(int first, int step) {
  wavloader::WaveArray w{};
  for (int k = 0; k < 64; ++k) w[k] = static_cast<std::int16_t>((first + step * k) & 0xFF);
  return w;
}

inline wavloader::WaveArray Flat(int v) {
  wavloader::WaveArray w{};
  w.fill(static_cast<std::int16_t>(v));
  return w;
}

struct Velmora {
  explicit Velmora(std::vector<std::string> ports = {"Own port", "Synth A"},
                   QSettings* remembered = nullptr)
      : output(std::move(ports)), settings(remembered) {
    Open();
  }

  void Open() {
    window = std::make_unique<wavloader::FrmMain>(output, dialogs, folder.path(), settings);
    window->show();
  }

  wavloader::FrmMain& w() { return *window; }
  // What the window's model holds for a side.
  const wavloader::WaveSideState& state(Side side) const { return window->velmora().side(side); }
  winparts::SharedWindowParts& parts() { return window->parts(); }

  template <typename T>
  T* Find(const char* name) const {
    return window->findChild<T*>(QString::fromLatin1(name));
  }

  void ChoosePort(int item = 1) {
    parts().midi().PortItems()[static_cast<std::size_t>(item)]->trigger();
  }

  // Writes a file into the working folder and shows it in both file lists.
  void AddFile(const std::string& name, const Bytes& bytes) {
    folder.Write(name, bytes);
    for (Side s : {Side::Start, Side::End})
      window->side(s).ShowFolder(window->side(s).FilesFolder());
  }

  // Clicks a name in the side's file list with the mouse.
  bool ClickFile(Side side, const QString& name) {
    QListWidget* list = window->side(side).files();
    const auto items = list->findItems(name, Qt::MatchExactly);
    if (items.isEmpty()) return false;
    list->scrollToItem(items[0]);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(items[0]).center());
    return true;
  }

  void Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

  // Clicks "Generate Sysex"; the files it wrote, by name.
  std::map<std::string, Bytes> Generated() {
    Click(window->generateButton());
    std::map<std::string, Bytes> files;
    for (const std::string& name : folder.Names()) {
      if (name.ends_with(".syx")) files[name] = folder.Read(name);
    }
    return files;
  }

  // The editor of a side, shown by ticking its "Additive" box.
  wavloader::FrmAdd* ShowEditor(Side side) {
    QCheckBox* box = window->side(side).additive();
    if (!box->isChecked()) Click(box);
    return window->editor(side);
  }

  testsupport::TempFolder folder;
  testsupport::RecordingOutput output;
  testsupport::RecordingDialogs dialogs;
  QSettings* settings = nullptr;
  std::unique_ptr<wavloader::FrmMain> window;
};

}  // namespace velmora_test
