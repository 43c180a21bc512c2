// Running a program as a user would: arguments, a working directory, and
// its standard output, standard error and exit status.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace process {

struct Result {
  int status = -1;  // exit status, or -1 if the program did not exit normally
  std::string out;
  std::string err;
  long peak_resident_kib = 0;  // the most memory the program held at once
};

inline std::string Slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Starts `program` in `cwd` with `args`; stdout and stderr go to files in
// `scratch`. Returns the child's pid, or -1.
// `env` entries ("NAME=value") replace or add to the inherited environment;
// a bare "NAME" removes it.
inline pid_t Start(const std::string& program, const std::vector<std::string>& args,
                   const std::filesystem::path& cwd, const std::filesystem::path& scratch,
                   const std::vector<std::string>& env = {}) {
  std::vector<std::string> vars;
  for (const std::string& v : env) {
    if (v.find('=') != std::string::npos) vars.push_back(v);
  }
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string var = *e;
    const std::string name = var.substr(0, var.find('=') + 1);
    bool replaced = false;
    for (const std::string& v : env) {
      replaced = replaced || v.rfind(name, 0) == 0 || v + "=" == name;
    }
    if (!replaced) vars.push_back(var);
  }
  std::vector<char*> envp;
  for (std::string& v : vars) envp.push_back(v.data());
  envp.push_back(nullptr);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const std::string out = (scratch / "stdout").string(), err = (scratch / "stderr").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  pid_t pid = -1;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
    pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

inline Result Finish(pid_t pid, const std::filesystem::path& scratch) {
  Result r;
  int wstatus = 0;
  struct rusage usage {};
  if (pid > 0 && wait4(pid, &wstatus, 0, &usage) == pid && WIFEXITED(wstatus)) {
    r.status = WEXITSTATUS(wstatus);
  }
  r.peak_resident_kib = usage.ru_maxrss;
  r.out = Slurp(scratch / "stdout");
  r.err = Slurp(scratch / "stderr");
  return r;
}

inline Result Run(const std::string& program, const std::vector<std::string>& args,
                  const std::filesystem::path& cwd, const std::filesystem::path& scratch,
                  const std::vector<std::string>& env = {}) {
  return Finish(Start(program, args, cwd, scratch, env), scratch);
}

}  // namespace process
