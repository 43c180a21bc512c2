// Design files: what is written, that it reads back the same, and that
// every kind of bad file is refused with a message naming it.
#include "designer/file/design_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <fstream>
#include <functional>
#include <random>

#include "support/temp_folder.h"

namespace ostrane {
namespace {

using ::testing::HasSubstr;
using testsupport::TempFolder;

// The fixed seed gives the same design on each call within a run, so a design built here and one
// built inside Spoiled hold the same levels.
Design SomeDesign() {
  Design d;
  std::mt19937 rng(20);
  std::uniform_int_distribution<int> level(0, 255);
  for (int h = 1; h <= kHarmonics; ++h) {
    // Both ends of 0 to 255 can be drawn, the same limits the LevelAbove and LevelBelow cases step
    // over by one.
    for (auto& v : d.levels.row(h)) v = static_cast<std::int16_t>(level(rng));
  }
  // The model and the start wave must be changed together: 1100 lies in 1000..1249, the range this
  // model accepts, while the 246 of a default design does not. StartWaveOfTheOtherModel depends on
  // this model being set.
  d.model = mw::Model::MicrowaveII;
  d.device = 2;
  d.startWave = 1100;
  d.waveTable = 120;
  d.instrument = 5;
  return d;
}

// Binary mode writes the bytes exactly as given. The stream is a temporary, so it is closed by the
// end of the statement and the text is complete before a test reads the file.
void WriteText(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

TEST(DesignFile, TheTextIsVersionedJsonWithEveryValue) {
  Design d;
  // Rows are counted from 1 but places within a row from 0, so these are the first and the last
  // corner of the grid. In the JSON they must turn up at levels[0][0] and levels[61][60], which a
  // swapped or shifted index would miss.
  d.levels.row(1)[0] = 255;
  d.levels.row(62)[60] = 7;
  const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(DesignText(d))).object();
  EXPECT_EQ(o.value("format").toString(), "ostrane-design");
  EXPECT_EQ(o.value("version").toInt(), 1);
  // From here to the instrument, the expected values are those of a default Design, since the test
  // sets only two levels.
  EXPECT_EQ(o.value("model").toString(), "Microwave");
  EXPECT_EQ(o.value("device").toInt(), 0);
  EXPECT_EQ(o.value("startWave").toInt(), 246);
  EXPECT_EQ(o.value("waveTable").toInt(), 32);
  EXPECT_EQ(o.value("instrument").toInt(), 0);
  const QJsonArray levels = o.value("levels").toArray();
  ASSERT_EQ(levels.size(), 62);
  ASSERT_EQ(levels[0].toArray().size(), 61);
  EXPECT_EQ(levels[0].toArray()[0].toInt(), 255);
  EXPECT_EQ(levels[0].toArray()[1].toInt(), 0);
  EXPECT_EQ(levels[61].toArray()[60].toInt(), 7);
}

TEST(DesignFile, WrittenAndReadBackIsTheSameDesign) {
  TempFolder tmp;
  const Design d = SomeDesign();
  ASSERT_TRUE(WriteDesignFile(tmp / "a.ostrane", d));
  const base::Result<Design> read = ReadDesignFile(tmp / "a.ostrane");
  ASSERT_TRUE(read) << read.error().text;
  EXPECT_EQ(*read, d);
  // Writing again replaces the file whole.
  Design other;
  ASSERT_TRUE(WriteDesignFile(tmp / "a.ostrane", other));
  EXPECT_EQ(*ReadDesignFile(tmp / "a.ostrane"), other);
  // An exact match on the folder's whole content: a leftover under any other name from either of
  // the two writes fails here.
  EXPECT_EQ(tmp.Names(), std::vector<std::string>{"a.ostrane"}) << "no temporary file left";
}

TEST(DesignFile, AWriteThatCannotBeDoneNamesTheFile) {
  TempFolder tmp;
  // The parent folder is never created, so opening a file in it fails whatever rights the user
  // running the test has.
  const auto file = tmp / "missing-folder" / "a.ostrane";
  const base::Result<> written = WriteDesignFile(file, SomeDesign());
  ASSERT_FALSE(written);
  EXPECT_THAT(written.error().text, HasSubstr(file.string()));
}

// A valid design's JSON changed by `spoil`.
std::string Spoiled(const std::function<void(QJsonObject&)>& spoil) {
  // Starting from the writer's own output keeps everything but the spoiled part valid, so the
  // message a case expects can only come from that one change.
  QJsonObject o =
      QJsonDocument::fromJson(QByteArray::fromStdString(DesignText(SomeDesign()))).object();
  spoil(o);
  return QJsonDocument(o).toJson().toStdString();
}

// Harmonic and wave count from 1, as in the messages: (3, 7) changes levels[2][6]. There is no
// range check, so h must stay within 1..62 and w within 1..61.
void SetLevel(QJsonObject& o, int h, int w, const QJsonValue& value) {
  QJsonArray levels = o["levels"].toArray();
  QJsonArray waves = levels[h - 1].toArray();
  waves[w - 1] = value;
  // toArray() hands out copies, so the changed row has to be stored in the list and the list in
  // the object. Leave out either store and the case would test an unspoiled design.
  levels[h - 1] = waves;
  o["levels"] = levels;
}

struct BadFile {
  const char* name;
  std::string text;
  const char* problem;  // a piece of the message
};

// GoogleTest finds this by argument lookup and uses it when it prints the parameter, so a failure
// shows the short name instead of the struct's content.
void PrintTo(const BadFile& b, std::ostream* os) {
  *os << b.name;
}

class BadDesignFile : public ::testing::TestWithParam<BadFile> {};

// Each case must be refused with one message that holds both the path and the case's own piece of
// text; a refusal for another reason fails the last check.
TEST_P(BadDesignFile, IsRefusedWithTheFileAndTheProblem) {
  TempFolder tmp;
  const auto file = tmp / "bad.ostrane";
  WriteText(file, GetParam().text);
  const base::Result<Design> read = ReadDesignFile(file);
  ASSERT_FALSE(read);
  EXPECT_THAT(read.error().text, HasSubstr(file.string()));
  EXPECT_THAT(read.error().text, HasSubstr(GetParam().problem));
}

// The names become part of the test names, so each must be unique and made of letters and digits
// only. The expected pieces count harmonics and waves from 1.
INSTANTIATE_TEST_SUITE_P(
    Files, BadDesignFile,
    ::testing::Values(
        BadFile{"NotJson", "{\"format\": \"ostrane-design\", \"levels\": [", "not JSON"},
        BadFile{"Empty", "", "not JSON"}, BadFile{"JsonList", "[1, 2]", "not an object"},
        BadFile{"OtherFormat", Spoiled([](QJsonObject& o) { o["format"] = "something-else"; }),
                "not a design file"},
        BadFile{"NoFormat", Spoiled([](QJsonObject& o) { o.remove("format"); }),
                "not a design file"},
        BadFile{"NewerVersion", Spoiled([](QJsonObject& o) { o["version"] = 2; }), "newer"},
        BadFile{"VersionAsText", Spoiled([](QJsonObject& o) { o["version"] = "1"; }),
                "\"version\""},
        BadFile{"SixtyOneHarmonics", Spoiled([](QJsonObject& o) {
                  QJsonArray l = o["levels"].toArray();
                  // Drops harmonic 62 whole and leaves the other 61 rows valid, so only the row
                  // count is wrong.
                  l.removeLast();
                  o["levels"] = l;
                }),
                "61 harmonics instead of 62"},
        BadFile{"SixtyWaves", Spoiled([](QJsonObject& o) {
                  QJsonArray l = o["levels"].toArray();
                  // Index 4 is harmonic 5, the number the message must give. One wave is taken
                  // from this row alone, which shows that every row's length matters and not just
                  // the first one's.
                  QJsonArray w = l[4].toArray();
                  w.removeLast();
                  l[4] = w;
                  o["levels"] = l;
                }),
                "harmonic 5 holds 60 waves instead of 61"},
        BadFile{"LevelAbove", Spoiled([](QJsonObject& o) { SetLevel(o, 3, 7, 256); }),
                "harmonic 3 at wave 7 is 256"},
        BadFile{"LevelBelow", Spoiled([](QJsonObject& o) { SetLevel(o, 62, 61, -1); }),
                "harmonic 62 at wave 61 is -1"},
        BadFile{"LevelNotWhole", Spoiled([](QJsonObject& o) { SetLevel(o, 1, 1, 12.5); }),
                "is 12.5, not a whole number"},
        BadFile{"LevelAsText", Spoiled([](QJsonObject& o) { SetLevel(o, 2, 2, "7"); }),
                "harmonic 2 at wave 2 is \"7\""},
        BadFile{"UnknownModel", Spoiled([](QJsonObject& o) { o["model"] = "Microwave XT"; }),
                "\"model\""},
        BadFile{"StartWaveOfTheOtherModel", Spoiled([](QJsonObject& o) { o["startWave"] = 246; }),
                "\"startWave\" is 246, outside 1000..1249"},
        BadFile{"TableMissing", Spoiled([](QJsonObject& o) { o.remove("waveTable"); }),
                "\"waveTable\" is missing"},
        BadFile{"DeviceFour", Spoiled([](QJsonObject& o) { o["device"] = 4; }), "\"device\" is 4"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(DesignFile, AHugeFileIsRefusedUnread) {
  TempFolder tmp;
  const auto file = tmp / "huge.ostrane";
  // 1 GB without writing it: a sparse file.
  { std::ofstream(file, std::ios::binary) << "{"; }
  // The file must exist before it can be resized, hence the single byte written first. 1 << 30 is
  // 1073741824, the number the message must hold, so the refusal has to be about the size and not
  // about the broken JSON.
  std::filesystem::resize_file(file, std::uintmax_t{1} << 30);
  const base::Result<Design> read = ReadDesignFile(file);
  ASSERT_FALSE(read);
  EXPECT_THAT(read.error().text, HasSubstr(file.string()));
  EXPECT_THAT(read.error().text, HasSubstr("1073741824 bytes"));
}

TEST(DesignFile, AMissingFileIsNamed) {
  TempFolder tmp;
  // The folder exists and only the file is absent, so the failure is in opening the file itself.
  const base::Result<Design> read = ReadDesignFile(tmp / "gone.ostrane");
  ASSERT_FALSE(read);
  EXPECT_THAT(read.error().text, HasSubstr((tmp / "gone.ostrane").string()));
  EXPECT_THAT(read.error().text, HasSubstr("cannot be opened"));
}

}  // namespace
}  // namespace ostrane
