#include "catalogue.h"

namespace mw {

std::optional<Model> ModelWithByte(int model_byte) {
  for (Model model : kModels) {
    if (TraitsOf(model).model_byte == model_byte) return model;
  }
  return std::nullopt;
}

std::string UploadName(std::string_view file) {
  std::string name(file);
  for (char& c : name) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return name;
}

}  // namespace mw
