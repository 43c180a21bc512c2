/*
 * Pins down how the browser builds its drive list, joins paths, matches patterns and lists a
 * folder, using made-up mount points and a temporary folder.
 */
#include "wavloader/core/browse.h"

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace wavloader {
namespace {

using testsupport::TempFolder;
using Names = std::vector<std::string>;

// The mounts under /media, /run/media and /mnt keep their given order, and the repeated one is
// dropped. Without mounts or a home folder the root still remains.
TEST(DriveList, RootHomeThenRemovableMediaOnce) {
  const Names mounts{"/",         "/proc",      "/media/usb", "/home", "/run/media/me/CARD",
                     "/mnt/disk", "/media/usb", "/boot"};
  EXPECT_EQ(DriveList(mounts, "/home/me"),
            (Names{"/", "/home/me", "/media/usb", "/run/media/me/CARD", "/mnt/disk"}));
  EXPECT_EQ(DriveList({}, ""), Names{"/"});
}

TEST(JoinFolderAndName, NoSecondSeparator) {
  EXPECT_EQ(JoinFolderAndName("/", "a.wav"), "/a.wav");
  EXPECT_EQ(JoinFolderAndName("/home/me", "a.wav"), "/home/me/a.wav");
  EXPECT_EQ(JoinFolderAndName("/home/me/", "a.wav"), "/home/me/a.wav");
}

TEST(MatchesPattern, WavInAnyCaseAndStarDotStarForAll) {
  struct Case {
    const char* name;
    const char* pattern;
    bool match;
  };
  // A star may stand for nothing, as in .wav, a question mark takes exactly one character, and *.*
  // accepts even a name without a dot.
  for (const Case& c :
       {Case{"loop.wav", "*.wav", true}, Case{"LOOP.WAV", "*.wav", true},
        Case{"loop.Wav", "*.wav", true}, Case{"loop.wave", "*.wav", false},
        Case{"wav", "*.wav", false}, Case{".wav", "*.wav", true}, Case{"a.b.wav", "*.wav", true},
        Case{"noext", "*.*", true}, Case{"x.txt", "*.*", true}, Case{"ab.wav", "a?.wav", true},
        Case{"abc.wav", "a?.wav", false}}) {
    EXPECT_EQ(MatchesPattern(c.name, c.pattern), c.match) << c.name << " " << c.pattern;
  }
}

TEST(ListFiles, PatternHiddenFoldersAndOrder) {
  TempFolder tmp;
  for (const char* n : {"b.wav", "A.WAV", "c.txt", "noext", ".hidden.wav"}) tmp.Write(n, {1});
  // The name fits *.wav, but a folder must stay out of the file list.
  std::filesystem::create_directory(tmp / "dir.wav");
  std::filesystem::create_directory(tmp / "Sub");
  std::filesystem::create_directory(tmp / "alpha");
  std::filesystem::create_directory(tmp / ".git");
  EXPECT_EQ(ListFiles(tmp.path(), "*.wav"), (Names{"A.WAV", "b.wav"}));
  EXPECT_EQ(ListFiles(tmp.path(), "*.*"), (Names{"A.WAV", "b.wav", "c.txt", "noext"}));
  // Byte order would put Sub before alpha, so this shows that sorting ignores case.
  EXPECT_EQ(ListFolders(tmp.path()), (Names{"alpha", "dir.wav", "Sub"}));
  EXPECT_TRUE(ListFiles(tmp / "missing", "*.*").empty());
}

}  // namespace
}  // namespace wavloader
