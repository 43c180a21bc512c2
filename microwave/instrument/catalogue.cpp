/*
 * Finds a model by its byte in the traits table and lower-cases file names for uploads.
 */
#include "catalogue.h"

#include "base/ascii.h"

namespace mw {

std::optional<Model> ModelWithByte(int model_byte) {
  for (Model model : kModels) {
    if (TraitsOf(model).model_byte == model_byte) return model;
  }
  return std::nullopt;
}

std::string UploadName(std::string_view file) {
  return base::AsciiLower(file);
}

}  // namespace mw
