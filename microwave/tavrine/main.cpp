// tavrine {options} input.snd: resynthesises a sound into a Microwave
// wavetable (one wavetable control dump and 64 wave dumps).
#include <string>
#include <vector>

#include "run.h"

int main(int argc, char** argv) {
  return tavrine::Run(std::vector<std::string>(argv + 1, argv + argc));
}
