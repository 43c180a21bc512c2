// tavrine {options} input.snd: resynthesises a sound into a Microwave
// wavetable (one wavetable control dump and 64 wave dumps).
#include <csignal>
#include <string>
#include <vector>

#include "run.h"

int main(int argc, char** argv) {
  // Past a file-size limit a write then fails with a reason we can report,
  // instead of the signal ending the program halfway.
  std::signal(SIGXFSZ, SIG_IGN);
  return tavrine::Run(std::vector<std::string>(argv + 1, argv + argc));
}
