/*
 * Hands the arguments after the program name, with the standard streams, to `runQuorlith` and
 * returns its exit code.
 */
#include <iostream>

#include "cli/commands.h"

int main(int argc, char** argv) {
  quorlith::cli::Args args(argv + 1, argv + argc);
  return quorlith::cli::runQuorlith(args, std::cout, std::cerr);
}
