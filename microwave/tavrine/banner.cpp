/*
 * Builds the usage text as a single string, which Run prints when there are no arguments. Plain
 * lines go through Padded, which fills them with blanks to the banner width and ends them; the
 * option lines are finished literals and bypass it.
 */
#include "banner.h"

#include <array>
#include <string_view>

namespace tavrine {
namespace {

// Text longer than the width is kept whole, not cut.
std::string Padded(std::string_view text) {
  std::string line(text);
  if (line.size() < kBannerWidth) line.append(kBannerWidth - line.size(), ' ');
  return line + "\n";
}

std::string Centred(std::string_view text) {
  // The text must not be longer than the width, since the subtraction is unsigned. The warning
  // line has 35 characters: (58 - 35) / 2 gives 11 blanks before it, and Padded adds 12 after it.
  const std::size_t left = (kBannerWidth - text.size()) / 2;
  return Padded(std::string(left, ' ') + std::string(text));
}

std::string Blank() {
  return Padded("");
}

// The option lines keep their tabs and are printed as they stand.
constexpr std::array<std::string_view, 15> kOptionLines = {
    "\t-dID\tdevice ID (default is 0x7f)\n",
    "\t-wWT\twavetable (default is 33)\n",
    "\t-fFW\tnumber of first wave\n",
    "\t-pc\t\tcalculate only positive cycle\n",
    "\t-a\ttake the whole sample as base for          \n",
    "\t\tresynthesis. Else only 64 frames           \n",
    "\t\twill be used.                              \n",
    "\t-v\tverbose mode.                              \n",
    "\t-mfact\tmultiply the frequency of the generated    \n",
    "\t\twaves by fact. fact must be a integer      \n",
    "\t\tbetween 1 and 32                           \n",
    "\t-ofile\twrite the generated sysex to the speci-    \n",
    "\t\tfied file. file may also be something like \n",
    "\t\t/dev/midi.                                 \n",
    "\t-card\twaves will be dumped to card.              \n",
};

}  // namespace

std::string Banner() {
  std::string b = "\n\n";
  b += Padded("Tavrine version 1.0");
  // Already at full width, so it needs only its newline.
  b += std::string(kBannerWidth, '-') + "\n";
  b += Blank();
  b += Padded("   wavetable generator based on resynthesis algorithm");
  b += Blank();
  b += Padded("This generator can build a wavetable from a soundfile,");
  b += Padded("so that you can play it resynthesized on your microwave.");
  b += Padded("The sound will always take the same time to play, also");
  b += Padded("if it is heavy transposed. This is comnpletely different");
  b += Padded("to the behavior of samplers.");
  b += Blank();
  b += Padded("usage:  Tavrine {options} input.snd");
  b += Blank();
  b += Padded("Options are:");
  // These 15 lines and the 25 built around them make up the forty that the header promises; a line
  // added or removed in either place changes that count.
  for (std::string_view line : kOptionLines) b += line;
  b += Blank();
  b += Padded("Tavrine is free: use it, copy it and pass it on, but do");
  b += Padded("not sell it, and keep this notice with every copy. Its");
  b += Padded("signal processing comes from the Corvex library, which");
  b += Padded("is part of this program and shares these terms of use.");
  b += Padded("Changed copies must say that they have been changed.");
  b += Blank();
  b += Blank();
  b += Padded("This program comes without any warranty. Its authors are");
  b += Padded("not liable for lost data or for damage to your equipment.");
  b += Centred("--->  use it at your own risk  <---");
  b += "\n\n";
  return b;
}

}  // namespace tavrine
