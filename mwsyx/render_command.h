// The `render` command of mwsyx.
#pragma once

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

#include "core/render.h"

namespace mwsyx {

struct RenderCommand {
  std::vector<std::string> files;
  RenderSettings settings;
  std::string out;
};

// Adds `render` to `app`; its options fill `command`.
CLI::App* AddRenderCommand(CLI::App& app, RenderCommand& command);

// Runs it; the exit status.
int RunRender(const RenderCommand& command);

}  // namespace mwsyx
