/*
 * Turns paths, a descriptor or bytes in memory into ReadFile records holding the messages found
 * and the problems met. ReadInput asks ListSources for the files behind each path and runs
 * ReadStream on each; ReadStream and ReadBytes cut the data into pieces for a Collector, which
 * passes them through the splitter into the ReadFile it refers to. Finish has to follow the last
 * piece, except when Feed has returned false. Problems and Notes build their lines afresh from
 * that record at each call, and Located points into it.
 */
#include "syx_input.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <map>

#include "base/file_descriptor.h"

namespace syxfiles {
namespace {

// ReadStream's buffer has this size, so no read may ask for more, and kLooksLikeSysexWithin must
// not exceed it.
constexpr std::size_t kPiece = 1 << 16;

// F0, the maker and a model byte: the start of a message of ours.
bool HoldsAStart(std::span<const std::uint8_t> bytes) {
  // The bound keeps the model byte inside the span: fewer than three bytes never match, and a
  // start cut off by the end does not count.
  for (std::size_t i = 0; i + 2 < bytes.size(); ++i) {
    if (bytes[i] == mw::kSysexStart && bytes[i + 1] == mw::kManufacturerId &&
        mw::ModelWithByte(bytes[i + 2])) {
      return true;
    }
  }
  return false;
}

// Feeds pieces to the splitter and keeps what it finishes, stopping where
// the file is given up.
class Collector {
 public:
  explicit Collector(ReadFile& file) : file_(file) {}

  // False once the file is given up.
  bool Feed(std::span<const std::uint8_t> piece) {
    // Only the first 4096 bytes are kept for the check: a first piece of 65536 gives 4096 of them
    // to head_, and later pieces give none.
    if (file_.length < kLooksLikeSysexWithin) {
      const std::size_t take =
          std::min<std::size_t>(piece.size(), kLooksLikeSysexWithin - file_.length);
      head_.insert(head_.end(), piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(take));
    }
    file_.length += piece.size();
    // Judged once, as soon as enough bytes are in and before the splitter gets this piece. A
    // shorter file is not judged; if it holds no message, Problems says so.
    if (file_.length >= kLooksLikeSysexWithin && !head_checked_) {
      head_checked_ = true;
      if (!HoldsAStart(head_)) {
        file_.stopped = ReadFile::Stop::NotSysex;
        file_.read = {};
        return false;
      }
    }
    splitter_.Feed(piece);
    Keep();
    // Counted after the whole piece has been kept, so the list can end up longer than the limit.
    // The messages gathered so far stay in the record.
    if (file_.read.messages.size() > kMaxMessagesPerFile) {
      file_.stopped = ReadFile::Stop::TooManyMessages;
      return false;
    }
    return true;
  }

  // Tells the splitter that no more bytes follow, then collects what that released; without the
  // second step those last messages and problems would be lost.
  void Finish() {
    splitter_.Finish();
    Keep();
  }

 private:
  void Keep() {
    mw::SysexRead got = splitter_.Take();
    for (mw::ReadMessage& m : got.messages) file_.read.messages.push_back(std::move(m));
    file_.read.problems.insert(file_.read.problems.end(), got.problems.begin(), got.problems.end());
  }

  ReadFile& file_;
  mw::SysexSplitter splitter_;
  std::vector<std::uint8_t> head_;
  bool head_checked_ = false;
};

std::string Plural(std::size_t count, const std::string& one) {
  return std::to_string(count) + " " + one + (count == 1 ? "" : "s");
}

}  // namespace

std::vector<std::string> ReadFile::Problems() const {
  // Returns at once, so that the cleared record does not also earn the "no SysEx message" line
  // below.
  if (stopped == Stop::NotSysex) {
    return {name + ": this does not look like a SysEx file: its first " +
            std::to_string(kLooksLikeSysexWithin) +
            " bytes hold no message for the Microwave or the Microwave II; not read further"};
  }
  if (length == 0) return {name + ": the file is empty: it holds no message"};
  // Problems sit in two places, on the file and on its messages. They are gathered with their
  // offsets and merged by sorting; at equal offsets the stable sort leaves the file's own first.
  std::vector<std::pair<std::size_t, std::string>> found;
  for (const mw::ReadProblem& p : read.problems) found.emplace_back(p.offset, p.Text());
  for (const mw::ReadMessage& m : read.messages) {
    for (const mw::ReadProblem& p : m.problems) found.emplace_back(p.offset, p.Text());
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> lines;
  if (read.messages.empty()) lines.push_back(name + ": no SysEx message in the file");
  for (const auto& [offset, text] : found) lines.push_back(name + ": " + text);
  if (stopped == Stop::TooManyMessages) {
    lines.push_back(name + ": more than " + std::to_string(kMaxMessagesPerFile) +
                    " messages, far more than the instruments hold; not read further");
  }
  return lines;
}

std::vector<std::string> ReadFile::Notes() const {
  // Intact wave dumps by model and number, with their offsets.
  std::map<std::pair<mw::Model, int>, std::vector<const mw::ReadMessage*>> dumps;
  for (const mw::ReadMessage& m : read.messages) {
    // The test of ok() has to come first: model and number are dereferenced on the understanding
    // that an intact wave dump has both.
    if (m.ok() && m.kind == mw::MessageKind::WaveDump) dumps[{*m.model, *m.number}].push_back(&m);
  }
  std::vector<std::pair<std::size_t, std::string>> notes;
  for (const auto& [key, found] : dumps) {
    if (found.size() < 2) continue;
    std::string offsets;
    // Dumps at 0, 264 and 528 read "0, 264 and 528"; two dumps read "0 and 264".
    for (std::size_t i = 0; i < found.size(); ++i) {
      offsets += (i == 0                  ? ""
                  : i + 1 == found.size() ? " and "
                                          : ", ") +
                 std::to_string(found[i]->offset);
    }
    const mw::ReadMessage& first = *found.front();
    const std::string label = first.user_label.empty() ? "" : " (" + first.user_label + ")";
    notes.emplace_back(first.offset, name + ": note: wave " + std::to_string(key.second) + label +
                                         " is dumped " + Plural(found.size(), "time") +
                                         ", at bytes " + offsets +
                                         "; the instrument keeps the last");
  }
  // The map runs by model and number; this puts the notes in the order of each wave's first dump.
  std::sort(notes.begin(), notes.end());
  std::vector<std::string> lines;
  for (auto& [offset, text] : notes) lines.push_back(std::move(text));
  return lines;
}

std::string Located::Where(const std::string& what) const {
  return file->name + ": byte " + std::to_string(message->offset) + ": " + what;
}

bool Input::ok() const {
  if (!unreadable.empty()) return false;
  return std::all_of(files.begin(), files.end(), [](const auto& f) { return f->ok(); });
}

// The pointers hold while the Input lives and its message lists are not changed. Moving the Input
// does not disturb them, since the files are held by unique_ptr.
std::vector<Located> Input::Messages() const {
  std::vector<Located> all;
  for (const auto& f : files) {
    for (const mw::ReadMessage& m : f->read.messages) all.push_back({f.get(), &m});
  }
  return all;
}

base::Result<std::unique_ptr<ReadFile>> ReadStream(const std::string& name, int fd) {
  auto file = std::make_unique<ReadFile>();
  file->name = name;
  Collector collector(*file);
  // The first piece ends where the file is judged, so that a file that is
  // no SysEx is given up after that much.
  std::vector<std::uint8_t> piece(kPiece);
  std::size_t want = kLooksLikeSysexWithin;
  for (;;) {
    const base::Result<std::size_t> got = base::ReadFully(fd, std::span(piece.data(), want));
    if (!got) return got.error().Within("'" + name + "': cannot read");
    if (*got > 0 && !collector.Feed(std::span(piece.data(), *got))) return file;
    // A short count is taken as the end. A file of exactly 4096 bytes fills the first read; the
    // second gives 0, which is not fed, and the loop ends.
    if (*got < want) break;
    want = kPiece;
  }
  collector.Finish();
  return file;
}

std::unique_ptr<ReadFile> ReadBytes(const std::string& name, std::span<const std::uint8_t> bytes) {
  auto file = std::make_unique<ReadFile>();
  file->name = name;
  Collector collector(*file);
  // The last piece is the remainder: 70000 bytes go in as 65536 and 4464. Without bytes the loop
  // is skipped and length stays 0.
  for (std::size_t at = 0; at < bytes.size(); at += kPiece) {
    if (!collector.Feed(bytes.subspan(at, std::min(kPiece, bytes.size() - at)))) return file;
  }
  collector.Finish();
  return file;
}

Input ReadInput(const std::vector<std::string>& paths) {
  Input input;
  for (const std::string& path : paths) {
    base::Result<std::vector<SyxSource>> sources = ListSources(path);
    if (!sources) {
      // A failure is noted and the loop goes on, so one bad path does not hide the others.
      input.unreadable.push_back(std::move(sources).error());
      continue;
    }
    for (const SyxSource& source : *sources) {
      // Stays invalid for standard input, whose source has an empty path; the ReadStream call
      // below then picks STDIN_FILENO.
      base::FileDescriptor opened;
      if (!source.path.empty()) {
        base::Result<base::FileDescriptor> fd = base::Open(source.path, O_RDONLY);
        if (!fd) {
          input.unreadable.push_back(std::move(fd).error());
          continue;
        }
        opened = std::move(*fd);
      }
      base::Result<std::unique_ptr<ReadFile>> file =
          ReadStream(source.name, opened.valid() ? opened.get() : STDIN_FILENO);
      if (!file) {
        input.unreadable.push_back(std::move(file).error());
        continue;
      }
      input.files.push_back(std::move(*file));
    }
  }
  return input;
}

}  // namespace syxfiles
