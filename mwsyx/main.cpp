/*
 * Hands the command line to mwsyx::Main and returns its status.
 */
#include "commands.h"

int main(int argc, char** argv) {
  return mwsyx::Main(argc, argv);
}
