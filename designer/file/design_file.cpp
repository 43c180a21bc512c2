/*
 * Turns a design into indented JSON and back, and moves that text to and from disk. ParseDesign
 * settles format and version first, then the model, whose traits set the ranges of the start wave
 * and wave table, and reads the levels last; the first failure ends the parse as a kBadInput
 * error. ReadDesignFile bounds the size before parsing and adds the file name to such errors.
 * Writing checks no ranges, so callers must pass numbers that ParseDesign would accept.
 */
#include "design_file.h"

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QSaveFile>
#include <QString>
#include <cmath>
#include <system_error>

namespace ostrane {
namespace {

base::Error Bad(const std::string& text) {
  return {base::Code::kBadInput, text, 0};
}

// Decodes the path's bytes the way Qt decodes file names, so the same text serves for opening the
// file and for naming it in messages.
QString PathText(const std::filesystem::path& file) {
  return QFile::decodeName(QByteArray::fromStdString(file.string()));
}

// A value as the file spells it.
std::string JsonText(const QJsonValue& value) {
  // A JSON document holds a list or an object at its top, so the value is wrapped in a list and
  // the brackets are cut off again: 300 becomes [300], then 300.
  const QByteArray list = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
  return list.mid(1, list.size() - 2).toStdString();
}

// A whole number within [low, high] under `key`.
base::Result<int> WholeNumber(const QJsonObject& object, const char* key, int low, int high) {
  const QJsonValue value = object.value(QLatin1String(key));
  if (value.isUndefined()) return Bad(std::string("\"") + key + "\" is missing");
  // Anything but a number yields NaN. A number such as 2.5 differs from its floor and is refused,
  // while 2.0 passes as 2.
  const double number = value.toDouble(std::nan(""));
  if (!value.isDouble() || number != std::floor(number)) {
    return Bad(std::string("\"") + key + "\" is not a whole number");
  }
  // Compared as doubles before the cast: 1e12 is turned away here, whereas converting it to int
  // would be undefined.
  if (number < low || number > high) {
    return Bad(std::string("\"") + key + "\" is " + JsonText(value) + ", outside " +
               std::to_string(low) + ".." + std::to_string(high));
  }
  return static_cast<int>(number);
}

base::Result<mw::Model> ModelNamed(const QJsonObject& object) {
  const QJsonValue value = object.value(QLatin1String("model"));
  if (value.isUndefined()) return Bad("\"model\" is missing");
  const std::string name = value.toString().toStdString();
  // The match is exact, case included. The isString test keeps a number or list, which toString()
  // turns into an empty string, from ever counting as a name.
  for (const mw::Model model : mw::kModels) {
    if (value.isString() && name == mw::TraitsOf(model).name) return model;
  }
  return Bad("\"model\" names no known instrument (\"Microwave\" or \"Microwave II\")");
}

base::Result<LevelTable> Levels(const QJsonObject& object) {
  const QJsonValue value = object.value(QLatin1String("levels"));
  if (!value.isArray()) return Bad("\"levels\" is missing or not a list");
  const QJsonArray harmonics = value.toArray();
  if (harmonics.size() != kHarmonics) {
    return Bad("\"levels\" holds " + std::to_string(harmonics.size()) + " harmonics instead of " +
               std::to_string(kHarmonics));
  }
  LevelTable levels;
  // Harmonics and waves count from 1 here and in the messages, the JSON lists from 0: harmonic 1
  // at wave 1 is harmonics[0][0].
  for (int h = 1; h <= kHarmonics; ++h) {
    const QJsonArray waves = harmonics[h - 1].toArray();
    // A row that is no list is reported as holding "no" waves, a list of 60 as holding 60.
    if (!harmonics[h - 1].isArray() || waves.size() != kWaves) {
      return Bad("harmonic " + std::to_string(h) + " holds " +
                 (harmonics[h - 1].isArray() ? std::to_string(waves.size()) : std::string("no")) +
                 " waves instead of " + std::to_string(kWaves));
    }
    for (int w = 1; w <= kWaves; ++w) {
      const QJsonValue level = waves[w - 1];
      const double number = level.toDouble(std::nan(""));
      if (!level.isDouble() || number != std::floor(number) || number < 0 || number > kMaxLevel) {
        return Bad("the level of harmonic " + std::to_string(h) + " at wave " + std::to_string(w) +
                   " is " + JsonText(level) + ", not a whole number 0.." +
                   std::to_string(kMaxLevel));
      }
      levels.row(h)[w - 1] = static_cast<std::int16_t>(number);
    }
  }
  return levels;
}

}  // namespace

std::string DesignText(const Design& design) {
  QJsonArray harmonics;
  for (int h = 1; h <= kHarmonics; ++h) {
    QJsonArray waves;
    for (const std::int16_t level : design.levels.row(h)) waves.append(static_cast<int>(level));
    harmonics.append(waves);
  }
  // QJsonObject keeps its keys sorted, so the file starts with "device" and ends with "waveTable"
  // whatever the order of these inserts.
  QJsonObject object;
  object.insert(QStringLiteral("format"), QLatin1String(kDesignFormat));
  object.insert(QStringLiteral("version"), kDesignVersion);
  object.insert(QStringLiteral("model"), QLatin1String(mw::TraitsOf(design.model).name));
  object.insert(QStringLiteral("device"), design.device);
  object.insert(QStringLiteral("startWave"), design.startWave);
  object.insert(QStringLiteral("waveTable"), design.waveTable);
  object.insert(QStringLiteral("instrument"), design.instrument);
  object.insert(QStringLiteral("levels"), harmonics);
  return QJsonDocument(object).toJson(QJsonDocument::Indented).toStdString();
}

base::Result<Design> ParseDesign(const std::string& text) {
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
  if (error.error != QJsonParseError::NoError) {
    return Bad("not a design file: not JSON (" + error.errorString().toStdString() + " at byte " +
               std::to_string(error.offset) + ")");
  }
  if (!document.isObject()) return Bad("not a design file: the JSON is not an object");
  const QJsonObject object = document.object();
  // Checked before any other member, so that foreign JSON is called no design file instead of
  // being blamed for a missing number.
  if (object.value(QLatin1String("format")).toString() != QLatin1String(kDesignFormat)) {
    return Bad(std::string("not a design file: \"format\" is not \"") + kDesignFormat + "\"");
  }
  const QJsonValue version = object.value(QLatin1String("version"));
  if (!version.isDouble() || version.toDouble() != std::floor(version.toDouble()) ||
      version.toDouble() < 1) {
    return Bad("\"version\" is missing or not a whole number");
  }
  // QString::number prints the double 2 as "2", where std::to_string would print "2.000000".
  if (version.toDouble() > kDesignVersion) {
    return Bad("made by a newer Ostrane (design version " +
               QString::number(version.toDouble()).toStdString() + "; this one reads up to " +
               std::to_string(kDesignVersion) + ")");
  }

  Design design;
  base::Result<mw::Model> model = ModelNamed(object);
  if (!model) return std::move(model).error();
  design.model = *model;
  // The model must be known by now: a start wave of 300 fits user waves 246..306 but is refused
  // where they are 1000..1249.
  const mw::ModelTraits& traits = mw::TraitsOf(design.model);
  struct Number {
    const char* key;
    int low, high;
    int* into;
  };
  // Each entry points at the design field it fills. They are checked in this order, so a file with
  // a bad device and a bad start wave reports the device.
  for (const Number& n :
       {Number{"device", 0, 3, &design.device},
        Number{"startWave", traits.user_waves.first, traits.user_waves.last, &design.startWave},
        Number{"waveTable", traits.user_tables.first, traits.user_tables.last, &design.waveTable},
        Number{"instrument", 0, 7, &design.instrument}}) {
    base::Result<int> value = WholeNumber(object, n.key, n.low, n.high);
    if (!value) return std::move(value).error();
    *n.into = *value;
  }
  base::Result<LevelTable> levels = Levels(object);
  if (!levels) return std::move(levels).error();
  design.levels = *levels;
  return design;
}

base::Result<Design> ReadDesignFile(const std::filesystem::path& file) {
  const std::string name = PathText(file).toStdString();
  std::error_code sizeError;
  // With an error code a missing file does not throw here; the open below fails and reports it.
  const std::uintmax_t size = std::filesystem::file_size(file, sizeError);
  if (!sizeError && size > kMaxDesignFileSize) {
    return Bad(name + ": holds " + std::to_string(size) + " bytes, far more than a design (" +
               std::to_string(kMaxDesignFileSize) + " at most); not read");
  }
  QFile in(PathText(file));
  if (!in.open(QIODevice::ReadOnly)) {
    return Bad(name + ": cannot be opened: " + in.errorString().toStdString());
  }
  // Read one byte more than allowed: a file that grew since is refused too.
  const QByteArray bytes = in.read(static_cast<qint64>(kMaxDesignFileSize) + 1);
  // read() returns an empty array both on failure and for an empty file, and only the error state
  // tells them apart.
  if (in.error() != QFileDevice::NoError) {
    return Bad(name + ": cannot be read: " + in.errorString().toStdString());
  }
  // Exactly 4194304 bytes pass; getting the one extra byte asked for above shows that the file is
  // larger.
  if (static_cast<std::uintmax_t>(bytes.size()) > kMaxDesignFileSize) {
    return Bad(name + ": holds more bytes than a design can; not read");
  }
  base::Result<Design> design = ParseDesign(bytes.toStdString());
  if (!design) return std::move(design).error().Within(name);
  return design;
}

base::Result<> WriteDesignFile(const std::filesystem::path& file, const Design& design) {
  const std::string name = PathText(file).toStdString();
  // QSaveFile collects the data in a temporary file, so each early return below leaves the old
  // file as it was.
  QSaveFile out(PathText(file));
  if (!out.open(QIODevice::WriteOnly)) {
    return Bad(name + ": cannot be written: " + out.errorString().toStdString());
  }
  const QByteArray bytes = QByteArray::fromStdString(DesignText(design));
  if (out.write(bytes) != bytes.size()) {
    out.cancelWriting();
    return Bad(name + ": cannot be written: " + out.errorString().toStdString());
  }
  // Buffered data may reach the disk only now, so a write error can first show here. The new file
  // replaces the old one only when this succeeds.
  if (!out.commit()) {
    return Bad(name + ": cannot be written: " + out.errorString().toStdString());
  }
  return {};
}

}  // namespace ostrane
