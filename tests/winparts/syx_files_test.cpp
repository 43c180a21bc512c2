/*
 * Checks the file side of an upload: describing the expected dumps, reading them from a folder and
 * writing generated ones. WaveDumpUpload and TableDumpUpload set the name, length and kind for a
 * model, and ReadUploadFiles returns either all messages or the error of the first file that does
 * not fit. Writing works the other way round, since WriteMessages goes on after a failure and
 * returns a list of errors. UploadStoppedText and UnwrittenFilesReport turn these errors into text
 * for the user.
 */
#include "winparts/core/syx_files.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/stored_dumps.h"
#include "support/temp_folder.h"

namespace winparts {
namespace {

namespace fs = std::filesystem;
using testsupport::TempFolder;
using Bytes = std::vector<std::uint8_t>;

// Counts up from the first value and wraps after 255, so Filled(3, 1) gives 1, 2, 3. With the
// lengths and start used here the content has no SysEx header.
Bytes Filled(std::size_t n, std::uint8_t first) {
  Bytes b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(first + i);
  return b;
}

// Two wave dumps and the table, as the loader writes them.
std::vector<UploadFile> ThreeFiles(mw::Model model) {
  return {WaveDumpUpload("WAVD1.syx", model), WaveDumpUpload("WAVD2.syx", model),
          TableDumpUpload("WCOD.syx", model)};
}

// The lengths differ between the models in both directions: a Microwave wave dump is longer, 139
// against 137, but its table dump is shorter, 264 against 265. The upload cases further down
// depend on this.
TEST(UploadFiles, DumpsAreReadByLowerCaseNameWithTheModelsLengthsAndKinds) {
  struct Case {
    mw::Model model;
    std::size_t wave, table;
  };
  for (const Case& c :
       {Case{mw::Model::Microwave, 139, 264}, Case{mw::Model::MicrowaveII, 137, 265}}) {
    const auto files = ThreeFiles(c.model);
    // Stops the test on a wrong size, because the lines below index the list directly.
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0].name, "wavd1.syx");
    EXPECT_EQ(files[1].name, "wavd2.syx");
    EXPECT_EQ(files[2].name, "wcod.syx");
    EXPECT_EQ(files[0].length, c.wave);
    EXPECT_EQ(files[1].length, c.wave);
    EXPECT_EQ(files[2].length, c.table);
    for (const UploadFile& f : files) EXPECT_EQ(f.model, c.model);
    EXPECT_EQ(files[1].kind, mw::MessageKind::WaveDump);
    EXPECT_EQ(files[2].kind, mw::MessageKind::ControlDump);
  }
}

TEST(ReadUploadFiles, ReadsEachFilesStartInOrderWhateverItsCase) {
  using testsupport::StoredTableDump;
  using testsupport::StoredWaveDump;
  TempFolder tmp;
  tmp.Write("WAVD1.syx", StoredWaveDump(mw::Model::Microwave, 1));
  Bytes longer = StoredWaveDump(mw::Model::Microwave, 2);
  // The file is now 140 bytes long where 139 are needed. Extra bytes at the end are no error, and
  // the message read back must come without them.
  longer.push_back(0x55);  // only the message at its start is sent
  tmp.Write("WAVD2.syx", longer);
  tmp.Write("WCOD.syx", StoredTableDump(mw::Model::Microwave, 3));
  const auto files = ThreeFiles(mw::Model::Microwave);
  const auto read = ReadUploadFiles(FolderFiles(tmp.path()), files);
  // The result holds either the messages or an error, so it has to be checked before it is
  // dereferenced below.
  ASSERT_TRUE(read) << read.error().text;
  ASSERT_EQ(read->size(), 3u);
  EXPECT_EQ((*read)[0], StoredWaveDump(mw::Model::Microwave, 1));
  EXPECT_EQ((*read)[1], StoredWaveDump(mw::Model::Microwave, 2));
  EXPECT_EQ((*read)[2], StoredTableDump(mw::Model::Microwave, 3));
}

// A file of a dump's length: the whole dump of that model, or filler.
Bytes FileOfLength(std::size_t n, std::uint8_t first) {
  using testsupport::StoredTableDump;
  using testsupport::StoredWaveDump;
  // The four lengths are all different, so the length alone selects model and kind. Others, such
  // as 136 or 150, get filler without a valid header.
  switch (n) {
    case 137:
      return StoredWaveDump(mw::Model::MicrowaveII, first);
    case 139:
      return StoredWaveDump(mw::Model::Microwave, first);
    case 264:
      return StoredTableDump(mw::Model::Microwave, first);
    case 265:
      return StoredTableDump(mw::Model::MicrowaveII, first);
    default:
      return Filled(n, first);
  }
}

// The three file sizes to create, the file at which reading must stop, and a piece of the reason
// given. A size of 0 creates no file, so the smallest file a case can describe has 1 byte.
struct StopCase {
  const char* name;
  std::size_t wavd1, wavd2, wcod;  // 0 = absent
  const char* stoppedAt;
  const char* reason;
};

class UploadStops : public ::testing::TestWithParam<StopCase> {};

TEST_P(UploadStops, AtTheFirstMissingOrShortFile) {
  const StopCase& c = GetParam();
  TempFolder tmp;
  if (c.wavd1) tmp.Write("WAVD1.syx", FileOfLength(c.wavd1, 1));
  if (c.wavd2) tmp.Write("WAVD2.syx", FileOfLength(c.wavd2, 1));
  if (c.wcod) tmp.Write("WCOD.syx", FileOfLength(c.wcod, 1));
  // Reading always expects Microwave II dumps, 137 bytes for a wave and 265 for the table,
  // whatever model the created files belong to.
  const auto files = ThreeFiles(mw::Model::MicrowaveII);
  const auto read = ReadUploadFiles(FolderFiles(tmp.path()), files);
  ASSERT_FALSE(read);
  const std::string& text = read.error().text;
  // The error text starts with the path, followed by a colon and a space. Cutting there leaves the
  // path, which is then split into folder and file name.
  const std::string file = text.substr(0, text.find(": "));
  EXPECT_EQ(fs::path(file).parent_path(), tmp.path()) << text;
  // Case is ignored since the text may carry either the requested name or the one stored on disk.
  EXPECT_TRUE(SameNameIgnoringCase(fs::path(file).filename().string(), c.stoppedAt)) << text;
  // The search starts behind the path, so the reason cannot be matched by something in the
  // folder's name.
  EXPECT_NE(text.find(c.reason, file.size()), std::string::npos) << text;
  // Compares the whole text, so the box keeps the full reason and the hint on what to do next.
  EXPECT_EQ(UploadStoppedText(read.error()),
            "Upload stopped, nothing was sent:\n" + text +
                "\nRun \"Generate Sysex\" for the current model first.");
}

// Length is checked before content: 136 bytes of filler is reported as too short, not as a bad
// header. A Microwave wave of 139 bytes is long enough for the needed 137, so only its header
// gives it away. A Microwave table of 264 bytes already fails the length of 265.
INSTANTIATE_TEST_SUITE_P(
    Cases, UploadStops,
    ::testing::Values(StopCase{"FirstMissing", 0, 137, 265, "wavd1.syx", "no such file"},
                      StopCase{"SecondShort", 137, 136, 265, "wavd2.syx",
                               "holds 136 bytes, but this model's message needs 137"},
                      // Microwave dumps read as Microwave II ones would go out cut.
                      StopCase{"WaveFromOtherModel", 139, 139, 264, "wavd1.syx",
                               "holds a Microwave message, not a Microwave II one"},
                      StopCase{"TableFromOtherModel", 137, 137, 264, "wcod.syx",
                               "holds 264 bytes, but this model's message needs 265"},
                      StopCase{"NotAMessage", 137, 150, 265, "wavd2.syx",
                               "does not start with a Waldorf SysEx header"},
                      StopCase{"Empty", 137, 137, 1, "wcod.syx", "holds 1 bytes"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(WriteMessages, GoesOnAfterAFailureAndListsIt) {
  TempFolder tmp;
  // The blocked name is the middle one, so the files before and after it show that writing neither
  // stops at the failure nor undoes earlier work.
  fs::create_directory(tmp / "WAVD2.syx");
  const std::vector<NamedFile> messages{{"WAVD1.syx", {1}}, {"WAVD2.syx", {2}}, {"WCOD.syx", {3}}};
  const auto failures = WriteMessages(FolderFiles(tmp.path()), messages);
  ASSERT_EQ(failures.size(), 1u);
  // The part before the colon must be the full path, which is how a failure is traced to its file.
  EXPECT_EQ(failures[0].text.substr(0, failures[0].text.find(": ")), (tmp / "WAVD2.syx").string());
  EXPECT_EQ(tmp.Read("WAVD1.syx"), Bytes{1});
  EXPECT_EQ(tmp.Read("WCOD.syx"), Bytes{3});

  const ProblemReport report = UnwrittenFilesReport(failures);
  EXPECT_NE(report.summary.find(failures[0].text), std::string::npos) << report.summary;
}

// Builds errors for wavd1, wavd2 and so on without touching the disk, so even 62 failures can be
// reported without a folder that refuses writing.
std::vector<base::Error> Unwritten(int count) {
  std::vector<base::Error> failures;
  for (int i = 1; i <= count; ++i) {
    failures.push_back({base::Code::kSystem,
                        "/f/wavd" + std::to_string(i) + ".syx: cannot be created: Read-only"});
  }
  return failures;
}

// A number of failures with the count text expected in the summary, and whether a detailed list is
// expected as well.
struct UnwrittenCase {
  const char* name;
  int failures;
  const char* countText;  // in the summary; nullptr: a lone file needs no count
  bool detailed;
};

class UnwrittenReport : public ::testing::TestWithParam<UnwrittenCase> {};

TEST_P(UnwrittenReport, SummaryGivesTheCountAndTheFirstDetailsListEveryFile) {
  const UnwrittenCase& c = GetParam();
  const ProblemReport report = UnwrittenFilesReport(Unwritten(c.failures));
  EXPECT_NE(report.summary.find("/f/wavd1.syx: cannot be created: Read-only"), std::string::npos)
      << report.summary;
  // Only the first file may appear in the summary; the second one belongs in the details.
  EXPECT_EQ(report.summary.find("/f/wavd2.syx"), std::string::npos) << report.summary;
  // At most one line break keeps the summary to two lines, however many files failed.
  EXPECT_LE(std::count(report.summary.begin(), report.summary.end(), '\n'), 1) << report.summary;
  if (c.countText != nullptr) {
    EXPECT_NE(report.summary.find(c.countText), std::string::npos) << report.summary;
  }
  std::string every;
  // The loop does not run when no details are expected, so the text stays empty and a lone failure
  // must have empty details. For two files it gives two lines with a break between them and none
  // at the end.
  for (int i = 1; c.detailed && i <= c.failures; ++i) {
    if (i > 1) every += '\n';
    every += "/f/wavd" + std::to_string(i) + ".syx: cannot be created: Read-only";
  }
  EXPECT_EQ(report.details, every);
}

// One failure needs neither count nor details because the summary already says everything. From
// two on both are required, and 62 shows that the list is not cut short.
INSTANTIATE_TEST_SUITE_P(Cases, UnwrittenReport,
                         ::testing::Values(UnwrittenCase{"OneFile", 1, nullptr, false},
                                           UnwrittenCase{"TwoFiles", 2, "2 files", true},
                                           UnwrittenCase{"AllOfADesign", 62, "62 files", true}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace winparts
